#include <gtest/gtest.h>

#include <set>

#include "Pack.h"

namespace {

// Walks the MPEG audio frames of a file (after an ID3v2 tag, if any) and adds up their samples.
// Gives 0 when the file holds no run of valid layer III frames.
double mp3Seconds(const std::vector<uint8_t>& b, int& frames) {
    static const int kBitrates[2][15] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
                                         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
    static const int kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    size_t at = 0;
    if (b.size() > 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3')
        at = 10 + ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
    double seconds = 0;
    frames = 0;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xff || (b[at + 1] & 0xe0) != 0xe0) break;
        int version = (b[at + 1] >> 3) & 3;  // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5
        int layer = (b[at + 1] >> 1) & 3;    // 1: layer III
        int bitrate = b[at + 2] >> 4, rate = (b[at + 2] >> 2) & 3, padding = (b[at + 2] >> 1) & 1;
        if (version == 1 || layer != 1 || bitrate == 0 || bitrate == 15 || rate == 3) break;
        int v = version == 3 ? 0 : version == 2 ? 1 : 2;
        int hz = kRates[v][rate];
        int kbps = kBitrates[v == 0 ? 0 : 1][bitrate];
        int samples = v == 0 ? 1152 : 576;
        size_t length = static_cast<size_t>(samples / 8 * kbps * 1000 / hz + padding);
        if (at + length > b.size()) break;
        seconds += double(samples) / hz;
        ++frames;
        at += length;
    }
    return at == b.size() ? seconds : 0;  // every byte must belong to a frame
}

const std::set<std::string> kMusic = {"main screen music.mp3", "level  screen music.mp3", "sleep music.mp3"};

TEST(AssetSounds, EverySoundIsAnMp3WithDuration) {
    auto sounds = pack::inventoryWith(".mp3");
    ASSERT_GT(sounds.size(), 90u);
    for (const auto& name : sounds) {
        int frames = 0;
        double seconds = mp3Seconds(pack::bytes(pack::path(name)), frames);
        EXPECT_GT(seconds, 0.05) << name << " (" << frames << " frames)";
    }
}

// The game cuts sound actions at their durations and loops the music: effects stay short,
// music loops last 10 to 20 seconds, voice lines say their sentence.
TEST(AssetSounds, LengthsSuitTheirUse) {
    const std::set<std::string> effects = {"hammerUI.mp3", "CLAP.mp3", "clapping_happy.mp3", "Kiss.mp3",
                                           "BALL BOUNCE.mp3", "particle 1.mp3", "particle 2.mp3", "drink.mp3",
                                           "eating.mp3", "MOUTH WIPE.mp3", "Snoring.mp3", "dog happy.mp3",
                                           "baby 1 short laugh.mp3", "baby 1 long laugh.mp3", "light off.mp3",
                                           "Tap Button.mp3", "tap button1.mp3", "Other button.mp3", "play button.mp3"};
    for (const auto& name : pack::inventoryWith(".mp3")) {
        int frames = 0;
        double s = mp3Seconds(pack::bytes(pack::path(name)), frames);
        if (kMusic.count(name)) {
            EXPECT_GE(s, 10.0) << name;
            EXPECT_LE(s, 20.5) << name;
        } else if (effects.count(name)) {
            EXPECT_LT(s, 2.0) << name;
        } else {
            EXPECT_LT(s, 6.0) << name;
        }
    }
    // A longer sentence takes longer to say.
    int f = 0;
    EXPECT_GT(mp3Seconds(pack::bytes(pack::path("AHA THIS FURNITURE LOOKS VERY NICE .mp3")), f),
              mp3Seconds(pack::bytes(pack::path("WOW .mp3")), f) + 1.0);
}

TEST(AssetSounds, FrameWalkerRejectsWhatIsNotMp3) {
    int frames = 0;
    EXPECT_EQ(mp3Seconds({}, frames), 0);
    EXPECT_EQ(mp3Seconds(pack::bytes(pack::path("menu.png")), frames), 0);
    auto cut = pack::bytes(pack::path("CLAP.mp3"));
    cut.resize(cut.size() - 7);  // a torn last frame
    EXPECT_EQ(mp3Seconds(cut, frames), 0);
}

}  // namespace
