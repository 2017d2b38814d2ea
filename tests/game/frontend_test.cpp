#include "GameTest.h"
#include "media/AudioRecording.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "phases/phase2/DecorationTables.h"
#include "screens/FilesWait.h"
#include "screens/Level_Screen1.h"
#include "screens/MainScreen.h"
#include "screens/PhaseScenes.h"
#include "scene/ProgressTimer.h"
#include "spine/SkeletonAnimation.h"
#include "toolkit/SceneFiles.h"

using namespace vellum;

namespace {
class FrontEndTest : public GameTest {
protected:
    // Launch and wait for the main screen to settle (girls in, title touchable).
    MainScreen* toMainScreen() {
        launch();
        EXPECT_TRUE(runUntilScene("MainScreen"));
        seconds(2.5);
        return layer<MainScreen>();
    }
    Level_Screen1* toLevelScreen() {
        toMainScreen();
        tap(290, 189);
        EXPECT_TRUE(runUntilScene("Level_Screen1", 8));
        return layer<Level_Screen1>();
    }
    std::vector<std::string> sceneEvents() const {
        std::vector<std::string> names;
        for (auto& e : events->of("scene")) names.push_back(e["name"]);
        return names;
    }
};
}  // namespace

TEST_F(FrontEndTest, PlayGoesThroughTheLoadingScreenUnlessTheHostAskedForAnAdvertisement) {
    toMainScreen();
    tap(290, 189);
    tap(290, 189);  // a second press within 3 s is ignored
    EXPECT_EQ(effectsOf("play button.mp3"), 1u);
    ASSERT_TRUE(runUntilScene("Level_Screen1", 8));
    EXPECT_EQ(sceneEvents(), (std::vector<std::string>{"SplashScreen", "MainScreen", "LoadingScene", "Level_Screen1"}));
    EXPECT_EQ(hostCalls("showInterstitialAd"), 0u);

    Director::getInstance()->reset();
    events->clear();
    toMainScreen();
    host::isshowFullAdAtLevelScreenFromService(true);
    double pressed = sim->time();
    tap(290, 189);
    ASSERT_TRUE(runUntilScene("Level_Screen1", 2));
    // The hand-over comes 0.65 s after the press (the release, a frame later, presses) and
    // skips the loading screen.
    double handOver = events->of("scene").back()["t"].get<double>() - pressed;
    EXPECT_NEAR(handOver, 0.65 + 2.0 / 60, 0.02);
    EXPECT_EQ(hostCalls("showInterstitialAd"), 1u);
    EXPECT_FALSE(isshowFullAdAtLevelScreenFromService);
    auto names = sceneEvents();
    EXPECT_EQ(names.back(), "Level_Screen1");
    EXPECT_EQ(std::count(names.begin(), names.end(), "LoadingScene"), 0);
}

TEST_F(FrontEndTest, SwitchesToggleOncePerBusyTimeAndSetTheVolumes) {
    MainScreen* main = toMainScreen();
    auto& audio = AudioEngine::instance();
    tap(489, 200);
    tap(489, 200);  // within 1.5 s: ignored
    EXPECT_EQ(music, 0);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0);
    EXPECT_EQ(main->musicItem->getNormalImage()->getTextureFile(), "Main_sound-off.png");
    seconds(1.6);
    tap(489, 200);
    EXPECT_EQ(music, 1);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 1.0f);

    tap(60, 695);
    EXPECT_EQ(effects, 0);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0);
    EXPECT_EQ(main->effectsItem->getNormalImage()->getTextureFile(), "sound-off.png");
    EXPECT_EQ(effectsOf("Other button.mp3"), 3u);  // the click still plays as the sound goes off
    // Each click keeps the volume it started with, just before the switch changed it.
    auto lastClick = [&] {
        unsigned id = 0;
        for (auto& e : events->of("effect"))
            if (e["file"] == "Other button.mp3") id = e["id"].get<unsigned>();
        return id;
    };
    EXPECT_FLOAT_EQ(audio.recording()->effectLoudness(lastClick()), 1.0f);
    seconds(1.6);
    tap(60, 695);
    EXPECT_EQ(effects, 1);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.0f);
    EXPECT_TRUE(audio.isEffectPlaying(lastClick()));
    EXPECT_FLOAT_EQ(audio.recording()->effectLoudness(lastClick()), 0.0f);
}

