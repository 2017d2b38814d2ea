// The host contract without a surface: the frame-time rule, the fingers, the lifecycle, and what
// it refuses. (With a real ES 2 context: tests/device.)
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "director/Application.h"
#include "director/Director.h"
#include "host/FrameTime.h"
#include "host/HostContract.h"
#include "input/Listeners.h"
#include "scene/Scene.h"

using vellum::HostContract;
using vellum::TouchPhase;

namespace {

// Steps are in seconds, clock readings in nanoseconds; kMs is one millisecond of the latter.
constexpr double kInterval = 1.0 / 60;
constexpr int64_t kMs = 1000000;

// Gaps near the interval, such as 13 or 20 ms, count as exactly one interval. Clearly shorter or
// longer ones count as they are, up to four intervals: a stall of 3000 ms steps about 66.7 ms. A
// clock that stands still or goes back steps 0.
TEST(FrameTime, StepsTheIntervalOnTimeAndTheRealTimeWhenLateUpToFourIntervals) {
    struct Case {
        const char* what;
        int64_t after;  // nanoseconds since the frame before
        double step;
    };
    const Case cases[] = {
        {"on time", 16666667, kInterval},
        {"a little early", 13 * kMs, kInterval},
        {"a little late", 20 * kMs, kInterval},
        {"a browser at 28 frames a second", 35714286, 0.035714286},
        {"a browser at 20 frames a second", 50 * kMs, 0.05},
        {"a display at 120 Hz", 8333333, 0.008333333},
        {"a stall", 3000 * kMs, 4 * kInterval},
        {"the same time again", 0, 0},
        {"a clock that went back", -5 * kMs, 0},
    };
    for (const auto& c : cases) {
        // A new FrameTime for each row, since the step depends on the frame before; the first call
        // has none and gives the plain interval.
        vellum::FrameTime t;
        EXPECT_EQ(t.stepFor(1000 * kMs, kInterval), kInterval) << "the first frame";
        EXPECT_NEAR(t.stepFor(1000 * kMs + c.after, kInterval), c.step, 1e-9) << c.what;
    }
    vellum::FrameTime t;
    t.stepFor(0, kInterval);
    // After forget() the next frame counts as a first one, so ten seconds away step one interval
    // and not the limit of four.
    t.forget();
    EXPECT_EQ(t.stepFor(10000 * kMs, kInterval), kInterval) << "the time away is not game time";
}

// One scene whose all-at-once listener writes down what reaches it.
class CountingApp : public vellum::Application {
public:
    // One entry per callback: the phase, then " id@x,y" for each finger in it, in design points.
    std::vector<std::string> seen;
    int backgrounds = 0, foregrounds = 0;
    bool onLaunchFinished() override {
        auto* d = vellum::Director::getInstance();
        d->getView()->setDesignResolutionSize(1024, 768, vellum::ResolutionPolicy::ExactFit);
        auto* scene = vellum::Scene::create();
        auto* l = vellum::EventListenerTouchAllAtOnce::create();
        // Builds one callback per phase. Keeping the bare pointer is fine because the phases
        // passed in are string literals, which live as long as the program.
        auto log = [this](const char* phase) {
            return [this, phase](const std::vector<vellum::Touch*>& touches, vellum::Event*) {
                std::string line = phase;
                for (auto* t : touches) {
                    char buf[64];
                    // %g prints whole coordinates without decimals, which the expected strings
                    // rely on.
                    std::snprintf(buf, sizeof buf, " %d@%g,%g", t->getID(), t->getLocation().x, t->getLocation().y);
                    line += buf;
                }
                seen.push_back(line);
            };
        };
        l->onTouchesBegan = log("began");
        l->onTouchesMoved = log("moved");
        l->onTouchesEnded = log("ended");
        l->onTouchesCancelled = log("cancelled");
        d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
        d->runWithScene(scene);
        return true;
    }
    void onEnteredBackground() override { ++backgrounds; }
    void onWillEnterForeground() override { ++foregrounds; }
};

class HostContractTest : public ::testing::Test {
protected:
    // The Director is a singleton, so its scene and listeners must go before the next test
    // launches.
    void TearDown() override { vellum::Director::getInstance()->reset(); }
    void launch() {
        // The surface is 2048 by 1536 pixels for a design of 1024 by 768, so host coordinates are
        // halved.
        host.surfaceChanged(2048, 1536);  // two pixels a design point
        host.launch();
    }
    // Moves the clock on by about a sixtieth of a second, then runs one frame at the new time.
    void frame() { host.frame(now += 16666667); }

