// The backend-independent draw list: batching by texture and blend mode, in draw order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/DrawSavings.h"
#include "media/Texture.h"
#include "render/DrawList.h"
#include "render/FrameStats.h"

using namespace vellum;

namespace {

// Feeds quads and triangles to a DrawList and checks what it makes of them: batches, vertices,
// indices, per-frame counters and screen-area figures. Textures come from this helper or are built
// inside a test, geometry goes in through quad(), drawQuad or the triangle calls, and the tests
// then read batches() together with the arrays its offsets point into. Most tables build a new
// list for each row, so rows share no geometry. The drawSavings switch and the FrameStats instance
// do outlive a list, so the tests that touch them set them first and put them back at the end.
Texture* picture(const char* name) { return Texture::createWithPixels(1, 1, {255, 255, 255, 255}, name); }

// The pictures are autoreleased; no frame runs here to drain the pool, so each test does.
class DrawListTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::current().drain(); }
};

// Only the left edge moves: the quad covers x to x + 10 and y 0 to 10, and shows the whole
// texture. Tests that place quads at distinct x values can therefore tell from a vertex's x which
// quad it came from.
void quad(DrawList& list, const Texture* t, BlendMode blend, float x, Color4B color = {}) {
    list.drawQuad(t, blend, AffineTransform::translation(x, 0), Rect(0, 0, 10, 10), Rect(0, 0, 1, 1), color);
}

// A batch may grow only while texture and blend mode stay as they were in the previous call. A
// null texture counts as a key of its own, so two solid quads share a batch and the picture after
// them starts another.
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
        // The step of 20 leaves gaps between the 10-wide quads. In the alternating row nothing
        // overlaps, so merging the two uses of a would look the same on screen, yet three calls
        // are expected: the list does not reorder.
        for (auto& [t, blend] : c.quads) quad(list, t, blend, x += 20);
        EXPECT_EQ(list.drawCalls(), c.calls) << c.name;
        EXPECT_EQ(list.triangleCount(), 2 * c.quads.size()) << c.name;
        // Draw order is kept: batches follow each other through the vertex buffer.
        size_t vertex = 0;
        // Each batch must begin where the one before it ended. For the alternating row the first
        // vertices are 0, 4 and 8, and the running sum ends at 12.
        for (auto& batch : list.batches()) {
            EXPECT_EQ(batch.firstVertex, vertex) << c.name;
            EXPECT_TRUE(batch.quads) << c.name;
            vertex += batch.vertexCount;
        }
        // Without this check, vertices that belong to no batch at the end of the buffer would go
        // unnoticed.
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
    // The batch holds only quads, so the list stores no indices for it; indicesOf must still hand
    // back a usable array of six per quad.
    const int32_t* idx = list.indicesOf(list.batches()[0]);
    ASSERT_EQ(list.batches()[0].indexCount, 12u);
    // Entries 0 to 5 belong to the first quad and 6 to 11 to the second. The first quad ends at x
    // 10 and the second starts at 100, so an index that still named the first quad's corners would
    // fail the comparison. Indexing v directly works because this is the first batch and its
    // firstVertex is 0.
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
    // The x values 1000, 1001 and 1002 mark each triangle corner, and the index order 2, 1, 0
    // makes the first drawn corner the one at 1002. An index list rewritten in plain ascending
    // order would show up as 1000.
    for (int i = 0; i < 3; ++i) tri[i].x = 1000.0f + static_cast<float>(i);
    const uint16_t one[3] = {2, 1, 0};
    DrawList list;
    for (int i = 0; i < 300; ++i) quad(list, a, BlendMode::Alpha, static_cast<float>(i));  // past the first pattern
    // Joining an all-quad batch forces the 300 quads before it to get stored indices, 1800 of
    // them, ahead of the triangle's three.
    list.drawTriangles(a, BlendMode::Alpha, tri, 3, one, 3);
    quad(list, a, BlendMode::Alpha, 5000);
    // The new texture opens a second batch whose firstVertex is not 0, which tests that indices
    // are counted from the batch's start and not from the start of the buffer.
    quad(list, b, BlendMode::Alpha, 6000);
    list.drawTriangles(b, BlendMode::Alpha, tri, 3, one, 3);

    ASSERT_EQ(list.drawCalls(), 2u);
    // In draw order: 300 quads of two triangles, one triangle, a quad, a quad with the other
    // picture, and one triangle, 606 in all.
    EXPECT_EQ(list.triangleCount(), 2u * 300 + 1 + 2 + 2 + 1);
    const auto& v = list.vertices();
    for (const auto& batch : list.batches()) {
        EXPECT_FALSE(batch.quads);
        const int32_t* idx = list.indicesOf(batch);
        // Indices are relative to the batch, so the bound is its own vertexCount: 1200 + 3 + 4 =
        // 1207 for the first batch and 4 + 3 = 7 for the second. The assertion stops the test
        // before the lookups below could read outside the vertex array.
        for (size_t i = 0; i < batch.indexCount; ++i) ASSERT_LT(static_cast<size_t>(idx[i]), batch.vertexCount);
    }
    const auto& first = list.batches()[0];
    const int32_t* idx = list.indicesOf(first);
    // Six indices per quad put quad 299 at entry 1794, the triangle at 1800 and the following quad
    // at 1803. The quad checks rely on a quad's first index naming a corner on its left edge.
    EXPECT_EQ(v[first.firstVertex + idx[299 * 6]].x, 299) << "the last quad before the triangle";
    EXPECT_EQ(v[first.firstVertex + idx[300 * 6]].x, 1002) << "the triangle, its own order";
    EXPECT_EQ(v[first.firstVertex + idx[300 * 6 + 3]].x, 5000) << "the quad after it";
    const auto& second = list.batches()[1];
    // Entry 6 comes right after the six indices of the quad that opened this batch, so it is the
    // triangle's first corner.
    EXPECT_EQ(v[second.firstVertex + list.indicesOf(second)[6]].x, 1002);

    // The next frame starts afresh, quads again without stored indices.
    list.clear();
    // The batch that mixed in triangles must leave nothing behind: clear has to bring back the
    // index-free form, or later frames would go on storing indices for plain quads.
    quad(list, a, BlendMode::Alpha, 0);
    EXPECT_TRUE(list.batches()[0].quads);
    EXPECT_TRUE(list.indices().empty());
    EXPECT_EQ(list.triangleCount(), 2u);
}

