#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <set>

#include "Pack.h"
#include "PictureBook.h"
#include "ShapedText.h"
#include "pictures/Words.h"
#include "toolkit/Languages.h"
#include "pictures/Title.h"
#include "media/Texture.h"
#include "phases/phase5/Phase5Tables.h"

namespace {

struct Size {
    int w = 0, h = 0;
};

Size decoded(const std::string& name) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string why;
    if (!vellum::decodeImage(pack::bytes(pack::path(name)), w, h, rgba, why)) return {};
    return {w, h};
}

// A picture's pixels, top row first, four bytes each.
struct Pixels {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
};

Pixels pixels(const std::string& name) {
    Pixels p;
    std::string why;
    if (!vellum::decodeImage(pack::bytes(pack::path(name)), p.w, p.h, p.rgba, why)) return {};
    return p;
}

TEST(AssetPack, EveryInventoryFileIsInThePack) {
    std::vector<std::string> missing;
    for (const auto& name : pack::inventory())
        if (!std::filesystem::is_regular_file(pack::path(name))) missing.push_back(name);
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, the first: \"" << missing.front() << "\"";
    EXPECT_TRUE(std::filesystem::is_regular_file(pack::path("contact-sheet.png")));
}

TEST(AssetPack, EveryPictureDecodesThroughVellum) {
    auto pictures = pack::inventoryWith(".png");
    ASSERT_GT(pictures.size(), 300u);
    for (const auto& name : pictures) {
        Size s = decoded(name);
        EXPECT_GT(s.w, 0) << name;
        EXPECT_GT(s.h, 0) << name;
    }
}

// Pictures that stand at one point as layers of one object (or as frames of one animation) must
// share their canvas, or the layers would not line up.
TEST(AssetPack, LayeredPicturesShareOneCanvas) {
    const std::map<std::string, std::string> groups = {
        {"house 1 stages and parts", R"(phase1_House_1_(Shape_\d|color_\d_part_\d)\.png)"},
        {"house 2 stages and parts", R"(phase1_House_2_(Shape_\d|color_\d_part_\d)\.png)"},
        {"finale", R"(phase1_(Tree_Back_Part|Tree_Front_Part|Stairs)\.png|House_\d_Color_\d\.png)"},
        {"blanket", R"(phase5_blanket_\d\.png)"},
        {"cup frames", R"(P3_use_coffy cup\d\.png)"},
        {"glass frames", R"(Glass_Drinking_Animation_\d+\.png|P3_use_glass_blank-water\.png)"},
        {"star patterns and shapes", R"(P4_(Star|Shape)\d\.png)"},
        {"loading letters", R"(Loading_Text_\d\.png)"},
    };
    auto pictures = pack::inventoryWith(".png");
    for (const auto& [group, pattern] : groups) {
        std::regex re(pattern);
        std::vector<std::string> members;
        for (const auto& n : pictures)
            if (std::regex_match(n, re)) members.push_back(n);
        ASSERT_GE(members.size(), 3u) << group;
        Size first = decoded(members[0]);
        for (const auto& m : members) {
            Size s = decoded(m);
            EXPECT_TRUE(s.w == first.w && s.h == first.h) << group << ": " << m << " is " << s.w << " x " << s.h
                                                          << ", " << members[0] << " is " << first.w << " x " << first.h;
        }
    }
}

// Every touch target as the game draws it (with the scale its screen gives it) is at least
// 60 x 60 points, large enough for a child's finger.
TEST(AssetPack, TouchTargetsAreAtLeast60PointsAsDrawn) {
    struct Target {
        const char* file;
        double sx, sy;
    };
    const Target targets[] = {
        {"Main_play.png", 1, 1},      {"Main_sound-on.png", 1, 1},      {"sound-on.png", 0.8, 1},
        {"sound-off.png", 0.8, 1},    {"Level_1.png", 1, 1},            {"back.png", 0.8, 1},
        {"menu.png", 0.8, 1},         {"Indication2.png", 1, 1},        {"phase1_House_1.png", 1, 1},
        {"phase1_Next.png", 1, 1},    {"phase1_Preview.png", 1, 1},     {"phase1_House_1_Thumb_1.png", 1, 1},
        {"phase1_pannel_tag_1.png", 1, 1}, {"phase1_Next_Buttons.png", 0.9, 1}, {"phase1_Replay-Button.png", 0.9, 1},
        {"P2_big_size.png", 0.8, 0.8}, {"P2_small_size.png", 1, 1},     {"P2_sticker1.png", 1, 1},
        {"P3_use_cup-cake1.png", 1, 1}, {"P3_use_coffy cup1.png", 1, 1}, {"P3_use_glass_blank-water.png", 1, 1},
        {"P3_use_napkin.png", 1, 1},  {"phase5_heart.png", 1, 1},       {"phase5_music-toy.png", 1, 1},
        {"phase5_ball.png", 1, 1},    {"phase5_on_off-light.png", 1, 1}, {"phase5_blanket_1.png", 1, 1},
    };
    for (const auto& t : targets) {
        Size s = decoded(t.file);
        EXPECT_GE(s.w * t.sx, 60) << t.file;
        EXPECT_GE(s.h * t.sy, 60) << t.file;
    }
}

