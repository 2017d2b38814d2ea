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
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <sstream>
#include <sys/stat.h>

#include "base/Events.h"
#include "base/Log.h"
#include "media/SettingsJournal.h"
#include "media/StoreLock.h"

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
        if (!journal::writeAll(fd, data)) fail("write");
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

// How a file read within a limit turned out.
enum class Read { Whole, Missing, TooLarge, Failed };

// The whole file if it is at most `limit` bytes, asked of the file before a byte is held; errno
// set when it failed. Plain reads: a stream would throw on a read error.
Read readLimited(const std::string& path, size_t limit, std::string& text) {
    text.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? Read::Missing : Read::Failed;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && static_cast<unsigned long long>(st.st_size) > limit) {
        ::close(fd);
        return Read::TooLarge;
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int why = errno;
            ::close(fd);
            errno = why;
            return Read::Failed;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        if (text.size() > limit) {  // grew while read
            ::close(fd);
            text.clear();
            return Read::TooLarge;
        }
    }
    ::close(fd);
    return Read::Whole;
}

// What an entry adds to the file, at most: each character that XML escapes counted as six.
size_t entryBytes(const std::string& key, const SettingsStore::Value& v) {
    size_t n = 48;  // <entry key="" type="" value="" /> and its indent and line end
    for (const std::string* s : {&key, &v.type, &v.text})
        for (char c : *s) n += (c == '&' || c == '<' || c == '>' || c == '"' || c == '\'' || static_cast<unsigned char>(c) < 0x20) ? 6 : 1;
    return n;
}
constexpr size_t kFileFrame = 96;
// A rewrite moves the journal aside once it holds this much.
constexpr size_t kJournalMoveBytes = 16 * 1024;  // the declaration and the <settings> element around the entries

// The entries of a parsed store; false (with why) when it is no store. Entries past the limits
// are left out and `trimmed` says which (empty when none).
bool parseStore(const std::string& text, SettingsStore::Values& values, std::string& why, std::string& trimmed,
                const std::string& name) {
    pugi::xml_document doc;
    auto parsed = doc.load_buffer(text.data(), text.size());
    pugi::xml_node root = doc.child(kRoot);
    if (!parsed || !root) {
        why = parsed ? std::string("no <settings> element") : std::string("not valid XML: ") + parsed.description();
        return false;
    }
    size_t keysLeftOut = 0, valuesLeftOut = 0;
    for (pugi::xml_node entry : root.children("entry")) {
        pugi::xml_attribute key = entry.attribute("key");
        std::string type = entry.attribute("type").value();
        if (!key || type.empty()) {
            log::warn("settings store %s: skipping an entry without key or type", name.c_str());
            continue;
        }
        SettingsStore::Value v{type, entry.attribute("value").value()};  // a type not known here is kept
        bool known = values.count(key.value()) > 0;
        if (v.text.size() > SettingsStore::kMaxValueBytes) {
            ++valuesLeftOut;
        } else if (!known && values.size() >= SettingsStore::kMaxKeys) {
            ++keysLeftOut;
        } else {
            values[key.value()] = std::move(v);
        }
    }
    if (valuesLeftOut)
        trimmed = std::to_string(valuesLeftOut) + " value(s) larger than " +
                  std::to_string(SettingsStore::kMaxValueBytes >> 10) + " KB";
    if (keysLeftOut)
        trimmed += (trimmed.empty() ? "" : " and ") + std::string("more than ") + std::to_string(SettingsStore::kMaxKeys) +
                   " keys (" + std::to_string(keysLeftOut) + " left out)";
    return true;
}

std::string asideName(const std::string& path) {
    std::string stamp = std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string aside = path + ".corrupt-" + stamp;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = path + ".corrupt-" + stamp + "-" + std::to_string(n);  // keep an earlier copy
    return aside;
}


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

SettingsStore::SettingsStore() : journal_(std::make_unique<journal::Own>()) {}

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)), journal_(std::make_unique<journal::Own>()) {}

SettingsStore::~SettingsStore() { waitForWrites(); }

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
    journal_->close();
    pending_ = false;
    path_ = path;
    loaded_ = false;
    inMemoryOnly_ = false;
    rewriteOwed_ = false;
    changed_.clear();
    values_.clear();
    bytes_ = 0;
}

