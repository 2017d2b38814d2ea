#pragma once
#include <functional>
#include <string>
#include <vector>

#include "media/SettingsStore.h"

namespace vellum {

// A journal holds a store's flushes that the store file may not hold yet. A batch is "begin", then "set TYPE KEY VALUE" lines with tabs between
// (tabs, line ends and backslashes inside escaped), then "end"; a batch cut short is left out.
namespace journal {

// All of `data` to `fd`, through short writes and interruptions; false on an error.
bool writeAll(int fd, const std::string& data);

std::string batch(const SettingsStore::Values& changes);
// Hands every entry of the text's whole batches, in order, to `apply`.
void replay(const std::string& text, const std::function<void(const std::string& key, SettingsStore::Value value)>& apply);

// The journals of a store: each process appends to one of its own, "<store>.journal-<time>-XXXXXX"
// (the time it was begun, in nanoseconds, then made unique), and holds a shared flock on it while it is open, so a journal
// nobody holds is one its process has finished with (written into the store, or killed). Journals
// an earlier version left ("<store>.journal.old", "<store>.journal") are such journals too.
// Oldest first: what a reader replays after the store, and what a writer may merge and delete.
struct JournalFile {
    std::string path;
    bool held;  // by a process that is still running (not this store's own journal: it is swapped out first)
};
std::vector<JournalFile> journalsOf(const std::string& store);

// This process's journal. Not thread-safe: the store calls it under its mutex.
class Own {
public:
    Own() = default;
    ~Own() { close(); }
    Own(const Own&) = delete;
    Own& operator=(const Own&) = delete;

    // One write (the journal is made at the first); false (with why) when it cannot be written,
    // or (`full` set) when it would grow past `limit` bytes.
    bool append(const std::string& store, const std::string& batch, size_t limit, std::string& why, bool& full);
    // Lets go of the journal (a rewrite under the store's lock is about to merge it) and says
    // its path, empty when there was none; a new one is made at once, so an append after it
    // stays one write.
    std::string renew(const std::string& store);
    // Lets go of the journal, deleting it when nothing was written to it.
    void close();

private:
    bool open(const std::string& store, std::string& why);
    std::string release();

    int fd_ = -1;
    std::string path_;
    size_t bytes_ = 0;
};

}  // namespace journal
}  // namespace vellum
