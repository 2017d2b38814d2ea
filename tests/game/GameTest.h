#pragma once
#include <filesystem>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/GameApp.h"
#include "common/Globals.h"
#include "app/HostInbound.h"
#include "app/ScriptHostFunctions.h"
#include "base/Events.h"
#include "base/Random.h"
#include "director/Director.h"
#include "media/AudioEngine.h"
#include "media/FileLookup.h"
#include "media/SettingsStore.h"
#include "scene/Scene.h"
#include "sim/Simulator.h"
#include "toolkit/VoiceLanguage.h"

// Two voice lines of the game, by the names the game asks for.
inline constexpr const char* kLine = "SELECT A HOUSE OF YOUR CHOICE .mp3";
inline constexpr const char* kOtherLine = "CONNECT THE STARS.mp3";

// The whole game in-process on the simulator, with the built asset pack and a fresh store.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One file per process: test programs of several build trees may run at once.
        storePath = ::testing::TempDir() + "plumwick_game_test_" + std::to_string(getpid()) + ".xml";
        vellum::SettingsStore::instance().setPath(storePath);  // what an earlier test flushed is written first
        removeStore();
        vellum::FileLookup::instance().setSearchPaths({BUILD_DIR "/assets"});
        VoiceLanguage::instance().reset();
        vellum::SettingsStore::instance().setPath(storePath);
        vellum::AudioEngine::instance().reset();
        vellum::random::seed(1);
        music = 1;
        effects = 1;
        isshowFullAdAtLevelScreenFromService = false;
        host::registerWithSimulator();
        events = std::make_unique<vellum::EventRecorder>();
    }
    void TearDown() override {
        events.reset();
        vellum::Director::getInstance()->reset();
        vellum::SettingsStore::instance().waitForWrites();
        removeStore();
    }
    // The store and whatever beside it is its own: journals, the lock.
    void removeStore() {
        std::filesystem::path store(storePath);
        std::error_code ec;
        for (std::filesystem::directory_iterator it(store.parent_path(), ec), end; !ec && it != end; it.increment(ec))
            if (it->path().filename().string().rfind(store.filename().string(), 0) == 0) std::filesystem::remove(it->path(), ec);
    }

    // A bare scene running in the design space, for the parts that need no screen of the game.
    vellum::Scene* runBareScene() {
        auto* d = vellum::Director::getInstance();
        d->getView()->setDesignResolutionSize(1024, 768, vellum::ResolutionPolicy::ExactFit);
        auto* bare = vellum::Scene::create();
        d->runWithScene(bare);
        d->applyPendingScene();
        return bare;
    }

    void launch() {
        app = std::make_unique<GameApp>();
        sim = std::make_unique<vellum::Simulator>(*app);
        sim->launch();
    }
    void seconds(double s) { sim->advance(s); }
    void frames(long n) { sim->step(n); }
    void tap(float x, float y) { sim->tap({x, y}); }

    // The running scene's layer, if it is of class L.
    template <class L>
    L* layer() const {
        auto* scene = vellum::Director::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        for (auto* c : scene->getChildren())
            if (auto* l = dynamic_cast<L*>(c)) return l;
        return nullptr;
    }
    std::string sceneName() const {
        auto* s = vellum::Director::getInstance()->getRunningScene();
        return s ? s->sceneName() : "";
    }
    // Runs until the given layer class is the running scene's, at most `limit` seconds.
    bool runUntilScene(const std::string& name, double limit = 10) {
        for (long i = 0; i < static_cast<long>(limit * 60); ++i) {
            if (sceneName() == name) return true;
            frames(1);
        }
        return sceneName() == name;
    }
    size_t effectsOf(const std::string& file) const {
        size_t n = 0;
        for (auto& e : events->of("effect"))
            if (e["file"] == file) ++n;
        return n;
    }
    size_t hostCalls(const std::string& method) const {
        size_t n = 0;
        for (auto& e : events->of("host"))
            if (e["method"] == method) ++n;
        return n;
    }

    std::string storePath;
    std::unique_ptr<vellum::EventRecorder> events;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<vellum::Simulator> sim;
};
