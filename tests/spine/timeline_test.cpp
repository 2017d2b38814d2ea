// Keyed values between keys: curves, bone and slot timelines, deform, draw order and events.
#include "SpineTest.h"
#include "spine/Curve.h"

using namespace vellum;

TEST(SpineCurves, PercentAlongEachKindOfCurve) {
    struct Case {
        const char* what;
        float cx1, cy1, cx2, cy2;
        float at, expected;
    };
    // With time control points at 1/3 and 2/3 time runs evenly, so the value is the y cubic: t^3 here.
    const Case cases[] = {
        {"cubic in", 1.0f / 3, 0, 2.0f / 3, 0, 0.5f, 0.125f},
        {"cubic in, later", 1.0f / 3, 0, 2.0f / 3, 0, 0.8f, 0.512f},
        {"symmetric ease at its middle", 0.25f, 0, 0.75f, 1, 0.5f, 0.5f},
        {"past the end holds the end", 1.0f / 3, 0, 2.0f / 3, 0, 1.5f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        skel::Curves curves;
        curves.resize(1);
        curves.setBezier(0, c.cx1, c.cy1, c.cx2, c.cy2);
        EXPECT_NEAR(curves.percent(0, c.at), c.expected, 1e-4);
    }
    skel::Curves curves;
    curves.resize(2);
    curves.setStepped(1);
    EXPECT_FLOAT_EQ(curves.percent(0, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(curves.percent(1, 0.99f), 0.0f);
}

TEST_F(SpineTest, LinearRotateKeyAtHalfTime) {
    auto* p = puppet();
    p->setAnimation(1, "idle", true);
    p->update(0.25f);
    // 0 to 10 degrees over 0.5 s, on top of the setup 90.
    EXPECT_NEAR(p->findBone("body")->rotation, 95, kEps);
    EXPECT_NEAR(p->findBone("arm")->worldRotation(), 125, kEps);
}

TEST_F(SpineTest, WavePoseAtHalfTime) {
    auto* p = puppet();
    p->setAnimation(1, "wave", false);
    p->update(0.5f);

    skel::Bone* arm = p->findBone("arm");
    EXPECT_NEAR(arm->rotation, 30 + 0.125f * 80, kEps);  // bezier key: 1/8 of the turn at half time
    EXPECT_NEAR(arm->x, 55, kEps);                       // translate keys add half of (10, 20)
    EXPECT_NEAR(arm->y, -10, kEps);
    EXPECT_FLOAT_EQ(p->findBone("head")->scaleX, 1);  // stepped: holds until the key at 0.6
    EXPECT_NEAR(p->findSlot("dirt")->color.a, 0.5f, kEps);
    EXPECT_EQ(p->findSlot("glow")->attachment, nullptr);  // hidden by the key at 0.5

    std::vector<std::string> order;
    for (const skel::Slot* s : p->skeleton()->drawOrder()) order.push_back(s->data->name);
    EXPECT_EQ(order, (std::vector<std::string>{"arm", "glow", "face", "body", "dirt"}));

    // Deform keys move every influence 10 along its bone by the end: 5 at half time, upwards here.
    skel::Slot* face = p->findSlot("face");
    float v[8];
    static_cast<const skel::MeshAttachment*>(face->attachment)
        ->computeWorldVertices(*face, p->skeleton()->bones().data(), v);
    EXPECT_NEAR(v[0], -10, kEps);
    EXPECT_NEAR(v[1], 205, kEps);

    p->update(0.2f);
    EXPECT_FLOAT_EQ(p->findBone("head")->scaleX, 2);
}

TEST_F(SpineTest, KeyedEventsFireOncePerPass) {
    auto* p = puppet();
    std::vector<std::pair<int, int>> fired;  // track, int value
    p->setEventListener([&](int track, const skel::Event& e) {
        EXPECT_EQ(e.data->name, "step");
        fired.emplace_back(track, e.intValue);
    });
    p->setAnimation(2, "wave", true);
    frames(126);  // 2.1 s: keys at 0.25 and 1.25
    EXPECT_EQ(fired, (std::vector<std::pair<int, int>>{{2, 7}, {2, 7}}));
}

TEST_F(SpineTest, RotationBetweenKeysTurnsTheShortWay) {
    std::string file = write("spin.json", R"({
        "bones": [{"name": "root"}],
        "animations": {"spin": {"bones": {"root": {"rotate": [
            {"time": 0, "angle": 170}, {"time": 1, "angle": -170}]}}}}
    })");
    auto* p = puppet(file, "puppet.atlas");
    p->setAnimation(0, "spin", false);
    p->update(0.25f);
    // 20 degrees through the half turn, not 340 back the long way.
    EXPECT_NEAR(p->findBone("root")->rotation, 175, kEps);
}
