/*
 * Base class for the media tests: it points file lookup at the fixture pictures, empties the
 * texture cache and collects log text, then detaches the log again after the test. Drawing is
 * checked without a screen: a test hands a node to the recording renderer, which visits it and
 * copies each batch of triangles into a list the test reads.
 */
#pragma once
#include <string>
#include <vector>

#include "base/Events.h"
#include "base/Log.h"
#include "media/FileLookup.h"
#include "media/Texture.h"
#include "render/Renderer.h"
#include "support/EngineTest.h"

// The engine with the media fixtures as its asset folder, an empty texture cache and the log
// captured line by line.
class MediaTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        vellum::FileLookup::instance().setSearchPaths({FIXTURE_DIR "/media"});
        vellum::FileLookup::instance().resetMissing();
        vellum::TextureCache::instance().clear();
        vellum::log::resetOnce();
        // The lambda holds this, so TearDown has to replace the sink before the fixture is gone.
        vellum::log::setSink([this](vellum::LogLevel, std::string_view text) { logLines.emplace_back(text); });
    }
    void TearDown() override {
        EngineTest::TearDown();
        vellum::log::setSink({});
        vellum::TextureCache::instance().clear();
    }
    size_t logLinesWith(const std::string& part) const {
        size_t n = 0;
        for (auto& l : logLines) n += l.find(part) != std::string::npos;
        return n;
    }

    std::vector<std::string> logLines;
};

// Keeps every batch of triangles a node sends.
class RecordingRenderer : public vellum::Renderer {
public:
    struct Call {
        const vellum::Texture* texture;
        vellum::BlendMode blend;
        std::vector<vellum::Vertex> vertices;
        std::vector<uint16_t> indices;
    };
    void drawTriangles(const vellum::Texture* texture, vellum::BlendMode blend, const vellum::Vertex* vertices,
                       size_t vertexCount, const uint16_t* indices, size_t indexCount) override {
        // Vertices and indices are copied to outlive the call; the texture stays a bare pointer.
        calls.push_back({texture, blend, {vertices, vertices + vertexCount}, {indices, indices + indexCount}});
    }
    void drawScene(vellum::Node* root) {
        // Without this, calls[0] would still be the batch of an earlier draw.
        calls.clear();
        root->visit(*this, vellum::AffineTransform::identity());
    }
    std::vector<Call> calls;
};
