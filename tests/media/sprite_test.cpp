/*
 * Checks sprites from the outside: size, anchor, bounding box, the part of the picture shown, and
 * the quad sent when drawn. A sprite drawn on its own starts from the identity transform, so its
 * recorded vertices are its position plus its own corners. The last tests cover how nodes appear
 * in the tree dump and what a sprite without a texture does.
 */
#include "MediaTest.h"
#include "media/SpriteFrame.h"
#include "scene/Label.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"
#include "sim/TreeDump.h"

using namespace vellum;

using SpriteTest = MediaTest;

TEST_F(SpriteTest, TakesItsSizeFromThePictureAndIsAnchoredAtItsCentre) {
    auto* s = Sprite::create("box_40x30.png");
    s->setPosition(100, 100);
    EXPECT_EQ(s->getContentSize(), Size(40, 30));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The position is the centre, so the box starts at 100 - 40 / 2 = 80 and 100 - 30 / 2 = 85.
    EXPECT_EQ(s->boundingBox(), Rect(80, 85, 40, 30));
    EXPECT_EQ(s->getTextureFile(), "box_40x30.png");
    EXPECT_FALSE(s->getTexture()->isPlaceholder());
    // Sprites of one picture share its texture.
    EXPECT_EQ(Sprite::create("box_40x30.png")->getTexture(), s->getTexture());
}

TEST_F(SpriteTest, ANewPictureKeepsPlacementAndBringsItsOwnSize) {
    auto* s = Sprite::create("box_40x30.png");
    s->setPosition(200, 300);
    s->setScale(2, 3);
    s->setAnchorPoint({0, 1});
    s->setFlippedX(true);

    s->setTexture("box_16x24.png");
    EXPECT_EQ(s->getContentSize(), Size(16, 24));
    EXPECT_EQ(s->getTextureFile(), "box_16x24.png");
    EXPECT_EQ(s->getPosition(), Vec2(200, 300));
    EXPECT_EQ(s->getScaleX(), 2);
    EXPECT_EQ(s->getScaleY(), 3);
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0, 1));
    EXPECT_TRUE(s->isFlippedX());
    // The size is 16 * 2 = 32 by 24 * 3 = 72. The anchor is the upper-left corner, so the box
    // hangs down from y 300 and starts at 228.
    EXPECT_EQ(s->boundingBox(), Rect(200, 228, 32, 72));

    // A frame shows a part of a picture: its size is that part's.
    s->setSpriteFrame(SpriteFrame::create("box_40x30.png", Rect(10, 0, 20, 15)));
    EXPECT_EQ(s->getContentSize(), Size(20, 15));
    // Shares of the whole 40 x 30 picture: 10 / 40 = 0.25 and 0 for the corner, 20 / 40 and 15 /
    // 30 = 0.5 for the size.
    EXPECT_EQ(s->textureCoordinates(), Rect(0.25f, 0, 0.5f, 0.5f));
    EXPECT_EQ(s->getPosition(), Vec2(200, 300));
}

TEST_F(SpriteTest, DrawsOneQuadInItsColourAndOpacityWithFlipsHonoured) {
    RecordingRenderer r;
    auto* s = Sprite::create("box_40x30.png");
    s->setAnchorPoint({0, 0});
    s->setPosition(10, 20);
    s->setColor({10, 20, 30});
    s->setOpacity(128);
    scene->addChild(s);
    r.drawScene(s);
    ASSERT_EQ(r.calls.size(), 1u);
    // Valid only until the next drawScene, which clears the calls; the checks after it index the
    // list again.
    const auto& v = r.calls[0].vertices;
    EXPECT_EQ(r.calls[0].texture, s->getTexture());
    EXPECT_EQ(v[0].color, (Color4B{10, 20, 30, 128}));
    // The lower-left corner shows the picture's lower-left pixel (texture rows run top-down).
    EXPECT_EQ(Vec2(v[0].x, v[0].y), Vec2(10, 20));
    EXPECT_EQ(Vec2(v[0].u, v[0].v), Vec2(0, 1));

    s->setFlippedX(true);
    s->setFlippedY(true);
    r.drawScene(s);
    // The corner stays in place and only its texture point is mirrored: (0, 1) becomes (1, 0).
    EXPECT_EQ(Vec2(r.calls[0].vertices[0].u, r.calls[0].vertices[0].v), Vec2(1, 0));

    // Hidden, it draws nothing and still answers for its flip: the game keeps a flag in it.
    s->setVisible(false);
    r.drawScene(s);
    EXPECT_TRUE(r.calls.empty());
    EXPECT_TRUE(s->isFlippedX());
}

TEST_F(SpriteTest, TheTreeDumpNamesPicturesAndTexts) {
    auto* layer = Layer::create();
    scene->addChild(layer);
    layer->addChild(Sprite::create("box_40x30.png"));
    layer->addChild(Label::createWithSystemFont("Privacy Policy", "Arial Rounded MT Bold", 40));
    layer->addChild(ProgressTimer::create(Sprite::create("box_16x24.png")));
    auto nodes = dumpTree(scene);
    // Scene, layer and the layer's three children, parents first. The picture inside the progress
    // timer gets no entry of its own.
    ASSERT_EQ(nodes.size(), 5u);
    EXPECT_EQ(nodes[2]["path"], "Scene/Layer/box_40x30.png");
    EXPECT_EQ(nodes[2]["type"], "Sprite");
    EXPECT_EQ(nodes[2]["image"], "box_40x30.png");
    EXPECT_EQ(nodes[3]["type"], "Label");
    EXPECT_EQ(nodes[3]["text"], "Privacy Policy");
    // The timer reports the picture of the sprite it was made from.
    EXPECT_EQ(nodes[4]["image"], "box_16x24.png");
}

TEST_F(SpriteTest, ANullFromOutsideGivesAnEmptySpriteAndOneLogLine) {
    auto* s = Sprite::createWithTexture(nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    EXPECT_EQ(s->getTextureFile(), "");
    // With no picture to name it, the sprite's label falls back to its type.
    EXPECT_EQ(s->pathLabel(), "Sprite");
    RecordingRenderer r;
    r.drawScene(s);
    EXPECT_TRUE(r.calls.empty());
    // Counted after the draw, so drawing the empty sprite must not log anything more.
    EXPECT_EQ(logLines.size(), 1u);
}