TEST_F(FrontEndTest, TheMainScreenRemembersTheSwitchesWhenBuiltAgain) {
    music = 0;
    launch();
    ASSERT_TRUE(runUntilScene("MainScreen"));
    auto* main = layer<MainScreen>();
    EXPECT_EQ(main->musicItem->getNormalImage()->getTextureFile(), "Main_sound-off.png");
    EXPECT_FLOAT_EQ(AudioEngine::instance().getBackgroundMusicVolume(), 0);
    seconds(1.1);
    ASSERT_EQ(events->count("music"), 1u);  // started all the same, silently
    EXPECT_EQ(events->of("music")[0]["file"], "main screen music.mp3");
}

TEST_F(FrontEndTest, GirlsClapWhenTouchedAndTheTitleOnlyWhenRested) {
    MainScreen* main = toMainScreen();
    Vec2 girl = main->girl1->getPosition();
    tap(girl.x, girl.y + 40);
    EXPECT_EQ(effectsOf("clapping_happy.mp3"), 1u);
    tap(girl.x, girl.y + 40);  // busy for 3 s
    EXPECT_EQ(effectsOf("clapping_happy.mp3"), 1u);

    Vec2 title = main->title->getPosition();
    size_t vocals = effectsOf("plumwick.mp3");
    tap(title.x, title.y);
    EXPECT_EQ(effectsOf("plumwick.mp3"), vocals + 1);
    seconds(1.0);
    tap(title.x, title.y);  // within 2 s of the last
    EXPECT_EQ(effectsOf("plumwick.mp3"), vocals + 1);

    Rect privacy = main->privacyLabel->boundingBox();
    tap(privacy.midX(), privacy.midY());
    ASSERT_EQ(events->count("url"), 1u);
}

TEST_F(FrontEndTest, TheBackKeyIsHandedToTheHostAfterTheFirstSecond) {
    launch();
    ASSERT_TRUE(runUntilScene("MainScreen"));
    sim->key(KeyCode::Back);
    EXPECT_EQ(hostCalls("getInstance"), 0u);
    seconds(1.1);
    sim->key(KeyCode::Back);
    EXPECT_EQ(hostCalls("getInstance"), 1u);
}

TEST_F(FrontEndTest, LevelButtonsWaitOffScreenThenOpenTheirPhaseOnce) {
    Level_Screen1* level = toLevelScreen();
    ASSERT_NE(level, nullptr);
    // The buttons come in one second after set-up; the level screen was built under the fade.
    EXPECT_EQ(level->levelButtons[1]->getPosition(), Vec2(190, 220));
    tap(190, 220);
    tap(540, 640);  // the listener is off: only the first press counts
    EXPECT_EQ(effectsOf("particle 1.mp3"), 2u);  // play's burst, then this one
    seconds(1.1);
    ASSERT_EQ(events->of("scene").back()["name"], "phase1_buildView");
    seconds(1.0);
    EXPECT_EQ(sceneName(), "phase1_buildView");
}

