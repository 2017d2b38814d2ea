#pragma once
// The game's benchmarks start each measurement on the same engine: the design space, the built
// asset pack, a settings file of their own and silent audio.
#include <string>

#include "common/Globals.h"
#include "director/Director.h"
#include "media/AudioEngine.h"
#include "media/FileLookup.h"
#include "media/SettingsStore.h"
#include "toolkit/VoiceLanguage.h"

inline void freshGameEngine() {
    auto* d = vellum::Director::getInstance();
    d->reset();
    d->getView()->setDesignResolutionSize(1024, 768, vellum::ResolutionPolicy::ExactFit);
    vellum::FileLookup::instance().setSearchPaths({std::string(BUILD_DIR) + "/assets"});
    VoiceLanguage::instance().reset();
    vellum::SettingsStore::instance().setPath(std::string(BUILD_DIR) + "/bench-settings.xml");
    vellum::AudioEngine::instance().reset();
    isIphone5 = true;
}
