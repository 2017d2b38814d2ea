/*
 * Checks that a voice line shows its caption on the running scene while it plays, and that nothing
 * else does. Most tests play sounds over a bare scene, step the director frame by frame and read
 * the "caption" and "caption_end" events with their times. Two others hold the caption table
 * against the asset pack and against the free space on the screens. The last runs the whole game
 * to see how the setting is switched and kept. The captions object is shared by the process, so
 * tests that switch it on also switch it off.
 */
#include <filesystem>
#include <functional>
#include <set>

#include "GameTest.h"
#include "Sounds.h"
#include "actions/Actions.h"
#include "assets/Pack.h"
#include "media/AudioDuration.h"
#include "media/Font.h"
#include "scene/Label.h"
#include "toolkit/CaptionNode.h"
#include "toolkit/CaptionTable.h"
#include "toolkit/Captions.h"
#include "toolkit/Sound.h"
#include "toolkit/SoundAction.h"

using namespace vellum;

namespace {

// Captions on, over a bare running scene.
class CaptionsTest : public GameTest {
protected:
    // The base comes first, as it sets up the recorder and the asset paths. The bare scene is
    // already running when captions are attached.
    void SetUp() override {
        GameTest::SetUp();
        scene = runBareScene();
        Captions::instance().attach();
        Captions::instance().setEnabled(true);
    }
    // Switched off while the recorder and the scene still exist; the base then takes both down.
    void TearDown() override {
        Captions::instance().setEnabled(false);
        GameTest::TearDown();
    }
    void step(long n = 1) {
        for (long i = 0; i < n; ++i) Director::getInstance()->mainLoop(1.0f / 60);
    }
    // The time of the latest such event, or -1 if there was none.
    double timeOf(const char* ev) const {
        auto all = events->of(ev);
        return all.empty() ? -1 : all.back()["t"].get<double>();
    }
    Scene* scene = nullptr;
};
}  // namespace

// Checked in both directions: a voice file without a row and a row without a voice file both make
// the sets differ.
TEST_F(CaptionsTest, EveryVoiceLineOfThePackHasACaptionAndEveryCaptionIsAVoiceLineOfThePack) {
    std::set<std::string> voices, rows;
    for (const auto& name : pack::inventoryWith(".mp3"))
        if (soundKindOf(name) == SoundKind::Voice) voices.insert(name);
    for (const CaptionRow& row : captionTable()) {
        // The set would swallow a file listed twice, so the duplicate is caught by the result of
        // the insert.
        EXPECT_TRUE(rows.insert(row.file).second) << "listed twice: " << row.file;
        EXPECT_TRUE(std::filesystem::exists(pack::path(row.file))) << "not in the pack: " << row.file;
        EXPECT_NE(std::string(row.text[kEnglish]), "") << row.file;
    }
    EXPECT_EQ(rows, voices);
    // The names must match to the letter, with the space before the dot and the file's own
    // spelling; the caption has the proper words.
    EXPECT_STREQ(captionFor("SELECT A HOUSE OF YOUR CHOICE .mp3"), "Select a house of your choice!");
    EXPECT_STREQ(captionFor("SELECT A WELLCOME BOARD .mp3"), "Select a welcome board!");
}

TEST_F(CaptionsTest, ACaptionStandsAtTheBottomCentreForAsLongAsItsLinePlays) {
    sound::play(kLine);
    step();
    ASSERT_EQ(events->count("caption"), 1u);
    EXPECT_EQ(events->of("caption")[0]["text"], "Select a house of your choice!");
    CaptionNode* node = Captions::instance().current();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getParent(), scene);
    Rect box = node->boundingBox();
    // Half of the design width of 1024.
    EXPECT_NEAR(box.midX(), 512, 0.5);
    EXPECT_NEAR(box.minY(), CaptionNode::kBottomMargin, 0.5);

    double start = timeOf("caption");
    // The expected time comes from the sound file itself, so a new recording needs no change here.
    // The loop's limit of ten seconds keeps a caption that never ends from hanging the test.
    double length = *SoundDurationCache().durationOf(kLine);
    while (events->count("caption_end") == 0 && Director::getInstance()->time() < start + 10) step();
    // Start and end are each seen only on a frame, so two frames of slack are allowed.
    EXPECT_NEAR(timeOf("caption_end") - start, length, 2.0 / 60);
    EXPECT_EQ(Captions::instance().current(), nullptr);
    EXPECT_TRUE(scene->getChildren().empty());
}

