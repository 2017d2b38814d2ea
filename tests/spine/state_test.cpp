// Tracks: the queue rules, clearing, what a new animation undoes, mixing, and the anim events.
#include "SpineTest.h"
#include "base/Events.h"
#include "sim/TreeDump.h"

using namespace vellum;

namespace {
// An empty track gives an empty string, so comparing the result with an animation name fails the
// check instead of reading through a null entry.
std::string playing(SkeletonAnimation* p, int track = 1) {
    const skel::TrackEntry* e = p->state()->current(track);
    return e ? e->animation->name() : "";
}
}  // namespace

TEST_F(SpineTest, QueuedEntryWaitsForTheEntryBeforeIt) {
    struct Case {
        const char* what;
        const char* first;
        bool loop;
        int framesBeforeAdd;
        // In the first two cases the switch falls at frame 60 and is checked one frame to each
        // side, so rounding in the summed steps does not matter. Looping idle, added to at frame
        // 42, is in its second cycle, which runs from 30 to 60. The idle that ended at frame 30
        // gives way on the first frame after the add at 45.
        int stillFirstAt, nextAt;  // frames since the first entry was set
    };
    // idle lasts 0.5 s (30 frames), wave 1 s (60 frames).
    const Case cases[] = {
        {"after a looping entry: at the end of its current cycle", "idle", true, 42, 59, 61},
        {"after a non-looping entry: at its end", "wave", false, 12, 59, 61},
        {"after a non-looping entry that has ended: at once", "idle", false, 45, 45, 46},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* p = puppet();
        p->setAnimation(1, c.first, c.loop);
        frames(c.framesBeforeAdd);
        // The follower is whichever of the two animations did not start the case, so the name
        // alone shows that the switch happened.
        const char* next = std::string(c.first) == "idle" ? "wave" : "idle";
        p->addAnimation(1, next, true, 0);
        frames(c.stillFirstAt - c.framesBeforeAdd);
        EXPECT_EQ(playing(p), c.first);
        frames(c.nextAt - c.stillFirstAt);
        EXPECT_EQ(playing(p), next);
        // The new entry counts from its own start: with the old entry's clock it would stand at
        // 0.75 s or more here.
        EXPECT_LT(p->state()->current(1)->trackTime, 2.0f / 60);
        p->removeFromParent();
    }
}

TEST_F(SpineTest, FinishedEntryHoldsItsLastPose) {
    auto* p = puppet();
    p->setAnimation(1, "idle", false);
    // 45 frames are 0.75 s, past idle's 0.5 s. Its turn ends 10 degrees above the setup 90, hence
    // 100, and the finished entry stays current.
    frames(45);
    EXPECT_NEAR(p->findBone("body")->rotation, 100, kEps);
    EXPECT_TRUE(p->state()->current(1)->finished());
}

TEST_F(SpineTest, ClearTracksHoldsThePose) {
    auto* p = puppet();
    p->setAnimation(1, "wave", false);
    frames(30);
    skel::Bone* arm = p->findBone("arm");
    const float rotation = arm->rotation, x = arm->x;
    const float alpha = p->findSlot("dirt")->color.a;
    // Wave must have moved the arm off its setup x of 50, or the checks below would also pass for
    // a pose that had been reset.
    ASSERT_NE(x, 50);

    p->clearTracks();
    frames(30);
    EXPECT_EQ(p->state()->current(1), nullptr);
    EXPECT_FLOAT_EQ(arm->rotation, rotation);
    EXPECT_FLOAT_EQ(arm->x, x);
    EXPECT_FLOAT_EQ(p->findSlot("dirt")->color.a, alpha);

    // What the cleared animation keyed stays put under the next one.
    p->setAnimation(1, "idle", true);
    // Unlike a direct replacement, idle finds no earlier entry on the track whose keys it would
    // have to undo, so the arm stays where wave left it.
    frames(2);
    EXPECT_FLOAT_EQ(arm->x, x);
}

TEST_F(SpineTest, ReplacingAnAnimationReturnsWhatOnlyItKeyedToTheSetupPose) {
    auto* p = puppet();
    p->setAnimation(1, "wave", false);
    // 40 frames are about 0.67 s into wave, past its key at 0.5 that hides the glow, so there is
    // something to undo.
    frames(40);
    p->setAnimation(1, "idle", true);
    frames(1);
    skel::Bone* arm = p->findBone("arm");
    EXPECT_NEAR(arm->x, 50, kEps);
    EXPECT_NEAR(arm->y, -20, kEps);
    EXPECT_NEAR(arm->rotation, 30, kEps);
    EXPECT_FLOAT_EQ(p->findSlot("dirt")->color.a, 1);
    EXPECT_NE(p->findSlot("glow")->attachment, nullptr);
    // Wave puts the arm in front of the body in this list, so body coming first means the setup
    // draw order is back.
    EXPECT_EQ(p->skeleton()->drawOrder().front()->data->name, "body");
}