TEST_F(DrawListTest, GeometryThatCannotMakeATriangleIsDropped) {
    DrawList list;
    Vertex v[3];
    // With three vertices the valid indices are 0 to 2, so the 3 makes the whole call invalid.
    const uint16_t outside[3] = {0, 1, 3};
    const uint16_t two[2] = {0, 1};
    const uint16_t fine[4] = {0, 1, 2, 0};  // the stray fourth index is ignored
    list.drawTriangles(nullptr, BlendMode::Alpha, v, 3, outside, 3);
    list.drawTriangles(nullptr, BlendMode::Alpha, v, 3, two, 2);
    // The indices are well formed here, but there are no vertices for them to name.
    list.drawTriangles(nullptr, BlendMode::Alpha, nullptr, 0, fine, 3);
    EXPECT_TRUE(list.empty());
    // Four indices make one whole triangle, 4 / 3 rounded down. This also shows that the rejected
    // calls before it left the list usable.
    list.drawTriangles(nullptr, BlendMode::Alpha, v, 3, fine, 4);
    EXPECT_EQ(list.triangleCount(), 1u);
}

// Tinted vertices need a second colour each, kept in a separate array, so tinted and plain
// geometry cannot share a batch even with the same texture and blend mode.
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
    // Two tinted calls of three vertices give six entries; the plain triangle and the quad add
    // none. Dark colours are therefore found through firstDark and not through firstVertex.
    ASSERT_EQ(list.darks().size(), 6u);
    // Offset 5 is the third vertex of the second tinted call, whose dark red is 30.
    EXPECT_EQ(list.darks()[tinted.firstDark + 5].r, 30);
    // A renderer that cannot tint draws the plain triangles.
    struct Plain : Renderer {
        size_t triangles = 0;
        void drawTriangles(const Texture*, BlendMode, const Vertex*, size_t, const uint16_t*, size_t n) override {
            // The last argument counts indices, so dividing by three gives triangles.
            triangles += n / 3;
        }
    } plain;
    plain.drawTintedTriangles(a, BlendMode::Alpha, v, darks, 3, tri, 3);
    EXPECT_EQ(plain.triangles, 1u);
}

}  // namespace

