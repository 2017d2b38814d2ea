// Frame pacing with a hand-driven clock.
#include <gtest/gtest.h>

#include <vector>

#include "desktop/FramePacer.h"

namespace {

struct FakeTime {
    double now = 100;
    std::vector<double> sleeps;
};

TEST(FramePacer, HoldsOneFramePerIntervalAndNeverRushesAfterAStall) {
    FakeTime t;
    const double frame = 1.0 / 60;
    desktop::FramePacer pacer(frame, [&] { return t.now; }, [&](double s) {
        t.sleeps.push_back(s);
        t.now += s;
    });
    // Frames that take 4 ms of work are topped up to a full interval.
    for (int i = 0; i < 3; ++i) {
        t.now += 0.004;
        pacer.wait();
    }
    ASSERT_EQ(t.sleeps.size(), 3u);
    EXPECT_NEAR(t.sleeps[0], frame, 1e-9);  // the first frame counts from the first wait
    EXPECT_NEAR(t.sleeps[1], frame - 0.004, 1e-9);
    EXPECT_NEAR(t.sleeps[2], frame - 0.004, 1e-9);

    // A two-second stall: that frame goes at once, and the next ones keep the interval
    // instead of racing through the 120 frames "missed".
    t.sleeps.clear();
    t.now += 2.0;
    pacer.wait();
    EXPECT_TRUE(t.sleeps.empty());
    EXPECT_EQ(pacer.late(), 1);
    t.now += 0.004;
    pacer.wait();
    ASSERT_EQ(t.sleeps.size(), 1u);
    EXPECT_NEAR(t.sleeps[0], frame - 0.004, 1e-9);
}

}  // namespace
