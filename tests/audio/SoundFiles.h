#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Sound files made on the spot, so the expected durations are known exactly.
namespace soundfiles {

inline void put32le(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void put16le(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void putText(std::vector<uint8_t>& out, const char* s) {
    while (*s) out.push_back(static_cast<uint8_t>(*s++));
}

// 8-bit mono PCM silence.
inline std::vector<uint8_t> wav(double seconds, uint32_t rate = 8000) {
    uint32_t samples = static_cast<uint32_t>(seconds * rate);
    std::vector<uint8_t> out;
    putText(out, "RIFF");
    put32le(out, 36 + samples);
    putText(out, "WAVEfmt ");
    put32le(out, 16);
    put16le(out, 1);  // PCM
    put16le(out, 1);  // mono
    put32le(out, rate);
    put32le(out, rate);  // bytes per second
    put16le(out, 1);
    put16le(out, 8);
    putText(out, "data");
    put32le(out, samples);
    out.insert(out.end(), samples, 128);
    return out;
}

// `count` MPEG audio frames with the given 4-byte header and length in bytes.
inline std::vector<uint8_t> mpegFrames(std::vector<uint8_t> header, size_t length, int count) {
    std::vector<uint8_t> out;
    for (int i = 0; i < count; ++i) {
        out.insert(out.end(), header.begin(), header.end());
        out.insert(out.end(), length - header.size(), 0);
    }
    return out;
}

// MPEG-1 layer III, 128 kbit/s, 44.1 kHz, stereo: 417 bytes and 1152 samples a frame.
inline std::vector<uint8_t> mp3(int frames) { return mpegFrames({0xFF, 0xFB, 0x90, 0x00}, 417, frames); }
constexpr double kMp3Frame = 1152.0 / 44100;

inline void write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

}  // namespace soundfiles
