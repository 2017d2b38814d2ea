#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "base/Random.h"
#include "media/FileLookup.h"
#include "particles/ParticleLoader.h"
#include "particles/ParticleSystem.h"
#include "support/EngineTest.h"

// A running scene, the fixture folder on the search path, a fresh definition cache and a count
// of warning and error lines.
class ParticlesFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedPaths = vellum::FileLookup::instance().searchPaths();
        vellum::FileLookup::instance().setSearchPaths({FIXTURE_DIR, FIXTURE_DIR "/particles"});
        vellum::FileLookup::instance().resetMissing();
        vellum::ParticleLoader::instance().clear();
        vellum::log::resetOnce();
        vellum::log::setSink([this](vellum::LogLevel level, std::string_view text) {
            if (level >= vellum::LogLevel::Warning) lines.emplace_back(text);
        });
        vellum::random::seed(1);
    }
    void TearDown() override {
        vellum::log::setSink(nullptr);
        vellum::ParticleLoader::instance().clear();
        vellum::FileLookup::instance().setSearchPaths(savedPaths);
        vellum::FileLookup::instance().resetMissing();
        EngineTest::TearDown();
    }

    static std::string fixture(const std::string& name) {
        std::ifstream in(std::string(FIXTURE_DIR "/particles/") + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A system from a definition built in the test, added to the running scene at `at`.
    vellum::ParticleSystem* start(const vellum::ParticleDefinition& def, vellum::Vec2 at = {}) {
        auto* ps = vellum::ParticleSystem::createWithDefinition(std::make_shared<vellum::ParticleDefinition>(def), "test");
        ps->setPosition(at);
        scene->addChild(ps);
        return ps;
    }
    static void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    // No spread anywhere: one particle path per definition.
    static vellum::ParticleDefinition exact() {
        vellum::ParticleDefinition d;
        d.maxParticles = 10;
        d.life = 1;
        d.speed = 0;
        return d;
    }

    std::vector<std::string> savedPaths;
    std::vector<std::string> lines;
};
