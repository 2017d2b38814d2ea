#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vellum {

// The largest file each kind of asset may sanely be, by file name extension. A picture, skeleton
// or sound of gigabytes is a broken or hostile file: it is refused before a byte of it is read.
struct AssetSizeLimit {
    const char* extension;  // lower case, with the dot; "" for any other file
    const char* kind;       // as a sentence names it: "a picture"
    uint64_t bytes;
};
const AssetSizeLimit& assetSizeLimit(const std::string& name);

// What a path that is not a regular file is, as a message says it ("a folder", "a FIFO (named
// pipe)", "a device", "a symbolic link that loops", ...); empty for a regular file and for
// nothing there at all.
std::string notAFile(const std::string& path);

// The whole file at `path`, or nullopt with `why`: "not found", "unreadable (...)", what it is if
// it is no file, or "2048 MB, more than a picture may be (64 MB)".
std::optional<std::vector<uint8_t>> readAssetFile(const std::string& path, std::string& why);

}  // namespace vellum
