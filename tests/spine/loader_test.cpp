// Reading skeleton files: both skin layouts, and damaged or missing files.
#include <nlohmann/json.hpp>

#include "SpineTest.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonJson.h"

using namespace vellum;
using nlohmann::json;

namespace {

// The fixture as a 3.7 export writes it: skins keyed by name, bezier curves as four numbers.
std::string asOlderExport(const std::string& text) {
    json j = json::parse(text);
    json skins = json::object();
    // Each skin's name moves out of the entry and becomes its key, so {"name": "default",
    // "attachments": X} turns into "default": X. Only the attachments are carried over.
    for (const auto& s : j["skins"]) skins[s["name"].get<std::string>()] = s["attachments"];
    j["skins"] = skins;
    // Only bone timelines are rewritten; timelines of other kinds keep the curves they have in the
    // fixture.
    for (auto& [name, anim] : j["animations"].items())
        for (auto& [bone, timelines] : anim["bones"].items())
            for (auto& [type, keys] : timelines.items())
                for (auto& key : keys)
                    if (key.contains("curve") && key["curve"].is_number()) {
                        // A key with curve 0.25 and c3 0.75 becomes [0.25, 0, 0.75, 1]: a missing
                        // c2 counts as 0, a missing c3 or c4 as 1. A curve given as text is not a
                        // number and stays as it is.
                        key["curve"] = json::array(
                            {key["curve"], key.value("c2", 0.0), key.value("c3", 1.0), key.value("c4", 1.0)});
                        key.erase("c2");
                        key.erase("c3");
                        key.erase("c4");
                    }
    return j.dump();
}

// Joins the vertices of all batches in draw order. Batch borders, indices and blend modes are left
// out, so what is compared is where each vertex lands and how it looks.
std::vector<Vertex> drawn(SkeletonAnimation* p) {
    RecordingRenderer r;
    p->draw(r, AffineTransform::identity());
    std::vector<Vertex> all;
    for (const auto& c : r.calls) all.insert(all.end(), c.vertices.begin(), c.vertices.end());
    return all;
}

void expectSameDrawing(const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
    // The sizes must agree before b is indexed by a's positions. A failed ASSERT leaves only this
    // helper; the calling test goes on.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, 1e-3) << i;
        EXPECT_NEAR(a[i].y, b[i].y, 1e-3) << i;
        EXPECT_FLOAT_EQ(a[i].u, b[i].u) << i;
        EXPECT_EQ(a[i].color, b[i].color) << i;
    }
}

}  // namespace

