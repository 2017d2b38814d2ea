/*
 * Checks frame animations by stepping the engine one frame at a time and noting which picture the
 * sprite shows after each step. The expected history is written as runs of file names and spread
 * out to one entry per frame, so a switch that comes one frame early or late fails the comparison.
 */
#include "MediaTest.h"
#include "actions/Actions.h"
#include "media/SpriteFrame.h"
#include "scene/Sprite.h"

using namespace vellum;

namespace {

class AnimateTest : public MediaTest {
protected:
    Animation* threeFrames(float delay, unsigned loops = 1) {
        auto* a = Animation::create();
        for (const char* f : {"frame_1.png", "frame_2.png", "frame_3.png"}) a->addSpriteFrameWithFile(f);
        a->setDelayPerUnit(delay);
        a->setLoops(loops);
        return a;
    }
    // The picture shown after each of `n` frames.
    std::vector<std::string> shownOver(Sprite* s, int n) {
        std::vector<std::string> shown;
        for (int i = 0; i < n; ++i) {
            frames(1);
            shown.push_back(s->getTextureFile());
        }
        return shown;
    }
    // Spreads the runs into one name per frame: {"a", 2}, {"b", 1} becomes a, a, b. The counts of
    // a test must add up to the n given to shownOver, or the vectors differ in length.
    static std::vector<std::string> repeated(std::initializer_list<std::pair<const char*, int>> runs) {
        std::vector<std::string> out;
        for (auto& [file, n] : runs) out.insert(out.end(), static_cast<size_t>(n), file);
        return out;
    }
};

}  // namespace

TEST_F(AnimateTest, ShowsEachFrameForItsDelayAndKeepsTheLastOne) {
    auto* s = Sprite::create("box_40x30.png");
    scene->addChild(s);
    auto* animate = Animate::create(threeFrames(0.1f));
    EXPECT_FLOAT_EQ(static_cast<float>(animate->getDuration()), 0.3f);
    s->runAction(animate);
    // Six frames of 1/60 s make each 0.1 s; the first step comes one frame after starting.
    EXPECT_EQ(shownOver(s, 30), repeated({{"frame_1.png", 5}, {"frame_2.png", 6}, {"frame_3.png", 19}}));
    // The sprite has given up its first size, 40 x 30, for that of the last picture shown.
    EXPECT_EQ(s->getContentSize(), Size(30, 10));
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, LoopsRunTheFramesAgainAndEndOnTheLast) {
    auto* s = Sprite::create("box_40x30.png");
    scene->addChild(s);
    s->runAction(Animate::create(threeFrames(0.05f, 2)));
    // At 0.05 s a picture lasts three frames. The very first run is one short, because the switch
    // falls on frame 3, and the last picture fills the rest: 2 + 3 + 3 + 3 + 3 + 10 = 24.
    EXPECT_EQ(shownOver(s, 24), repeated({{"frame_1.png", 2},
                                          {"frame_2.png", 3},
                                          {"frame_3.png", 3},
                                          {"frame_1.png", 3},
                                          {"frame_2.png", 3},
                                          {"frame_3.png", 10}}));
}

TEST_F(AnimateTest, StoppingEarlyLeavesTheFrameThatIsShowing) {
    auto* s = Sprite::create("box_40x30.png");
    scene->addChild(s);
    s->setPosition(50, 60);
    s->runAction(Spawn::create(Animate::create(threeFrames(0.1f)), MoveBy::create(1.0f, {100, 0})));
    // The second picture shows from frame 6 to frame 11, so frame 8 stops in the middle of it.
    frames(8);
    s->stopAllActions();
    frames(30);
    EXPECT_EQ(s->getTextureFile(), "frame_2.png");
    EXPECT_EQ(s->getContentSize(), Size(20, 10));
}
