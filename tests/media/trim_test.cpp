// Pictures kept as their alpha box, or as one texel when all of it is one colour: the texture holds
// less, the sprite is as big as ever and draws the box where it lies in the picture.
#include <memory>

#include "MediaTest.h"
#include "base/DrawSavings.h"
#include "media/AlphaBox.h"
#include "media/OpaqueInterior.h"
#include "media/SpriteFrame.h"
#include "render/DrawList.h"
#include "scene/Sprite.h"

using namespace vellum;

namespace {

using TrimTest = MediaTest;

// patch_12x10.png: transparent but for a 3 x 2 block at (5, 4) from its top-left corner.
constexpr const char* kPatch = "patch_12x10.png";

std::vector<uint8_t> pixelsWithAlpha(int w, int h, std::initializer_list<std::pair<int, int>> seen, uint8_t rest) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 7);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = rest;
    for (auto [x, y] : seen) px[(static_cast<size_t>(y) * w + x) * 4 + 3] = 255;
    return px;
}

Rect boundsOf(const DrawList& list) {
    const auto& v = list.vertices();
    float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
    for (const Vertex& p : v) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

TEST(AlphaBoxTest, TheBoxAroundWhatCanBeSeenWithOneTransparentTexelAround) {
    struct Case {
        const char* name;
        std::vector<uint8_t> px;
        int w, h;
        AlphaBox box;
    };
    const Case cases[] = {
        {"opaque", pixelsWithAlpha(4, 3, {}, 255), 4, 3, {0, 0, 4, 3, true}},
        {"one texel inside", pixelsWithAlpha(6, 5, {{3, 2}}, 0), 6, 5, {2, 1, 3, 3, false}},
        {"at the corner: no texel beyond", pixelsWithAlpha(6, 5, {{0, 0}, {1, 0}}, 0), 6, 5, {0, 0, 3, 2, false}},
        {"nothing to see", pixelsWithAlpha(6, 5, {}, 0), 6, 5, {0, 0, 1, 1, false}},
    };
    for (const auto& c : cases) {
        AlphaBox b = findAlphaBox(c.px, c.w, c.h);
        EXPECT_EQ(std::make_tuple(b.x, b.y, b.width, b.height, b.opaque),
                  std::make_tuple(c.box.x, c.box.y, c.box.width, c.box.height, c.box.opaque))
            << c.name;
    }
    // The crop keeps the box's rows, from the top.
    auto px = pixelsWithAlpha(6, 5, {{3, 2}}, 0);
    auto kept = cropToBox(px, 6, findAlphaBox(px, 6, 5));
    ASSERT_EQ(kept.size(), 3u * 3 * 4);
    EXPECT_EQ(kept[(1 * 3 + 1) * 4 + 3], 255);
}

TEST(OpaqueInteriorTest, TheLargestOpaqueRectLessATexelWhereFilteringReadsBeyondIt) {
    auto block = [](int w, int h, int x0, int y0, int bw, int bh, uint8_t inside = 255) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 9);
        for (size_t i = 3; i < px.size(); i += 4) px[i] = 0;
        for (int y = y0; y < y0 + bh; ++y)
            for (int x = x0; x < x0 + bw; ++x) px[(static_cast<size_t>(y) * w + x) * 4 + 3] = inside;
        return px;
    };
    auto withClearColumn = [](int w, int h, int column) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 255);
        for (int y = 0; y < h; ++y) px[(static_cast<size_t>(y) * w + column) * 4 + 3] = 0;
        return px;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> px;
        int w, h;
        OpaqueInterior interior;
    };
    const Case cases[] = {
        {"nothing opaque", block(8, 8, 0, 0, 0, 0), 8, 8, {}},
        {"nearly opaque is not", block(8, 8, 1, 1, 6, 6, 254), 8, 8, {}},
        {"a block inside: a texel off each side", block(8, 8, 2, 2, 5, 4), 8, 8, {3, 3, 3, 2}},
        {"on the border: nothing off there", block(8, 8, 0, 0, 4, 3), 8, 8, {0, 0, 3, 2}},
        {"too thin to keep", block(8, 8, 2, 2, 2, 6), 8, 8, {}},
        {"the larger side of a gap", withClearColumn(8, 4, 5), 8, 4, {0, 0, 4, 4}},
    };
    for (const auto& c : cases) {
        OpaqueInterior r = findOpaqueInterior(c.px, c.w, c.h);
        EXPECT_EQ(std::make_tuple(r.x, r.y, r.width, r.height),
                  std::make_tuple(c.interior.x, c.interior.y, c.interior.width, c.interior.height))
            << c.name;
    }
}

