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

#include "base/Events.h"
#include "base/Log.h"
#include "media/StoreWriter.h"

namespace vellum {

namespace fs = std::filesystem;

namespace {

constexpr const char* kRoot = "settings";

// Indexed by SettingsStore::Type.
constexpr std::array<const char*, 4> kTypeNames = {"int", "float", "bool", "string"};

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

}  // namespace

SettingsStore& SettingsStore::instance() {
    static SettingsStore* store = new SettingsStore();  // reachable from destructors at exit
    return *store;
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
    if (!path_.empty()) waitForWrites();
    path_ = path;
    loaded_ = false;
    inMemoryOnly_ = false;
    dirty_ = false;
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

namespace {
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
}  // namespace

void SettingsStore::load() {
    loaded_ = true;
    values_.clear();
    std::error_code ec;
    auto status = fs::status(path(), ec);
    if (status.type() == fs::file_type::not_found) return;  // first run: nothing stored yet
    if (!ec && status.type() != fs::file_type::regular) {
        // A folder or a device is nobody's settings file: leave it alone and write nowhere.
        inMemoryOnly_ = true;
        log::error("settings store %s: not a regular file; settings are kept in memory for this run", path().c_str());
        return;
    }
    std::string text;
    if (!readWhole(path(), text)) {
        setAside(std::string("unreadable (") + std::strerror(errno) + ")");
        return;
    }
    pugi::xml_document doc;
    auto parsed = doc.load_buffer(text.data(), text.size());
    pugi::xml_node root = doc.child(kRoot);
    if (!parsed || !root) {
        setAside(parsed ? std::string("no <settings> element") : std::string("not valid XML: ") + parsed.description());
        return;
    }
    for (pugi::xml_node entry : root.children("entry")) {
        pugi::xml_attribute key = entry.attribute("key");
        std::string typeName = entry.attribute("type").value();
        auto type = std::find(kTypeNames.begin(), kTypeNames.end(), typeName);
        if (!key || type == kTypeNames.end()) {
            log::warn("settings store %s: skipping an entry without key or known type", path().c_str());
            continue;
        }
        values_[key.value()] = Value{static_cast<Type>(type - kTypeNames.begin()), entry.attribute("value").value()};
    }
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

void SettingsStore::put(const std::string& key, Type type, std::string text) {
    if (!loaded_) load();
    auto [it, added] = values_.try_emplace(key, Value{type, text});
    if (added || it->second.type != type || it->second.text != text) dirty_ = true;
    it->second = Value{type, std::move(text)};
}

void SettingsStore::setInt(const std::string& key, int value) {
    put(key, Type::Int, std::to_string(value));
    Events::instance().emit("store", {{"key", key}, {"value", value}});
}

void SettingsStore::setFloat(const std::string& key, float value) {
    put(key, Type::Float, formatFloat(value));
    Events::instance().emit("store", {{"key", key}, {"value", value}});
}

void SettingsStore::setBool(const std::string& key, bool value) {
    put(key, Type::Bool, value ? "true" : "false");
    Events::instance().emit("store", {{"key", key}, {"value", value}});
}

void SettingsStore::setString(const std::string& key, const std::string& value) {
    put(key, Type::String, value);
    Events::instance().emit("store", {{"key", key}, {"value", value}});
}

namespace {
// The file replaced atomically: a temporary file beside it, synced, renamed over it, the folder
// synced. Any thread.
std::vector<StoreWriter::Failure> writeAtomically(const std::string& path, const std::string& data) {
    fs::path target(path);
    fs::path folder = target.parent_path();
    std::error_code ec;
    if (!folder.empty()) fs::create_directories(folder, ec);
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const char* failed = nullptr;
    int why = 0;
    auto fail = [&](const char* what) {
        if (!failed) failed = what, why = errno;
    };
    if (fd < 0) {
        fail("create the temporary file");
    } else {
        if (!writeAll(fd, data)) fail("write");
        else if (::fsync(fd) != 0) fail("sync");
        if (::close(fd) != 0) fail("close");
        if (!failed && std::rename(temp.c_str(), path.c_str()) != 0) fail("replace the file");
    }
    if (failed) {
        if (fd >= 0) ::unlink(temp.c_str());
        return {{true, "settings store " + path + ": cannot " + failed + " (" + std::strerror(why) +
                           "); the values stay in memory"}};
    }
    if (!syncFolder(folder)) return {{false, "settings store " + path + ": cannot sync its folder"}};
    return {};
}

void logFailures(const std::vector<StoreWriter::Failure>& failures) {
    for (const auto& f : failures) {
        if (f.lost)
            log::error("%s", f.text.c_str());
        else
            log::warn("%s", f.text.c_str());
    }
}
}  // namespace

std::string SettingsStore::serialized() const {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child(kRoot);
    for (const auto& [key, v] : values_) {
        pugi::xml_node entry = root.append_child("entry");
        entry.append_attribute("key") = key.c_str();
        entry.append_attribute("type") = kTypeNames[static_cast<size_t>(v.type)];
        entry.append_attribute("value") = v.text.c_str();
    }
    std::ostringstream out;
    doc.save(out, "  ");
    return out.str();
}

void SettingsStore::waitForWrites() { StoreWriter::instance().wait(path()); }

// A background write that did not replace the file leaves the values to be written again.
void SettingsStore::takeBackgroundFailures() {
    auto failures = StoreWriter::instance().takeFailures(path());
    logFailures(failures);
    for (const auto& f : failures) dirty_ = dirty_ || f.lost;
}

bool SettingsStore::flush() {
    if (!loaded_) load();
    waitForWrites();
    takeBackgroundFailures();
    if (!dirty_ || inMemoryOnly_) return true;
    std::string data = serialized();
    auto failures = writeAtomically(path(), data);
    logFailures(failures);
    for (const auto& f : failures)
        if (f.lost) return false;
    dirty_ = false;
    if (written_) written_(data);
    return true;
}

void SettingsStore::flushInBackground() {
#ifdef __EMSCRIPTEN__
    flush();  // the page's one thread; its file system is in memory
#else
    if (!loaded_) load();
    takeBackgroundFailures();
    if (!dirty_ || inMemoryOnly_) return;
    StoreWriter::instance().post(path(), serialized(), writeAtomically);
    dirty_ = false;
#endif
}

}  // namespace vellum