TEST_F(SpineTest, SkinsAsObjectOrArrayLoadTheSameSkeleton) {
    write("puppet.atlas", fixture("puppet.atlas"));
    std::string older = write("older.json", asOlderExport(fixture("puppet.json")));
    auto* current = puppet();
    auto* old = puppet(older, (temp / "puppet.atlas").string());
    ASSERT_TRUE(old->isLoaded());
    // Also rules out a hollow match, since two empty drawings would compare as equal.
    EXPECT_EQ(drawn(old).size(), 4u * 4 + 4);  // four quads and the four-vertex mesh
    expectSameDrawing(drawn(current), drawn(old));

    // The same track, animation and time for both, so that keys from both curve layouts are read
    // and applied.
    for (auto* p : {current, old}) {
        p->setAnimation(1, "wave", false);
        p->update(0.5f);
    }
    // The setup pose has the arm at 30, so 40 shows that the animation really moved the older
    // file's skeleton; two idle puppets would match each other too.
    EXPECT_NEAR(old->findBone("arm")->rotation, 40, 1e-3);
    expectSameDrawing(drawn(current), drawn(old));
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(SpineTest, DamagedFilesLeaveANodeThatDrawsWhatItCan) {
    const std::string json = fixture("puppet.json"), atlas = fixture("puppet.atlas");
    std::string badKey = json;
    // Turns the number 80 into the text "80"; 11 is the length of the text replaced. If the
    // fixture no longer held this exact spelling, find would give npos and replace would throw.
    badKey.replace(badKey.find("\"angle\": 80"), 11, "\"angle\": \"80\"");
    std::string lostPage = atlas;
    // Only the first mention of the page changes. Both names are 11 characters long.
    lostPage.replace(lostPage.find("puppet2.png"), 11, "missing.png");
    struct Case {
        const char* what;
        std::string json, atlas;  // "" for a file that is not there
        const char* culprit;      // named by the one log line
        bool bonesLoaded;
        size_t verticesDrawn;
    };
    // A full puppet draws 20 vertices: four quads and the four-vertex mesh. The atlas cut after
    // "xy: 20, 0" ends inside its second region, so one region survives and one quad, 4 vertices,
    // is drawn.
    const Case cases[] = {
        {"truncated skeleton", json.substr(0, json.size() / 2), atlas, "bad.json", false, 0},
        {"not JSON at all", "skeleton: yes", atlas, "bad.json", false, 0},
        {"bones of the wrong type", R"({"bones": 5})", atlas, "bad.json", false, 0},
        {"a bone whose parent comes later", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", atlas,
         "bad.json", false, 0},
        {"no skeleton file", "", atlas, "bad.json", false, 0},
        {"a bone x beyond float range", R"({"bones": [{"name": "root", "x": 1e39}]})", atlas, "beyond the range",
         false, 0},
        {"a linked mesh that names itself",
         R"({"bones": [{"name": "arm"}], "slots": [{"name": "s", "bone": "arm", "attachment": "S"}],
             "skins": {"default": {"s": {"S": {"type": "linkedmesh", "parent": "S", "path": "torso"}}}},
             "animations": {"idle": {}}})",
         atlas, "links back to itself", true, 0},
        {"an animation with a bad key", badKey, atlas, "wave", true, 20},
        {"truncated atlas", json, atlas.substr(0, atlas.find("xy: 20, 0") + 9), "bad.atlas", true, 4},
        {"no atlas file", json, "", "bad.atlas", true, 0},
        {"a missing page", json, lostPage, "missing.png", true, 20},
        {"a 4.x export", R"({"skeleton": {"spine": "4.1.17"}, "bones": [{"name": "arm"}]})", atlas, "4.1.17", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        problems.clear();
        // The cases share the names bad.json and bad.atlas. What was remembered or already logged
        // about them has to be forgotten, or a later case could stay silent where one line is
        // expected.
        FileLookup::instance().resetMissing();
        log::resetOnce();
        // An empty text in the table skips the write below, so a file left by the case before
        // would otherwise stand in for the missing one.
        std::filesystem::remove(temp / "bad.json");
        std::filesystem::remove(temp / "bad.atlas");
        if (!c.json.empty()) write("bad.json", c.json);
        if (!c.atlas.empty()) write("bad.atlas", c.atlas);

        auto* p = puppet((temp / "bad.json").string(), (temp / "bad.atlas").string());
        ASSERT_NE(p, nullptr);
        // Asked for even where no skeleton was loaded: playing and updating such a node has to be
        // harmless.
        p->setAnimation(1, "idle", true);
        // Many frames, so that a problem logged anew on each of them would push the count past
        // one.
        frames(40);
        EXPECT_EQ(p->findBone("arm") != nullptr, c.bonesLoaded);
        EXPECT_EQ(drawn(p).size(), c.verticesDrawn);
        EXPECT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems.front());
        EXPECT_EQ(problemsMentioning(c.culprit), 1u);
        // Keeps the nodes of finished cases from staying under their parent while later cases run.
        p->removeFromParent();
    }
}