TEST_F(TrimTest, ATrimmedPictureKeepsItsSizeAndDrawsOnlyItsBox) {
    Sprite* s = Sprite::create(kPatch);
    Texture* t = s->getTexture();
    // The box of the block and one texel around it is all that is kept.
    EXPECT_EQ(std::make_tuple(t->width(), t->height(), t->boxX(), t->boxY()), std::make_tuple(5, 4, 4, 3));
    EXPECT_EQ(std::make_tuple(t->sourceWidth(), t->sourceHeight()), std::make_tuple(12, 10));
    EXPECT_EQ(TextureCache::instance().memoryUsage(), 5u * 4 * 4);
    s->setPosition(100, 100);
    EXPECT_EQ(s->getContentSize(), Size(12, 10));
    EXPECT_EQ(s->boundingBox(), Rect(94, 95, 12, 10));

    // Where the box lands, the sprite's lower-left corner at (94, 95); a flip mirrors its place.
    struct Case {
        const char* name;
        bool flipX, flipY;
        Rect rect;  // the part shown, in picture pixels; empty: the whole picture
        Rect drawn;
    };
    const Case cases[] = {
        {"whole", false, false, {}, Rect(98, 98, 5, 4)},
        {"flipped across", true, false, {}, Rect(97, 98, 5, 4)},
        {"flipped up and down", false, true, {}, Rect(98, 98, 5, 4)},
        {"the top-left 6 x 5 of it", false, false, Rect(0, 0, 6, 5), Rect(98, 95, 2, 2)},
    };
    for (const auto& c : cases) {
        Sprite* shown = c.rect.empty() ? Sprite::create(kPatch) : Sprite::create(kPatch, c.rect);
        shown->setAnchorPoint({0, 0});
        shown->setPosition(94, 95);
        shown->setFlippedX(c.flipX);
        shown->setFlippedY(c.flipY);
        DrawList list;
        shown->visit(list, AffineTransform::identity());
        ASSERT_EQ(list.stats().quads, 1u) << c.name;
        EXPECT_EQ(boundsOf(list), c.drawn) << c.name;
    }
    // The texture coordinates span the stored pixels they show, mirrored with the flip.
    Sprite* flipped = Sprite::create(kPatch);
    flipped->setFlippedX(true);
    DrawList list;
    flipped->visit(list, AffineTransform::identity());
    const Vertex* v = list.vertices().data();
    EXPECT_NEAR(v[0].u, 1, 1e-6);
    EXPECT_NEAR(v[1].u, 0, 1e-6);
    EXPECT_NEAR(v[0].v, 1, 1e-6);
    EXPECT_NEAR(v[2].v, 0, 1e-6);

    // A part of the picture with nothing to see draws nothing, and still has its size.
    Sprite* empty = Sprite::create(kPatch, Rect(0, 0, 3, 3));
    EXPECT_EQ(empty->getContentSize(), Size(3, 3));
    DrawList none;
    empty->visit(none, AffineTransform::identity());
    EXPECT_TRUE(none.empty());
}

TEST_F(TrimTest, TrianglesOverAWholeTrimmedPictureAreMappedToItsBox) {
    Texture* t = TextureCache::instance().addImage(kPatch);
    const Vertex corners[3] = {{0, 0, 0, 0, {}}, {12, 0, 1, 0, {}}, {0, 10, 0, 1, {}}};
    const uint16_t idx[3] = {0, 1, 2};
    DrawList list;
    list.drawTriangles(t, BlendMode::Alpha, corners, 3, idx, 3);
    const Vertex* v = list.vertices().data();
    // Picture column 4 is the box's first, column 12 lies 8 texels on: u = 8 / 5.
    EXPECT_FLOAT_EQ(v[0].u, -4.0f / 5);
    EXPECT_FLOAT_EQ(v[1].u, 8.0f / 5);
    EXPECT_FLOAT_EQ(v[2].v, 7.0f / 4);
}

