// Bones and constraints a skin brings along: they act only while that skin is set.
#include "SpineTest.h"

#include <cmath>

#include "spine/Skeleton.h"
#include "spine/SkeletonJson.h"

using namespace vellum;

namespace {

// tests/fixtures/spine/skins.json: skins "a" and "b" each list a transform constraint moving the
// shared bone "control" (and a knob of their own) to their anchor, and a path constraint laying the
// shared chain along the rail the skin shows: "a" upwards from (0, 100), "b" leftwards from
// (0, -100), hung on the skin's own bone and entered 10 along. "a" lists "plume", whose parent
// "crest" needs a skin too.
std::shared_ptr<const skel::SkeletonData> skinsData() {
    std::ifstream in(std::string(FIXTURE_DIR) + "/spine/skins.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto data = skel::readSkeletonJson(text.str(), "skins.json", nullptr, 1.0f, error);
    EXPECT_TRUE(data) << error;
    return data;
}

struct ExpectedBone {
    const char* bone;
    bool active;
    float x, y, rotation;
};

void expectBones(skel::Skeleton& sk, const std::vector<ExpectedBone>& table, const std::string& skin) {
    for (const ExpectedBone& e : table) {
        SCOPED_TRACE(skin + " " + e.bone);
        skel::Bone* b = sk.findBone(e.bone);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->active, e.active);
        if (!e.active) continue;
        EXPECT_NEAR(b->worldX, e.x, kEps);
        EXPECT_NEAR(b->worldY, e.y, kEps);
        EXPECT_NEAR(std::remainder(b->worldRotation() - e.rotation, 360.0f), 0, kEps);
    }
}

const std::vector<ExpectedBone> kSkinA = {
    {"control", true, 50, 50, 30},  {"knob-a", true, 50, 50, 30}, {"knob-b", true, -10, 10, 0},
    {"crest", true, 0, 30, 0},      {"plume", true, 5, 30, 0},    {"rail-b-bone", false, 0, 0, 0},
    {"chain0", true, 0, 100, 90},   {"chain1", true, 0, 120, 90}, {"chain2", true, 0, 140, 90},
};
const std::vector<ExpectedBone> kSkinB = {
    {"control", true, -50, 50, -20}, {"knob-a", true, 10, 10, 0},   {"knob-b", true, -50, 50, -20},
    {"crest", false, 0, 0, 0},       {"plume", false, 0, 0, 0},     {"rail-b-bone", true, 0, -100, 0},
    {"chain0", true, -10, -100, 180}, {"chain1", true, -30, -100, 180}, {"chain2", true, -50, -100, 180},
};
const std::vector<ExpectedBone> kNoSkin = {
    {"control", true, 0, 0, 0},     {"knob-a", true, 10, 10, 0},  {"knob-b", true, -10, 10, 0},
    {"crest", false, 0, 0, 0},      {"rail-b-bone", false, 0, 0, 0},
    {"chain0", true, 0, -50, 0},    {"chain1", true, 20, -50, 0}, {"chain2", true, 40, -50, 0},
};

void poseFromSetup(skel::Skeleton& sk) {
    sk.setToSetupPose();
    sk.updateWorldTransform();
}
}  // namespace

TEST_F(SpineTest, OnlyTheSetSkinsBonesAndConstraintsAct) {
    auto data = skinsData();
    ASSERT_TRUE(data);
    for (const auto& [skin, table] : {std::pair{"a", &kSkinA}, std::pair{"b", &kSkinB}}) {
        skel::Skeleton sk(data);
        ASSERT_TRUE(sk.setSkin(skin));
        poseFromSetup(sk);
        expectBones(sk, *table, skin);
    }
    skel::Skeleton bare(data);
    poseFromSetup(bare);
    expectBones(bare, kNoSkin, "none");
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(SpineTest, ChangingTheSkinChangesWhatActs) {
    auto data = skinsData();
    ASSERT_TRUE(data);
    skel::Skeleton sk(data);
    for (const auto& [skin, table] : {std::pair{"a", &kSkinA}, std::pair{"b", &kSkinB}, std::pair{"a", &kSkinA}}) {
        ASSERT_TRUE(sk.setSkin(skin));
        poseFromSetup(sk);
        expectBones(sk, *table, std::string("then ") + skin);
    }
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(SpineTest, TimelinesOfAnotherSkinsConstraintDoNothing) {
    auto data = skinsData();
    ASSERT_TRUE(data);
    const skel::Animation* loosen = data->findAnimation("loosen");
    ASSERT_NE(loosen, nullptr);
    skel::Skeleton sk(data);
    const auto tcB = data->findConstraint("tc-b");
    ASSERT_TRUE(tcB);
    skel::TransformConstraint& c = sk.transformConstraints()[static_cast<size_t>(tcB->index)];

    sk.setSkin("a");
    sk.setToSetupPose();
    loosen->apply(sk, 0, 0, false, 1, nullptr);
    sk.updateWorldTransform();
    EXPECT_EQ(c.translateMix, 1);
    EXPECT_NEAR(sk.findBone("knob-b")->worldX, -10, kEps);

    // Set, the keys act: halfway from the knob's own place to its anchor.
    sk.setSkin("b");
    sk.setToSetupPose();
    loosen->apply(sk, 0, 0, false, 1, nullptr);
    sk.updateWorldTransform();
    EXPECT_EQ(c.translateMix, 0.5f);
    EXPECT_NEAR(sk.findBone("knob-b")->worldX, -30, kEps);
    EXPECT_NEAR(sk.findBone("knob-b")->worldY, 30, kEps);
}
