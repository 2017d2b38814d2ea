/*
 * Keeps changes to a settings store in append-only text files beside it, to be replayed in order.
 * batch writes a set of changes as one begin/end block, which Own appends to a file it creates on
 * first use. journalsOf finds a store's files and sorts them oldest kind first, and replay reads a
 * file's text back, applying a block only once its end line is reached. Outside Emscripten, Own
 * holds a shared lock on its file, and journalsOf probes for that lock to tell which files are
 * still in use.
 */
#include "media/SettingsJournal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <utility>
#include <vector>

namespace vellum::journal {

namespace {

// Leaves no raw tab or line end in a field, so replay can split lines and fields before unescaping
// them. The backslash is doubled too, or a text holding a backslash and a "t" would come back as a
// tab.
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash that ends the text has nothing to escape and stays as it is.
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        char c = s[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

}  // namespace

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        // A signal came before anything was written, so the same bytes are tried again. After a
        // short write the loop goes on from `done`; when it gives up, the first `done` bytes are
        // already in the file.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string batch(const SettingsStore::Values& changes) {
    std::string out = "begin\n";
    for (const auto& [key, v] : changes) out += "set\t" + escape(v.type) + "\t" + escape(key) + "\t" + escape(v.text) + "\n";
    return out + "end\n";
}

void replay(const std::string& text, const std::function<void(const std::string&, SettingsStore::Value)>& apply) {
    std::vector<std::pair<std::string, SettingsStore::Value>> pending;
    bool whole = false;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // getline meets the end of the text only when the last line lacks its '\n', so even a
        // final "end" without one does not apply its batch.
        if (in.eof()) break;  // no line end: cut short
        if (line == "begin") {
            // Drops what an unfinished batch left: begin, set a, begin, set b, end applies b
            // alone.
            pending.clear();
            whole = true;
            continue;
        }
        if (line == "end") {
            if (whole)
                for (auto& [k, v] : pending) apply(k, std::move(v));
            pending.clear();
            whole = false;
            continue;
        }
        std::vector<std::string> f;
        for (size_t at = 0;;) {
            size_t tab = line.find('\t', at);
            f.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
            if (tab == std::string::npos) break;
            at = tab + 1;
        }
        // An empty value still makes four fields, since the split also keeps the empty piece after
        // the last tab.
        if (f.size() == 4 && f[0] == "set")
            pending.emplace_back(unescape(f[2]), SettingsStore::Value{unescape(f[1]), unescape(f[3])});
        else
            whole = false;  // a line cut and run into by the next
    }
}

std::vector<JournalFile> journalsOf(const std::string& store) {
    namespace fs = std::filesystem;
    fs::path path(store);
    fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const std::string name = path.filename().string(), own = name + ".journal-";
    struct Found {
        JournalFile file;
        int rank;  // an earlier version's older journal, its journal, then ours
    };
    std::vector<Found> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        int rank = entry == name + ".journal.old" ? 0 : entry == name + ".journal" ? 1 : entry.rfind(own, 0) == 0 ? 2 : -1;
        if (rank < 0 || entry.find(".corrupt-") != std::string::npos || !it->is_regular_file(ec)) continue;
        bool held = false;
#ifndef __EMSCRIPTEN__
        if (rank == 2) {  // its process holds it while running: a shared lock keeps an exclusive one out
            int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC);
            // The attempt does not wait, and closing the descriptor gives up a lock it did get.
            // flock locks belong to each opening of a file, so this process's own journal shows as
            // held too.
            held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
            if (fd >= 0) ::close(fd);
        }
#endif
        found.push_back({{(folder / entry).string(), held}, rank});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.file.path < b.file.path;
    });
    std::vector<JournalFile> out;
    for (auto& f : found) out.push_back(std::move(f.file));
    return out;
}

bool Own::open(const std::string& store, std::string& why) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(store).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    // Named by the time it is made: names sort as the journals were begun, which is the
    // order their batches replay in (file times are too coarse to tell two apart).
    char stamp[32];
    // Zero-padded to 20 digits so that comparing names as text, as journalsOf does, orders them by
    // number.
    std::snprintf(stamp, sizeof stamp, "%020lld", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                      std::chrono::system_clock::now().time_since_epoch())
                                                      .count()));
    std::string name = store + ".journal-" + stamp + "-XXXXXX";
    // mkstemp writes the final characters over the X's in `name`, which is why path_ is taken from
    // it afterwards.
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) {
        why = std::string("cannot make its journal (") + std::strerror(errno) + ")";
        return false;
    }
    ::fcntl(fd_, F_SETFD, FD_CLOEXEC);
    ::fchmod(fd_, 0644);
#ifndef __EMSCRIPTEN__
    ::flock(fd_, LOCK_SH);  // held while this process may still append to it
#endif
    path_ = name;
    bytes_ = 0;
    return true;
}

bool Own::append(const std::string& store, const std::string& batch, size_t limit, std::string& why, bool& full) {
    full = false;
    if (fd_ < 0 && !open(store, why)) return false;
    // Checked before writing, so a refused batch leaves the file untouched; one that reaches the
    // limit exactly still fits.
    if (bytes_ + batch.size() > limit) {
        full = true;
        why = "its journal would grow past " + std::to_string(limit >> 20) + " MB (the store has not been rewritten)";
        return false;
    }
    if (!writeAll(fd_, batch)) {
        why = std::string("cannot write its journal (") + std::strerror(errno) + ")";
        return false;
    }
    bytes_ += batch.size();
    return true;
}

// Returns the path of the journal just let go, which stays on disk for the caller to deal with.
std::string Own::renew(const std::string& store) {
    if (fd_ < 0) return {};  // none yet: one is made at the first append
    std::string previous = release();
    std::string ignored;  // made again at the next append if it cannot be now
    open(store, ignored);
    return previous;
}

void Own::close() {
    // Must come before release, which clears both the path and the byte count.
    if (fd_ >= 0 && bytes_ == 0) ::unlink(path_.c_str());  // nothing in it: nothing to leave behind
    release();
}

std::string Own::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    bytes_ = 0;
    return std::exchange(path_, std::string());
}

}  // namespace vellum::journal