// Buttons that stand side by side on one screen must not cover each other, or a tap meant for
// one would reach its neighbour.
TEST(AssetPack, NeighbouringTargetsDoNotOverlap) {
    struct Row {
        const char* screen;
        const char* file;
        double sx, sy;
        std::vector<std::pair<double, double>> centres;
    };
    const Row rows[] = {
        {"level buttons", "Level_1.png", 1, 1, {{190, 220}, {270, 450}, {540, 640}, {800, 450}, {860, 220}}},
        {"house swatches", "phase1_House_1_Thumb_1.png", 1, 1, {{939, 540}, {939, 385}, {939, 215}}},
        {"welcome boards", "phase1_pannel_tag_1.png", 1, 1, {{944, 676}, {944, 593}, {944, 493}, {944, 387}, {944, 252}, {944, 152}}},
        {"phase 1 left buttons", "phase1_Next_Buttons.png", 0.9, 1, {{70, 250}, {70, 360}}},
        {"category buttons", "P2_big_size.png", 0.8, 0.8, {{60, 590}, {60, 490}, {60, 390}, {60, 290}, {60, 190}}},
        {"item buttons", "P2_small_size.png", 1, 1, {{60, 570}, {60, 470}, {60, 370}, {60, 270}, {60, 170}}},
        {"phase 3 mouths", "P3_use_face3.png", 0.7, 0.7, {{317, 438}, {511, 392}, {731, 430}}},
    };
    for (const auto& r : rows) {
        Size s = decoded(r.file);
        double w = s.w * r.sx, h = s.h * r.sy;
        for (size_t i = 0; i < r.centres.size(); ++i)
            for (size_t j = i + 1; j < r.centres.size(); ++j) {
                bool apart = std::abs(r.centres[i].first - r.centres[j].first) >= w ||
                             std::abs(r.centres[i].second - r.centres[j].second) >= h;
                EXPECT_TRUE(apart) << r.screen << ": targets " << i + 1 << " and " << j + 1 << " overlap";
            }
    }
    // The popup's arrows stand beside the house preview, not on it.
    Size preview = decoded("phase1_House_1.png"), next = decoded("phase1_Next.png");
    EXPECT_LE(512 + preview.w / 2.0, 810 - next.w / 2.0);
    EXPECT_GE(512 - preview.w / 2.0, 210 + next.w / 2.0);
}

// Places the game taps through pictures whose box must reach them.
TEST(AssetPack, HitAreasReachThePointsTheGameMarks) {
    struct Reach {
        const char* file;
        double x, y;        // where the picture stands (its centre)
        double px, py;      // the point its box must contain
        const char* what;
    };
    const Reach reaches[] = {
        {"phase5_on_off-light.png", 74, 747, 71, 480, "the light switch under its ring"},
        {"phase5_blanket_1.png", 515, 285, 571, 300, "the blanket where the hint hand starts"},
        {"phase5_heart.png", 139, 436, 139, 436, "the heart"},
        {"TransitionRoundFade.png", 512, 384, 0, 0, "the transition picture covers the screen at scale 1"},
        {"TransitionRoundFade.png", 512, 384, 1024, 768, "the transition picture covers the screen at scale 1"},
    };
    for (const auto& r : reaches) {
        Size s = decoded(r.file);
        EXPECT_LE(std::abs(r.px - r.x), s.w / 2.0) << r.what;
        EXPECT_LE(std::abs(r.py - r.y), s.h / 2.0) << r.what;
    }
}

