#include "app/GameApp.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/GameConfig.h"
#include "app/Globals.h"
#include "director/Director.h"
#include "media/SettingsStore.h"
#include "screens/SplashScreen.h"
#include "toolkit/Captions.h"
#include "toolkit/Sound.h"

using namespace vellum;

namespace {
constexpr int kResetDataBase = 1000;

void setAndFlush(auto&& set) {
    set(SettingsStore::instance());
    SettingsStore::instance().flush();
}
}  // namespace

SurfaceAttributes GameApp::surfaceAttributes() { return {8, 8, 8, 8, 24, 8, 0}; }

bool GameApp::onLaunchFinished() {
    auto* director = Director::getInstance();
    if (!director->getView()) director->setView(std::make_unique<View>());
    auto& store = SettingsStore::instance();

    // Clears the flags of old data keys from "SpineResetData" down to 1000.
    int bound = store.getInt("SpineResetData");
    if (bound >= kResetDataBase) {
        for (int i = kResetDataBase; i <= bound; ++i) {
            std::string value = store.getString(std::to_string(i));
            store.setBool("SpineDataFlag_" + value, false);
            store.flush();
            bound = store.getInt("SpineResetData");
            if (i >= bound) break;
        }
    }
    setAndFlush([](SettingsStore& s) { s.setInt("SpineIndex", 1); });
    setAndFlush([](SettingsStore& s) { s.setBool("IsAppOpenFirsTime_Spine", false); });
    setAndFlush([](SettingsStore& s) { s.setInt("SpineResetData", kResetDataBase); });
    setAndFlush([](SettingsStore& s) { s.setFloat("AdScaleRatio", 1.0f); });
    setAndFlush([](SettingsStore& s) { s.setFloat("Scale_Ratio", 1.0f); });
    setAndFlush([](SettingsStore& s) { s.setBool("Ad_Gravity_Bottom", false); });

    Captions::instance().attach();
    Captions::instance().setEnabled(captionsOnCommandLine || store.getBool("Captions"));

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
