#include "media/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <sstream>
#include <sys/stat.h>

#include "base/Events.h"
#include "base/Log.h"

namespace vellum {

namespace fs = std::filesystem;

namespace {

constexpr const char* kRoot = "settings";
constexpr const char* kInt = "int";
constexpr const char* kFloat = "float";
constexpr const char* kBool = "bool";
constexpr const char* kString = "string";
const std::set<std::string> kKnownTypes = {kInt, kFloat, kBool, kString};

std::optional<double> parseNumber(const std::string& text) {
    if (text == "true") return 1.0;
    if (text == "false") return 0.0;
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    if (*end != '\0' || errno == ERANGE || std::isnan(v)) return std::nullopt;
    return v;
}

std::string formatFloat(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));  // enough digits to read back exactly
    return buf;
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

bool syncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::string serialize(const SettingsStore::Values& values) {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child(kRoot);
    for (const auto& [key, v] : values) {
        pugi::xml_node entry = root.append_child("entry");
        entry.append_attribute("key") = key.c_str();
        entry.append_attribute("type") = v.type.c_str();
        entry.append_attribute("value") = v.text.c_str();
    }
    std::ostringstream out;
    doc.save(out, "  ");
    return out.str();
}

// The file a store path names: a symbolic link is followed to its target, which is what gets
// replaced, so the link stays a link.
fs::path linkTarget(const fs::path& path) {
    fs::path p = path;
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(p, ec); ++hops) {
        fs::path to = fs::read_symlink(p, ec);
        if (ec) break;
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return p;
}

// Writes `data` as the file at `path`: through a temporary file of its own (unique to this
// writer, so two processes never write through the same one), synced and renamed over it.
bool replaceFile(const std::string& path, const std::string& data, std::string& why, bool sync = true) {
    fs::path target = linkTarget(path);
    fs::path folder = target.parent_path();
    std::error_code ec;
    if (!folder.empty()) fs::create_directories(folder, ec);
    std::string temp = target.string() + ".tmp-XXXXXX";
    int fd = ::mkstemp(temp.data());
    const char* failed = nullptr;
    int err = 0;
    auto fail = [&](const char* what) {
        if (!failed) failed = what, err = errno;
    };
    if (fd < 0) {
        fail("create a temporary file");
    } else {
        struct stat st {};
        ::fchmod(fd, ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
        if (!writeAll(fd, data)) fail("write");
        else if (sync && ::fsync(fd) != 0) fail("sync");
        if (::close(fd) != 0) fail("close");
        if (!failed && std::rename(temp.c_str(), target.c_str()) != 0) fail("replace the file");
        if (failed) ::unlink(temp.c_str());
    }
    if (failed) {
        why = std::string("cannot ") + failed + " (" + std::strerror(err) + ")";
        return false;
    }
    if (sync && !syncFolder(folder)) log::warn("settings store %s: cannot sync its folder", path.c_str());
    return true;
}

// Journal lines: a batch is "begin", then "set TYPE KEY VALUE" lines with tabs between, then
// "end". Tabs, line ends and backslashes inside are escaped.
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

std::string journalBatch(const SettingsStore::Values& changes) {
    std::string batch = "begin\n";
    for (const auto& [key, v] : changes) batch += "set\t" + escape(v.type) + "\t" + escape(key) + "\t" + escape(v.text) + "\n";
    return batch + "end\n";
}

// The whole file, or false with errno set. Plain reads: a stream would throw on a read error.
bool readWhole(const std::string& path, std::string& text) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int why = errno;
            ::close(fd);
            errno = why;
            return false;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

// Applies the journal's whole batches; a batch cut short (a kill while it was written, and the
// next run's batches after it) is left out.
void replayJournal(const std::string& text, SettingsStore::Values& values) {
    SettingsStore::Values batch;
    bool whole = false;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (in.eof()) break;  // no line end: cut short
        if (line == "begin") {
            batch.clear();
            whole = true;
            continue;
        }
        if (line == "end") {
            if (whole)
                for (auto& [k, v] : batch) values[k] = std::move(v);
            batch.clear();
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
            batch[unescape(f[2])] = {unescape(f[1]), unescape(f[3])};
        else
            whole = false;  // a line cut and run into by the next
    }
}

std::string journalPath(const std::string& store) { return store + ".journal"; }

}  // namespace

SettingsStore& SettingsStore::instance() {
    static SettingsStore* store = [] {
        auto* s = new SettingsStore();  // reachable from destructors at exit
#ifndef __EMSCRIPTEN__
        s->writeBehind(true);
#endif
        std::atexit([] { instance().waitForWrites(); });
        return s;
    }();
    return *store;
}

SettingsStore::~SettingsStore() {
    waitForWrites();
    if (journal_ >= 0) ::close(journal_);
}

std::string SettingsStore::defaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (xdg && xdg[0] == '/') {
        base = xdg;  // a relative value is invalid and ignored
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = fs::path(home) / ".local" / "share";
    } else {
        base = fs::current_path();
    }
    return (base / "plumwick" / "settings.xml").string();
}

