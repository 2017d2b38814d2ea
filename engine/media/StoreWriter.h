#pragma once
// Writes settings files on a thread of its own, so a frame that changes a setting does not wait
// for the disk (a sync can take tens of milliseconds). One pending write per file: a newer one
// replaces a write that has not started. At exit every write is finished first.
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vellum {

class StoreWriter {
public:
    // What went wrong with one write: `lost` when the file was not replaced (the values must be
    // written again), else only a warning.
    struct Failure {
        bool lost = false;
        std::string text;
    };
    // Writes `data` to the file at `path`; returns what went wrong, if anything.
    using WriteFn = std::function<std::vector<Failure>(const std::string& path, const std::string& data)>;

    static StoreWriter& instance();

    void post(const std::string& path, std::string data, WriteFn write);
    // Waits until nothing is pending or being written for `path`.
    void wait(const std::string& path);
    // What failed for `path` since the last call.
    std::vector<Failure> takeFailures(const std::string& path);

private:
    StoreWriter() = default;
    void run();
    void finish();  // at exit

    struct Job {
        std::string data;
        WriteFn write;
    };
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Job> pending_;
    std::string writing_;  // the path being written, "" when none
    std::map<std::string, std::vector<Failure>> failures_;
    std::thread thread_;
    bool stopping_ = false;
};

}  // namespace vellum
