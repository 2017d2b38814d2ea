// The engine's own random draws: the same numbers from a seed on every compiler, standard library
// and processor, within their ranges and without favouring any value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "base/Random.h"

using namespace vellum;

namespace {

// What every build must draw from seed 7. A build whose numbers differ plays another game from the
// same seed (its monkey storms and scripted runs would not repeat elsewhere).
TEST(Random, ASeedGivesTheSameNumbersInEveryBuild) {
    std::mt19937 e(7);
    std::vector<int64_t> digits, wide, wider;
    for (int i = 0; i < 6; ++i) digits.push_back(random::integer(e, 0, 9));
    for (int i = 0; i < 3; ++i) wide.push_back(random::integer(e, -1000000, 3000000000LL));
    for (int i = 0; i < 2; ++i) wider.push_back(random::integer(e, -(int64_t{1} << 40), int64_t{1} << 40));
    EXPECT_EQ(digits, (std::vector<int64_t>{0, 2, 7, 3, 4, 9}));
    EXPECT_EQ(wide, (std::vector<int64_t>{1366210308, 1615026111, 1502862515}));
    EXPECT_EQ(wider, (std::vector<int64_t>{382560818950, -917973582627}));
    std::vector<double> reals;
    for (int i = 0; i < 3; ++i) reals.push_back(random::real(e, -4.0, 4.0));
    EXPECT_EQ(reals, (std::vector<double>{-0x1.ecd63efb53p-11, 0x1.6f10222438dccp+0, 0x1.37075dff79a72p+1}));
    std::vector<float> floats;
    for (int i = 0; i < 3; ++i) floats.push_back(random::realFloat(e, 0.0f, 1.0f));
    EXPECT_EQ(floats, (std::vector<float>{0x1.52c786p-2f, 0x1.86156ep-2f, 0x1.925f78p-2f}));

    // The game's two sources.
    random::seed(42);
    uint32_t first = random::next32();
    uint32_t second = random::next32();
    float r0 = random::real(-1.0f, 1.0f);
    float r1 = random::real(-1.0f, 1.0f);
    EXPECT_EQ(first, 1608637542u);
    EXPECT_EQ(second, 3421126067u);
    EXPECT_EQ(r0, 0x1.a59924p-1f);
    EXPECT_EQ(r1, 0x1.55304p-4f);
}

TEST(Random, IntegersStayInTheirRangeAndReachBothEnds) {
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min(), kMax = std::numeric_limits<int64_t>::max();
    struct Case {
        int64_t min, max;
        bool endsSeen;  // the range is small enough for 4000 draws to give both ends
    };
    const Case cases[] = {
        {5, 5, true},           {-3, 3, true},         {kMin, kMin + 1, true},       {kMax - 2, kMax, true},
        {0, 4294967295, false}, {-1, 4294967296, false}, {kMin, kMax, false},
    };
    std::mt19937 e(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        bool sawMin = false, sawMax = false;
        for (int i = 0; i < 4000; ++i) {
            int64_t v = random::integer(e, c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LE(v, c.max);
            sawMin |= v == c.min;
            sawMax |= v == c.max;
        }
        if (c.endsSeen) {
            EXPECT_TRUE(sawMin && sawMax);
        }
    }
    // A range of one value still takes a draw; an empty one gives its start and takes none.
    std::mt19937 before = e;
    EXPECT_EQ(random::integer(e, 4, 4), 4);
    EXPECT_NE(e, before);
    before = e;
    EXPECT_EQ(random::integer(e, 4, 3), 4);
    EXPECT_EQ(e, before);
}

// Where the raw numbers do not divide evenly into the range, taking them modulo the range would
// give the low third of 3 * 2^k values half of the time; here it gets its third.
TEST(Random, IntegersFavourNoPartOfTheirRange) {
    struct Case {
        const char* what;
        int64_t third;  // the range is [0, 3 * third)
    };
    const Case cases[] = {{"one raw number a draw", int64_t{1} << 30}, {"two raw numbers a draw", int64_t{1} << 61}};
    std::mt19937 e(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        constexpr int kDraws = 30000;
        int low = 0;
        for (int i = 0; i < kDraws; ++i) low += random::integer(e, 0, 3 * c.third - 1) < c.third;
        EXPECT_NEAR(static_cast<double>(low) / kDraws, 1.0 / 3, 0.02);
    }
    // And every value of a small range about as often as the others.
    int counts[7] = {};
    for (int i = 0; i < 70000; ++i) ++counts[random::integer(e, 0, 6)];
    for (int n : counts) EXPECT_NEAR(n, 10000, 500);
}

// Reals fill [min, max) and never give max, even where the scaling would round up to it.
TEST(Random, RealsFillTheHalfOpenRange) {
    std::mt19937 e(5);
    double sum = 0, lowest = 1, highest = -1;
    for (int i = 0; i < 100000; ++i) {
        double v = random::real(e, -1.0, 1.0);
        ASSERT_GE(v, -1.0);
        ASSERT_LT(v, 1.0);
        sum += v;
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_NEAR(sum / 100000, 0.0, 0.01);
    EXPECT_LT(lowest, -0.999);
    EXPECT_GT(highest, 0.999);

    const double narrow = std::nextafter(1.0, 2.0);
    const float narrowFloat = std::nextafter(1.0f, 2.0f);
    for (int i = 0; i < 1000; ++i) {
        double d = random::real(e, 1.0, narrow);
        float f = random::realFloat(e, 1.0f, narrowFloat);
        ASSERT_EQ(d, 1.0);
        ASSERT_EQ(f, 1.0f);
    }
}

}  // namespace