// Pictures that stand over one another on a screen must cover what they mean to cover.
TEST(AssetPack, LayeredScenesLineUp) {
    // The finale's crown hides the pale crown of the building screen behind it: every pale leaf
    // pixel of "phase1_BG.png" lies under an opaque pixel of the tree's back part, whose canvas
    // stands at (512, 430), 800 x 760 (screen pixel (x, y) is its pixel (x - 112, y + 42)).
    Pixels bg = pixels("phase1_BG.png"), tree = pixels("phase1_Tree_Back_Part.png");
    ASSERT_EQ(bg.w, 1024);
    ASSERT_EQ(tree.w, 800);
    int pale = 0, shown = 0;
    for (int y = 0; y < bg.h; y += 2)
        for (int x = 0; x < bg.w; x += 2) {
            const uint8_t* p = bg.at(x, y);
            if (std::abs(p[0] - 129) > 3 || std::abs(p[1] - 179) > 3 || std::abs(p[2] - 121) > 3) continue;
            ++pale;
            if (!tree.inside(x - 112, y + 42) || tree.at(x - 112, y + 42)[3] < 255) ++shown;
        }
    EXPECT_GT(pale, 20000);
    EXPECT_EQ(shown, 0) << "pale leaves show around the finale's tree";
    // The crown and the leaves in front of it end inside their canvas: nothing touches its side
    // edges, where it would end in a straight cut.
    for (const char* part : {"phase1_Tree_Back_Part.png", "phase1_Tree_Front_Part.png"}) {
        Pixels p = pixels(part);
        int touching = 0;
        for (int y = 0; y < p.h; ++y) touching += p.at(0, y)[3] > 0 || p.at(p.w - 1, y)[3] > 0;
        EXPECT_EQ(touching, 0) << part;
    }

    // The meal is eaten in the room that was decorated.
    EXPECT_EQ(pack::bytes(pack::path("P3_ipad_size.png")), pack::bytes(pack::path("P2_ipad_size.png")));

    // The thinking bubble serves three diners who sit below it, so its trail runs straight down
    // from the middle of the cloud, where the wanted item is drawn (80 from the left edge).
    Pixels bubble = pixels("P3_thinking_thinking.png");
    ASSERT_EQ(bubble.h, 170);
    double sum = 0;
    int count = 0;
    for (int y = 135; y < bubble.h; ++y)
        for (int x = 0; x < bubble.w; ++x)
            if (bubble.at(x, y)[3] > 128) sum += x, ++count;
    ASSERT_GT(count, 100);
    EXPECT_NEAR(sum / count, 80, 2);

    // A kiss fits on one cheek: the lips are narrower than the gap between two kiss spots of a face.
    Size lips = decoded("phase5_lips.png");
    for (size_t i = 0; i < phase5::kKissSpots.size(); ++i)
        for (size_t j = i + 1; j < phase5::kKissSpots.size(); ++j) {
            const auto &a = phase5::kKissSpots[i], &b = phase5::kKissSpots[j];
            if (a.face != b.face) continue;
            EXPECT_LE(lips.w + 8, std::abs(a.at.x - b.at.x) + std::abs(a.at.y - b.at.y)) << "spots " << i << " and " << j;
        }
}

// Children who cannot read play the game, and real art writes no words on objects: only the
// title, the splash, the loading words and letters, the buttons' short captions, the level numbers,
// the welcome boards, the star points' numbers and the sleeper's Z carry text.
// The title's name and tag line, outline included, lie inside the board's rounded box (inside its
// border line), at its corners too.
TEST(AssetPack, TheTitleFitsItsBoard) {
    PictureBook book;
    addAllPictures(book);
    const PictureRecipe* recipe = nullptr;
    for (const auto& r : book.recipes())
        if (r.name == "Main_Title.png") recipe = &r;
    ASSERT_NE(recipe, nullptr);
    Canvas c(recipe->width, recipe->height);
    recipe->paint(c);
    ASSERT_EQ(c.texts().size(), 2u);
    ASSERT_EQ(c.textBoxes().size(), 2u);
    const auto& b = title::kBoard;
    const double border = 2.5;  // half the board's line
    auto insideBoard = [&](double x, double y) {
        double left = b.x + border, right = b.x + b.w - border, top = b.y + border, bottom = b.y + b.h - border;
        double r = b.r - border;
        if (x < left || x > right || y < top || y > bottom) return false;
        double cx = std::clamp(x, left + r, right - r), cy = std::clamp(y, top + r, bottom - r);
        return std::hypot(x - cx, y - cy) <= r;
    };
    for (size_t i = 0; i < 2; ++i) {
        const auto& t = c.textBoxes()[i];
        EXPECT_GT(t.x1 - t.x0, 100) << c.texts()[i];
        for (auto [x, y] : {std::pair{t.x0, t.y0}, {t.x1, t.y0}, {t.x0, t.y1}, {t.x1, t.y1}})
            EXPECT_TRUE(insideBoard(x, y)) << "\"" << c.texts()[i] << "\" reaches (" << x << ", " << y << ")";
    }
    EXPECT_LT(c.textBoxes()[0].y1, c.textBoxes()[1].y0) << "the name stands over the tag line";
}

