#pragma once
#include <functional>
#include <string>

#include "media/SettingsStore.h"

namespace vellum {

// The journal a store written behind appends its flushes to, "<store>.journal", shared by every
// process on the store. A batch is "begin", then "set TYPE KEY VALUE" lines with tabs between
// (tabs, line ends and backslashes inside escaped), then "end"; a batch cut short is left out.
namespace journal {

std::string batch(const SettingsStore::Values& changes);
// Hands every entry of the text's whole batches, in order, to `apply`.
void replay(const std::string& text, const std::function<void(const std::string& key, SettingsStore::Value value)>& apply);

// One process's end of the journal. Appends and the move of the journal aside both hold flock on
// the journal itself, each only for a write or a rename, so a batch lands either in the journal
// a rewrite has moved aside (and reads) or in the new one, never in one already read.
class Appender {
public:
    Appender() = default;
    ~Appender() { close(); }
    Appender(const Appender&) = delete;
    Appender& operator=(const Appender&) = delete;

    // False (with why) when it cannot be written, or (`full` set) when it would grow past `limit` bytes.
    bool append(const std::string& path, std::string batch, size_t limit, std::string& why, bool& full);
    void close();

private:
    int fd_ = -1;
};

// Under the store's lock: renames the journal to `older` (holding the journal's flock, so no
// append is half-way); false when there is no journal to move.
bool moveAside(const std::string& path, const std::string& older);

}  // namespace journal
}  // namespace vellum
