#include "MediaTest.h"
#include "actions/Actions.h"
#include "scene/ProgressTimer.h"

using namespace vellum;

namespace {

// A bar over the 40 x 30 picture, drawn in its own space.
class ProgressTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        bar = ProgressTimer::create(Sprite::create("box_40x30.png"));
        bar->setType(ProgressTimer::Type::Bar);
        bar->setAnchorPoint({0, 0});
        scene->addChild(bar);
    }
    ProgressTimer* bar = nullptr;
};

}  // namespace

TEST_F(ProgressTest, TheBarShowsItsShareFromTheMidpointAlongTheChangeRate) {
    struct Case {
        Vec2 midpoint, rate;
        float percent;
        Rect shown;
    };
    const Case cases[] = {
        {{0, 1}, {1, 0}, 0, Rect(0, 0, 0, 30)},     // the loading bar: from the left edge
        {{0, 1}, {1, 0}, 50, Rect(0, 0, 20, 30)},
        {{0, 1}, {1, 0}, 100, Rect(0, 0, 40, 30)},
        {{0, 1}, {1, 0}, 250, Rect(0, 0, 40, 30)},  // clamped
        {{1, 0}, {1, 0}, 25, Rect(30, 0, 10, 30)},  // from the right edge
        {{0.5f, 0.5f}, {1, 0}, 50, Rect(10, 0, 20, 30)},
        {{0, 0}, {0, 1}, 50, Rect(0, 0, 40, 15)},   // upwards
        {{0.5f, 0.5f}, {1, 1}, 50, Rect(10, 7.5f, 20, 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "midpoint " << c.midpoint.x << "," << c.midpoint.y << " rate "
                                        << c.rate.x << "," << c.rate.y << " at " << c.percent);
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percent);
        EXPECT_EQ(bar->visibleRect(), c.shown);
    }
    bar->setPercentage(-10);
    EXPECT_EQ(bar->getPercentage(), 0);
}

TEST_F(ProgressTest, DrawsOnlyTheShownPartOfThePicture) {
    bar->setMidpoint({0, 1});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(25);
    RecordingRenderer r;
    r.drawScene(bar);
    ASSERT_EQ(r.calls.size(), 1u);
    auto corner = [&](size_t i) {
        const Vertex& v = r.calls[0].vertices[i];
        return std::vector<float>{v.x, v.y, v.u, v.v};
    };
    // Lower-left and upper-right corners: a quarter of the quad, a quarter of the picture.
    EXPECT_EQ(corner(0), (std::vector<float>{0, 0, 0, 1}));
    EXPECT_EQ(corner(2), (std::vector<float>{10, 30, 0.25f, 0}));

    // A mirrored picture fills from the same edge, showing its other side.
    bar->getSprite()->setFlippedX(true);
    r.drawScene(bar);
    EXPECT_EQ(corner(0), (std::vector<float>{0, 0, 1, 1}));
    EXPECT_EQ(corner(2), (std::vector<float>{10, 30, 0.75f, 0}));

    bar->setPercentage(0);
    r.drawScene(bar);
    EXPECT_TRUE(r.calls.empty());
}

TEST_F(ProgressTest, ProgressToFillsFromTheCurrentPercentage) {
    bar->setPercentage(20);
    bar->runAction(Sequence::create(DelayTime::create(0.2f), ProgressTo::create(2.0f, 100)));
    frames(12 + 60);  // the delay, then half the fill
    EXPECT_NEAR(bar->getPercentage(), 60, 0.01);
    frames(60);
    EXPECT_EQ(bar->getPercentage(), 100);
    EXPECT_EQ(bar->getNumberOfRunningActions(), 0u);
}
