/*
 * Feeds byte buffers built in memory to soundDuration and compares the answer with a length worked
 * out from frame or sample counts. Small helpers join frames, tags and junk into one stream, so a
 * case can put other bytes before, between or after the audio. Input that holds no sound must give
 * an empty optional, not zero.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "SoundFiles.h"
#include "media/AudioDuration.h"

using namespace vellum;
using namespace soundfiles;

namespace {

std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<uint8_t> bytes(const char* text, size_t pad = 0) {
    std::vector<uint8_t> out(text, text + std::strlen(text));
    out.insert(out.end(), pad, 0);
    return out;
}

// An ID3v2 tag whose body holds bytes that look like a frame sync.
std::vector<uint8_t> id3v2() {
    // The last four bytes of this ten-byte header hold the body size, 7 bits in each, so 100 fits
    // in the lowest one.
    std::vector<uint8_t> tag = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 100};
    for (int i = 0; i < 100; ++i) tag.push_back(i % 2 ? 0xFB : 0xFF);
    return tag;
}

// A first frame carrying an encoder's Xing header that says the stream has `frames` frames.
std::vector<uint8_t> xingFrame(uint32_t frames) {
    auto f = mp3(1);
    std::memcpy(f.data() + 36, "Xing", 4);  // after the header and 32 bytes of stereo side info
    f[43] = 1;                              // flags: frame count present
    // The count goes in high byte first: 1000 becomes 00 00 03 E8.
    for (int i = 0; i < 4; ++i) f[44 + i] = static_cast<uint8_t>(frames >> (24 - 8 * i));
    return f;
}

struct DurationCase {
    const char* name;
    std::vector<uint8_t> data;
    // Empty when the data must not be taken for a sound.
    std::optional<double> seconds;
};

TEST(SoundDuration, FromFrameHeadersAndWavChunks) {
    const DurationCase cases[] = {
        {"plain MPEG-1 layer III", mp3(10), 10 * kMp3Frame},
        {"padded frames", mpegFrames({0xFF, 0xFB, 0x92, 0x00}, 418, 3), 3 * kMp3Frame},
        {"MPEG-2 layer III at 22.05 kHz", mpegFrames({0xFF, 0xF3, 0x80, 0x00}, 208, 5), 5 * 576.0 / 22050},
        {"MPEG-1 layer II at 48 kHz", mpegFrames({0xFF, 0xFD, 0x84, 0x00}, 384, 4), 4 * 1152.0 / 48000},
        {"tags before and after", id3v2() + mp3(4) + bytes("TAG", 125), 4 * kMp3Frame},
        {"junk between frames", mp3(3) + bytes("junk", 46) + mp3(3), 6 * kMp3Frame},
        {"Xing frame count wins", xingFrame(1000) + mp3(2), 1000 * kMp3Frame},
        {"wav", wav(0.5), 0.5},
        {"text", bytes("this is not a sound at all, just some words"), std::nullopt},
        {"empty", {}, std::nullopt},
        {"a lone sync", {0xFF, 0xFB, 0x90}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto got = soundDuration(c.data);
        // Ends the test on a mismatch, because c.seconds is dereferenced below whenever got holds
        // a value.
        ASSERT_EQ(got.has_value(), c.seconds.has_value());
        if (got) {
            EXPECT_NEAR(*got, *c.seconds, 1e-9);
        }
    }
}

}  // namespace
