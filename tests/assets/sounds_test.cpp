#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "Pack.h"
#include "SoundFiles.h"
#include "Sounds.h"
#include "toolkit/CaptionTable.h"

namespace {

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

// Each language after English has its own folder with every voice line, spoken from its caption in
// about the time the English line takes (the screens are timed for that); noises and music are
// English only.
TEST(AssetSounds, EveryVoiceLineIsSpokenInEveryLanguageInAboutTheTimeOfTheEnglishLine) {
    std::vector<std::string> problems;
    auto lines = translatedLines(pack::inventory(), problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    std::map<std::string, int> perLanguage;
    for (const auto& line : lines) ++perLanguage[line.language];
    size_t voices = 0;
    for (const auto& name : pack::inventoryWith(".mp3")) voices += soundKindOf(name) == SoundKind::Voice;
    ASSERT_GT(voices, 60u);
    EXPECT_EQ(perLanguage.size(), 5u);
    for (const auto& [language, n] : perLanguage) EXPECT_EQ(size_t(n), voices) << language;
    for (const auto& line : lines) {
        int frames = 0;
        std::string english = line.file.substr(line.file.find('/') + 1);
        double s = mp3Seconds(pack::bytes(pack::path(line.file)), frames);
        double e = mp3Seconds(pack::bytes(pack::path(english)), frames);
        EXPECT_GT(s, 0.3) << line.file;
        EXPECT_LT(s, e * 1.5) << line.file << " takes " << s << " s, in English " << e << " s";
    }
    EXPECT_FALSE(std::filesystem::exists(pack::path("es/CLAP.mp3")));
    EXPECT_FALSE(std::filesystem::exists(pack::path("es/sleep music.mp3")));
}

// An English voice line says its caption, not its file name (several names are misspelt): every
// voice line has one, and the tool chains of the English file and of the measure for the
// translations are given its words.
TEST(AssetSounds, EveryEnglishVoiceLineSaysItsCaption) {
    for (const auto& name : pack::inventoryWith(".mp3")) {
        if (soundKindOf(name) != SoundKind::Voice) continue;
        const char* caption = captionFor(name.c_str(), kEnglish);
        ASSERT_NE(caption, nullptr) << name << " has no caption";
        ToolJob english = soundJob(name, "/scratch", "/out.mp3", 0);
        ASSERT_FALSE(english.steps.empty());
        EXPECT_EQ(english.steps.front().argv.back(), caption) << name;
        ToolJob measure = translatedJob({"es/" + name, "es", "x"}, "/scratch", "/out.mp3", 0);
        EXPECT_EQ(measure.steps.front().argv.back(), caption) << name;
    }
    EXPECT_EQ(spokenEnglishOf("WOW THAT'S PERFCT.mp3"), "Wow, that's perfect!");
    EXPECT_EQ(spokenEnglishOf("CLAP.mp3"), "CLAP");  // no caption: the name as it stands
}

// The readers the generator checks each tool's output with: a torn or cut-short file reads as
// no sound.
TEST(AssetSounds, SoundFileReadersRejectWhatIsNotWhole) {
    int frames = 0;
    EXPECT_EQ(mp3Seconds({}, frames), 0);
    EXPECT_EQ(mp3Seconds(pack::bytes(pack::path("menu.png")), frames), 0);
    auto cut = pack::bytes(pack::path("CLAP.mp3"));
    EXPECT_GT(mp3Seconds(cut, frames), 0);
    cut.resize(cut.size() - 7);  // a torn last frame
    EXPECT_EQ(mp3Seconds(cut, frames), 0);

    // A mono 16-bit WAV of 0.5 s at 8000 Hz, as the tools write it.
    auto wav = [](uint32_t dataBytes, uint32_t present) {
        std::string b;
        auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b += char(v >> (8 * i)); };
        b += "RIFF", put32(36 + dataBytes), b += "WAVEfmt ", put32(16);
        for (uint32_t v : {0x00010001u, 8000u, 16000u, 0x00100002u}) put32(v);  // PCM mono, rate, bytes/s, align 2 + 16 bit
        b += "data", put32(dataBytes);
        b.resize(b.size() + present);
        return std::vector<uint8_t>(b.begin(), b.end());
    };
    std::string problem;
    EXPECT_DOUBLE_EQ(wavSeconds(wav(8000, 8000), problem), 0.5);
    EXPECT_EQ(problem, "");
    const struct {
        std::vector<uint8_t> bytes;
        const char* says;
    } bad[] = {{{}, "no file"},
               {pack::bytes(pack::path("menu.png")), "not a WAV"},
               {wav(8000, 6000), "cut-short"},
               {wav(0, 0), "without whole samples"},
               {wav(7999, 7999), "without whole samples"}};
    for (const auto& b : bad) {
        problem.clear();
        EXPECT_EQ(wavSeconds(b.bytes, problem), 0) << b.says;
        EXPECT_NE(problem.find(b.says), std::string::npos) << problem;
    }
}

}  // namespace
