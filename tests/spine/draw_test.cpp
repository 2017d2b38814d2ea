// What a skeleton hands the renderer: triangles in draw order, per page and blend, tinted.
#include <nlohmann/json.hpp>

#include "SpineTest.h"

using namespace vellum;

namespace {
bool onPage(const RecordingRenderer::Call& c, const char* page) {
    return c.texture && c.texture->name().size() >= std::string(page).size() &&
           c.texture->name().compare(c.texture->name().size() - std::string(page).size(), std::string::npos, page) == 0;
}
}  // namespace

TEST_F(SpineTest, DrawsSlotsInOrderBatchedByPageAndBlend) {
    auto* p = puppet();
    p->setColor({255, 128, 255});
    p->setOpacity(128);
    RecordingRenderer r;
    p->draw(r, AffineTransform::translation(100, 0));

    // body + arm share page and blend; then the additive glow, the face mesh, the dirt.
    struct Expected {
        const char* page;
        BlendMode blend;
        size_t vertices, indices;
        uint8_t alpha;
    };
    const Expected expected[] = {
        {"puppet.png", BlendMode::Alpha, 8, 12, 128},
        {"puppet2.png", BlendMode::Additive, 4, 6, 64},  // the slot's own alpha 128/255 times the node's
        {"puppet.png", BlendMode::Alpha, 4, 6, 128},
        {"puppet2.png", BlendMode::Alpha, 4, 6, 128},
    };
    ASSERT_EQ(r.calls.size(), std::size(expected));
    for (size_t i = 0; i < r.calls.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& c = r.calls[i];
        EXPECT_TRUE(onPage(c, expected[i].page));
        EXPECT_EQ(c.blend, expected[i].blend);
        EXPECT_EQ(c.vertices.size(), expected[i].vertices);
        EXPECT_EQ(c.indices.size(), expected[i].indices);
        EXPECT_EQ(c.vertices[0].color, (Color4B{255, 128, 255, expected[i].alpha}));
        for (uint16_t idx : c.indices) EXPECT_LT(idx, c.vertices.size());
    }
    // The face mesh under the node's transform: its lower left at (-10, 200) moved 100 right.
    EXPECT_NEAR(r.calls[2].vertices[0].x, 90, 1e-3);
    EXPECT_NEAR(r.calls[2].vertices[0].y, 200, 1e-3);
    // The second quad of the first batch is the arm, indexed past the torso's four vertices.
    EXPECT_EQ(r.calls[0].indices[6], 4);
}

TEST_F(SpineTest, DrawOrderKeysChangeWhatIsDrawnOverWhat) {
    auto* p = puppet();
    p->setAnimation(1, "wave", false);
    p->update(0.5f);
    RecordingRenderer r;
    p->draw(r, AffineTransform::identity());
    // arm, face, body (glow hidden) now form one batch on the first page, then the dirt.
    ASSERT_EQ(r.calls.size(), 2u);
    ASSERT_EQ(r.calls[0].vertices.size(), 12u);

    auto* torso = static_cast<const skel::RegionAttachment*>(p->findSlot("body")->attachment);
    float v[8];
    torso->computeWorldVertices(*p->findBone("body"), v);
    EXPECT_NEAR(r.calls[0].vertices[8].x, v[0], 1e-3);  // the torso comes third
    EXPECT_NEAR(r.calls[0].vertices[8].y, v[1], 1e-3);
}

TEST_F(SpineTest, ClippingBlendModesAndTwoColourTintReachTheRenderer) {
    nlohmann::json j = nlohmann::json::parse(fixture("puppet.json"));
    // A window left of x = 5 clips the torso (its slot is the end); the arm after it is whole.
    const nlohmann::json window = {{"name", "window"}, {"bone", "root"}, {"attachment", "window"}};
    j["slots"].insert(j["slots"].begin(), window);
    j["skins"][0]["attachments"]["window"]["window"] = {
        {"type", "clipping"}, {"end", "body"}, {"vertexCount", 4}, {"vertices", {-100, 0, 5, 0, 5, 300, -100, 300}}};
    for (auto& slot : j["slots"]) {
        if (slot["name"] == "glow") slot["blend"] = "multiply";
        if (slot["name"] == "dirt") {
            slot["blend"] = "screen";
            slot["dark"] = "ff2000";
        }
    }
    const std::string atlas = write("puppet.atlas", fixture("puppet.atlas"));
    auto* p = puppet(write("tinted.json", j.dump()), atlas);
    ASSERT_TRUE(p->isLoaded());
    RecordingRenderer r;
    p->draw(r, AffineTransform::identity());
    ASSERT_EQ(r.calls.size(), 4u);  // clipped torso and whole arm; multiplied glow; face; screened, tinted dirt
    const auto& first = r.calls[0].vertices;
    ASSERT_GT(first.size(), 8u);  // the torso's quad cut along the window's edge
    for (size_t i = 0; i + 4 < first.size(); ++i) EXPECT_LE(first[i].x, 5 + 1e-3) << i;
    EXPECT_GT(first.back().x, 5);  // the arm reaches past the window
    EXPECT_EQ(r.calls[1].blend, BlendMode::Multiply);
    EXPECT_TRUE(r.calls[1].darks.empty());
    EXPECT_EQ(r.calls[3].blend, BlendMode::Screen);
    ASSERT_EQ(r.calls[3].darks.size(), 4u);
    EXPECT_EQ(r.calls[3].darks[0], (Color4B{255, 32, 0, 255}));
    EXPECT_TRUE(problems.empty()) << problems.front();
}
