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
        // Draw order is kept: batches follow each other through the vertex buffer.
        size_t vertex = 0;
        for (auto& batch : list.batches()) {
            EXPECT_EQ(batch.firstVertex, vertex) << c.name;
            EXPECT_TRUE(batch.quads) << c.name;
            vertex += batch.vertexCount;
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
    const int32_t* idx = list.indicesOf(list.batches()[0]);
    ASSERT_EQ(list.batches()[0].indexCount, 12u);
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

// Quads store no indices until other triangles join their batch; either way every batch's
// indices name its own vertices, in the order drawn.
TEST_F(DrawListTest, QuadsAndTrianglesSharingABatchKeepTheirIndices) {
    Texture* a = picture("a.png");
    Texture* b = picture("b.png");
    Vertex tri[3];
    for (int i = 0; i < 3; ++i) tri[i].x = 1000.0f + static_cast<float>(i);
    const uint16_t one[3] = {2, 1, 0};
    DrawList list;
    for (int i = 0; i < 300; ++i) quad(list, a, BlendMode::Alpha, static_cast<float>(i));  // past the first pattern
    list.drawTriangles(a, BlendMode::Alpha, tri, 3, one, 3);
    quad(list, a, BlendMode::Alpha, 5000);
    quad(list, b, BlendMode::Alpha, 6000);
    list.drawTriangles(b, BlendMode::Alpha, tri, 3, one, 3);

    ASSERT_EQ(list.drawCalls(), 2u);
    EXPECT_EQ(list.triangleCount(), 2u * 300 + 1 + 2 + 2 + 1);
    const auto& v = list.vertices();
    for (const auto& batch : list.batches()) {
        EXPECT_FALSE(batch.quads);
        const int32_t* idx = list.indicesOf(batch);
        for (size_t i = 0; i < batch.indexCount; ++i) ASSERT_LT(static_cast<size_t>(idx[i]), batch.vertexCount);
    }
    const auto& first = list.batches()[0];
    const int32_t* idx = list.indicesOf(first);
    EXPECT_EQ(v[first.firstVertex + idx[299 * 6]].x, 299) << "the last quad before the triangle";
    EXPECT_EQ(v[first.firstVertex + idx[300 * 6]].x, 1002) << "the triangle, its own order";
    EXPECT_EQ(v[first.firstVertex + idx[300 * 6 + 3]].x, 5000) << "the quad after it";
    const auto& second = list.batches()[1];
    EXPECT_EQ(v[second.firstVertex + list.indicesOf(second)[6]].x, 1002);

    // The next frame starts afresh, quads again without stored indices.
    list.clear();
    quad(list, a, BlendMode::Alpha, 0);
    EXPECT_TRUE(list.batches()[0].quads);
    EXPECT_TRUE(list.indices().empty());
    EXPECT_EQ(list.triangleCount(), 2u);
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

TEST_F(DrawListTest, TintedTrianglesKeepTheirDarkColoursInTheirOwnBatch) {
    Texture* a = picture("a.png");
    DrawList list;
    Vertex v[3];
    const Color4B darks[3] = {{10, 0, 0, 255}, {20, 0, 0, 255}, {30, 0, 0, 255}};
    const uint16_t tri[3] = {0, 1, 2};
    list.drawTriangles(a, BlendMode::Alpha, v, 3, tri, 3);
    list.drawTintedTriangles(a, BlendMode::Alpha, v, darks, 3, tri, 3);
    list.drawTintedTriangles(a, BlendMode::Alpha, v, darks, 3, tri, 3);
    quad(list, a, BlendMode::Alpha, 0);
    ASSERT_EQ(list.drawCalls(), 3u);  // plain, tinted (both calls), plain quad
    const auto& tinted = list.batches()[1];
    EXPECT_TRUE(tinted.tinted);
    EXPECT_FALSE(list.batches()[0].tinted || list.batches()[2].tinted);
    ASSERT_EQ(list.darks().size(), 6u);
    EXPECT_EQ(list.darks()[tinted.firstDark + 5].r, 30);
    // A renderer that cannot tint draws the plain triangles.
    struct Plain : Renderer {
        size_t triangles = 0;
        void drawTriangles(const Texture*, BlendMode, const Vertex*, size_t, const uint16_t*, size_t n) override {
            triangles += n / 3;
        }
    } plain;
    plain.drawTintedTriangles(a, BlendMode::Alpha, v, darks, 3, tri, 3);
    EXPECT_EQ(plain.triangles, 1u);
}

}  // namespace