TEST_F(DrawListTest, QuadsThatCannotBeSeenNeverReachTheList) {
    Texture* a = picture("a.png");
    struct Case {
        const char* name;
        BlendMode blend;
        uint8_t alpha;
        float x;  // the 10 x 10 quad's left edge; the viewport is 100 x 100
        bool kept;
    };
    // Opacity 0 removes a quad only where alpha scales what it adds; premultiplied colour is added
    // as it stands, so that row is kept. At the edges, mere contact is not visibility: x 100 spans
    // 100 to 110 and x -10 spans -10 to 0, both culled, while x 95 still shows five units.
    const Case cases[] = {
        {"seen", BlendMode::Alpha, 255, 50, true},
        {"at opacity 0", BlendMode::Alpha, 0, 50, false},
        {"added at opacity 0", BlendMode::Additive, 0, 50, false},
        {"premultiplied colour at alpha 0 still adds", BlendMode::Premultiplied, 0, 50, true},
        {"partly off the right edge", BlendMode::Alpha, 255, 95, true},
        {"wholly off the right edge", BlendMode::Alpha, 255, 100, false},
        {"wholly off the left edge", BlendMode::Alpha, 255, -10, false},
    };
    for (const auto& c : cases) {
        DrawList list;
        list.setViewport({100, 100});
        quad(list, a, c.blend, c.x, {255, 255, 255, c.alpha});
        // A quad is counted either as drawn or as culled, never as both, and a culled one leaves
        // no vertices or batch behind.
        EXPECT_EQ(list.stats().quads, c.kept ? 1u : 0u) << c.name;
        EXPECT_EQ(list.stats().culledQuads, c.kept ? 0u : 1u) << c.name;
        EXPECT_EQ(list.empty(), !c.kept) << c.name;
        EXPECT_EQ(list.vertices().size(), c.kept ? 4u : 0u) << c.name;
    }
    // Without a viewport nothing is off-screen.
    DrawList list;
    quad(list, a, BlendMode::Alpha, -500, {255, 255, 255, 255});
    EXPECT_EQ(list.stats().quads, 1u);
}

TEST_F(DrawListTest, OpaquePicturesAtFullOpacityGoInUnblendedRuns) {
    Texture* opaque = picture("opaque.png");
    // Both pictures hold the same fully opaque white texel, so this mark is the only difference
    // between them. The list goes by the mark and does not look at the pixels.
    opaque->markOpaque();
    Texture* clear = picture("see-through.png");
    struct Case {
        const char* name;
        const Texture* texture;
        BlendMode blend;
        uint8_t alpha;
        bool unblended;
    };
    // Unblended drawing needs all three: a marked texture or none, Alpha blending, and alpha of
    // exactly 255. At 254 the background already shows through, and the other two modes stay
    // blended even at 255.
    const Case cases[] = {
        {"opaque picture, full opacity", opaque, BlendMode::Alpha, 255, true},
        {"opaque picture, faded", opaque, BlendMode::Alpha, 254, false},
        {"opaque picture, added", opaque, BlendMode::Additive, 255, false},
        {"opaque picture, premultiplied", opaque, BlendMode::Premultiplied, 255, false},
        {"picture with transparency", clear, BlendMode::Alpha, 255, false},
        {"solid colour, full opacity", nullptr, BlendMode::Alpha, 255, true},
    };
    for (const auto& c : cases) {
        DrawList list;
        quad(list, c.texture, c.blend, 0, {255, 255, 255, c.alpha});
        ASSERT_EQ(list.drawCalls(), 1u) << c.name;
        EXPECT_EQ(list.batches()[0].opaque, c.unblended) << c.name;
        EXPECT_EQ(list.stats().unblendedQuads, c.unblended ? 1u : 0u) << c.name;
    }
    // A fade in the middle of a run of one opaque picture splits it: the faded quad is blended.
    DrawList list;
    // All three quads share texture and blend mode, so only the opaque flag can separate them.
    // Batches must split on it, since one batch is drawn with a single blending state.
    for (uint8_t alpha : {255, 128, 255}) quad(list, opaque, BlendMode::Alpha, 0, {255, 255, 255, alpha});
    ASSERT_EQ(list.drawCalls(), 3u);
    EXPECT_TRUE(list.batches()[0].opaque && !list.batches()[1].opaque && list.batches()[2].opaque);
}