    CountingApp app;
    // The host is handed a reference to app. Since app is declared first, it is destroyed after
    // the host.
    HostContract host{[this]() -> vellum::Application& { return app; }};
    int64_t now = 1000 * kMs;
};

// Host points have y running down in pixels, game points y running up: (200, 1536) becomes (100,
// 768 - 768) = (100, 0), and (0, 0) becomes (0, 768). The finger at NaN and the unknown id 5 leave
// no entry. Id 3000 gets 0, freed by 1000, while the repeated 2000 is first cancelled at its last
// place and then begins again as 1.
TEST_F(HostContractTest, FingersAreTrackedOnceUnderTheGamesOwnSmallIds) {
    launch();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    host.touches(TouchPhase::Began, {{1000, 200, 1536}, {77, nan, 10}});  // one at a point that is no number
    frame();
    host.touches(TouchPhase::Began, {{2000, 1024, 768}});
    frame();
    host.touches(TouchPhase::Moved, {{1000, 400, 1536}, {5, 1, 1}});  // 5 was never down
    frame();
    host.touches(TouchPhase::Ended, {{1000, 400, 1536}});
    frame();
    host.touches(TouchPhase::Began, {{3000, 0, 0}});  // takes the smallest id free again
    frame();
    host.touches(TouchPhase::Began, {{2000, 1024, 0}});  // down again: its end never came
    frame();
    EXPECT_EQ(app.seen, (std::vector<std::string>{"began 0@100,0", "began 1@512,384", "moved 0@200,0", "ended 0@200,0",
                                                  "began 0@0,768", "cancelled 1@512,384", "began 1@512,768"}));
    EXPECT_EQ(host.fingersDown(), 2u);
    EXPECT_EQ(host.gameIdOf(3000), 0);
}

// Finger 4 at pixel (10, 10) is design point (5, 763). Going to the background cancels it there,
// and its late end after the return adds no entry. The repeated background and foreground calls do
// not reach the app.
TEST_F(HostContractTest, TheBackgroundLetsGoOfEveryFingerAndIsRefusedTwice) {
    EXPECT_FALSE(host.frame(now)) << "a frame before the launch";
    host.background();
    EXPECT_EQ(app.backgrounds, 0) << "nothing launched to send away";
    launch();
    host.touches(TouchPhase::Began, {{4, 10, 10}});
    frame();
    host.background();
    host.background();
    host.touches(TouchPhase::Began, {{5, 10, 10}});  // nothing is touched in the background
    host.key(vellum::KeyCode::Back, true);
    frame();
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(host.fingersDown(), 0u);
    host.foreground();
    host.foreground();
    frame();
    EXPECT_EQ(app.foregrounds, 1);
    EXPECT_EQ(app.seen, (std::vector<std::string>{"began 0@5,763", "cancelled 0@5,763"}));
    host.touches(TouchPhase::Ended, {{4, 10, 10}});  // let go of in the background: no more down
    frame();
    EXPECT_EQ(app.seen.size(), 2u);
}

// Each refused size must leave the former 2048 by 1536 in place; the rows cover zero, a negative
// side, one past the limit, and a height far past it.
TEST_F(HostContractTest, ASurfaceOfNoSizeOrBeyondAnyScreenIsRefused) {
    launch();
    for (auto [w, h] : {std::pair{0, 0}, {-5, 800}, {HostContract::kMaxSide + 1, 800}, {800, 100000}}) {
        host.surfaceChanged(w, h);
        EXPECT_EQ(host.width(), 2048) << w << " x " << h;
        EXPECT_EQ(host.height(), 1536) << w << " x " << h;
    }
}

// A page that draws 28 frames a second: the game's time keeps to the wall clock.
TEST_F(HostContractTest, SlowFramesStillRunTheGameAtRealSpeed) {
    launch();
    const double start = vellum::Director::getInstance()->time();
    const int64_t frame28 = 1000000000 / 28;
    // 196 frames of 1/28 s are seven seconds. The first steps only 1/60 s, so the game reaches
    // about 6.98, within the tolerance; one interval per frame would give only about 3.3.
    for (int i = 0; i < 28 * 7; ++i) host.frame(now += frame28);
    EXPECT_NEAR(vellum::Director::getInstance()->time() - start, 7.0, 0.05);
}

}  // namespace