// A host still bringing a level's files (the browser page): the level waits on the loading
// screen's look, its bar at the share there, and follows by itself once they all are; the back key
// leaves the wait for level selection. Nothing of the level is read before its files are there.
TEST_F(FrontEndTest, ALevelWhoseFilesAreNotThereYetWaitsForThem) {
    float share = 0.25f;
    std::vector<std::string> asked;
    setSceneFilesShare([&](const std::string& scene) {
        asked.push_back(scene);
        return scene == "P2_Room_Decoration" ? share : 1.0f;
    });
    struct Unhook {
        ~Unhook() { setSceneFilesShare({}); }
    } unhook;  // before share and asked go, whatever fails
    toLevelScreen();
    FileLookup::instance().resetMissing();  // what earlier tests of this program missed
    tap(270, 450);
    seconds(1.1);
    EXPECT_EQ(events->of("scene").back()["name"], "FilesWait");
    seconds(1.5);
    ASSERT_EQ(sceneName(), "FilesWait");
    EXPECT_FLOAT_EQ(layer<FilesWait>()->progressBar->getPercentage(), 25);
    share = 0.6f;
    frames(2);
    EXPECT_FLOAT_EQ(layer<FilesWait>()->progressBar->getPercentage(), 60);
    EXPECT_EQ(FileLookup::instance().missingCount(), 0);
    share = 1.0f;
    ASSERT_TRUE(runUntilScene("P2_Room_Decoration", 3));
    EXPECT_NE(std::find(asked.begin(), asked.end(), "P2_Room_Decoration"), asked.end());

    // Waiting again, then the back key.
    Director::getInstance()->reset();
    events->clear();
    share = 0;
    toLevelScreen();
    tap(270, 450);
    seconds(2.5);
    ASSERT_EQ(sceneName(), "FilesWait");
    sim->key(KeyCode::Back);
    ASSERT_TRUE(runUntilScene("Level_Screen1", 2));
    seconds(2);
    EXPECT_EQ(sceneName(), "Level_Screen1");
}

// Reading the title screen ahead builds nothing: the level screen is squeezed and the decoration
// tables wiped by the title screen's real build at the switch, 1 s after the back button, not at
// the press.
TEST_F(FrontEndTest, TheBackButtonsReadAheadNeitherSqueezesTheLevelScreenNorWipesTheRoom) {
    toLevelScreen();
    seconds(2.0);
    Scene* levelScene = Director::getInstance()->getRunningScene();
    levelScene->retain();
    set_object[11] = true;
    loc_Move[11] = {300, 400};
    size_t storesBefore = events->count("store");
    tap(60, 700);
    double pressed = sim->time();
    seconds(0.9);
    EXPECT_EQ(sceneName(), "Level_Screen1");
    EXPECT_EQ(levelScene->getScaleY(), 1.0f);
    EXPECT_EQ(events->count("store"), storesBefore);
    EXPECT_TRUE(set_object[11]);
    EXPECT_EQ(loc_Move[11], Vec2(300, 400));
    seconds(0.2);
    EXPECT_EQ(events->of("scene").back()["name"], "MainScreen");
    EXPECT_FLOAT_EQ(levelScene->getScaleY(), 0.85f);
    auto stores = events->of("store");
    ASSERT_EQ(stores.size(), storesBefore + 1);
    EXPECT_EQ(stores.back()["key"], "Scale_Ratio");
    EXPECT_NEAR(stores.back()["t"].get<double>() - pressed, 1.0, 0.05);
    EXPECT_FALSE(set_object[11]);
    levelScene->release();
}

TEST_F(FrontEndTest, BackButtonAndBackKeyReturnToTheMainScreen) {
    toLevelScreen();
    seconds(2.0);
    tap(60, 700);
    seconds(1.1);
    EXPECT_EQ(events->of("scene").back()["name"], "MainScreen");
    EXPECT_EQ(hostCalls("hideMore"), 3u);  // splash, loading screen, and the way back
    ASSERT_TRUE(runUntilScene("MainScreen", 2));
    // The main screen squeezed the level screen during the transition.
    EXPECT_FLOAT_EQ(SettingsStore::instance().getFloat("Scale_Ratio"), 0.85f);

    Director::getInstance()->reset();
    events->clear();
    toLevelScreen();
    sim->key(KeyCode::Back);  // in the first 2 s: nothing
    frames(2);
    EXPECT_EQ(events->of("scene").back()["name"], "Level_Screen1");
    seconds(2.0);
    sim->key(KeyCode::Back);
    frames(2);
    EXPECT_EQ(events->of("scene").back()["name"], "MainScreen");
    EXPECT_EQ(events->count("effects_stop_all"), 1u);
}
