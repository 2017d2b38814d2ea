// The text atlas: pages, regions and their packing, and damaged files.
#include "spine/Atlas.h"
#include "SpineTest.h"

using namespace vellum;

TEST_F(SpineTest, AtlasReadsPagesAndRegionPacking) {
    auto atlas = skel::Atlas::load("puppet.atlas");
    ASSERT_TRUE(atlas->ok());
    ASSERT_EQ(atlas->pages().size(), 2u);
    EXPECT_EQ(atlas->pages()[1].name, "puppet2.png");
    EXPECT_EQ(atlas->pages()[0].width, 64);
    ASSERT_TRUE(atlas->pages()[1].texture);
    EXPECT_FALSE(atlas->pages()[1].texture->isPlaceholder());
    EXPECT_EQ(atlas->regions().size(), 5u);

    const skel::AtlasRegion* torso = atlas->findRegion("torso");
    ASSERT_NE(torso, nullptr);
    EXPECT_EQ(torso->originalWidth, 24);
    EXPECT_EQ(torso->originalHeight, 32);
    EXPECT_EQ(torso->offsetX, 2);
    EXPECT_EQ(torso->offsetY, 1);

    const skel::AtlasRegion* glow = atlas->findRegion("glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->page, 1);
    EXPECT_EQ(glow->index, 3);

    // The 20 x 10 arm is stored turned a quarter counter-clockwise: 10 wide and 20 high in the page.
    const skel::AtlasRegion* arm = atlas->findRegion("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_TRUE(arm->rotate);
    EXPECT_FLOAT_EQ(arm->u2, 30.0f / 64);
    EXPECT_FLOAT_EQ(arm->v2, 20.0f / 32);
    float u, v;
    arm->pageUV(0, 1, u, v);  // the picture's lower left ends at the page rect's lower right
    EXPECT_FLOAT_EQ(u, 30.0f / 64);
    EXPECT_FLOAT_EQ(v, 20.0f / 32);
    arm->pageUV(1, 0, u, v);  // its upper right at the page rect's upper left
    EXPECT_FLOAT_EQ(u, 20.0f / 64);
    EXPECT_FLOAT_EQ(v, 0.0f);
}

TEST_F(SpineTest, TrimmedRegionKeepsItsPlaceInTheFullPicture) {
    auto* p = puppet();
    auto* att = static_cast<const skel::RegionAttachment*>(p->findSlot("body")->attachment);
    ASSERT_NE(att, nullptr);
    // A 24 x 32 picture centred at (50, 0) whose packed 20 x 30 part starts 2 right and 1 up.
    EXPECT_FLOAT_EQ(att->offsets[0], 40);
    EXPECT_FLOAT_EQ(att->offsets[1], -15);
    EXPECT_FLOAT_EQ(att->offsets[4], 60);
    EXPECT_FLOAT_EQ(att->offsets[5], 15);
}

TEST_F(SpineTest, DamagedAtlasKeepsTheRegionsBeforeTheFault) {
    const std::string good = fixture("puppet.atlas");
    auto cutAfter = [&](const std::string& marker) { return good.substr(0, good.find(marker) + marker.size()); };
    struct Case {
        const char* what;
        std::string text;
        size_t regionsKept;
    };
    const Case cases[] = {
        {"truncated inside a region", cutAfter("xy: 20, 0"), 1},
        {"a number that is not one", cutAfter("arm\n") + "  xy: 20, zero\n", 1},
        {"a field before any page", "size: 4, 4\n", 0},
        {"no pages at all", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        problems.clear();
        FileLookup::instance().resetMissing();
        std::string file = write("damaged.atlas", c.text);
        auto atlas = skel::Atlas::load(file);
        EXPECT_FALSE(atlas->ok());
        EXPECT_EQ(atlas->regions().size(), c.regionsKept);
        EXPECT_EQ(problems.size(), 1u);
        EXPECT_EQ(problemsMentioning("damaged.atlas"), 1u);
    }
}
