/*
 * Checks each puppet's atlas, skeleton JSON and page picture against the names the game's asset
 * check lists. The tests share that one list through puppets(): one loads the files with the
 * runtime's parsers, one reads the animation keys from the raw JSON, and one compares the atlas
 * text with the decoded page and the skin. A failed ASSERT ends its test at that puppet, so the
 * puppets after it go unchecked, while a failed EXPECT lets the loop go on.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Pack.h"
#include "app/assetcheck/AssetNeeds.h"
#include "media/Texture.h"
#include "spine/Atlas.h"
#include "spine/SkeletonJson.h"

namespace {

// The puppets and every animation, bone and slot the game names.
struct ExpectedPuppet {
    std::string name;
    std::vector<std::string> animations, bones, slots;
    // Empty when the puppet lists no slots, which switches off the food checks in the tests.
    std::string foodSlot;
};

// The game's own list (what --check-assets asks of real art); the food shows in the first slot.
const std::vector<ExpectedPuppet>& puppets() {
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const std::vector<ExpectedPuppet> expected = [] {
        std::vector<ExpectedPuppet> out;
        // The order of p.slots matters: its first entry becomes the food slot. The empty test
        // comes first because front() on an empty vector is undefined.
        for (const auto& p : assetcheck::puppetNames())
            out.push_back({p.puppet, p.animations, p.bones, p.slots, p.slots.empty() ? "" : p.slots.front()});
        return out;
    }();
    return expected;
}

bool endsWith(const std::string& s, const std::string& tail) { return pack::endsWith(s, tail); }

TEST(AssetPuppets, EveryPuppetLoadsThroughVellumWithItsNames) {
    for (const auto& p : puppets()) {
        auto atlas = vellum::skel::Atlas::parse(pack::text(pack::path(p.name + ".atlas")), p.name + ".atlas", false);
        ASSERT_TRUE(atlas->ok()) << p.name;
        std::string error;
        // The skeleton is read against the atlas parsed above, so the atlas has to be good before
        // this call.
        auto data = vellum::skel::readSkeletonJson(pack::text(pack::path(p.name + ".json")), p.name + ".json", atlas, 1.0f,
                                                   error);
        ASSERT_TRUE(data) << p.name << ": " << error;
        for (const auto& a : p.animations) {
            const auto* anim = data->findAnimation(a);
            ASSERT_TRUE(anim) << p.name << " lacks \"" << a << "\"";
            // Both ends are allowed: a loop of exactly 1 or 2 seconds passes.
            EXPECT_GE(anim->duration(), 1.0f) << p.name << " " << a;
            EXPECT_LE(anim->duration(), 2.0f) << p.name << " " << a;
        }
        for (const auto& b : p.bones) EXPECT_TRUE(data->findBone(b)) << p.name << " lacks bone " << b;
        for (const auto& s : p.slots) EXPECT_TRUE(data->findSlot(s)) << p.name << " lacks slot " << s;
        if (!p.foodSlot.empty()) {
            ASSERT_TRUE(data->defaultSkin);
            EXPECT_TRUE(data->defaultSkin->find(data->findSlot(p.foodSlot)->index, "food")) << p.name;
        }
        // A region may touch the page's right or bottom edge but not cross it: x 100 with width 28
        // fits a page 128 wide, width 29 does not.
        for (const auto& region : atlas->regions()) {
            const auto& page = atlas->pages()[static_cast<size_t>(region.page)];
            EXPECT_LE(region.x + region.width, page.width) << p.name << " " << region.name;
            EXPECT_LE(region.y + region.height, page.height) << p.name << " " << region.name;
        }
    }
}

// The names carry meanings the game relies on: "_EB" blinks, "_F" shows food on the face (the
// slot the game fades while wiping), "Sleeping" keeps the eyes shut; these are read from the
// JSON itself, whatever runtime plays it.
TEST(AssetPuppets, AnimationsDoWhatTheirNamesSay) {
    for (const auto& p : puppets()) {
        auto j = nlohmann::json::parse(pack::text(pack::path(p.name + ".json")));
        ASSERT_TRUE(j["skins"].is_array()) << p.name;
        for (const auto& a : p.animations) {
            ASSERT_TRUE(j["animations"].contains(a)) << p.name << " lacks \"" << a << "\"";
            // An animation without slot timelines yields an empty object, so shows() answers false
            // for it instead of failing.
            const auto& slots = j["animations"][a].value("slots", nlohmann::json::object());
            // True if at least one attachment key of the slot switches to that attachment, at
            // whatever time in the animation.
            auto shows = [&](const std::string& slot, const std::string& attachment) {
                // Needed before slots[slot]: the object is const, and indexing a const JSON object
                // with a missing key is undefined.
                if (!slots.contains(slot)) return false;
                for (const auto& k : slots[slot].value("attachment", nlohmann::json::array()))
                    if (k["name"].is_string() && k["name"] == attachment) return true;
                return false;
            };
            bool blinks = a.find("_EB") != std::string::npos;
            bool sleeps = a == "Sleeping";
            // Compares both ways: closed eyes must appear in blinking and sleeping animations and
            // in no others.
            EXPECT_EQ(shows("eyes", "eyes_closed"), blinks || sleeps) << p.name << " " << a;
            if (!p.foodSlot.empty()) {
                // Also two-sided: a name ending in "_F" must show the food, and a name without
                // that ending must not.
                EXPECT_EQ(shows(p.foodSlot, "food"), endsWith(a, "_F")) << p.name << " " << a;
            }
            if (a.find("Sad") != std::string::npos) {
                EXPECT_TRUE(shows("eyes", "eyes_sad") || shows("mouth", "mouth_sad")) << p.name << " " << a;
            }
        }
    }
}

TEST(AssetPuppets, AtlasPagesDecodeAndHoldEveryRegion) {
    for (const auto& p : puppets()) {
        std::string atlas = pack::text(pack::path(p.name + ".atlas"));
        // The page's file name is the atlas's first line, so a blank line ahead of it would fail
        // the next check.
        std::string page = atlas.substr(0, atlas.find('\n'));
        EXPECT_EQ(page, p.name + ".png");
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        std::string why;
        ASSERT_TRUE(vellum::decodeImage(pack::bytes(pack::path(page)), w, h, rgba, why)) << why;
        // Matches the text exactly, with no space after the comma: a 512 x 256 picture needs
        // "size: 512,256".
        EXPECT_NE(atlas.find("size: " + std::to_string(w) + "," + std::to_string(h)), std::string::npos) << p.name;
        // every attachment of the skin has its region in the atlas
        auto j = nlohmann::json::parse(pack::text(pack::path(p.name + ".json")));
        for (const auto& [slot, attachments] : j["skins"][0]["attachments"].items())
            for (const auto& [name, a] : attachments.items())
                EXPECT_NE(atlas.find("\n" + name + "\n"), std::string::npos) << p.name << " " << slot << "/" << name;
    }
}

}  // namespace
