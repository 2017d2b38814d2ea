#include "app/GameApp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/GameConfig.h"
#include "common/Globals.h"
#include "director/Director.h"
#include "media/SettingsStore.h"
#include "screens/SplashScreen.h"
#include "toolkit/Captions.h"
#include "toolkit/Sound.h"
#include "toolkit/VoiceLanguage.h"

using namespace vellum;

namespace {
constexpr int kResetDataBase = 1000;

void setAndFlush(auto&& set) {
    set(SettingsStore::instance());
    SettingsStore::instance().flush();
}

// The maintenance pass: for every number i from 1000 up to "SpineResetData", the flag named after the
// string stored under "i" is cleared. Only numbers that are keys are visited (every absent one names
// the same flag, "SpineDataFlag_", cleared once where the first gap is), and the store is flushed once,
// so a huge stored bound costs nothing and thousands of keys cost one write. The bound is read once:
// no flag key can be "SpineResetData".
void clearDataFlags(SettingsStore& store) {
    const long bound = store.getInt("SpineResetData");
    if (bound < kResetDataBase) return;
    std::vector<std::pair<long, std::string>> present;  // (number, key) within the bound
    for (const auto& key : store.keys()) {
        char* end = nullptr;
        long n = std::strtol(key.c_str(), &end, 10);
        if (*end == '\0' && n >= kResetDataBase && n <= bound && std::to_string(n) == key) present.emplace_back(n, key);
    }
    std::sort(present.begin(), present.end());
    long next = kResetDataBase;  // the first number not yet visited
    bool gapCleared = false;
    auto clearGap = [&] {
        if (!gapCleared) store.setBool("SpineDataFlag_", false);
        gapCleared = true;
    };
    for (const auto& [n, key] : present) {
        if (n > next) clearGap();
        store.setBool("SpineDataFlag_" + store.getString(key), false);
        next = n + 1;
    }
    if (next <= bound) clearGap();
    store.flush();
}
}  // namespace

SurfaceAttributes GameApp::surfaceAttributes() { return {8, 8, 8, 8, 24, 8, 0}; }

bool GameApp::onLaunchFinished() {
    auto* director = Director::getInstance();
    if (!director->getView()) director->setView(std::make_unique<View>());
    auto& store = SettingsStore::instance();

    clearDataFlags(store);
    setAndFlush([](SettingsStore& s) { s.setInt("SpineIndex", 1); });
    setAndFlush([](SettingsStore& s) { s.setBool("IsAppOpenFirsTime_Spine", false); });
    setAndFlush([](SettingsStore& s) { s.setInt("SpineResetData", kResetDataBase); });
    setAndFlush([](SettingsStore& s) { s.setFloat("AdScaleRatio", 1.0f); });
    setAndFlush([](SettingsStore& s) { s.setFloat("Scale_Ratio", 1.0f); });
    setAndFlush([](SettingsStore& s) { s.setBool("Ad_Gravity_Bottom", false); });

    Captions::instance().attach();
    Captions::instance().setEnabled(captionsOnCommandLine || store.getBool("Captions"));
    VoiceLanguage::instance().chooseAtLaunch(languageOnCommandLine, deviceLanguage);

    isIphone5 = true;
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    director->getView()->setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    director->runWithScene(SplashScreen::scene());
    return true;
}

void GameApp::onEnteredBackground() {
    setAndFlush([](SettingsStore& s) { s.setBool("isResumeOnLangChange", false); });
    Director::getInstance()->pause();
    sound::pauseAll();
    sound::setEffectsVolume(0);
    // The music is not paused: it runs on silently.
    sound::setMusicVolume(0);
}

void GameApp::onWillEnterForeground() {
    auto& store = SettingsStore::instance();
    store.setBool("isResumeOnLangChange", !store.getBool("isResumeOnLangChange"));
    store.flush();
    Director::getInstance()->resume();
    sound::resumeAll();
    if (music == 1) sound::setMusicVolume(1.0f);
    if (effects == 1) sound::setEffectsVolume(1.0f);
}