TEST_F(CaptionsTest, ACaptionGoesTheFrameItsLineIsCutOff) {
    // A sound action whose time runs out before its line does.
    auto* holder = Node::create();
    scene->addChild(holder);
    // The action lasts half a second, 30 frames, and the caption must end with it, not with the
    // recording.
    holder->runAction(SoundAction::create(kLine, 0.5f, 0));
    step(2);
    ASSERT_EQ(events->count("caption"), 1u);
    step(30);
    ASSERT_EQ(events->count("caption_end"), 1u);
    EXPECT_NEAR(timeOf("caption_end") - timeOf("caption"), 0.5, 1.5 / 60);

    struct Case {
        const char* what;
        std::function<void(unsigned id)> cut;
        // Null where the cut leaves the screen without a caption.
        const char* next;  // the caption that follows, if any
    };
    const Case cases[] = {
        {"its effect stopped", [](unsigned id) { sound::stop(id); }, nullptr},
        {"all effects stopped", [](unsigned) { sound::stopAll(); }, nullptr},
        {"captions switched off", [](unsigned) { Captions::instance().setEnabled(false); }, nullptr},
        {"a new line", [](unsigned) { sound::play(kOtherLine); }, "Connect the stars!"},
        {"the scene replaced", [](unsigned) { Director::getInstance()->replaceScene(Scene::create()); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One row switches captions off and another leaves a line playing. Both are undone before
        // the events are cleared, so the end of an old caption isn't counted in this row.
        Captions::instance().setEnabled(true);
        sound::stopAll();
        events->clear();
        unsigned id = sound::play(kLine);
        step(30);
        c.cut(id);
        step();
        EXPECT_EQ(events->count("caption_end"), 1u);
        // A new line gives two captions but one end: the first has gone and the second still
        // stands.
        ASSERT_EQ(events->count("caption"), c.next ? 2u : 1u);
        if (c.next) {
            EXPECT_EQ(events->of("caption")[1]["text"], c.next);
        }
        EXPECT_EQ(Captions::instance().current() != nullptr, c.next != nullptr);
    }
}

TEST_F(CaptionsTest, NoisesMusicAndMissingFilesShowNothingAndCaptionsOffShowNothing) {
    sound::play("CLAP.mp3");
    sound::playMusic("sleep music.mp3");
    // With no file to be found, the line can't play and must not show a caption. The path is put
    // back before the last line, so that one is held back by the switch alone.
    FileLookup::instance().setSearchPaths({"/nonexistent"});
    sound::play(kLine);
    FileLookup::instance().setSearchPaths({BUILD_DIR "/assets"});
    Captions::instance().setEnabled(false);
    sound::play(kOtherLine);
    step(10);
    EXPECT_EQ(events->count("caption"), 0u);
    EXPECT_EQ(Captions::instance().current(), nullptr);
}

TEST_F(CaptionsTest, EveryCaptionIsLargeRoundAndBelowTheControlsOfEveryScreen) {
    EXPECT_NE(FontLibrary::instance().resolve("Arial Rounded MT Bold", false).file.find("Comfortaa"), std::string::npos);
    EXPECT_GE(CaptionNode::kFontSize, 32);
    // Clear of phase 2's side panel (to x 110) and of every touch target above the bottom band.
    const Rect zone{110, 0, 1024 - 2 * 110, 130};
    // The zone runs from x 110 to 914 and up to y 130. Each caption is measured where its node
    // places itself, without being shown, so a text too long for the zone fails by name.
    for (const CaptionRow& row : captionTable()) {
        auto* node = CaptionNode::create(row.text[kEnglish]);
        Rect box = node->boundingBox();
        EXPECT_TRUE(box.minX() >= zone.minX() && box.maxX() <= zone.maxX() && box.maxY() <= zone.maxY())
            << row.text[kEnglish] << ": " << box.minX() << ".." << box.maxX() << " x " << box.minY() << ".." << box.maxY();
    }
}

// Uses the plain game fixture, because the captions fixture would have switched them on already.
TEST_F(GameTest, CaptionsAreOffUntilTheStoreOrTheHostTurnsThemOnAndTheHostsChoiceIsKept) {
    launch();
    EXPECT_FALSE(Captions::instance().enabled());
    host::setCaptions(true);
    EXPECT_TRUE(Captions::instance().enabled());
    std::string error;
    // The simulator passes arguments as text: "0" switches captions off, while "yes" is refused
    // and the call returns false.
    ASSERT_TRUE(sim->callHost("setCaptions", {"0"}, error)) << error;
    EXPECT_FALSE(Captions::instance().enabled());
    EXPECT_FALSE(sim->callHost("setCaptions", {"yes"}, error));

    host::setCaptions(true);
    SettingsStore::instance().setPath(storePath);  // read back from the file, as at the next launch
    EXPECT_TRUE(SettingsStore::instance().getBool("Captions"));
    // Off in memory while the store still says on, so if they are on after the second launch, that
    // came from the store.
    Captions::instance().setEnabled(false);
    Director::getInstance()->reset();
    launch();
    EXPECT_TRUE(Captions::instance().enabled());
    seconds(3);
    EXPECT_EQ(events->of("caption").at(0)["text"], "Plumwick!");
    // The base fixture doesn't touch this switch, and the next test expects it off.
    Captions::instance().setEnabled(false);
}
