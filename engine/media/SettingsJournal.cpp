#include "media/SettingsJournal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

namespace vellum::journal {

namespace {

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
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        char c = s[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void lock(int fd) {
#ifndef __EMSCRIPTEN__
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
#else
    (void)fd;
#endif
}

void unlock(int fd) {
#ifndef __EMSCRIPTEN__
    ::flock(fd, LOCK_UN);
#else
    (void)fd;
#endif
}

// Whether `fd` is still the file at `path` (a rewrite may have moved it aside meanwhile).
bool stillThere(int fd, const std::string& path) {
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_ino == named.st_ino &&
           open.st_dev == named.st_dev;
}

}  // namespace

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
        if (in.eof()) break;  // no line end: cut short
        if (line == "begin") {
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
        if (f.size() == 4 && f[0] == "set")
            pending.emplace_back(unescape(f[2]), SettingsStore::Value{unescape(f[1]), unescape(f[3])});
        else
            whole = false;  // a line cut and run into by the next
    }
}

void Appender::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool Appender::append(const std::string& path, std::string data, size_t limit, std::string& why, bool& full) {
    full = false;
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (fd_ < 0) fd_ = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            why = std::string("cannot open its journal (") + std::strerror(errno) + ")";
            return false;
        }
        lock(fd_);
        if (!stillThere(fd_, path)) {  // moved aside by a rewrite: the next batches go to a new one
            unlock(fd_);
            close();
            continue;
        }
        struct stat st {};
        ::fstat(fd_, &st);
        // A batch a killed writer left half-way ends on a line of its own.
        char last = '\n';
        if (st.st_size > 0 && ::pread(fd_, &last, 1, st.st_size - 1) == 1 && last != '\n') data = "\n" + data;
        bool ok = false;
        if (static_cast<unsigned long long>(st.st_size) + data.size() > limit) {
            full = true;
            why = "its journal would grow past " + std::to_string(limit >> 20) + " MB (the store has not been rewritten)";
        } else if (!(ok = writeAll(fd_, data))) {
            why = std::string("cannot write its journal (") + std::strerror(errno) + ")";
        }
        unlock(fd_);
        return ok;
    }
    why = "its journal keeps being moved aside";
    return false;
}

bool moveAside(const std::string& path, const std::string& older) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    lock(fd);
    bool moved = stillThere(fd, path) && std::rename(path.c_str(), older.c_str()) == 0;
    unlock(fd);
    ::close(fd);
    return moved;
}

}  // namespace vellum::journal