TEST_F(DrawListTest, APictureWithAnOpaqueInteriorDrawsItUnblendedAndItsEdgesBlended) {
    // 40 x 40, see-through but for texels 5..25 across and rows 2..12 from the top.
    Texture* t = Texture::createWithPixels(40, 40, std::vector<uint8_t>(40 * 40 * 4, 128), "room");
    // The rectangle is left, top, width and height in texels, with rows counted from the top. The
    // pixels all have the same value, so the split can only come from this declaration.
    t->setOpaqueInterior({5, 2, 20, 10});
    struct Piece {
        Rect bounds, uv;
    };
    // Finds the first unblended batch and takes the extremes of its first four vertices, so the
    // result does not depend on corner order, which a flip may change. With no such batch it
    // returns an empty piece, which fails the size comparison.
    auto interiorOf = [](const DrawList& list) {
        for (const auto& b : list.batches()) {
            if (!b.opaque) continue;
            const Vertex* v = list.vertices().data() + b.firstVertex;
            float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y, u0 = v[0].u, u1 = v[0].u, v0 = v[0].v,
                  v1 = v[0].v;
            for (int i = 1; i < 4; ++i) {
                x0 = std::min(x0, v[i].x), x1 = std::max(x1, v[i].x), y0 = std::min(y0, v[i].y);
                y1 = std::max(y1, v[i].y), u0 = std::min(u0, v[i].u), u1 = std::max(u1, v[i].u);
                v0 = std::min(v0, v[i].v), v1 = std::max(v1, v[i].v);
            }
            return Piece{Rect(x0, y0, x1 - x0, y1 - y0), Rect(u0, v0, u1 - u0, v1 - v0)};
        }
        return Piece{};
    };
    const Rect interiorUV(5.0f / 40, 2.0f / 40, 20.0f / 40, 10.0f / 40);
    struct Case {
        const char* name;
        bool flipX;
        Rect bounds;  // the interior's, in design space (y up: rows 2..12 are y 28..38)
    };
    // Upright, the interior's rows 2 to 12 from the top become y 40 - 12 = 28 up to 38. Flipped,
    // its columns 5 to 25 land at x 40 - 25 = 15 up to 35. The texture rectangle is the same for
    // both, because the same texels must be shown.
    const Case cases[] = {{"upright", false, Rect(5, 28, 20, 10)}, {"flipped", true, Rect(15, 28, 20, 10)}};
    for (const auto& c : cases) {
        DrawList list;
        list.setViewport({100, 100});
        list.setCollectArea(true);
        list.drawQuad(t, BlendMode::Alpha, AffineTransform::identity(), Rect(0, 0, 40, 40), Rect(0, 0, 1, 1),
                      {255, 255, 255, 255}, c.flipX);
        EXPECT_EQ(list.stats().quads, 9u) << c.name;  // the interior and eight cells around it
        EXPECT_EQ(list.stats().unblendedQuads, 1u) << c.name;
        // The pieces cover the quad once: the same area, less of it blended.
        EXPECT_NEAR(list.overdraw(), 0.16, 1e-6) << c.name;
        // The quad covers 40 x 40 of 100 x 100, or 0.16 of the screen. The interior takes 20 x 10,
        // or 0.02, out of the blended part and leaves 0.14.
        EXPECT_NEAR(list.blended(), 0.14, 1e-6) << c.name;
        const Piece p = interiorOf(list);
        for (auto [got, want] : {std::pair{p.bounds, c.bounds}, std::pair{p.uv, interiorUV}})
            EXPECT_TRUE(std::fabs(got.origin.x - want.origin.x) < 1e-5f && std::fabs(got.origin.y - want.origin.y) < 1e-5f &&
                        std::fabs(got.size.width - want.size.width) < 1e-5f &&
                        std::fabs(got.size.height - want.size.height) < 1e-5f)
                << c.name << ": " << got.origin.x << "," << got.origin.y << " " << got.size.width << "x"
                << got.size.height;
    }
    // Faded, added, showing none of the interior, or with the savings off: one blended quad.
    struct Whole {
        const char* name;
        BlendMode blend;
        uint8_t alpha;
        Rect uv;
        bool savings;
    };
    // Each row takes away one condition for splitting. The interior covers u 0.125 to 0.625 and v
    // 0.05 to 0.3, so a quad showing u from 0.7 and v from 0.5 has none of it.
    const Whole wholes[] = {{"faded", BlendMode::Alpha, 254, Rect(0, 0, 1, 1), true},
                            {"additive", BlendMode::Additive, 255, Rect(0, 0, 1, 1), true},
                            {"a corner outside the interior", BlendMode::Alpha, 255, Rect(0.7f, 0.5f, 0.3f, 0.5f), true},
                            {"savings off", BlendMode::Alpha, 255, Rect(0, 0, 1, 1), false}};
    for (const auto& w : wholes) {
        drawSavings::setEnabled(w.savings);
        DrawList list;
        list.drawQuad(t, w.blend, AffineTransform::identity(), Rect(0, 0, 40, 40), w.uv, {255, 255, 255, w.alpha});
        EXPECT_EQ(list.stats().quads, 1u) << w.name;
        EXPECT_EQ(list.stats().unblendedQuads, 0u) << w.name;
    }
    // The last row leaves the switch off, and it is not tied to a list, so it must be turned on
    // again for the tests that follow.
    drawSavings::setEnabled(true);
}

