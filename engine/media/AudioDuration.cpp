#include "media/AudioDuration.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

#include "media/AssetFile.h"
#include "media/DecodeWorker.h"
#include "media/FileLookup.h"

namespace vellum {

namespace {

enum MpegVersion { kMpeg25 = 0, kMpegReserved = 1, kMpeg2 = 2, kMpeg1 = 3 };
enum MpegLayer { kLayerReserved = 0, kLayer3 = 1, kLayer2 = 2, kLayer1 = 3 };

// kbit/s by [table][bitrate index]; index 0 (free format) and 15 are not usable.
constexpr std::array<std::array<uint16_t, 16>, 5> kBitrates = {{
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},  // MPEG-1 layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},     // MPEG-1 layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},      // MPEG-1 layer III
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},     // MPEG-2/2.5 layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},          // MPEG-2/2.5 layer II, III
}};

// Hz by [version][sample-rate index]
constexpr std::array<std::array<uint32_t, 3>, 4> kSampleRates = {{
    {11025, 12000, 8000},   // MPEG-2.5
    {0, 0, 0},              // reserved
    {22050, 24000, 16000},  // MPEG-2
    {44100, 48000, 32000},  // MPEG-1
}};

struct FrameHeader {
    int version = 0, layer = 0;
    uint32_t sampleRate = 0;
    uint32_t samples = 0;  // per frame
    uint32_t length = 0;   // bytes, header included
    bool mono = false;
};

std::optional<FrameHeader> readFrameHeader(const uint8_t* p) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return std::nullopt;
    FrameHeader h;
    h.version = (p[1] >> 3) & 3;
    h.layer = (p[1] >> 1) & 3;
    int bitrateIndex = p[2] >> 4;
    int rateIndex = (p[2] >> 2) & 3;
    int padding = (p[2] >> 1) & 1;
    if (h.version == kMpegReserved || h.layer == kLayerReserved || rateIndex == 3) return std::nullopt;
    bool v1 = h.version == kMpeg1;
    int table = h.layer == kLayer1 ? (v1 ? 0 : 3) : h.layer == kLayer2 ? (v1 ? 1 : 4) : (v1 ? 2 : 4);
    uint32_t bitrate = kBitrates[table][bitrateIndex] * 1000u;
    if (bitrate == 0) return std::nullopt;
    h.sampleRate = kSampleRates[h.version][rateIndex];
    h.mono = (p[3] >> 6) == 3;
    if (h.layer == kLayer1) {
        h.samples = 384;
        h.length = (12 * bitrate / h.sampleRate + padding) * 4;
    } else {
        h.samples = (h.layer == kLayer3 && !v1) ? 576 : 1152;
        h.length = h.samples / 8 * bitrate / h.sampleRate + padding;
    }
    return h;
}

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
uint32_t littleEndian32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Encoders put the stream's frame count into a first, silent frame; that frame is not audio.
std::optional<uint32_t> xingFrameCount(const uint8_t* frame, const FrameHeader& h, size_t available) {
    size_t sideInfo = h.version == kMpeg1 ? (h.mono ? 17 : 32) : (h.mono ? 9 : 17);
    size_t at = 4 + sideInfo;
    if (h.layer != kLayer3 || at + 12 > available || at + 12 > h.length) return std::nullopt;
    if (std::memcmp(frame + at, "Xing", 4) != 0 && std::memcmp(frame + at, "Info", 4) != 0) return std::nullopt;
    uint32_t flags = bigEndian32(frame + at + 4);
    if (!(flags & 1)) return std::nullopt;
    return bigEndian32(frame + at + 8);
}

size_t id3v2Size(const uint8_t* data, size_t size) {
    if (size < 10 || std::memcmp(data, "ID3", 3) != 0) return 0;
    // syncsafe: seven bits a byte
    size_t body = size_t(data[6] & 0x7F) << 21 | size_t(data[7] & 0x7F) << 14 | size_t(data[8] & 0x7F) << 7 |
                  size_t(data[9] & 0x7F);
    bool footer = data[5] & 0x10;
    return 10 + body + (footer ? 10 : 0);
}

}  // namespace

