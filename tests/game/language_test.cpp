#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "GameTest.h"
#include "common/GameConfig.h"
#include "base/Log.h"
#include "media/Font.h"
#include "scene/Label.h"
#include "toolkit/CaptionNode.h"
#include "toolkit/CaptionTable.h"
#include "toolkit/Captions.h"
#include "toolkit/Languages.h"
#include "toolkit/ShownWords.h"
#include "toolkit/Sound.h"
#include "toolkit/VoiceLanguage.h"

using namespace vellum;
namespace fs = std::filesystem;

namespace {

// The whole game on the simulator, with the log's warnings kept and the launch inputs reset.
class LanguageTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        log::resetOnce();
        log::setSink([this](LogLevel level, std::string_view text) {
            if (level >= LogLevel::Warning) warnings.emplace_back(text);
        });
    }
    void TearDown() override {
        log::setSink(nullptr);
        deviceLanguage = nullptr;
        languageOnCommandLine.reset();
        Captions::instance().setEnabled(false);
        VoiceLanguage::instance().reset();
        GameTest::TearDown();
    }
    void relaunch() {
        Director::getInstance()->reset();
        SettingsStore::instance().setPath(storePath);  // read back from the file, as at the next launch
        launch();
    }
    nlohmann::json lastEffect() const { return events->of("effect").back(); }
    std::vector<std::string> warnings;
};
}  // namespace

TEST(Languages, TagsOfHostsAndSystemsMatchTheTable) {
    const struct {
        std::string tag;
        const char* code;  // null: none
    } cases[] = {
        {"es", "es"}, {"ES", "es"}, {"pt-BR", "pt-BR"}, {"pt_BR.UTF-8", "pt-BR"}, {"pt-PT", "pt-BR"}, {"pt", "pt-BR"},
        {"de-AT", "de"}, {"de_DE@euro", "de"}, {"fr-CA", "fr"}, {"hi-IN", "hi"}, {"en-GB", "en"},
        {"es-ES", "es"}, {"es-419", "es"}, {"es_MX.UTF-8", "es"}, {"es-AR", "es"},
        {"ja-JP", nullptr}, {"", nullptr}, {"klingon", nullptr}, {"e", nullptr}, {"es\n", nullptr},
        {"C", nullptr}, {std::string(100000, 'x'), nullptr}, {"..", nullptr}, {"es/../..", nullptr},
    };
    for (const auto& c : cases) {
        auto index = matchLanguage(c.tag);
        if (!c.code) {
            EXPECT_FALSE(index) << c.tag.substr(0, 20);
        } else {
            ASSERT_TRUE(index) << c.tag;
            EXPECT_STREQ(languages()[static_cast<size_t>(*index)].code, c.code) << c.tag;
        }
    }
    ASSERT_EQ(languages().size(), 6u);
    EXPECT_STREQ(languages()[kEnglish].code, "en");
    // Every language's regional form is one of its own tags, and Spanish is Latin American.
    for (const Language& l : languages()) EXPECT_EQ(matchLanguage(l.form), languageIndex(l.code)) << l.form;
    EXPECT_STREQ(languages()[*languageIndex("es")].form, "es-419");
}

