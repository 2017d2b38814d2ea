#pragma once
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace vellum {

namespace journal {
class Own;
}

// The player's persistent key-value settings: typed values by arbitrary string keys, an absent
// key giving the default (0, 0.0, false, "" or the one asked for). The file is XML, read on
// first use and written atomically: a temporary file of this writer's own in the same folder,
// fsync, rename over the store (over its target, if the store is a symbolic link), fsync of the
// folder. So a crash leaves either the old or the new file, and a reader in another process
// never sees half of one. Entries of a type this store does not know are kept as they are.
// A file that cannot be read or parsed, or is larger than kMaxFileBytes, is set aside as
// "<name>.corrupt-<unix time>" and the store starts from its journals. A path that is there but
// is no regular file (a folder, a device, a loop of links) is left alone: the store then lives
// in memory only. Every set writes a `store` event.
//
// Several processes may share one store. A flush appends what this process changed to
// "<name>.journal"; a write of the store takes the advisory lock "<name>.lock" (StoreLock), reads
// the file and the journals as they are on disk, and writes their merge, so a key one process
// did not touch keeps what another wrote. Only the lock's holder moves the journal aside
// ("<name>.journal.old") and deletes it once the store holds it.
//
// Written behind (writeBehind(true), as the game's store is): flush() only appends to the journal
// (one write, no sync) and returns; a thread of its own writes the store, as often as it keeps
// up. A frame thus never waits for the disk or the lock, and a process killed right after a
// flush loses nothing: the next load reads the store and then the journals.
class SettingsStore {
public:
    // Limits checked before anything is held: a file (the store, each journal) larger than this
    // is set aside unread; entries past the count, values past the size are not kept.
    static constexpr size_t kMaxFileBytes = size_t{1} << 20;
    static constexpr size_t kMaxKeys = 10000;
    static constexpr size_t kMaxValueBytes = size_t{64} << 10;

    // The game's store, at the path the host set (setPath) or the default path; written behind.
    static SettingsStore& instance();
    // $XDG_DATA_HOME/plumwick/settings.xml, else ~/.local/share/plumwick/settings.xml.
    static std::string defaultPath();

    SettingsStore();
    explicit SettingsStore(std::string path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Points the store at another file: what was set and not flushed is dropped, what was
    // flushed is written first; the new file is read on next use.
    void setPath(const std::string& path);
    const std::string& path() const;
    void writeBehind(bool on) { writeBehind_ = on; }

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

    // Writes what changed since the last flush (written behind: hands it over); false (with a
    // log line) when it could not, in which case the values stay in memory for the next try.
    bool flush();
    // A flush written behind whatever this store's mode, for a setting changed while the game
    // plays; a failure is said at the next flush(), which writes the values again. (In the
    // browser, which has no threads here, it is flush(), and no store is written behind.)
    void flushInBackground();
    // Waits until the store file holds everything flushed (written behind); false, with a log
    // line, if the last rewrite failed.
    bool waitForWrites();

    struct Value {
        std::string type;  // "int", "float", "bool", "string", or a type of a newer store, kept as is
        std::string text;
        bool operator==(const Value&) const = default;
    };
    using Values = std::map<std::string, Value>;

    // Called with the file's new content after every write of it, for a host that keeps the
    // file somewhere else too (the browser's storage); on the writer's thread when written
    // behind. Null for none.
    using WrittenHook = std::function<void(const std::string& content)>;
    void setWrittenHook(WrittenHook hook) { writtenHook_ = std::move(hook); }

private:
    enum class Limit { Keys, Value, Size };
    void load();
    void loadOnce();
    void replayJournals();
    void setAside(const std::string& why);
    void setJournalAside(const std::string& journal, const std::string& why);
    bool put(const std::string& key, const char* type, std::string text);
    bool fits(const Values& values, size_t bytes, const std::string& key, const Value& v, Limit& broken) const;
    void sayLimit(Limit broken, const std::string& key);
    const Value* find(const std::string& key);
    bool appendJournal(std::string& why);
    bool handOver(std::string& why);
    // `own`: this process's changes, applied last (written at once, without the journal).
    bool rewrite(const std::string& target, std::string& why, const Values* own);
    void startWriter();
    void writerLoop();

    mutable std::string path_;
    bool loaded_ = false;
    bool inMemoryOnly_ = false;
    bool writeBehind_ = false;
    Values values_;
    size_t bytes_ = 0;               // the size values_ take in the file, about
    std::set<std::string> changed_;  // keys set since the last flush
    bool rewriteOwed_ = false;       // written at once: the journal holds values the file may lack
    std::string deferredFailure_;    // a background flush that could not hand over
    std::set<Limit> saidLimits_;     // each limit is said once
    WrittenHook writtenHook_;

    // Shared with the writer thread, under mutex_.
    std::mutex mutex_;
    std::condition_variable idle_;
    std::thread writer_;
    bool writing_ = false;
    bool pending_ = false;       // flushed to the journal since the writer last began a rewrite
    std::unique_ptr<journal::Own> journal_;  // this process's journal
    struct Written {
        std::string data;
        Values values;
        size_t bytes;
    };
    std::optional<Written> lastWritten_;  // the file the last rewrite made (only rewrites touch it)
    std::string writeFailure_;  // the last rewrite's failure, said on the main thread
};

}  // namespace vellum
