// Bones, slots, meshes and bounds of the setup pose.
#include "SpineTest.h"

using namespace vellum;

TEST_F(SpineTest, ChildBoneFollowsItsTurnedParent) {
    auto* p = puppet();
    ASSERT_TRUE(p->isLoaded());
    // body stands at (0, 100) turned 90; the arm sits at (50, -20) in the body's space.
    skel::Bone* arm = p->findBone("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_NEAR(arm->worldX, 20, kEps);
    EXPECT_NEAR(arm->worldY, 150, kEps);
    EXPECT_NEAR(arm->worldRotation(), 120, kEps);
    EXPECT_FLOAT_EQ(arm->rotation, 30);  // the local turn, as bone-following pictures read it

    // The hat takes its parent's place but not its turn.
    skel::Bone* hat = p->findBone("hat");
    ASSERT_NE(hat, nullptr);
    EXPECT_NEAR(hat->worldX, 0, kEps);
    EXPECT_NEAR(hat->worldY, 230, kEps);
    EXPECT_NEAR(hat->worldRotation(), 15, kEps);
}

TEST_F(SpineTest, UnknownBoneOrSlotIsNullAndLoggedOncePerName) {
    auto* p = puppet();
    EXPECT_EQ(p->findBone("tail"), nullptr);
    EXPECT_EQ(p->findBone("tail"), nullptr);
    EXPECT_EQ(p->findSlot("hat"), nullptr);
    EXPECT_EQ(problemsMentioning("tail"), 1u);
    EXPECT_EQ(problemsMentioning("\"hat\""), 1u);
    ASSERT_NE(p->findSlot("dirt"), nullptr);
    EXPECT_EQ(p->findSlot("dirt")->color.a, 1.0f);
}

TEST_F(SpineTest, WeightedMeshBlendsItsBonesAndMapsItsPicture) {
    auto* p = puppet();
    skel::Slot* face = p->findSlot("face");
    ASSERT_TRUE(face && face->attachment && face->attachment->type == skel::AttachmentType::Mesh);
    auto* mesh = static_cast<const skel::MeshAttachment*>(face->attachment);
    float v[8];
    mesh->computeWorldVertices(*face, p->skeleton()->bones().data(), v);
    EXPECT_NEAR(v[0], -10, kEps);  // lower left of a square from (-10, 200) to (10, 220)
    EXPECT_NEAR(v[1], 200, kEps);
    EXPECT_NEAR(v[4], 10, kEps);
    EXPECT_NEAR(v[5], 220, kEps);

    // Turning the head a quarter more moves only its half of each vertex.
    p->findBone("head")->rotation = 90;
    p->skeleton()->updateWorldTransform();
    mesh->computeWorldVertices(*face, p->skeleton()->bones().data(), v);
    EXPECT_NEAR(v[0], 0, kEps);
    EXPECT_NEAR(v[1], 200, kEps);

    // Picture corners land on the face region of the 64 x 32 page (v runs down).
    EXPECT_FLOAT_EQ(mesh->uvs[0], 40.0f / 64);
    EXPECT_FLOAT_EQ(mesh->uvs[1], 16.0f / 32);
    EXPECT_FLOAT_EQ(mesh->uvs[4], 56.0f / 64);
    EXPECT_FLOAT_EQ(mesh->uvs[5], 0.0f);
}

TEST_F(SpineTest, BoundingBoxIsTheSetupPoseUnderTheNodeTransform) {
    auto* p = puppet();
    // From the torso's left edge to the glow's corners, up to the top of the face.
    Rect setup = p->setupBounds();
    EXPECT_NEAR(setup.minX(), -15, 0.01);
    EXPECT_NEAR(setup.maxX(), 30.928, 0.01);
    EXPECT_NEAR(setup.minY(), 139.072, 0.01);
    EXPECT_NEAR(setup.maxY(), 220, 0.01);

    p->setPosition(300, 100);
    p->setScale(-0.5f, 0.5f);  // mirrored, as the builder stands
    Rect box = p->boundingBox();
    EXPECT_NEAR(box.minX(), 300 - 0.5 * 30.928, 0.01);
    EXPECT_NEAR(box.maxX(), 307.5, 0.01);
    EXPECT_NEAR(box.minY(), 100 + 0.5 * 139.072, 0.01);
    EXPECT_NEAR(box.maxY(), 210, 0.01);
    EXPECT_TRUE(p->boundingBox().containsPoint({300, 190}));
    EXPECT_FALSE(p->boundingBox().containsPoint({300, 150}));

    // Animating does not move the box; scale 0 empties it.
    p->setAnimation(1, "wave", true);
    p->update(0.5f);
    EXPECT_EQ(p->boundingBox(), box);
    p->setScale(0);
    EXPECT_TRUE(p->boundingBox().empty());
    EXPECT_FALSE(p->boundingBox().containsPoint({300, 100}));
}