// Every caption in every language, drawn in a font that has all of its letters (Devanagari in the
// installed one that has it), fits the captions' band below every control.
TEST_F(LanguageTest, EveryCaptionOfEveryLanguageIsWrittenDrawnWithAllItsLettersAndFitsTheBand) {
    const Rect zone{110, 0, 1024 - 2 * 110, 130};
    for (const CaptionRow& row : captionTable()) {
        for (int l = 0; l < kLanguageCount; ++l) {
            const char* text = row.text[l];
            ASSERT_TRUE(text && *text) << row.file << " has no caption in " << languages()[l].code;
            auto face = FontLibrary::instance().faceFor(text, "Arial Rounded MT Bold", CaptionNode::kFontSize, false);
            EXPECT_TRUE(face.allLetters) << text << " in " << face.file;
            bool devanagari = std::string(languages()[l].code) == "hi";
            EXPECT_EQ(face.file.find(devanagari ? "NotoSansDevanagari" : "Comfortaa") != std::string::npos, true)
                << text << " in " << face.file;
            Rect box = CaptionNode::create(text)->boundingBox();
            EXPECT_TRUE(box.minX() >= zone.minX() && box.maxX() <= zone.maxX() && box.maxY() <= zone.maxY())
                << text << ": " << box.minX() << ".." << box.maxX() << " x " << box.maxY();
        }
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// The bedtime bubble's words: English as it always was, every other language its own, drawn with
// all their letters and narrow enough for the bubble's cloud (168 wide at the bubble's scale 1.2).
TEST_F(LanguageTest, TheBedtimeBubbleSpeaksEveryLanguageAndFitsItsCloud) {
    EXPECT_STREQ(shownWords(ShownText::BedtimeBubble, kEnglish), "It\u2019s BedTime..!!");
    EXPECT_STREQ(shownWords(ShownText::BedtimeBubble, -1), shownWords(ShownText::BedtimeBubble, kEnglish));
    for (int l = 0; l < kLanguageCount; ++l) {
        std::string text = shownWords(ShownText::BedtimeBubble, l);
        if (l != kEnglish) {
            EXPECT_NE(text, shownWords(ShownText::BedtimeBubble, kEnglish)) << languages()[l].code;
        }
        auto face = FontLibrary::instance().faceFor(text, "Nunito-Regular", 20, false);
        EXPECT_TRUE(face.allLetters) << text << " in " << face.file;
        auto* label = Label::createWithSystemFont(text, "Nunito-Regular", 20);
        EXPECT_LT(label->getContentSize().width, 168 * 1.2f - 20) << text;
    }
}

TEST_F(LanguageTest, AChangeIsHeardFromTheNextVoiceLineOnAndCaptionedInItsLanguage) {
    launch();
    frames(1);
    Captions::instance().setEnabled(true);
    sound::stopAll();
    events->clear();
    host::setLanguage(std::string("es"));
    ASSERT_EQ(events->count("language"), 1u);
    EXPECT_EQ(events->of("language")[0]["code"], "es");
    unsigned spanish = sound::play(kLine);
    EXPECT_EQ(lastEffect()["file"], kLine);  // the name the game asked for
    EXPECT_EQ(lastEffect()["lang"], "es");
    EXPECT_EQ(events->of("caption").back()["text"], "¡Elige la casita que más te guste!");
    sound::play("CLAP.mp3");  // a noise has no other language
    EXPECT_FALSE(lastEffect().contains("lang"));

    // The line playing goes on in its language; the next one is in the new one.
    host::setLanguage(std::string("pt-BR"));
    frames(10);
    EXPECT_TRUE(AudioEngine::instance().isEffectPlaying(spanish));
    EXPECT_EQ(Captions::instance().current()->text(), "¡Elige la casita que más te guste!");
    sound::play(kOtherLine);
    EXPECT_EQ(lastEffect()["lang"], "pt-BR");
    EXPECT_EQ(events->of("caption").back()["text"], "Ligue as estrelas!");

    // Back in English the log is as it always was.
    host::setLanguage(std::string("en"));
    sound::play(kLine);
    EXPECT_EQ(lastEffect(), (nlohmann::json{{"ev", "effect"}, {"file", kLine}, {"id", lastEffect()["id"]},
                                            {"loop", false}, {"t", lastEffect()["t"]}}));
    EXPECT_EQ(events->of("caption").back()["text"], "Select a house of your choice!");
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// A translation that is missing plays the English file without a word; one that does not decode
// plays it too, with one log line however often it is asked for.
TEST_F(LanguageTest, AMissingOrCorruptTranslationPlaysTheEnglishFile) {
    fs::path dir = fs::path(::testing::TempDir()) / ("plumwick-language-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "fr");
    for (const char* f : {kLine, kOtherLine}) fs::copy_file(fs::path(BUILD_DIR "/assets") / f, dir / f);
    fs::copy(fs::path(BUILD_DIR "/assets/fonts"), dir / "fonts");  // the captions' fonts
    std::ofstream(dir / "fr" / kOtherLine, std::ios::binary) << "ID3 not a sound at all";
    FileLookup::instance().setSearchPaths({dir.string()});
    Captions::instance().attach();
    Captions::instance().setEnabled(true);
    runBareScene();
    VoiceLanguage::instance().change("fr");

    unsigned missing = sound::play(kLine);
    EXPECT_FALSE(lastEffect().contains("lang"));
    EXPECT_TRUE(AudioEngine::instance().isEffectPlaying(missing));
    EXPECT_EQ(events->of("caption").back()["text"], "Select a house of your choice!");
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    for (int i = 0; i < 3; ++i) {
        unsigned corrupt = sound::play(kOtherLine);
        EXPECT_FALSE(lastEffect().contains("lang"));
        EXPECT_TRUE(AudioEngine::instance().isEffectPlaying(corrupt));
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("fr/CONNECT THE STARS.mp3"), std::string::npos) << warnings[0];
    EXPECT_EQ(events->count("missing_asset"), 0u);
    fs::remove_all(dir);
}

struct LaunchCase {
    const char* what;
    std::optional<std::string> stored;       // the store's "Language" before the launch
    std::optional<std::string> device;       // what the host reports
    std::optional<std::string> commandLine;  // --language
    const char* code;                        // the language of the run
    bool event;                              // a `language` event at launch
    bool warning;                            // one log line
};

TEST_F(LanguageTest, AtLaunchTheCommandLineThenTheStoreThenTheDeviceThenEnglish) {
    const LaunchCase cases[] = {
        {"nothing chosen", {}, {}, {}, "en", false, false},
        {"the device's", {}, "de_DE.UTF-8", {}, "de", true, false},
        {"a device that knows none", {}, "", {}, "en", false, false},
        {"a device language the game does not speak", {}, "ja-JP", {}, "en", true, true},
        {"the store beats the device", "fr", "de-DE", {}, "fr", true, false},
        {"the command line beats the store", "pt-BR", {}, "hi", "hi", true, false},
        {"an unknown command line", "pt-BR", {}, "xx", "en", true, true},
        {"a stored value that is no code", "klingon", "de", {}, "en", true, true},
        {"an empty stored value", "", {}, {}, "en", true, true},
        {"a huge stored value", std::string(60000, 'e'), {}, {}, "en", true, true},  // a value may be up to 64 KB
        {"a stored value of other letters", "\xe0\xa4\xb9\xff", {}, {}, "en", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsStore::instance().waitForWrites();
        std::remove(storePath.c_str());
        SettingsStore::instance().setPath(storePath);
        if (c.stored) {
            SettingsStore::instance().setString("Language", *c.stored);
            SettingsStore::instance().flush();
        }
        bool asked = false;
        deviceLanguage = [&] {
            asked = true;
            return c.device;
        };
        languageOnCommandLine = c.commandLine;
        warnings.clear();
        log::resetOnce();
        relaunch();
        EXPECT_STREQ(VoiceLanguage::instance().code(), c.code);
        auto chosen = events->of("language");
        EXPECT_EQ(chosen.size(), c.event ? 1u : 0u);
        if (!chosen.empty()) {
            EXPECT_EQ(chosen[0]["code"], c.code);
        }
        EXPECT_EQ(asked, !c.stored && !c.commandLine) << "the device is asked only when nothing else chose";
        ASSERT_EQ(warnings.size(), c.warning ? 1u : 0u);
        if (c.warning) {
            EXPECT_LT(warnings[0].size(), 200u) << "outside text is cut short in the log";
        }
        // The launch writes no choice of its own: a bad or command-line value stays as it was.
        EXPECT_EQ(SettingsStore::instance().has("Language"), c.stored.has_value());
        if (c.stored) {
            EXPECT_EQ(SettingsStore::instance().getString("Language"), *c.stored);
        }
        events->clear();
    }
}

TEST_F(LanguageTest, TheHostsChoiceIsKeptForTheNextLaunchAndBadTextFromItChangesNothingOrGivesEnglish) {
    launch();
    std::string error;
    ASSERT_TRUE(sim->callHost("setLanguage", {"de"}, error)) << error;
    EXPECT_EQ(SettingsStore::instance().getString("Language"), "de");
    relaunch();
    EXPECT_STREQ(VoiceLanguage::instance().code(), "de");
    EXPECT_EQ(events->of("language").back()["code"], "de");

    // No text at all (a null from Java, a script line without a code): the language stays.
    host::setLanguage(std::nullopt);
    ASSERT_TRUE(sim->callHost("setLanguage", {}, error)) << error;
    EXPECT_STREQ(VoiceLanguage::instance().code(), "de");
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_FALSE(sim->callHost("setLanguage", {"es", "fr"}, error));
    EXPECT_STREQ(VoiceLanguage::instance().code(), "de");

    // A code the game does not speak: English, kept as English.
    warnings.clear();
    ASSERT_TRUE(sim->callHost("setLanguage", {std::string(5000, '%')}, error)) << error;
    EXPECT_STREQ(VoiceLanguage::instance().code(), "en");
    EXPECT_EQ(SettingsStore::instance().getString("Language"), "en");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_LT(warnings[0].size(), 200u);

    // The L key's round: every language once, then English again.
    std::vector<std::string> round;
    for (int i = 0; i < kLanguageCount; ++i) {
        VoiceLanguage::instance().cycle();
        round.push_back(VoiceLanguage::instance().code());
    }
    EXPECT_EQ(round, (std::vector<std::string>{"es", "fr", "de", "pt-BR", "hi", "en"}));
    EXPECT_EQ(SettingsStore::instance().getString("Language"), "en");
}

// The store is written in the background when the language changes; the program's end waits for
// that write, so the choice is there at the next launch however soon the run ends.
TEST(LanguageRun, AChoiceMadeInTheLastFrameIsInTheStoreAfterTheProgramEnds) {
    fs::path dir = fs::path(::testing::TempDir()) / ("plumwick-language-run-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "choose.play") << "wait 0.5\nhost setLanguage pt-BR\n";
    std::string command = GAME_EMULATOR " '" BUILD_DIR "/plumwick' --headless --script '" + (dir / "choose.play").string() +
                          "' --store '" + (dir / "settings.xml").string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(SettingsStore((dir / "settings.xml").string()).getString("Language"), "pt-BR");
    fs::remove_all(dir);
}