// A constraint that cannot work costs itself only: one line each, the rest animates and draws.
TEST_F(SpineTest, BrokenConstraintsCostOnlyThemselves) {
    const json base = json::parse(fixture("puppet.json"));
    // A path attachment with defaults that a case overrides key by key: update replaces whole
    // top-level values, so changing vertexCount to 0 leaves the two zero lengths in place.
    auto rail = [](json patch) {
        json r = {{"type", "path"}, {"vertexCount", 6}, {"lengths", {0, 0}}, {"vertices", json::array()}};
        r.update(patch);
        return r;
    };
    struct Case {
        const char* what;
        // The keys "ik", "transform" and "path" are lists at the file's top level. "skin-ik",
        // "rail" and "clip" are handles of this test, which the loop below puts where they belong.
        json change;  // merged into the puppet
        const char* culprit;
    };
    const Case cases[] = {
        {"an IK chain that aims at itself", {{"ik", {{{"name", "k"}, {"bones", {"arm"}}, {"target", "arm"}}}}}, "own target"},
        {"an IK chain naming a bone twice", {{"ik", {{{"name", "k"}, {"bones", {"body", "body"}}, {"target", "hat"}}}}}, "twice"},
        {"a constraint on a missing bone",
         {{"transform", {{{"name", "t"}, {"bones", {"ghost"}}, {"target", "head"}}}}}, "ghost"},
        {"two constraints moving each other's targets",
         {{"transform", {{{"name", "t1"}, {"bones", {"arm"}}, {"target", "head"}, {"order", 0}},
                         {{"name", "t2"}, {"bones", {"head"}}, {"target", "arm"}, {"order", 1}}}}},
         "each other"},
        {"a mix beyond float range", {{"ik", {{{"name", "k"}, {"bones", {"arm"}}, {"target", "hat"}, {"mix", 1e39}}}}}, "range"},
        {"a softness beyond float range",
         {{"ik", {{{"name", "k"}, {"bones", {"body", "arm"}}, {"target", "root"}, {"softness", -1e39}}}}}, "range"},
        {"a skin adding a constraint twice",
         {{"ik", {{{"name", "k"}, {"bones", {"arm"}}, {"target", "hat"}, {"skin", true}}}}, {"skin-ik", {"k", "k"}}},
         "twice"},
        {"a path with no vertices",
         {{"path", {{{"name", "p"}, {"bones", {"arm"}}, {"target", "dirt"}}}}, {"rail", rail({{"vertexCount", 0}})}},
         "too few points"},
        {"a path of no length",
         {{"path", {{{"name", "p"}, {"bones", {"arm"}}, {"target", "dirt"}}}},
          {"rail", rail({{"constantSpeed", false}, {"vertices", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}})}},
         "no length"},
        {"a clipping polygon too large to cut up",
         {{"clip", {{"type", "clipping"}, {"end", "dirt"}, {"vertexCount", 300}, {"vertices", std::vector<float>(600, 1.0f)}}}},
         "not applied"},
        {"a clipping end slot that never comes",
         {{"clip", {{"type", "clipping"}, {"end", "nowhere"}, {"vertexCount", 3}, {"vertices", {0, 0, 50, 0, 0, 300}}}}},
         "nowhere"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        problems.clear();
        log::resetOnce();
        json j = base;
        // The case's list replaces the puppet's whole list of that kind; it is not appended.
        for (const char* kind : {"ik", "transform", "path"})
            if (c.change.contains(kind)) j[kind] = c.change[kind];
        if (c.change.contains("skin-ik")) j["skins"][0]["ik"] = c.change["skin-ik"];
        // Paths and clips take the dirt slot's place; the dirt goes.
        for (const char* extra : {"rail", "clip"})
            if (c.change.contains(extra)) {
                // The attachment has to be entered under the slot's own name in the skin as well,
                // or the slot would name something the skin does not hold.
                j["slots"][4]["attachment"] = extra;
                j["skins"][0]["attachments"]["dirt"] = {{extra, c.change[extra]}};
            }
        auto* p = puppet(write("broken.json", j.dump()), write("puppet.atlas", fixture("puppet.atlas")));
        ASSERT_TRUE(p->isLoaded());
        p->skeleton()->setSkin("default");
        // Skin, animation and forty frames use the broken part again and again, and there must
        // still be one line in the log.
        p->setAnimation(1, "wave", true);
        frames(40);
        EXPECT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems.front());
        EXPECT_EQ(problemsMentioning(c.culprit), 1u);
        // Three pictures of four vertices each make 12. It is a lower bound because the animation
        // can hide the glow and the dirt slot has been given away.
        EXPECT_GE(drawn(p).size(), 12u);  // torso, arm and face at least
        // A division by a zero length would show up here as an infinite or undefined coordinate.
        for (const auto& v : drawn(p)) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
        p->removeFromParent();
    }
}

// A rope of many links, each the child of the one before: it loads, sorts and poses without
// running out of stack, with a constraint reaching for its far end and one turning its first link.
TEST_F(SpineTest, AVeryDeepChainLoadsAndPoses) {
    constexpr int kLinks = 200000;
    // hand, anchor and b0 take indices 0 to 2, so link i sits at index i + 2. The hand comes first
    // in the file, yet its constraint needs the very last link.
    std::string text = R"({"bones":[{"name":"hand"},{"name":"anchor"},{"name":"b0","x":1})";
    for (int i = 1; i < kLinks; ++i)
        text += R"(,{"name":"b)" + std::to_string(i) + R"(","parent":"b)" + std::to_string(i - 1) + R"(","x":1})";
    text += R"(],"transform":[{"name":"reach","bones":["hand"],"target":"b)" + std::to_string(kLinks - 1) +
            R"("},{"name":"turn","order":1,"bones":["b0"],"target":"anchor","translateMix":0}]})";
    std::string error;
    auto data = skel::readSkeletonJson(text, "rope.json", nullptr, 1.0f, error);
    ASSERT_TRUE(data) << error;
    ASSERT_EQ(data->bones.size(), static_cast<size_t>(kLinks) + 2);
    EXPECT_EQ(data->findBone("b123456")->parent, data->findBone("b123455")->index);
    skel::Skeleton pose(data);
    // Every link adds 1, so the last one stands at 200000. Floats of that size are about 0.016
    // apart, so a tolerance of 0.01 accepts the exact value only. No update is called first: the
    // constructor must have posed the bones.
    EXPECT_NEAR(pose.findBone("hand")->worldX, kLinks, 1e-2);
    EXPECT_NEAR(pose.bones().back().worldX, kLinks, 1e-2);
    EXPECT_TRUE(problems.empty()) << problems.front();
}