const std::string& SettingsStore::path() const {
    if (path_.empty()) path_ = defaultPath();
    return path_;
}

void SettingsStore::setAside(const std::string& why) {
    std::string aside = asideName(path());
    std::error_code ec;
    fs::rename(path(), aside, ec);
    if (ec)
        log::error("settings store %s: %s; could not move it aside (%s); starting from its journals", path().c_str(),
                   why.c_str(), ec.message().c_str());
    else
        log::error("settings store %s: %s; moved aside to %s, starting from its journals", path().c_str(), why.c_str(),
                   aside.c_str());
}

void SettingsStore::setJournalAside(const std::string& journal, const std::string& why) {
    std::string aside = asideName(journal);
    std::error_code ec;
    fs::rename(journal, aside, ec);
    log::error("settings store %s: its journal %s %s; %s", path().c_str(), journal.c_str(), why.c_str(),
               ec ? ("could not move it aside (" + ec.message() + "), its batches are left out").c_str()
                  : ("moved aside to " + aside + ", its batches left out").c_str());
}

namespace {
// Which file a path names and how it stands: a rename over it or a write into it changes this.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNanos = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity identityOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, st.st_dev, st.st_ino, st.st_size,
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}
}  // namespace

// A writer renames the new store in before it deletes the journals it merged: a reader that read
// the store before the rename and looks for journals after the delete would miss what they held.
// So the store is read again while it changes under the reading (a few times at most).
void SettingsStore::load() {
    constexpr int kAttempts = 8;
    for (int attempt = 1;; ++attempt) {
        FileIdentity before = identityOf(path());
        loadOnce();
        if (attempt == kAttempts || inMemoryOnly_ || identityOf(path()) == before) return;
    }
}

void SettingsStore::loadOnce() {
    loaded_ = true;
    values_.clear();
    bytes_ = kFileFrame;
    std::error_code ec;
    auto status = fs::status(path(), ec);
    if (status.type() == fs::file_type::not_found) {  // first run, or only a journal so far
        replayJournals();
        return;
    }
    if (ec || status.type() != fs::file_type::regular) {
        // A folder, a device or a loop of links is nobody's settings file: leave it alone and write nowhere.
        inMemoryOnly_ = true;
        std::string what = ec ? "cannot be reached (" + ec.message() + ")" : std::string("not a regular file");
        log::error("settings store %s: %s; settings are kept in memory for this run", path().c_str(), what.c_str());
        return;
    }
    std::string text, why, trimmed;
    switch (readLimited(path(), kMaxFileBytes, text)) {
        case Read::Missing: break;  // gone since: as if there never was one
        case Read::TooLarge: setAside("larger than " + std::to_string(kMaxFileBytes >> 20) + " MB, more than a settings file may be"); break;
        case Read::Failed: setAside(std::string("unreadable (") + std::strerror(errno) + ")"); break;
        case Read::Whole:
            if (!parseStore(text, values_, why, trimmed, path())) {
                values_.clear();
                setAside(why);
            } else if (!trimmed.empty()) {
                // What fits is kept and written back at the next flush; the file as it was is kept aside.
                std::string aside = asideName(path());
                fs::copy_file(path(), aside, ec);
                log::error("settings store %s: %s; %s, keeping the rest", path().c_str(), trimmed.c_str(),
                           ec ? "left out" : ("a copy of the file is set aside as " + aside).c_str());
                rewriteOwed_ = true;
            }
            break;
    }
    for (const auto& [k, v] : values_) bytes_ += entryBytes(k, v);
    replayJournals();
}

// What was flushed after the store file was last written: the journals, oldest first.
void SettingsStore::replayJournals() {
    for (const auto& file : journal::journalsOf(path())) {
        const std::string& journal = file.path;
        std::string text;
        switch (readLimited(journal, kMaxFileBytes, text)) {
            case Read::Whole: break;
            case Read::Missing: continue;  // written into the store meanwhile
            case Read::TooLarge:
                setJournalAside(journal, "is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB");
                continue;
            case Read::Failed:
                log::error("settings store %s: cannot read its journal %s (%s); its batches are left out", path().c_str(),
                           journal.c_str(), std::strerror(errno));
                continue;
        }
        journal::replay(text, [this](const std::string& key, Value v) {
            Limit broken;
            if (!fits(values_, bytes_, key, v, broken)) return sayLimit(broken, key);
            auto it = values_.find(key);
            bytes_ += entryBytes(key, v) - (it == values_.end() ? 0 : entryBytes(key, it->second));
            values_[key] = std::move(v);
        });
    }
}

