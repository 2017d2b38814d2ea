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

// A mono PCM WAVE file around the given sample bytes.
inline std::vector<uint8_t> monoWav(uint32_t rate, uint16_t bits, const std::vector<uint8_t>& data) {
    uint16_t bytesPerSample = bits / 8;
    std::vector<uint8_t> out;
    putText(out, "RIFF");
    put32le(out, static_cast<uint32_t>(36 + data.size()));
    putText(out, "WAVEfmt ");
    put32le(out, 16);
    put16le(out, 1);  // PCM
    put16le(out, 1);  // mono
    put32le(out, rate);
    put32le(out, rate * bytesPerSample);  // bytes per second
    put16le(out, bytesPerSample);
    put16le(out, bits);
    putText(out, "data");
    put32le(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// 8-bit mono PCM silence.
inline std::vector<uint8_t> wav(double seconds, uint32_t rate = 8000) {
    return monoWav(rate, 8, std::vector<uint8_t>(static_cast<size_t>(seconds * rate), 128));
}

// 16-bit mono PCM, a square wave: every sample is +amplitude or -amplitude.
inline std::vector<uint8_t> squareWav(double seconds, int16_t amplitude, uint32_t rate = 44100) {
    std::vector<uint8_t> data;
    for (uint32_t i = 0; i < static_cast<uint32_t>(seconds * rate); ++i)
        put16le(data, static_cast<uint16_t>((i / 50) % 2 ? amplitude : -amplitude));
    return monoWav(rate, 16, data);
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