void SettingsStore::setPath(const std::string& path) {
    waitForWrites();
    std::lock_guard<std::mutex> lock(mutex_);
    if (journal_ >= 0) ::close(journal_);
    journal_ = -1;
    olderJournal_ = false;
    written_.clear();
    path_ = path;
    loaded_ = false;
    inMemoryOnly_ = false;
    changed_.clear();
    values_.clear();
}

const std::string& SettingsStore::path() const {
    if (path_.empty()) path_ = defaultPath();
    return path_;
}

void SettingsStore::setAside(const std::string& why) {
    std::string aside = path() + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n)  // keep an earlier copy set aside in the same second
        aside = path() + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr))) + "-" +
                std::to_string(n);
    fs::rename(path(), aside, ec);
    if (ec)
        log::error("settings store %s: %s; could not move it aside (%s); starting empty", path().c_str(), why.c_str(),
                   ec.message().c_str());
    else
        log::error("settings store %s: %s; moved aside to %s, starting empty", path().c_str(), why.c_str(),
                   aside.c_str());
}


void SettingsStore::load() {
    loaded_ = true;
    values_.clear();
    std::error_code ec;
    auto status = fs::status(path(), ec);
    if (status.type() == fs::file_type::not_found) {  // first run, or only a journal so far
        replayJournals();
        return;
    }
    if (!ec && status.type() != fs::file_type::regular) {
        // A folder or a device is nobody's settings file: leave it alone and write nowhere.
        inMemoryOnly_ = true;
        log::error("settings store %s: not a regular file; settings are kept in memory for this run", path().c_str());
        return;
    }
    std::string text;
    if (!readWhole(path(), text)) {
        setAside(std::string("unreadable (") + std::strerror(errno) + ")");
        replayJournals();  // what was flushed since the store was last written is still there
        return;
    }
    pugi::xml_document doc;
    auto parsed = doc.load_buffer(text.data(), text.size());
    pugi::xml_node root = doc.child(kRoot);
    if (!parsed || !root) {
        setAside(parsed ? std::string("no <settings> element") : std::string("not valid XML: ") + parsed.description());
        replayJournals();
        return;
    }
    for (pugi::xml_node entry : root.children("entry")) {
        pugi::xml_attribute key = entry.attribute("key");
        std::string type = entry.attribute("type").value();
        if (!key || type.empty()) {
            log::warn("settings store %s: skipping an entry without key or type", path().c_str());
            continue;
        }
        values_[key.value()] = Value{type, entry.attribute("value").value()};  // a type not known here is kept
    }
    replayJournals();
}