bool SettingsStore::fits(const Values& values, size_t bytes, const std::string& key, const Value& v, Limit& broken) const {
    auto it = values.find(key);
    if (v.text.size() > kMaxValueBytes) {
        broken = Limit::Value;
        return false;
    }
    if (it == values.end() && values.size() >= kMaxKeys) {
        broken = Limit::Keys;
        return false;
    }
    size_t before = it == values.end() ? 0 : entryBytes(key, it->second);
    if (bytes - before + entryBytes(key, v) > kMaxFileBytes) {
        broken = Limit::Size;
        return false;
    }
    return true;
}

void SettingsStore::sayLimit(Limit broken, const std::string& key) {
    if (!saidLimits_.insert(broken).second) return;  // said once; a loop of sets would say it every frame
    static const std::map<Limit, std::string> what = {
        {Limit::Value, "its value is larger than " + std::to_string(kMaxValueBytes >> 10) + " KB"},
        {Limit::Keys, "the store holds " + std::to_string(kMaxKeys) + " keys already"},
        {Limit::Size, "the store would grow past " + std::to_string(kMaxFileBytes >> 20) + " MB"},
    };
    log::error("settings store %s: %s is not kept: %s (said once)", path().c_str(), key.c_str(), what.at(broken).c_str());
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

bool SettingsStore::put(const std::string& key, const char* type, std::string text) {
    if (!loaded_) load();
    Value v{type, std::move(text)};
    Limit broken;
    if (!fits(values_, bytes_, key, v, broken)) {
        sayLimit(broken, key);
        return false;
    }
    auto [it, added] = values_.try_emplace(key, v);
    if (!added && it->second == v) return true;
    changed_.insert(key);
    bytes_ += entryBytes(key, v) - (added ? 0 : entryBytes(key, it->second));
    it->second = std::move(v);
    return true;
}

void SettingsStore::setInt(const std::string& key, int value) {
    if (put(key, kInt, std::to_string(value))) Events::instance().emit("store", {{"key", key}, {"value", value}});
}

void SettingsStore::setFloat(const std::string& key, float value) {
    if (put(key, kFloat, formatFloat(value))) Events::instance().emit("store", {{"key", key}, {"value", value}});
}

void SettingsStore::setBool(const std::string& key, bool value) {
    if (put(key, kBool, value ? "true" : "false")) Events::instance().emit("store", {{"key", key}, {"value", value}});
}

void SettingsStore::setString(const std::string& key, const std::string& value) {
    if (put(key, kString, value)) Events::instance().emit("store", {{"key", key}, {"value", value}});
}

bool SettingsStore::flush() {
    if (!loaded_) load();
    if (!deferredFailure_.empty()) {
        log::error("settings store %s: %s; the values are written again", path().c_str(), deferredFailure_.c_str());
        deferredFailure_.clear();
    }
    if (inMemoryOnly_) return true;
    if (changed_.empty() && !rewriteOwed_) return true;
    std::string why;
    if (!writeBehind_) {
        waitForWrites();  // a write handed over before lands first
        Values changes;
        for (const auto& key : changed_) changes[key] = values_[key];
        if (rewrite(path(), why, &changes)) {
            changed_.clear();
            rewriteOwed_ = false;
            return true;
        }
        // Kept in the journal for the next flush or launch, where it can be written.
        std::string kept;
        if (!appendJournal(kept)) {
            log::error("settings store %s: %s; the values stay in memory", path().c_str(), why.c_str());
            return false;
        }
        rewriteOwed_ = true;
        log::error("settings store %s: %s; its journal keeps the values", path().c_str(), why.c_str());
        return false;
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
    if (inMemoryOnly_ || (changed_.empty() && !rewriteOwed_)) return;
    std::string why;
    // A failure is said at the next flush, which writes the values again.
    if (!handOver(why)) deferredFailure_ = why;
}

bool SettingsStore::appendJournal(std::string& why) {
    if (changed_.empty()) return true;
    Values changes;
    for (const auto& key : changed_) changes[key] = values_[key];
    const std::string batch = journal::batch(changes);
    auto append = [&](bool& full) {
        std::lock_guard<std::mutex> lock(mutex_);
        return journal_->append(path(), batch, kMaxFileBytes, why, full);
    };
    bool full = false;
    if (!append(full)) {
        if (!full) return false;
        // Flushed faster than the store is written: this once the caller waits for a rewrite,
        // which starts a new journal, rather than losing the batch or growing past the limit.
        std::string failed;
        if (waitForWrites() && !rewrite(path(), failed, nullptr)) log::warn("settings store %s: %s", path().c_str(), failed.c_str());
        if (!append(full)) return false;
    }
    changed_.clear();
    return true;
}

bool SettingsStore::handOver(std::string& why) {
    if (!appendJournal(why)) return false;
    rewriteOwed_ = false;  // the writer's rewrite merges everything the journals hold
    std::string failure;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_ = true;
        std::swap(failure, writeFailure_);
        startWriter();
    }
    // The journal holds it; the store is rewritten again with this batch.
    if (!failure.empty()) log::error("settings store %s: %s; its journal keeps the values", path().c_str(), failure.c_str());
    return true;
}

// Writes the store as the merge of the file and the journals no running process holds, under
// the store's lock: this process's journal is let go first (its next batch starts a new one), so
// its changes apply key by key over what the file holds, and a key it did not touch keeps what
// another process wrote. The journals merged are deleted once the store holds them; one another
// process still appends to is left to that process.
bool SettingsStore::rewrite(const std::string& target, std::string& why, const Values* own) {
    std::error_code ec;
    fs::path folder = fs::path(target).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);  // the lock file lives beside the store
    StoreLock lock(target);
    if (!lock.take(why)) return false;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        journal_->renew(target);
    }
    Values merged;
    size_t bytes = 0;  // what merged takes in the file, once known
    std::string text, trimmed;
    switch (readLimited(target, kMaxFileBytes, text)) {
        case Read::Missing: break;
        case Read::Whole:
            // The file this store wrote last, as it wrote it, needs no parsing.
            if (lastWritten_ && lastWritten_->data == text) {
                merged = lastWritten_->values;
                bytes = lastWritten_->bytes;
                break;
            }
            if (parseStore(text, merged, why, trimmed, target)) break;
            why = "it no longer reads as a store (" + why + ")";  // the next launch sets it aside
            return false;
        case Read::TooLarge: why = "it has grown past " + std::to_string(kMaxFileBytes >> 20) + " MB"; return false;
        case Read::Failed: why = std::string("cannot read it (") + std::strerror(errno) + ")"; return false;
    }
    if (bytes == 0) {
        bytes = kFileFrame;
        for (const auto& [k, v] : merged) bytes += entryBytes(k, v);
    }
    std::vector<std::string> done;
    for (const auto& file : journal::journalsOf(target)) {
        // A journal past the limit is the next launch's to set aside.
        if (file.held || readLimited(file.path, kMaxFileBytes, text) != Read::Whole) continue;
        journal::replay(text, [&](const std::string& key, Value v) {
            Limit broken;
            if (!fits(merged, bytes, key, v, broken)) return;
            auto it = merged.find(key);
            bytes += entryBytes(key, v) - (it == merged.end() ? 0 : entryBytes(key, it->second));
            merged[key] = std::move(v);
        });
        done.push_back(file.path);
    }
    if (own)
        for (const auto& [key, v] : *own) {  // checked against the limits as they were set
            auto it = merged.find(key);
            bytes += entryBytes(key, v) - (it == merged.end() ? 0 : entryBytes(key, it->second));
            merged[key] = v;
        }
    std::string data = serialize(merged);
    lastWritten_.reset();
    if (!replaceFile(target, data, why)) return false;
    lastWritten_ = Written{data, std::move(merged), bytes};
    if (writtenHook_) writtenHook_(data);
    for (const auto& journal : done) ::unlink(journal.c_str());  // the store holds every batch they had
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
    while (pending_) {
        // All flushes since the last rewrite in one: the writer keeps up with any rate of them.
        pending_ = false;
        lock.unlock();
        std::string why;
        bool ok = rewrite(target, why, nullptr);
        lock.lock();
        // Failed: the journal keeps the batches; the next flush starts another rewrite.
        if (!ok) writeFailure_ = why;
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
