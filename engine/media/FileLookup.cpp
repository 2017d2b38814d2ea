/*
 * Turns asset names into paths or bytes, from the search folders or, when one is set, from a
 * reader that replaces them entirely. Reads go through readBytes(), which funnels failures into
 * reportMissing(), while fullPath(), exists() and translatedName() only answer and report nothing.
 */
#include "media/FileLookup.h"

#include "media/AssetFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/Events.h"
#include "base/Log.h"

namespace vellum {

namespace fs = std::filesystem;

FileLookup& FileLookup::instance() {
    static FileLookup f;
    return f;
}

// Folders are tried in order and the first match wins: with "a" then "b" both holding x.png, the
// result is the one in "a". The working directory is tried only when there are no folders. The
// error code keeps a file system error from throwing; it counts as not found.
std::optional<std::string> FileLookup::fullPath(const std::string& name) const {
    if (name.empty() || reader_) return std::nullopt;
    std::error_code ec;
    fs::path p(name);
    if (p.is_absolute()) {
        if (fs::is_regular_file(p, ec)) return name;
        return std::nullopt;
    }
    for (const auto& folder : folders_) {
        fs::path candidate = fs::path(folder) / p;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    if (folders_.empty() && fs::is_regular_file(p, ec)) return name;
    return std::nullopt;
}

bool FileLookup::exists(const std::string& name) const {
    if (reader_) {
        if (name.empty()) return false;
        auto known = readerHas_.find(name);
        if (known != readerHas_.end()) return known->second;
        auto bytes = reader_(name);
        // Asking the reader means fetching the whole asset, so the answer is kept. An empty asset
        // counts as absent, in step with readBytes().
        return readerHas_[name] = bytes && !bytes->empty();
    }
    return fullPath(name).has_value();
}

std::optional<std::string> FileLookup::translatedName(const std::string& name) const {
    // An absolute name cannot be placed under the language folder, so it has no translation.
    if (languageFolder_.empty() || name.empty() || fs::path(name).is_absolute()) return std::nullopt;
    std::string translated = languageFolder_ + "/" + name;
    if (!exists(translated)) return std::nullopt;
    return translated;
}

std::optional<std::vector<uint8_t>> FileLookup::readBytes(const std::string& name) {
    if (readListener_) readListener_(name);
    if (reader_) {
        auto bytes = name.empty() ? std::nullopt : reader_(name);
        // An empty asset is as good as none: nothing decodes from it.
        if (!bytes || bytes->empty()) {
            reportMissing(name);
            return std::nullopt;
        }
        return bytes;
    }
    auto path = fullPath(name);
    if (!path) {
        reportMissing(name);
        return std::nullopt;
    }
    std::string why;
    auto bytes = readAssetFile(*path, why);
    if (!bytes) reportMissing(name, why);
    return bytes;
}

std::optional<std::string> FileLookup::readText(const std::string& name) {
    auto bytes = readBytes(name);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

void FileLookup::reportMissing(const std::string& name, const std::string& why) {
    // insert() tells whether the name is new. Later failures of the same name stay quiet, even for
    // another reason, until resetMissing().
    if (!missing_.insert(name).second) return;
    log::error("asset \"%s\": %s", name.c_str(), why.c_str());
    Events::instance().emit("missing_asset", {{"file", name}});
}

}  // namespace vellum