TEST_F(SpineTest, MixCrossFadesOnlyWhenSet) {
    auto* p = puppet();
    p->setMix("idle", "wave", 0.2f);
    p->setAnimation(1, "idle", true);
    p->update(0.1f);
    p->setAnimation(1, "wave", false);
    p->update(0.1f);
    // Half way through the mix: half way from the setup x to wave's 51 at 0.1 s.
    EXPECT_NEAR(p->findBone("arm")->x, 50.5f, kEps);
    // 0.25 s into wave the 0.2 s mix is over, so wave counts in full: 50 plus a quarter of its 10.
    p->update(0.15f);
    EXPECT_NEAR(p->findBone("arm")->x, 52.5f, kEps);

    // No mix from wave back to idle: the switch is immediate.
    p->setAnimation(1, "idle", true);
    p->update(0.01f);
    EXPECT_NEAR(p->findBone("arm")->x, 50, kEps);
}

TEST_F(SpineTest, UnknownAnimationLeavesTheTrackAsItWas) {
    auto* p = puppet();
    p->setAnimation(1, "idle", true);
    frames(5);
    EXPECT_FALSE(p->setAnimation(1, "dance", false));
    EXPECT_FALSE(p->addAnimation(1, "dance", false, 0));
    EXPECT_EQ(playing(p), "idle");
    EXPECT_EQ(p->state()->queued(1), 0u);
    // Two calls failed on the same name, yet only one problem is reported.
    EXPECT_EQ(problemsMentioning("dance"), 1u);
}

TEST_F(SpineTest, SlotAlphaSetByHandStaysUnderAnimationsThatDoNotKeyIt) {
    auto* p = puppet();
    p->setAnimation(1, "idle", true);
    p->findSlot("dirt")->color.a = 0.25f;
    frames(40);
    EXPECT_FLOAT_EQ(p->findSlot("dirt")->color.a, 0.25f);
    RecordingRenderer r;
    p->draw(r, AffineTransform::identity());
    ASSERT_FALSE(r.calls.empty());
    // 0.25 of 255 is 63.75, which rounds to 64.
    EXPECT_EQ(r.calls.back().vertices.front().color.a, 64);  // the dirt is drawn last

    p->findSlot("dirt")->color.a = 0;
    // Without this, back() could still return the dirt batch of the first draw.
    r.calls.clear();
    p->draw(r, AffineTransform::identity());
    EXPECT_NE(r.calls.back().texture->name().find("puppet.png"), std::string::npos);  // no dirt batch
}

TEST_F(SpineTest, EveryCallWritesAnAnimEvent) {
    EventRecorder rec;
    auto* p = puppet();
    p->setAnimation(1, "idle", true);
    p->addAnimation(1, "wave", false, 0.5f);
    // The animation is unknown and the add fails, but the call is recorded like the others.
    p->addAnimation(1, "dance", false, 0);
    p->clearTrack(1);
    // Clearing all tracks gives a single event with track -1, not one for each track.
    p->clearTracks();
    auto anim = rec.of("anim");
    ASSERT_EQ(anim.size(), 5u);
    auto fields = [](const nlohmann::json& e) {
        // Dropping t and ev leaves just the fields of the call, which can then be compared as a
        // whole: an extra or absent field fails too.
        nlohmann::json f = e;
        f.erase("t");
        f.erase("ev");
        return f;
    };
    using nlohmann::json;
    EXPECT_EQ(fields(anim[0]), (json{{"skeleton", "puppet.json"},
                                     {"op", "set"},
                                     {"track", 1},
                                     {"name", "idle"},
                                     {"loop", true},
                                     {"delay", 0.0}}));
    EXPECT_EQ(fields(anim[1]), (json{{"skeleton", "puppet.json"},
                                     {"op", "add"},
                                     {"track", 1},
                                     {"name", "wave"},
                                     {"loop", false},
                                     {"delay", 0.5}}));
    EXPECT_EQ(fields(anim[2])["name"], "dance");
    EXPECT_EQ(fields(anim[3]), (json{{"skeleton", "puppet.json"}, {"op", "clear"}, {"track", 1}}));
    EXPECT_EQ(fields(anim[4]), (json{{"skeleton", "puppet.json"}, {"op", "clear"}, {"track", -1}}));

    // The tree dump names the skeleton too.
    bool found = false;
    // The defaults given to value() let nodes without a type or skeleton field pass through the
    // loop without throwing.
    for (const auto& n : dumpTree(scene))
        if (n.value("type", "") == "SkeletonAnimation") found = n.value("skeleton", "") == "puppet.json";
    EXPECT_TRUE(found);
}