// A picture that carries words is drawn again in every language with that language's words, each
// inside the picture, the six welcome boards six different greetings in the same order; and the
// Devanagari ones shaped (conjuncts joined, no letter missing from the face).
TEST(AssetPack, PicturesWithWordsAreDrawnInEveryLanguage) {
    PictureBook book;
    addAllPictures(book);
    std::vector<std::string> worded;
    for (const auto& r : book.recipes()) {
        Canvas english(r.width, r.height);
        r.paint(english);
        if (!english.hasWords()) continue;
        worded.push_back(r.name);
        for (int language = 1; language < kLanguageCount; ++language) {
            Canvas c(r.width, r.height);
            c.setLanguage(language);
            r.paint(c);
            ASSERT_EQ(c.texts().size(), english.texts().size()) << r.name;
            for (size_t i = 0; i < c.texts().size(); ++i) {
                EXPECT_EQ(c.texts()[i], pictureWords(english.texts()[i], language)) << r.name;
                const auto& box = c.textBoxes()[i];
                EXPECT_TRUE(box.x0 >= 0 && box.y0 >= 0 && box.x1 <= r.width && box.y1 <= r.height)
                    << languages()[language].code << "/" << r.name << ": \"" << c.texts()[i] << "\" reaches out of the picture";
            }
        }
    }
    for (const char* name : {"Main_play.png", "Main_Title.png", "Loading_Text.png", "phase1_Next_Buttons.png",
                             "phase1_Replay-Button.png", "phase1_pannel_tag_1.png", "phase1_house2_tag_6.png", "house1_tag_4.png"})
        EXPECT_NE(std::find(worded.begin(), worded.end(), name), worded.end()) << name << " carries no words of a language";

    const char* boards[] = {"WELCOME", "HELLO", "HOME", "HI!", "COME IN", "OUR DEN"};
    for (int language = 1; language < kLanguageCount; ++language) {
        std::set<std::string> greetings;
        for (const char* b : boards) greetings.insert(pictureWords(b, language));
        EXPECT_EQ(greetings.size(), 6u) << languages()[language].code;
        EXPECT_FALSE(greetings.count("WELCOME")) << languages()[language].code;
    }

    for (const char* board : boards) {
        std::string hindi = pictureWords(board, languages().size() - 1);
        ASSERT_TRUE(needsShaping(hindi)) << hindi;
        auto glyphs = shapeText(hindi, 30, 0, 0);
        ASSERT_FALSE(glyphs.empty()) << hindi;
        for (const auto& g : glyphs) EXPECT_NE(g.index, 0u) << hindi << " has a letter the face lacks";
    }
    // "स्वागत": स, ्, व, ा, ग, त are six letters; shaped, स्व is one conjunct and ा joins it.
    EXPECT_LT(shapeText("स्वागत", 30, 0, 0).size(), 6u);
    EXPECT_FALSE(needsShaping("BIENVENIDOS"));
}

TEST(AssetPack, OnlyTitlesButtonsBoardsAndNumbersCarryWords) {
    const std::pair<const char*, const char*> mayCarry[] = {  // picture, the text it may carry
        {R"(Main_Title\.png)", "plumwick|tree house fun"},
        {R"(Splash\.png)", "plumwick"},
        {R"(Loading_Text\.png)", R"(please wait\.\.\.)"},
        {R"(Loading_Text_\d\.png)", "[A-Z!]"},
        {R"(Level_\d\.png)", R"(\d)"},
        {R"(Main_play\.png)", "PLAY"},
        {R"(Main_sound-o(n|ff)\.png)", "(no )?music"},
        {R"(sound-o(n|ff)\.png)", "sound|quiet"},
        {R"(back\.png)", "back"},
        {R"(menu\.png)", "home"},
        {R"(phase1_Next_Buttons\.png)", "next"},
        {R"(phase1_Replay-Button\.png)", "again"},
        {R"((phase1_pannel|phase1_house\d|house\d)_tag_\d\.png)", "[A-Z !]+"},
        {R"(P4_Star\d\.png)", R"(\d+)"},
        {R"(particle_zzz\.png)", "Z"},
    };
    PictureBook book;
    addAllPictures(book);
    ASSERT_GT(book.recipes().size(), 300u);
    for (const auto& r : book.recipes()) {
        Canvas c(r.width, r.height);
        r.paint(c);
        for (const auto& text : c.texts()) {
            bool allowed = false;
            for (auto [picture, texts] : mayCarry)
                allowed = allowed || (std::regex_match(r.name, std::regex(picture)) && std::regex_match(text, std::regex(texts)));
            EXPECT_TRUE(allowed) << r.name << " is drawn with the words \"" << text << "\"";
        }
    }
    // Drop cairo's and fontconfig's caches, as the generator does, so a leak checker sees a clean exit.
    releaseShapedText();
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace
