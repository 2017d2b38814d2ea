/*
 * Encodes a frame as PNG in memory, then puts it on disk in one step. The encoder hands its output
 * to appendBytes, which gathers it in a vector, and writePng saves that through a temporary file.
 */
#include "desktop/PngWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include "stb_image_write.h"
#pragma GCC diagnostic pop

namespace desktop {

namespace {
// The encoder may call this several times, so each piece goes after the last.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    // The size is widened before multiplying, so a large frame does not overflow int. A 2 by 2
    // frame needs 16 bytes; a longer buffer is accepted.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        vellum::log::error("screenshot %s: no frame to write", path.c_str());
        return false;
    }
    std::vector<uint8_t> png;
    if (!stbi_write_png_to_func(appendBytes, &png, width, height, 4, rgba.data(), width * 4)) {
        vellum::log::error("screenshot %s: cannot encode the frame", path.c_str());
        return false;
    }
    // Written beside the target and renamed over it, so a reader never sees half a picture.
    std::filesystem::path target(path);
    std::error_code ec;
    // A failure here does not stop the write; opening the file decides.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    std::string temporary = path + ".part";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    bool ok = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // Closing flushes buffered bytes, so a full disk may show only now.
    if (f && std::fclose(f) != 0) ok = false;
    if (ok) {
        std::filesystem::rename(temporary, target, ec);
        ok = !ec;
    }
    if (!ok) {
        vellum::log::error("screenshot %s: cannot write the file (%s)", path.c_str(),
                           ec ? ec.message().c_str() : std::strerror(errno));
        std::filesystem::remove(temporary, ec);
    }
    return ok;
}

}  // namespace desktop
