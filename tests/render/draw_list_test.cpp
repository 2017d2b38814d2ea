// The backend-independent draw list: batching by texture and blend mode, in draw order.
#include <gtest/gtest.h>

#include "media/Texture.h"
#include "render/DrawList.h"

using namespace vellum;

namespace {

Texture* picture(const char* name) { return Texture::createWithPixels(1, 1, {255, 255, 255, 255}, name); }

// The pictures are autoreleased; no frame runs here to drain the pool, so each test does.
class DrawListTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::current().drain(); }
};

void quad(DrawList& list, const Texture* t, BlendMode blend, float x, Color4B color = {}) {
    list.drawQuad(t, blend, AffineTransform::translation(x, 0), Rect(0, 0, 10, 10), Rect(0, 0, 1, 1), color);
}

TEST_F(DrawListTest, ConsecutiveTrianglesWithTheSameTextureAndBlendShareOneCall) {
    Texture* a = picture("a.png");
    Texture* b = picture("b.png");
    struct Case {
        const char* name;
        std::vector<std::pair<const Texture*, BlendMode>> quads;
        size_t calls;
    };
    const Case cases[] = {
        {"one picture repeated", {{a, BlendMode::Alpha}, {a, BlendMode::Alpha}, {a, BlendMode::Alpha}}, 1},
        {"pictures alternating", {{a, BlendMode::Alpha}, {b, BlendMode::Alpha}, {a, BlendMode::Alpha}}, 3},
        {"blend changes", {{a, BlendMode::Alpha}, {a, BlendMode::Additive}, {a, BlendMode::Additive}}, 2},
        {"solid colour runs", {{nullptr, BlendMode::Alpha}, {nullptr, BlendMode::Alpha}, {a, BlendMode::Alpha}}, 2},
    };
    for (const auto& c : cases) {
        DrawList list;
        float x = 0;
        for (auto& [t, blend] : c.quads) quad(list, t, blend, x += 20);
        EXPECT_EQ(list.drawCalls(), c.calls) << c.name;
        EXPECT_EQ(list.triangleCount(), 2 * c.quads.size()) << c.name;
        // Draw order is kept: batches follow each other through the vertex and index buffers.
        size_t vertex = 0, index = 0;
        for (auto& batch : list.batches()) {
            EXPECT_EQ(batch.firstVertex, vertex) << c.name;
            EXPECT_EQ(batch.firstIndex, index) << c.name;
            vertex += batch.vertexCount;
            index += batch.indexCount;
        }
        EXPECT_EQ(vertex, list.vertices().size()) << c.name;
    }
}

TEST_F(DrawListTest, MergedIndicesPointAtEachQuadsOwnVertices) {
    Texture* a = picture("a.png");
    DrawList list;
    quad(list, a, BlendMode::Alpha, 0, {255, 0, 0, 255});
    quad(list, a, BlendMode::Alpha, 100, {0, 0, 255, 128});
    ASSERT_EQ(list.drawCalls(), 1u);
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    ASSERT_EQ(idx.size(), 12u);
    for (size_t i = 6; i < 12; ++i) {
        const Vertex& p = v[idx[i]];
        EXPECT_GE(p.x, 100) << "the second quad's triangles use its own corners";
        EXPECT_EQ(p.color, (Color4B{0, 0, 255, 128}));
    }
    // Texture rows run from the top: the quad's bottom edge samples the picture's last row.
    EXPECT_EQ(v[0].y, 0);
    EXPECT_EQ(v[0].v, 1);

    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.vertices().size(), 0u);
}

TEST_F(DrawListTest, GeometryThatCannotMakeATriangleIsDropped) {
    DrawList list;
    Vertex v[3];
    const uint16_t outside[3] = {0, 1, 3};
    const uint16_t two[2] = {0, 1};
    const uint16_t fine[4] = {0, 1, 2, 0};  // the stray fourth index is ignored
    list.drawTriangles(nullptr, BlendMode::Alpha, v, 3, outside, 3);
    list.drawTriangles(nullptr, BlendMode::Alpha, v, 3, two, 2);
    list.drawTriangles(nullptr, BlendMode::Alpha, nullptr, 0, fine, 3);
    EXPECT_TRUE(list.empty());
    list.drawTriangles(nullptr, BlendMode::Alpha, v, 3, fine, 4);
    EXPECT_EQ(list.triangleCount(), 1u);
}

}  // namespace
