/*
 * Draws particle systems into a renderer that only records, so the quads can be checked as numbers
 * without a graphics surface. Each test starts a system in the scene, steps time so that particles
 * exist, then visits the scene or the system once and reads the captured vertices, indices,
 * texture and blend mode.
 */
#include <cmath>

#include <nlohmann/json.hpp>

#include "ParticlesFixture.h"
#include "render/Renderer.h"

using namespace vellum;

namespace {

// Keeps what the last draw call handed over.
class CapturingRenderer : public Renderer {
public:
    // The arrays are copied so that they can be read after the call. A further call replaces them,
    // and only the count shows that there was more than one.
    void drawTriangles(const Texture* t, BlendMode b, const Vertex* v, size_t vertexCount, const uint16_t* i,
                       size_t indexCount) override {
        ++calls;
        texture = t;
        blend = b;
        vertices.assign(v, v + vertexCount);
        indices.assign(i, i + indexCount);
    }
    int calls = 0;
    const Texture* texture = nullptr;
    BlendMode blend = BlendMode::Alpha;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
};

using ParticleDrawing = ParticlesFixture;

// One resting particle, 20 points wide, half-transparent orange, at the system's origin.
ParticleDefinition oneSquare() {
    ParticleDefinition d;
    d.maxParticles = 1;
    // Longer than any test lets it run, so the particle is still there when drawn; equal start and
    // end colours keep its age out of the result.
    d.life = 10;
    d.speed = 0;
    d.startColor = d.endColor = {1, 0.5f, 0, 0.5f};
    d.startSize = 20;
    // This pair of factors is what the first test expects to arrive as BlendMode::Additive.
    d.blendSource = 770;
    d.blendDestination = 1;
    return d;
}

TEST_F(ParticleDrawing, AllParticlesGoOutInOneCallOfQuads) {
    ParticleDefinition d = oneSquare();
    d.maxParticles = 25;
    d.life = 1;
    d.sourceVar = {50, 50};
    auto* ps = start(d, {500, 400});
    seconds(0.7);
    size_t n = ps->getParticleCount();
    ASSERT_GT(n, 10u);
    CapturingRenderer r;
    scene->visit(r, AffineTransform::identity());
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.vertices.size(), n * 4);
    ASSERT_EQ(r.indices.size(), n * 6);
    for (size_t q = 0; q < n; ++q) {  // two triangles over each quad's own four corners
        for (int k = 0; k < 6; ++k) {
            // For the third quad, q = 2, the indices must lie from 8 to 11.
            EXPECT_GE(r.indices[q * 6 + k], q * 4);
            EXPECT_LT(r.indices[q * 6 + k], q * 4 + 4);
        }
    }
    EXPECT_EQ(r.blend, BlendMode::Additive);
}

TEST_F(ParticleDrawing, QuadHasTheParticlesSizeSpinColourAndPlace) {
    struct Case {
        const char* name;
        float rotation;
        uint8_t opacity;
        bool opacityModifiesRGB;
        Vec2 firstCorner;  // where the quad's lower-left corner goes, in the world
        Color4B color;
    } cases[] = {
        {"upright", 0, 255, false, {490, 390}, {255, 128, 0, 128}},
        {"a quarter turn clockwise", 90, 255, false, {490, 410}, {255, 128, 0, 128}},
        {"half opacity", 0, 128, false, {490, 390}, {255, 128, 0, 64}},
        {"opacity scales the colour", 0, 255, true, {490, 390}, {128, 64, 0, 128}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleDefinition d = oneSquare();
        d.startRotation = d.endRotation = c.rotation;
        auto* ps = start(d, {500, 400});
        ps->setOpacity(c.opacity);
        ps->setOpacityModifyRGB(c.opacityModifiesRGB);
        // Fast enough that the particle is out within 0.1 seconds, while the limit of one keeps it
        // to a single quad.
        ps->setEmissionRate(1000);
        seconds(0.1);
        CapturingRenderer r;
        ps->visit(r, AffineTransform::identity());
        ASSERT_EQ(r.vertices.size(), 4u);
        EXPECT_NEAR(r.vertices[0].x, c.firstCorner.x, 1e-3);
        EXPECT_NEAR(r.vertices[0].y, c.firstCorner.y, 1e-3);
        // Measured along the edge, so the same check holds for the turned quad.
        float side = std::hypot(r.vertices[1].x - r.vertices[0].x, r.vertices[1].y - r.vertices[0].y);
        EXPECT_NEAR(side, 20, 1e-3);
        EXPECT_EQ(r.vertices[0].color, c.color);
        EXPECT_EQ(r.vertices[2].u, 1);  // the whole picture on every quad
        ps->removeFromParent();
    }
}

TEST_F(ParticleDrawing, FileSystemDrawsWithItsPictureAndNamesItsFileInTheTree) {
    auto* ps = ParticleSystem::create("spark.plist");
    ps->setPosition(512, 384);
    scene->addChild(ps);
    seconds(0.3);
    CapturingRenderer r;
    scene->visit(r, AffineTransform::identity());
    ASSERT_EQ(r.calls, 1);
    ASSERT_NE(r.texture, nullptr);
    // The spark picture is 2 texels wide, which tells it from the 64-texel placeholder.
    EXPECT_EQ(r.texture->width(), 2);
    nlohmann::json record;
    ps->describe(record);
    EXPECT_EQ(record["plist"], "spark.plist");
}

}  // namespace