std::optional<double> mp3Duration(const uint8_t* data, size_t size) {
    size_t pos = id3v2Size(data, size);
    double seconds = 0;
    size_t frames = 0;
    bool first = true;
    bool inStep = false;  // pos was reached by stepping over a whole frame
    bool confirmed = false;
    while (pos + 4 <= size) {
        auto h = readFrameHeader(data + pos);
        // Out of step (at the start, after junk or a tag): a sync counts only when its frame is
        // followed by another header or by the end of the data.
        if (h && !inStep && pos + h->length + 4 <= size && !readFrameHeader(data + pos + h->length)) h.reset();
        if (!h) {
            inStep = false;
            ++pos;
            continue;
        }
        inStep = true;
        // The decoder plays nothing until a whole frame is followed by the next one's header.
        bool followed = pos + h->length + 4 <= size && readFrameHeader(data + pos + h->length);
        confirmed = confirmed || followed;
        if (first) {
            first = false;
            auto count = xingFrameCount(data + pos, *h, size - pos);
            if (count && *count > 0 && followed) return double(*count) * h->samples / h->sampleRate;
        }
        seconds += double(h->samples) / h->sampleRate;
        ++frames;
        pos += h->length;
    }
    if (frames == 0 || !confirmed) return std::nullopt;
    return seconds;
}

std::optional<double> wavDuration(const uint8_t* data, size_t size) {
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return std::nullopt;
    uint32_t byteRate = 0;
    size_t pos = 12;
    while (pos + 8 <= size) {
        uint32_t chunk = littleEndian32(data + pos + 4);
        const uint8_t* body = data + pos + 8;
        size_t available = size - pos - 8;
        if (std::memcmp(data + pos, "fmt ", 4) == 0 && available >= 12) byteRate = littleEndian32(body + 8);
        if (std::memcmp(data + pos, "data", 4) == 0) {
            if (byteRate == 0) return std::nullopt;
            return double(std::min<size_t>(chunk, available)) / byteRate;
        }
        pos += 8 + size_t(chunk) + (chunk & 1);  // chunks are padded to even sizes
    }
    return std::nullopt;
}

std::optional<double> soundDuration(const std::vector<uint8_t>& bytes) {
    if (auto wav = wavDuration(bytes.data(), bytes.size())) return wav;
    return mp3Duration(bytes.data(), bytes.size());
}

void SoundDurationCache::preload(const std::string& file) {
    std::string key = "sound:" + file;
    if (known_.count(file) || DecodeWorker::instance().has(key)) return;
    std::optional<std::string> path = FileLookup::instance().fullPath(file);
    if (!path) return;
    std::weak_ptr<int> alive = alive_;
    DecodeWorker::instance().post(key, [this, alive, file, path = *path]() -> DecodeWorker::HandOver {
        std::optional<double> seconds;
        std::string why;
        if (auto bytes = readAssetFile(path, why)) seconds = soundDuration(*bytes);
        return [this, alive, file, seconds] {
            if (!alive.expired() && seconds) known_.emplace(file, seconds);
        };
    });
}

std::optional<double> SoundDurationCache::durationOf(const std::string& file, bool report) {
    DecodeWorker::instance().finish("sound:" + file);
    auto it = known_.find(file);
    if (it != known_.end()) return it->second;
    std::optional<double> seconds;
    auto& lookup = FileLookup::instance();
    std::optional<std::vector<uint8_t>> bytes;
    if (report) {
        bytes = lookup.readBytes(file);  // a missing file is reported by readBytes
    } else if (auto path = lookup.fullPath(file)) {
        std::string why;  // not said: the caller only asks whether it could play
        bytes = readAssetFile(*path, why);
    }
    if (bytes) {
        seconds = soundDuration(*bytes);
        if (!seconds && report) lookup.reportMissing(file, "not an MP3 or WAV sound");
    }
    known_.emplace(file, seconds);
    return seconds;
}

}  // namespace vellum
