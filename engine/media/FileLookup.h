#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vellum {

// Finds assets by file name through a list of folders. Names are used exactly as given, blanks
// included; an absolute path is taken as it is. A missing or undecodable asset is reported once
// per name: a log line, a `missing_asset` event and a count the simulator prints at the end.
class FileLookup {
public:
    // Where assets come from when they are not files (a phone reads them out of its app package):
    // the bytes of a name, or nullopt when there is no such asset.
    using Reader = std::function<std::optional<std::vector<uint8_t>>(const std::string& name)>;

    static FileLookup& instance();

    // With a reader, readBytes and readText ask it instead of the folders, and no asset has a
    // path (so nothing is read ahead off the main thread). Empty: the folders again.
    void setReader(Reader reader) {
        reader_ = std::move(reader);
        readerHas_.clear();
    }
    bool hasReader() const { return static_cast<bool>(reader_); }

    void setSearchPaths(std::vector<std::string> folders) { folders_ = std::move(folders); }
    void addSearchPath(const std::string& folder) { folders_.push_back(folder); }
    const std::vector<std::string>& searchPaths() const { return folders_; }

    // Files in another language: a folder named by the language beside the files ("es/WOW .mp3").
    // "" (the default) means the files as they are.
    void setLanguageFolder(const std::string& folder) { languageFolder_ = folder; }
    const std::string& languageFolder() const { return languageFolder_; }
    // The name of the language folder's own copy of `name` when there is one ("es/WOW .mp3"), else
    // nullopt: the file as it is serves that language too.
    std::optional<std::string> translatedName(const std::string& name) const;

    std::optional<std::string> fullPath(const std::string& name) const;
    bool exists(const std::string& name) const;
    // Reads the whole file; a missing file is reported and gives nullopt.
    std::optional<std::vector<uint8_t>> readBytes(const std::string& name);
    std::optional<std::string> readText(const std::string& name);

    // Told every name read through the lookup, found or not (main thread): how tests learn what a
    // step loads. Reads the decode worker makes ahead of need go straight to the file and are not told.
    using ReadListener = std::function<void(const std::string& name)>;
    void setReadListener(ReadListener listener) { readListener_ = std::move(listener); }

    void reportMissing(const std::string& name, const std::string& why = "not found");
    int missingCount() const { return static_cast<int>(missing_.size()); }
    const std::set<std::string>& missingNames() const { return missing_; }
    void resetMissing() { missing_.clear(); }

private:
    std::vector<std::string> folders_;
    std::string languageFolder_;
    std::set<std::string> missing_;
    Reader reader_;
    // What the reader answered to `exists`: a package's assets do not change while the game runs,
    // and a voice line's language copy is asked for at every play (main thread only: with a reader
    // nothing is read ahead).
    mutable std::map<std::string, bool> readerHas_;
    ReadListener readListener_;
};

}  // namespace vellum