TEST_F(DrawListTest, OverdrawAndBlendedCountScreensOfPixelsOnScreen) {
    DrawList list;
    list.setViewport({100, 50});
    list.setCollectArea(true);
    // The whole screen unblended, then a quarter of it blended of which half lies off the left
    // edge, then a triangle of an eighth of it (triangles are blended).
    list.drawQuad(nullptr, BlendMode::Alpha, AffineTransform::identity(), Rect(0, 0, 100, 50), Rect(0, 0, 1, 1),
                  {255, 255, 255, 255});
    // It spans x -25 to 25, so 25 x 25 = 625 of the 5000 units are on screen, or 0.125. Counting
    // the hidden half too would give 0.25.
    list.drawQuad(nullptr, BlendMode::Alpha, AffineTransform::translation(-25, 0), Rect(0, 0, 50, 25),
                  Rect(0, 0, 1, 1), {255, 255, 255, 128});
    const Vertex corners[3] = {{0, 0, 0, 0, {255, 255, 255, 255}},
                               {50, 0, 1, 0, {255, 255, 255, 255}},
                               {0, 25, 0, 1, {255, 255, 255, 255}}};
    const uint16_t triangle[3] = {0, 1, 2};
    list.drawTriangles(nullptr, BlendMode::Alpha, corners, 3, triangle, 3);
    // The sum is 1 for the full screen, 0.125 for the clipped quad and 0.125 for the triangle (50
    // x 25 / 2 = 625). These fractions are exact in binary.
    EXPECT_DOUBLE_EQ(list.overdraw(), 1.25);
    EXPECT_DOUBLE_EQ(list.blended(), 0.25);
    EXPECT_DOUBLE_EQ(list.unblended(), 1.0);
    // Clearing drops the area figures but keeps the viewport, which the last check needs to arrive
    // at 1.0 again.
    list.clear();
    EXPECT_EQ(list.overdraw(), 0);
    EXPECT_EQ(list.blended(), 0);
    // The opaque area is kept without the figures too: the renderer asks for it.
    list.setCollectArea(false);
    list.drawQuad(nullptr, BlendMode::Alpha, AffineTransform::identity(), Rect(0, 0, 100, 50), Rect(0, 0, 1, 1),
                  {255, 255, 255, 255});
    EXPECT_DOUBLE_EQ(list.unblended(), 1.0);
}

