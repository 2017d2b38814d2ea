#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vellum {

// The player's persistent key-value settings: typed values by arbitrary string keys, an absent
// key giving the default (0, 0.0, false, "" or the one asked for). The file is XML, read on
// first use and written by flush() atomically (a temporary file in the same folder, fsync,
// rename, fsync of the folder), so a crash leaves either the old or the new file. A file that
// cannot be read or parsed is set aside as "<name>.corrupt-<unix time>" and the store starts
// empty. A path that is there but is no regular file (a folder, a device) is left alone: the
// store then lives in memory only. Every set writes a `store` event.
class SettingsStore {
public:
    // The game's store, at the path the host set (setPath) or the default path.
    static SettingsStore& instance();
    // $XDG_DATA_HOME/plumwick/settings.xml, else ~/.local/share/plumwick/settings.xml.
    static std::string defaultPath();

    SettingsStore() = default;
    explicit SettingsStore(std::string path) : path_(std::move(path)) {}

    // Points the store at another file: what was set and not flushed is dropped, the new file
    // is read on next use.
    void setPath(const std::string& path);
    const std::string& path() const;

    int getInt(const std::string& key, int fallback = 0);
    float getFloat(const std::string& key, float fallback = 0.0f);
    bool getBool(const std::string& key, bool fallback = false);
    std::string getString(const std::string& key, const std::string& fallback = "");
    bool has(const std::string& key);
    std::vector<std::string> keys();  // in sorted order

    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setBool(const std::string& key, bool value);
    void setString(const std::string& key, const std::string& value);

    // Writes the file if anything changed since the last write; false (with a log line) when it
    // could not, in which case the values stay in memory for the next try.
    bool flush();
    // The same write, made on the store writer's thread so the caller does not wait for the disk:
    // for a setting changed while the game plays. Writes land in the order they were asked for (a
    // later flush() or setPath() waits for this one); a failure is logged at the store's next
    // flush, and the values are written again then. At exit every write is finished. (In the
    // browser, which has no threads here, it is flush().)
    void flushInBackground();
    // Waits for this store's background write, if one is on its way.
    void waitForWrites();
    // Called with the file's new content after every successful flush(), for a host that keeps
    // the file somewhere else too (the browser's storage); null for none.
    using WrittenHook = std::function<void(const std::string& content)>;
    void setWrittenHook(WrittenHook hook) { written_ = std::move(hook); }

private:
    enum class Type { Int, Float, Bool, String };
    struct Value {
        Type type = Type::String;
        std::string text;
    };
    void load();
    std::string serialized() const;
    void takeBackgroundFailures();
    void setAside(const std::string& why);
    void put(const std::string& key, Type type, std::string text);
    const Value* find(const std::string& key);

    mutable std::string path_;
    bool loaded_ = false;
    bool dirty_ = false;
    bool inMemoryOnly_ = false;
    std::map<std::string, Value> values_;
    WrittenHook written_;
};

}  // namespace vellum
