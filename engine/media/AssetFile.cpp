/*
 * Reads an asset whole into memory after refusing whatever is not a regular file or is too large
 * for its kind. The path is looked at before opening, to say precisely what is wrong, and the open
 * descriptor is checked again, since the path may lead elsewhere by then. Failures come back as a
 * phrase for a message, without the file's name.
 */
#include "media/AssetFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace vellum {

namespace {
constexpr uint64_t kMB = 1024 * 1024;

const AssetSizeLimit kLimits[] = {
    {".png", "a picture", 64 * kMB},          {".json", "a skeleton", 32 * kMB},
    {".atlas", "an atlas", 4 * kMB},          {".plist", "a particle definition", 16 * kMB},
    {".mp3", "a sound", 64 * kMB},            {".wav", "a sound", 64 * kMB},
    {".ogg", "a sound", 64 * kMB},            {"", "an asset", 64 * kMB},
};

std::string lowerExtension(const std::string& name) {
    std::string ext = std::filesystem::path(name).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Rounds up, so a file one byte over a 64 MB limit reads as 65 MB and not as the limit itself.
std::string megabytes(uint64_t bytes) { return std::to_string((bytes + kMB - 1) / kMB) + " MB"; }
}  // namespace

// The entry with the empty extension matches whatever is left, so it must stay last: entries after
// it would never be reached.
const AssetSizeLimit& assetSizeLimit(const std::string& name) {
    std::string ext = lowerExtension(name);
    for (const auto& l : kLimits)
        if (ext == l.extension || !*l.extension) return l;
    return kLimits[std::size(kLimits) - 1];
}

std::string notAFile(const std::string& path) {
    struct stat st {};
    // lstat looks at the link itself, so that a link can be named as one; the stat below replaces
    // st with what it leads to. Nothing at the path gives an empty answer, which leaves "not
    // found" to the open in readAssetFile.
    if (::lstat(path.c_str(), &st) != 0) return "";
    bool link = S_ISLNK(st.st_mode);
    if (link && ::stat(path.c_str(), &st) != 0)
        return errno == ELOOP ? "a symbolic link that loops" : "a symbolic link to nothing";
    const char* what = S_ISREG(st.st_mode)    ? ""
                       : S_ISDIR(st.st_mode)  ? "a folder"
                       : S_ISFIFO(st.st_mode) ? "a FIFO (named pipe)"
                       : S_ISCHR(st.st_mode)  ? "a device"
                       : S_ISBLK(st.st_mode)  ? "a device"
                       : S_ISSOCK(st.st_mode) ? "a socket"
                                              : "no regular file";
    if (!*what) return "";
    return link ? std::string("a symbolic link to ") + what : std::string(what);
}

std::optional<std::vector<uint8_t>> readAssetFile(const std::string& path, std::string& why) {
    if (std::string what = notAFile(path); !what.empty()) {
        why = what + ", not a file";
        return std::nullopt;
    }
    // Opened without blocking, so a FIFO put there meanwhile cannot hang the read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = errno == ENOENT ? "not found" : std::string("unreadable (") + std::strerror(errno) + ")";
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "no regular file";
        return std::nullopt;
    }
    const AssetSizeLimit& limit = assetSizeLimit(path);
    auto size = static_cast<uint64_t>(st.st_size);
    if (size > limit.bytes) {
        ::close(fd);
        why = megabytes(size) + ", more than " + limit.kind + " may be (" + megabytes(limit.bytes) + ")";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    size_t done = 0;
    // One read may return less than asked, so each goes on behind the bytes already held.
    while (done < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::string("unreadable (") + std::strerror(errno) + ")";
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;  // it shrank while being read
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    // Cuts off the unread zero bytes when the file shrank; growth past the size fstat gave is not
    // read.
    bytes.resize(done);
    return bytes;
}

}  // namespace vellum