TEST_F(DrawListTest, TheRunsFiguresAreAveragedOverTheFramesDrawn) {
    FrameStats& stats = FrameStats::instance();
    // The instance is shared by the whole process, so frames counted earlier would shift the
    // averages.
    stats.reset();
    DrawList list;
    list.setViewport({100, 50});
    list.setCollectArea(true);
    for (int frame = 0; frame < 2; ++frame) {
        list.clear();
        // One frame one full-screen quad; the next, that and one at opacity 0.
        list.drawQuad(nullptr, BlendMode::Alpha, AffineTransform::identity(), Rect(0, 0, 100, 50), Rect(0, 0, 1, 1),
                      {255, 255, 255, 255});
        if (frame == 1)
            list.drawQuad(nullptr, BlendMode::Alpha, AffineTransform::identity(), Rect(0, 0, 10, 10),
                          Rect(0, 0, 1, 1), {255, 255, 255, 0});
        // Over two frames the drawn quads are 1 and 1, giving 1.0, and the culled ones 0 and 1,
        // giving 0.5. The invisible quad adds neither a draw call nor overdraw.
        stats.frameDrawn(list);
    }
    EXPECT_EQ(stats.framesDrawn(), 2);
    const std::string line = stats.line();
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // The value after first_frame_ms= is left unchecked.
    EXPECT_EQ(line.rfind("stats: frames_drawn=2 quads=1.0 draw_calls=1.0 unblended_quads=1.0 culled_quads=0.5 "
                         "overdraw=1.00 blended=0.00 first_frame_ms=",
                         0),
              0u)
        << line;
    stats.reset();
}