TEST_F(TrimTest, WithTheSavingsOffAPictureIsKeptWhole) {
    drawSavings::setEnabled(false);
    Texture* t = TextureCache::instance().addImage(kPatch);
    drawSavings::setEnabled(true);
    EXPECT_FALSE(t->isTrimmed());
    EXPECT_EQ(std::make_tuple(t->width(), t->height()), std::make_tuple(12, 10));
    EXPECT_EQ(TextureCache::instance().memoryUsage(), 12u * 10 * 4);
    // An opaque picture is known as one as it is decoded.
    EXPECT_TRUE(TextureCache::instance().addImage("box_40x30.png")->isOpaque());
}

// dim_20x10.png: black at alpha 128 all over; the other is the same but for its last texel's red.
TEST_F(TrimTest, APictureOfOneColourIsKeptAsOneTexelAndDrawnOverAllOfIt) {
    auto& cache = TextureCache::instance();
    drawSavings::setEnabled(false);
    RefPtr<Texture> whole(cache.addImage("dim_20x10.png"));
    cache.clear();
    drawSavings::setEnabled(true);
    Texture* one = cache.addImage("dim_20x10.png");
    EXPECT_TRUE(one->isUniform());
    EXPECT_EQ(std::make_tuple(one->width(), one->height(), one->sourceWidth(), one->sourceHeight()),
              std::make_tuple(1, 1, 20, 10));
    EXPECT_EQ(std::make_tuple(one->boxX(), one->boxY(), one->boxWidth(), one->boxHeight()),
              std::make_tuple(0, 0, 20, 10));
    EXPECT_EQ(one->pixels(), (std::vector<uint8_t>{0, 0, 0, 128}));
    EXPECT_FALSE(one->isOpaque());
    EXPECT_EQ(cache.memoryUsage(), 4u);
    EXPECT_FALSE(whole->isUniform());
    EXPECT_EQ(std::make_tuple(whole->width(), whole->height()), std::make_tuple(20, 10));
    Texture* almost = cache.addImage("dim_20x10_last_texel_off.png");
    EXPECT_FALSE(almost->isUniform());
    EXPECT_EQ(std::make_tuple(almost->width(), almost->height()), std::make_tuple(20, 10));

    // A sprite of it covers what the whole picture covered, every coordinate at the texel's centre.
    struct Case {
        const char* name;
        bool flipX;
        Rect rect;  // the part shown; empty: the whole picture
    };
    const Case cases[] = {{"whole", false, {}},
                          {"flipped", true, {}},
                          {"a part", false, Rect(5, 2, 8, 4)},
                          {"a part reaching past its edge", false, Rect(15, 5, 10, 10)}};
    for (const auto& c : cases) {
        auto drawn = [&](Texture* t) {
            Sprite* s = c.rect.empty() ? Sprite::createWithTexture(t) : Sprite::createWithTexture(t, c.rect);
            s->setAnchorPoint({0, 0});
            s->setPosition(94, 95);
            s->setFlippedX(c.flipX);
            auto list = std::make_unique<DrawList>();
            s->visit(*list, AffineTransform::identity());
            return list;
        };
        auto fromOne = drawn(one), fromWhole = drawn(whole.get());
        ASSERT_EQ(fromOne->vertices().size(), 4u) << c.name;
        ASSERT_EQ(fromWhole->vertices().size(), 4u) << c.name;
        const Size shown = c.rect.empty() ? Size(20, 10) : c.rect.size;
        EXPECT_EQ(boundsOf(*fromOne), Rect(94, 95, shown.width, shown.height)) << c.name;
        for (size_t i = 0; i < 4; ++i) {
            const Vertex &v = fromOne->vertices()[i], &w = fromWhole->vertices()[i];
            EXPECT_EQ(std::make_pair(v.x, v.y), std::make_pair(w.x, w.y)) << c.name << " corner " << i;
            EXPECT_EQ(std::make_pair(v.u, v.v), std::make_pair(0.5f, 0.5f)) << c.name << " corner " << i;
        }
    }
    // Triangles over it too.
    const Vertex corners[3] = {{0, 0, 0, 0, {}}, {20, 0, 1, 0, {}}, {0, 10, 0.3f, 1, {}}};
    const uint16_t idx[3] = {0, 1, 2};
    DrawList list;
    list.drawTriangles(one, BlendMode::Alpha, corners, 3, idx, 3);
    for (const Vertex& v : list.vertices()) EXPECT_EQ(std::make_pair(v.u, v.v), std::make_pair(0.5f, 0.5f));
}
