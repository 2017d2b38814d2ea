#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "media/FileLookup.h"
#include "media/Texture.h"
#include "render/Renderer.h"
#include "spine/SkeletonAnimation.h"
#include "support/EngineTest.h"

// Positions and angles the skeleton tests compare agree to a thousandth.
inline constexpr float kEps = 1e-3f;

// The hand-written puppet of tests/fixtures/spine: bones root > body (turned 90) > arm, head > hat;
// slots body, arm, glow (additive), face (a mesh weighted over head and body), dirt; animations
// "idle" (0.5 s, body turns) and "wave" (1 s, every other kind of key).
class SpineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        temp = std::filesystem::path(::testing::TempDir()) / "spine_test";
        std::filesystem::create_directories(temp);
        vellum::FileLookup::instance().setSearchPaths({std::string(FIXTURE_DIR) + "/spine"});
        vellum::FileLookup::instance().resetMissing();
        vellum::log::resetOnce();
        vellum::log::setSink([this](vellum::LogLevel level, std::string_view line) {
            if (level >= vellum::LogLevel::Warning) problems.emplace_back(line);
        });
    }
    void TearDown() override {
        vellum::log::setSink({});
        vellum::TextureCache::instance().clear();
        EngineTest::TearDown();
    }

    // A puppet in the running scene, advancing with the frames.
    vellum::SkeletonAnimation* puppet(const std::string& json = "puppet.json",
                                      const std::string& atlas = "puppet.atlas") {
        auto* s = vellum::SkeletonAnimation::createWithJsonFile(json, atlas, 1.0f);
        if (s) scene->addChild(s);
        return s;
    }

    static std::string fixture(const std::string& name) {
        std::ifstream in(std::string(FIXTURE_DIR) + "/spine/" + name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Writes a file next to copies of the fixture pages; returns its absolute path.
    std::string write(const std::string& name, const std::string& contents) {
        for (const char* page : {"puppet.png", "puppet2.png"})
            std::filesystem::copy_file(std::string(FIXTURE_DIR) + "/spine/" + page, temp / page,
                                       std::filesystem::copy_options::overwrite_existing);
        std::ofstream(temp / name, std::ios::binary) << contents;
        return (temp / name).string();
    }

    size_t problemsMentioning(const std::string& word) const {
        size_t n = 0;
        for (const auto& p : problems) n += p.find(word) != std::string::npos;
        return n;
    }

    std::filesystem::path temp;
    std::vector<std::string> problems;  // warning and error lines
};

// Keeps every draw call.
class RecordingRenderer : public vellum::Renderer {
public:
    struct Call {
        const vellum::Texture* texture;
        vellum::BlendMode blend;
        std::vector<vellum::Vertex> vertices;
        std::vector<uint16_t> indices;
        std::vector<vellum::Color4B> darks;  // a two-colour tinted call's dark colours
    };
    void drawTriangles(const vellum::Texture* texture, vellum::BlendMode blend, const vellum::Vertex* v, size_t nv,
                       const uint16_t* idx, size_t ni) override {
        calls.push_back({texture, blend, {v, v + nv}, {idx, idx + ni}, {}});
    }
    void drawTintedTriangles(const vellum::Texture* texture, vellum::BlendMode blend, const vellum::Vertex* v,
                             const vellum::Color4B* darks, size_t nv, const uint16_t* idx, size_t ni) override {
        calls.push_back({texture, blend, {v, v + nv}, {idx, idx + ni}, {darks, darks + nv}});
    }
    std::vector<Call> calls;
};