// Pixel-exact quads (one texel to one device pixel, upright, on whole pixels and texels) are the
// ones a backend may sample without filtering: every pixel centre lies on a texel centre.
TEST_F(DrawListTest, QuadsThatMeetTexelCentresArePixelExact) {
    Texture* picture8 = Texture::createWithPixels(8, 8, std::vector<uint8_t>(8 * 8 * 4, 200), "eight.png");
    // A 16 x 16 picture kept as its 4 x 4 box at (6, 2).
    Texture* trimmed = Texture::createWithPixels(4, 4, std::vector<uint8_t>(4 * 4 * 4, 200), "trimmed.png");
    // The arguments are the full size, then the box's offset from the left and top. Texture
    // coordinates of a trimmed picture refer to the full 16 x 16, so the box starts at u 6/16, and
    // its bottom edge in a y-up quad lies at 16 - 2 - 4 = 10.
    trimmed->setSourceFrame(16, 16, 6, 2);
    struct Case {
        const char* name;
        const Texture* texture;
        AffineTransform toWorld;
        Rect rect, uv;
        bool flipX = false;
        int pixels = 100;  // the output's side, the design space's being 100
        bool savings = true;
        bool exact;
    };
    const Rect whole(0, 0, 1, 1);
    // What counts is device pixels, not design units: 4 units on a 200-pixel output are 8 pixels
    // for 8 texels, which is exact, while 16 units on 100 pixels stretch them. Mirroring keeps
    // texel centres on pixel centres and is allowed, but a quarter turn is refused even on whole
    // pixels. A one-texel picture gives the same sample everywhere, so any placement passes. An
    // output size of 0 leaves the scale unknown and the answer is no.
    const Case cases[] = {
        {"aligned", picture8, AffineTransform::translation(10, 20), Rect(0, 0, 8, 8), whole, false, 100, true, true},
        {"half a pixel off", picture8, AffineTransform::translation(10.5f, 20), Rect(0, 0, 8, 8), whole, false, 100,
         true, false},
        {"within float error", picture8, AffineTransform::translation(10.0002f, 20), Rect(0, 0, 8, 8), whole, false,
         100, true, true},
        {"scaled", picture8, AffineTransform::translation(10, 20), Rect(0, 0, 16, 16), whole, false, 100, true, false},
        {"turned a quarter", picture8, AffineTransform{0, 1, -1, 0, 30, 20}, Rect(0, 0, 8, 8), whole, false, 100,
         true, false},
        {"flipped", picture8, AffineTransform::translation(10, 20), Rect(0, 0, 8, 8), whole, true, 100, true, true},
        {"mirrored by its node", picture8, AffineTransform{-1, 0, 0, 1, 30, 20}, Rect(0, 0, 8, 8), whole, false, 100,
         true, true},
        {"from half a texel in", picture8, AffineTransform::translation(10, 20), Rect(0, 0, 4, 8),
         Rect(0.5f / 8, 0, 0.5f, 1), false, 100, true, false},
        {"twice the design space's pixels", picture8, AffineTransform::translation(10, 20), Rect(0, 0, 4, 4), whole,
         false, 200, true, true},
        {"trimmed, its box where it lies", trimmed, AffineTransform::translation(10, 20), Rect(6, 10, 4, 4),
         Rect(6.0f / 16, 2.0f / 16, 4.0f / 16, 4.0f / 16), false, 100, true, true},
        {"trimmed, its box half a texel off", trimmed, AffineTransform::translation(10, 20), Rect(6, 10, 4, 4),
         Rect(6.5f / 16, 2.0f / 16, 4.0f / 16, 4.0f / 16), false, 100, true, false},
        {"one texel, stretched and turned", picture("dot.png"), AffineTransform{0.6f, 0.8f, -0.8f, 0.6f, 3, 7},
         Rect(0, 0, 30, 5), whole, false, 100, true, true},
        {"output size not known", picture8, AffineTransform::translation(10, 20), Rect(0, 0, 8, 8), whole, false, 0,
         true, false},
        {"savings off", picture8, AffineTransform::translation(10, 20), Rect(0, 0, 8, 8), whole, false, 100, false,
         false},
    };
    for (const auto& c : cases) {
        drawSavings::setEnabled(c.savings);
        DrawList list;
        // The design size and the output size in pixels go in separately; their ratio is the scale
        // used to judge exactness.
        list.setViewport({100, 100}, c.pixels, c.pixels);
        list.drawQuad(c.texture, BlendMode::Alpha, c.toWorld, c.rect, c.uv, {255, 255, 255, 255}, c.flipX);
        ASSERT_EQ(list.drawCalls(), 1u) << c.name;
        EXPECT_EQ(list.batches()[0].pixelExact, c.exact) << c.name;
        EXPECT_EQ(list.stats().exactQuads, c.exact ? 1u : 0u) << c.name;
    }
    drawSavings::setEnabled(true);

    // A run of one picture splits where a quad is not exact; meshes and solid colours never are.
    DrawList list;
    list.setViewport({100, 100}, 100, 100);
    // The two quads of size 8 share a batch of eight vertices; size 12 stretches eight texels over
    // twelve pixels and breaks the run, and the last 8 starts a new exact one.
    for (float size : {8.0f, 8.0f, 12.0f, 8.0f})
        list.drawQuad(picture8, BlendMode::Alpha, AffineTransform::translation(10, 20), Rect(0, 0, size, size), whole,
                      {255, 255, 255, 255});
    // These corners map eight texels to eight pixels just as an exact quad would, so the refusal
    // comes from it being a mesh and not from its placement.
    Vertex tri[3] = {{10, 20, 0, 0, {}}, {18, 20, 1, 0, {}}, {18, 28, 1, 1, {}}};
    const uint16_t one[3] = {0, 1, 2};
    list.drawTriangles(picture8, BlendMode::Alpha, tri, 3, one, 3);
    list.drawQuad(nullptr, BlendMode::Alpha, AffineTransform::identity(), Rect(0, 0, 8, 8), whole,
                  {255, 255, 255, 255});
    std::vector<std::pair<size_t, bool>> runs;
    for (const auto& b : list.batches()) runs.emplace_back(b.vertexCount, b.pixelExact);
    EXPECT_EQ(runs, (std::vector<std::pair<size_t, bool>>{{8, true}, {4, false}, {4, true}, {3, false}, {4, false}}));
}