// What was flushed after the store file was last written: the older journal, then the journal.
void SettingsStore::replayJournals() {
    for (const std::string& journal : {journalPath(path()) + ".old", journalPath(path())}) {
        std::string text;
        if (readWhole(journal, text)) replayJournal(text, values_);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    written_ = values_;
    // An older journal a killed run left stays until a rewrite holds it, not moved over by the next.
    std::error_code ec;
    olderJournal_ = fs::exists(journalPath(path()) + ".old", ec);
}

const SettingsStore::Value* SettingsStore::find(const std::string& key) {
    if (!loaded_) load();
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool SettingsStore::has(const std::string& key) { return find(key) != nullptr; }

std::vector<std::string> SettingsStore::keys() {
    if (!loaded_) load();
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& entry : values_) out.push_back(entry.first);
    return out;
}

int SettingsStore::getInt(const std::string& key, int fallback) {
    const Value* v = find(key);
    auto n = v ? parseNumber(v->text) : std::nullopt;
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(*n);
}

float SettingsStore::getFloat(const std::string& key, float fallback) {
    const Value* v = find(key);
    auto n = v ? parseNumber(v->text) : std::nullopt;
    return n ? static_cast<float>(*n) : fallback;
}

bool SettingsStore::getBool(const std::string& key, bool fallback) {
    const Value* v = find(key);
    auto n = v ? parseNumber(v->text) : std::nullopt;
    return n ? *n != 0 : fallback;
}

std::string SettingsStore::getString(const std::string& key, const std::string& fallback) {
    const Value* v = find(key);
    return v ? v->text : fallback;
}

void SettingsStore::put(const std::string& key, const char* type, std::string text) {
    if (!loaded_) load();
    Value v{type, std::move(text)};
    auto [it, added] = values_.try_emplace(key, v);
    if (added || !(it->second == v)) changed_.insert(key);
    it->second = std::move(v);
}

void SettingsStore::setInt(const std::string& key, int value) {
    put(key, kInt, std::to_string(value));
    Events::instance().emit("store", {{"key", key}, {"value", value}});
}

void SettingsStore::setFloat(const std::string& key, float value) {
    put(key, kFloat, formatFloat(value));
    Events::instance().emit("store", {{"key", key}, {"value", value}});
}

void SettingsStore::setBool(const std::string& key, bool value) {
    put(key, kBool, value ? "true" : "false");
    Events::instance().emit("store", {{"key", key}, {"value", value}});
}

void SettingsStore::setString(const std::string& key, const std::string& value) {
    put(key, kString, value);
    Events::instance().emit("store", {{"key", key}, {"value", value}});
}

bool SettingsStore::flush() {
    if (!loaded_) load();
    if (!deferredFailure_.empty()) {
        log::error("settings store %s: %s; the values are written again", path().c_str(), deferredFailure_.c_str());
        deferredFailure_.clear();
    }
    if (changed_.empty() || inMemoryOnly_) return true;
    std::string why;
    if (!writeBehind_) {
        waitForWrites();  // a write handed over before lands first
        std::string data = serialize(values_);
        if (!replaceFile(path(), data, why)) {
            log::error("settings store %s: %s; the values stay in memory", path().c_str(), why.c_str());
            return false;
        }
        if (writtenHook_) writtenHook_(data);
        // The store holds all the journals of an earlier run had (they were read at load).
        ::unlink((journalPath(path()) + ".old").c_str());
        if (int fd = ::open(journalPath(path()).c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC); fd >= 0) ::close(fd);
        changed_.clear();
        std::lock_guard<std::mutex> lock(mutex_);
        written_ = values_;  // a later write behind starts from what the file now holds
        olderJournal_ = false;
        return true;
    }
    if (!handOver(why)) {
        log::error("settings store %s: %s; the values stay in memory", path().c_str(), why.c_str());
        return false;
    }
    return true;
}

void SettingsStore::flushInBackground() {
#ifdef __EMSCRIPTEN__
    flush();  // the page's one thread; its file system is in memory
    return;
#endif
    if (!loaded_) load();
    if (changed_.empty() || inMemoryOnly_) return;
    std::string why;
    // A failure is said at the next flush, which writes the values again.
    if (!handOver(why)) deferredFailure_ = why;
}

bool SettingsStore::handOver(std::string& why) {
    Values changes;
    for (const auto& key : changed_) changes[key] = values_[key];
    if (!appendJournal(changes, why)) return false;
    changed_.clear();
    std::string failure;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::swap(failure, writeFailure_);
        startWriter();
    }
    // The journal holds it; the store is rewritten again with this batch.
    if (!failure.empty()) log::error("settings store %s: %s; its journal keeps the values", path().c_str(), failure.c_str());
    return true;
}

