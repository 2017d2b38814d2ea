#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>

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

// The words of a spoken text as the voice reads them: blanks and punctuation part them, and a
// "[[...]]" span is phonemes, read as they stand.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) words.push_back(word);
        word.clear();
    };
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, "[[") == 0) {
            flush();
            size_t end = text.find("]]", i);
            i = end == std::string::npos ? text.size() : end + 2;
            continue;
        }
        unsigned char c = text[i];
        bool pair = c == 0xC2 && i + 1 < text.size();  // no-break space, ¡, ¿
        if (pair && (uint8_t(text[i + 1]) == 0xA0 || uint8_t(text[i + 1]) == 0xA1 || uint8_t(text[i + 1]) == 0xBF)) {
            flush();
            i += 2;
        } else if (c < 0x80 && (std::isspace(c) || (std::ispunct(c) && c != '\'' && c != '-'))) {
            flush();
            i += 1;
        } else {
            word += char(c);
            i += 1;
        }
    }
    flush();
    return words;
}

// "Mmm" -> "M m m": the word's letters as words of their own, which the voice says by their names.
std::string lettersOf(const std::string& word) {
    std::string out;
    for (size_t i = 0; i < word.size(); ++i) {
        if (i > 0 && (uint8_t(word[i]) & 0xC0) != 0x80) out += ' ';
        out += word[i];
    }
    return out;
}

// The voice's phonemes with stress, pauses and lengths taken out, in one case.
std::string bareSounds(const std::string& phonemes) {
    std::string out;
    for (char c : phonemes)
        if (!std::strchr(" \t',%=_|!:-", c)) out += char(std::tolower(uint8_t(c)));
    return out;
}

int stresses(const std::string& phonemes) { return int(std::count_if(phonemes.begin(), phonemes.end(), [](char c) { return c == '\'' || c == ','; })); }

// The words of `words` each voice spells letter by letter. espeak-ng, with the voice as the
// generator runs it, gives the phonemes of each word and of its letters said one by one: a spelt
// word sounds the same as its letters, with a stressed syllable for each ("Ay" sounds like its
// letters too, as one syllable).
std::vector<std::set<std::string>> speltWords(const std::vector<std::pair<const char*, std::vector<std::string>>>& asked) {
    std::string scratch = ::testing::TempDir() + "spelling";
    std::filesystem::create_directories(scratch);
    std::vector<ToolJob> jobs;
    for (size_t v = 0; v < asked.size(); ++v) {
        std::string in = scratch + "/words-" + std::to_string(v) + ".txt", out = scratch + "/sounds-" + std::to_string(v) + ".txt";
        std::ofstream file(in);
        for (const std::string& word : asked[v].second) file << word << "\n\n" << lettersOf(word) << "\n\n";  // a paragraph each
        jobs.push_back({asked[v].first,
                        {{{"espeak-ng", "-q", "-x", "-v", asked[v].first, "-f", in, "--phonout=" + out}, [] { return std::string(); }}}});
    }
    auto failures = runToolJobs(jobs, 4, scratch);
    std::vector<std::set<std::string>> spelt(asked.size());
    for (size_t v = 0; v < asked.size(); ++v) {
        EXPECT_EQ(failures[v], "") << asked[v].first;
        std::ifstream file(scratch + "/sounds-" + std::to_string(v) + ".txt");
        std::vector<std::string> sounds;
        for (std::string line; std::getline(file, line);) sounds.push_back(line);
        const auto& words = asked[v].second;
        EXPECT_EQ(sounds.size(), 2 * words.size()) << asked[v].first << ": one line of phonemes per word";
        for (size_t i = 0; i < words.size() && 2 * i + 1 < sounds.size(); ++i) {
            const std::string &word = sounds[2 * i], &letters = sounds[2 * i + 1];
            std::string spelled = lettersOf(words[i]);
            size_t letterCount = std::count(spelled.begin(), spelled.end(), ' ') + 1;
            if (bareSounds(word) == bareSounds(letters) && stresses(word) >= int(letterCount)) spelt[v].insert(words[i]);
        }
    }
    return spelt;
}

// The voices say every word of every line as a word; none spells one ("Mmm" as "eme-eme-eme").
TEST(AssetSounds, NoVoiceSpellsAWordOfItsLines) {
    std::vector<std::pair<const char*, std::vector<std::string>>> asked;
    for (int language = 0; language < kLanguageCount; ++language) {
        const char* voice = espeakVoiceOf(languages()[language].code);
        ASSERT_NE(voice, nullptr) << languages()[language].code;
        std::set<std::string> words;
        for (const CaptionRow& row : captionTable())
            for (const std::string& word : wordsOf(spokenTextOf(row, language)))
                if (lettersOf(word).find(' ') != std::string::npos) words.insert(word);  // "é" is its letter
        asked.push_back({voice, {words.begin(), words.end()}});
    }
    auto spelt = speltWords(asked);
    for (int language = 0; language < kLanguageCount; ++language)
        for (const std::string& word : spelt[language])
            ADD_FAILURE() << languages()[language].code << ": the voice spells \"" << word << "\"";

    // What the captions write and the voices cannot say, and what says like a word though it
    // sounds like its letters.
    auto controls = speltWords({{espeakVoiceOf("es"), {"Mmm", "Ay", "Guau"}},
                                {espeakVoiceOf("fr"), {"Mmm", "Waouh"}},
                                {espeakVoiceOf("de"), {"Hmm", "Wau"}},
                                {espeakVoiceOf("pt-BR"), {"Hum", "Uau"}}});
    EXPECT_EQ(controls, (std::vector<std::set<std::string>>{{"Mmm"}, {"Mmm"}, {"Hmm"}, {}}));
    EXPECT_EQ(wordsOf("[[m'm:]], ¡qué lindo!"), (std::vector<std::string>{"qué", "lindo"}));
    EXPECT_EQ(wordsOf("Hmm,\u00a0c'est\u00a0beau\u00a0!"), (std::vector<std::string>{"Hmm", "c'est", "beau"}));
}

// Each language's voice speaks the regional form its captions are written in (Spanish es-419);
// where espeak-ng has one voice for the language, that voice.
TEST(AssetSounds, EachVoiceSpeaksItsLanguagesRegionalForm) {
    for (const Language& l : languages()) {
        const char* voice = espeakVoiceOf(l.code);
        ASSERT_NE(voice, nullptr) << l.code;
        std::string spoken = std::string(voice).substr(0, std::string(voice).find('+')), form = l.form;
        for (char& c : form) c = char(std::tolower(uint8_t(c)));
        EXPECT_TRUE(spoken == form || spoken == form.substr(0, form.find('-'))) << l.code << ": " << voice << " for " << l.form;
    }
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
