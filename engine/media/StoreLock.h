#pragma once
#include <string>

namespace vellum {

// The advisory lock a settings store's writers share: flock on "<store>.lock" beside the store.
// Whoever holds it reads the store and its journals, writes the store and moves the journals on;
// readers never take it (the rename keeps the file whole for them). In the browser, where one
// page is the only writer and there is no flock, taking it always succeeds.
class StoreLock {
public:
    // How long a writer tries before it leaves its changes in the journal for a later try.
    static constexpr int kWaitMilliseconds = 1000;

    explicit StoreLock(const std::string& storePath) : path_(storePath + ".lock") {}
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // False (with why) when another process held it all that time, or the lock file cannot be made.
    bool take(std::string& why);

private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace vellum