bool SettingsStore::appendJournal(const Values& changes, std::string& why) {
    std::string batch = journalBatch(changes);
    std::lock_guard<std::mutex> lock(mutex_);
    if (journal_ < 0) {
        std::error_code ec;
        fs::path folder = fs::path(path()).parent_path();
        if (!folder.empty()) fs::create_directories(folder, ec);
        journal_ = ::open(journalPath(path()).c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (journal_ < 0) {
            why = std::string("cannot open its journal (") + std::strerror(errno) + ")";
            return false;
        }
        // A batch an earlier run was killed in the middle of ends on a line of its own.
        struct stat st {};
        char last = '\n';
        if (::fstat(journal_, &st) == 0 && st.st_size > 0) {
            if (::pread(journal_, &last, 1, st.st_size - 1) == 1 && last != '\n') batch = "\n" + batch;
        }
    }
    if (!writeAll(journal_, batch)) {
        why = std::string("cannot write its journal (") + std::strerror(errno) + ")";
        return false;
    }
    // Handed to the writer under the same lock: a rotation in between would move this batch aside
    // and delete it with a rewrite that never held it.
    for (const auto& [k, v] : changes) handedOver_[k] = v;
    return true;
}

// Under mutex_, as a rewrite starts: the batches so far move to the older journal, which the
// rewrite makes redundant; new ones go to a new journal. Left as it is while an older journal of
// a failed rewrite is still there (its batches are older than any in the journal).
bool SettingsStore::rotateJournal() {
    if (olderJournal_ || journal_ < 0) return false;
    std::string journal = journalPath(path_), older = journal + ".old";
    if (std::rename(journal.c_str(), older.c_str()) != 0) return false;
    olderJournal_ = true;
    ::close(journal_);
    journal_ = ::open(journal.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    return true;
}

// Under mutex_.
void SettingsStore::startWriter() {
    if (writing_) return;
    if (writer_.joinable()) writer_.join();  // done: it let go of the lock for good
    writing_ = true;
    writer_ = std::thread([this] { writerLoop(); });
}

void SettingsStore::writerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::string target = path_;
    while (!handedOver_.empty()) {
        Values batch;
        batch.swap(handedOver_);
        rotateJournal();
        lock.unlock();
        // All flushes since the last rewrite in one: the writer keeps up with any rate of them.
        for (auto& [k, v] : batch) written_[k] = std::move(v);
        std::string why, data = serialize(written_);
        bool ok = replaceFile(target, data, why);
        if (ok && writtenHook_) writtenHook_(data);
        lock.lock();
        if (!ok) {
            writeFailure_ = why;
            continue;
        }
        // The store holds every batch of the older journal now.
        if (olderJournal_) ::unlink((journalPath(target) + ".old").c_str());
        olderJournal_ = false;
    }
    writing_ = false;
    idle_.notify_all();
}

bool SettingsStore::waitForWrites() {
    std::string failure;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return !writing_; });
        if (writer_.joinable()) writer_.join();
        std::swap(failure, writeFailure_);
    }
    if (failure.empty()) return true;
    log::error("settings store %s: %s; its journal keeps the values", path().c_str(), failure.c_str());
    return false;
}

}  // namespace vellum
