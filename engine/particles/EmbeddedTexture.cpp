/*
 * Turns a picture carried as base64 text into a texture in three steps, each fed by the one
 * before: text to bytes, bytes inflated if they look compressed, then the image decoded to RGBA. A
 * step that fails ends the chain with a null texture and a reason in `why`.
 */
#include "particles/EmbeddedTexture.h"

#include <zlib.h>

#include <array>

#include "media/Texture.h"

namespace vellum {

namespace {
constexpr size_t kMaxInflated = 64u << 20;  // a particle picture is small; refuse a zip bomb

// Maps each byte value to its six bits, 0 to 63; -1 marks characters outside the alphabet, which
// make the decoder refuse the text.
std::array<int8_t, 256> base64Table() {
    std::array<int8_t, 256> t{};
    t.fill(-1);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(alphabet[i])] = static_cast<int8_t>(i);
    return t;
}

// A zlib header has method 8 in its low four bits, and its two bytes as a big-endian number divide
// by 31: 0x78 0x9c is 30876 = 31 * 996. A plain PNG starts with 0x89, whose low bits are 9, so it
// passes through untouched.
bool isCompressed(const std::vector<uint8_t>& b) {
    if (b.size() >= 2 && b[0] == 0x1f && b[1] == 0x8b) return true;                          // gzip
    return b.size() >= 2 && (b[0] & 0x0f) == 8 && ((b[0] << 8) | b[1]) % 31 == 0;           // zlib
}
}  // namespace

std::optional<std::vector<uint8_t>> decodeBase64(const std::string& text) {
    static const auto table = base64Table();
    std::vector<uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=') break;
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        int v = table[static_cast<uint8_t>(c)];
        if (v < 0) return std::nullopt;
        bits = (bits << 6) | static_cast<uint32_t>(v);
        if (++count == 4) {
            out.push_back(static_cast<uint8_t>(bits >> 16));
            out.push_back(static_cast<uint8_t>(bits >> 8));
            out.push_back(static_cast<uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    }
    // A last group without four characters: one holds only 6 bits, too few for a byte; two hold 12
    // bits, of which the low 4 are dropped; three hold 18, of which 2 are dropped. "TWE=" stops at
    // the padding with three and gives "Ma".
    if (count == 1) return std::nullopt;
    if (count == 2) out.push_back(static_cast<uint8_t>(bits >> 4));
    if (count == 3) {
        out.push_back(static_cast<uint8_t>(bits >> 10));
        out.push_back(static_cast<uint8_t>(bits >> 2));
    }
    return out;
}

std::optional<std::vector<uint8_t>> inflateIfCompressed(const std::vector<uint8_t>& bytes, std::string& why) {
    if (!isCompressed(bytes)) return bytes;
    z_stream z{};
    if (inflateInit2(&z, 15 + 32) != Z_OK) {  // +32: gzip or zlib header, whichever it is
        why = "cannot start inflating";
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    std::array<uint8_t, 16384> chunk;
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = static_cast<uInt>(bytes.size());
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = chunk.data();
        z.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - z.avail_out));
        // Checked after each chunk, so the output passes the limit by 16 KiB at most; overriding
        // the status also ends the loop.
        if (out.size() > kMaxInflated) status = Z_MEM_ERROR;
    }
    inflateEnd(&z);
    if (status != Z_STREAM_END) {
        why = status == Z_MEM_ERROR ? "inflates to more than 64 MiB" : "compressed data is damaged or cut short";
        return std::nullopt;
    }
    return out;
}

Texture* textureFromEmbeddedData(const std::string& base64, const std::string& name, std::string& why) {
    auto packed = decodeBase64(base64);
    if (!packed || packed->empty()) {
        why = "embedded picture is not base64";
        return nullptr;
    }
    auto image = inflateIfCompressed(*packed, why);
    if (!image) return nullptr;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string decodeWhy;
    if (!decodeImage(*image, w, h, rgba, decodeWhy)) {
        why = "embedded picture: " + decodeWhy;
        return nullptr;
    }
    return Texture::createWithPixels(w, h, std::move(rgba), name);
}

}  // namespace vellum
