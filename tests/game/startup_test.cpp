/*
 * Checks what a launch leaves in the settings store, how leaving for the background and returning
 * affect sound and flags, and when the splash gives way to the main screen. Tests call launch(),
 * let time pass with seconds() or frames(), and use sim to send the game away and back. They then
 * read the store singleton, the recorded events and the scene's name. Store and Director are
 * shared, so a test that launches repeatedly must reset both between rounds.
 */
#include <vector>

#include "GameTest.h"

using namespace vellum;

namespace {
// Numbers run from 1000 up to and including resetData: 1003 clears four flags, 999 none. A number
// without a string yields the bare prefix.
struct StoreCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> strings;  // string keys present before launch
    int resetData;                                              // -1: the key is absent
    std::vector<std::string> flagsCleared;                      // "SpineDataFlag_<x>" set false, in order
};
}  // namespace

using StartupTest = GameTest;

TEST_F(StartupTest, MaintenanceLoopClearsTheFlagsOfTheDataKeysThenWritesTheDefaults) {
    // In the last row the bare prefix is expected once, at 1001, however many later numbers lack a
    // string; "01001" does not count as 1001.
    const std::vector<StoreCase> cases = {
        {"first launch, empty store", {}, -1, {}},
        {"second launch", {}, 1000, {"SpineDataFlag_"}},
        {"keys 1000 to 1003", {{"1000", "a"}, {"1001", "b"}, {"1002", "c"}, {"1003", "d"}}, 1003,
         {"SpineDataFlag_a", "SpineDataFlag_b", "SpineDataFlag_c", "SpineDataFlag_d"}},
        {"below the base", {}, 999, {}},
        {"the largest bound, gaps between the keys", {{"1000", "a"}, {"1002", "c"}, {"01001", "x"}}, 2147483647,
         {"SpineDataFlag_a", "SpineDataFlag_", "SpineDataFlag_c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Writes of the round before must be done before the file is removed, or they could bring
        // it back.
        SettingsStore::instance().waitForWrites();
        removeStore();
        {
            // Seeded through a separate store, flushed and gone before the singleton is pointed at
            // the same file.
            SettingsStore seed(storePath);
            for (auto& [k, v] : c.strings) seed.setString(k, v);
            if (c.resetData >= 0) seed.setInt("SpineResetData", c.resetData);
            seed.flush();
        }
        SettingsStore::instance().setPath(storePath);
        events->clear();
        launch();
        std::vector<std::string> cleared;
        for (auto& e : events->of("store")) {
            std::string key = e["key"];
            if (key.rfind("SpineDataFlag_", 0) == 0) {
                cleared.push_back(key);
                EXPECT_EQ(e["value"], false);
            }
        }
        EXPECT_EQ(cleared, c.flagsCleared);
        auto& store = SettingsStore::instance();
        EXPECT_EQ(store.getInt("SpineResetData"), 1000);
        EXPECT_EQ(store.getInt("SpineIndex"), 1);
        // The default is the opposite of the expected value, so an absent key fails the check.
        EXPECT_FALSE(store.getBool("IsAppOpenFirsTime_Spine", true));
        EXPECT_FLOAT_EQ(store.getFloat("AdScaleRatio"), 1.0f);
        EXPECT_FLOAT_EQ(store.getFloat("Scale_Ratio"), 1.0f);
        EXPECT_FALSE(store.getBool("Ad_Gravity_Bottom", true));
        EXPECT_TRUE(isIphone5);
        // What the launch wrote is on disk, not only in memory.
        SettingsStore reread(storePath);
        EXPECT_EQ(reread.getInt("SpineResetData"), 1000);
        Director::getInstance()->reset();
    }
}

TEST_F(StartupTest, BackgroundSilencesAndForegroundRestoresOnlyTheSwitchesThatAreOn) {
    launch();
    seconds(1.5);
    // Effects are off and music stays on, so after the return only the music volume may rise again
    // to 1.
    effects = 0;
    auto& audio = AudioEngine::instance();
    sim->background();
    EXPECT_TRUE(Director::getInstance()->isPaused());
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0);
    EXPECT_FALSE(SettingsStore::instance().getBool("isResumeOnLangChange", true));
    EXPECT_EQ(events->count("effects_pause_all"), 1u);
    EXPECT_EQ(events->count("music_pause"), 0u);  // the music runs on, silently
    sim->foreground();
    EXPECT_FALSE(Director::getInstance()->isPaused());
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0);
    EXPECT_TRUE(SettingsStore::instance().getBool("isResumeOnLangChange"));
    EXPECT_EQ(events->count("effects_resume_all"), 1u);
}

// A host never passes on a foreground without a background; the app's own hook, called alone,
// still negates the absent flag.
TEST_F(StartupTest, ForegroundWithoutABackgroundNegatesTheAbsentFlag) {
    launch();
    sim->foreground();
    EXPECT_FALSE(SettingsStore::instance().getBool("isResumeOnLangChange", false)) << "refused by the host";
    app->onWillEnterForeground();
    EXPECT_TRUE(SettingsStore::instance().getBool("isResumeOnLangChange"));
}

TEST_F(StartupTest, SplashWaitsOneSecondOfEngineTimeAndItsTimerStopsInTheBackground) {
    launch();
    frames(1);
    EXPECT_EQ(sceneName(), "SplashScreen");
    EXPECT_EQ(hostCalls("hideMore"), 1u);
    EXPECT_EQ(hostCalls("mainScreenFalse"), 1u);
    seconds(0.5);
    sim->background();
    seconds(10);
    EXPECT_EQ(sceneName(), "SplashScreen");
    sim->foreground();
    // 0.5 s before the background and 0.45 s after make 0.95 s, still short of one second; the ten
    // seconds away do not count. The next 0.1 s crosses it.
    seconds(0.45);
    EXPECT_EQ(sceneName(), "SplashScreen");
    seconds(0.1);
    EXPECT_EQ(sceneName(), "MainScreen");
}
