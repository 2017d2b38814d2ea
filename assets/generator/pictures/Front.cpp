#include "../PictureBook.h"
#include "Common.h"
#include "Title.h"

using namespace art;

// Title screen and level selection.
namespace {

void treeHouse(Canvas& c, double cx, double cy, double s) {
    // trunk, crown and a little house on a platform
    c.rect(cx - s * 0.08, cy - s * 0.1, s * 0.16, s * 0.62, kWoodDark, 4);
    // The crown goes over the top of the trunk, and the platform and house go over the crown, so
    // the house seems to sit among the leaves.
    leafCluster(c, cx, cy - s * 0.3, s * 0.75);
    c.rect(cx - s * 0.3, cy - s * 0.02, s * 0.6, s * 0.05, kWood, 3);
    c.rect(cx - s * 0.22, cy - s * 0.26, s * 0.44, s * 0.24, hex(0xf2a65a), 4);
    // The roof overhangs the walls by 0.06 s on each side, and its base lies 0.01 s below their
    // top so that no gap opens between them.
    c.polygon({{cx - s * 0.28, cy - s * 0.25}, {cx, cy - s * 0.45}, {cx + s * 0.28, cy - s * 0.25}}, hex(0xd9483b), 4);
    c.rect(cx - s * 0.04, cy - s * 0.16, s * 0.08, s * 0.14, kWoodDark, 3);
    c.rect(cx + s * 0.08, cy - s * 0.2, s * 0.09, s * 0.08, hex(0xbfe8ff), 3);
}

// A level button: a bright tile with the level's number and a picture of what it is about.
void levelTile(Canvas& c, int level) {
    const Rgba tiles[] = {hex(0xf4a259), hex(0x8cc084), hex(0xf28da6), hex(0x5b6ee1), hex(0x7e57c2)};
    // The level must be 1 to 5, as nothing checks the index. A sixth level needs a colour here, a
    // case below and a longer loop in addFrontPictures.
    Rgba t = tiles[level - 1];
    c.roundRect(6, 6, 168, 168, 34, t, 6);
    c.roundRect(18, 18, 144, 144, 26, t.lighter(0.25), 0);
    switch (level) {
        case 1:  // build: a small house
            c.rect(55, 70, 70, 50, hex(0xffe0b0), 3);
            c.polygon({{45, 72}, {90, 38}, {135, 72}}, hex(0xd9483b), 3);
            break;
        case 2:  // decorate: a picture frame
            c.rect(52, 40, 76, 76, hex(0xffd27a), 4);
            c.rect(64, 52, 52, 52, hex(0xbfe8ff), 2);
            c.circle(90, 70, 10, hex(0xffd84d), 0);
            break;
        case 3:  // eat
            cupcake(c, 90, 84, 80, 1);
            break;
        case 4:  // stars
            c.star(90, 78, 40, 17, 5, hex(0xffe14d), 3);
            break;
        default:  // sleep: a moon
            c.circle(90, 78, 36, hex(0xfff2a8), 3);
            // This circle bites the crescent out of the moon. Its colour must equal that of the
            // inner plate above, or the bite would show as a disc.
            c.circle(106, 66, 30, t.lighter(0.25), 0);
            break;
    }
    c.label(std::to_string(level), 90, 145, 40, hex(0xffffff), t.darker(0.5));
}

}  // namespace

void addFrontPictures(PictureBook& book) {
    book.add("Main_bg.png", 1024, 768, [](Canvas& c) {
        garden(c, 300);
        sun(c, 120, 110, 55);
        cloud(c, 560, 120, 150);
        cloud(c, 900, 90, 110);
        for (int x = 20; x < 1024; x += 90) {  // flowers along the front
            c.circle(x, 720, 12, hex(0xff7aa8), 2);
            c.circle(x, 720, 5, hex(0xffe14d), 0);
        }
    });
    // The name in the rounded face of the game's own labels.
    book.add("Main_Title.png", 520, 190, [](Canvas& c) {
        const auto& b = title::kBoard;
        c.roundRect(b.x, b.y, b.w, b.h, b.r, hex(0xffffff, 0.85), 5);
        c.labelFit("plumwick", 260, 78, 92, title::kNameWidth, hex(0x2b9348), hex(0xffffff), Canvas::Face::Rounded);
        c.labelFit(c.words("tree house fun"), 260, 147, 30, title::kTagWidth, hex(0xd9483b), hex(0xffffff), Canvas::Face::Rounded);
    });
    book.add("Main_tree-house.png", 440, 560, [](Canvas& c) { treeHouse(c, 220, 300, 520); });
    for (int n = 1; n <= 2; ++n)
        book.add("Main_leaf" + std::to_string(n) + ".png", 120, 90, [n](Canvas& c) {
            leafCluster(c, 60, 50, n == 1 ? 80 : 70);
        });
    book.add("main_house_sparcle3.png", 80, 80, [](Canvas& c) {
        c.star(40, 40, 36, 9, 4, hex(0xfff7b0), 0);
        c.star(40, 40, 18, 6, 4, hex(0xffffff), 0, 45);
    });
    book.add("round indication.png", 60, 60, [](Canvas& c) { c.arc(30, 30, 24, 0, 360, hex(0xffffff), 6); });
    // The ladder's shadow on the grass: the picture stands at (690, 308), the ladder's feet touch the
    // ground at y 191 (canvas y 267), and the sun on the left casts it a little to the right.
    book.add("Main_ladder_shadow.png", 110, 300, [](Canvas& c) {
        for (int i = 0; i < 6; ++i) c.ellipse(56 + i * 2, 270, 52 - i * 7, 12 - i * 1.5, hex(0x1f4a14, 0.1), 0);
    });
    book.add("Main_Ladder.png", 90, 300, [](Canvas& c) {
        // rungs first, so their ends tuck under the two rails
        for (int y = 30; y < 300; y += 45) c.roundRect(16, y - 6, 58, 12, 4, kWood, 2.5);
        for (double x : {10.0, 68.0}) c.roundRect(x, 2, 12, 296, 5, kWoodDark, 2.5);
    });
    book.add("MS_Char_shadow.png", 200, 40, [](Canvas& c) { c.ellipse(100, 20, 95, 16, hex(0x000000, 0.25), 0); });
    book.add("Main_play.png", 220, 130, [](Canvas& c) {
        c.roundRect(8, 12, 204, 110, 50, hex(0x2b9348).darker(0.6), 0);
        c.roundRect(8, 6, 204, 110, 50, hex(0x55c35a), 5);
        c.polygon({{38, 36}, {78, 61}, {38, 86}}, hex(0xffffff), 0);
        c.labelFit(c.words("PLAY"), 136, 62, 46, 130, hex(0xffffff), hex(0x2b7a30));
    });
    for (bool on : {true, false}) {
        book.add(std::string("Main_sound-") + (on ? "on" : "off") + ".png", 120, 120, [on](Canvas& c) {
            roundButton(c, 60, 58, 54, on ? hex(0xf7b32b) : hex(0x9aa0a6));
            musicNote(c, 60, 42, 52, hex(0xffffff));
            if (!on) c.line(30, 20, 90, 72, hex(0xd63a3a), 8);
            buttonCaption(c, on ? "music" : "no music", 60, 58, 54);
        });
        book.add(std::string("sound-") + (on ? "on" : "off") + ".png", 100, 100, [on](Canvas& c) {
            roundButton(c, 50, 48, 46, on ? hex(0x3fa7d6) : hex(0x9aa0a6));
            speaker(c, 50, 38, 48, on);
            buttonCaption(c, on ? "sound" : "quiet", 50, 48, 46);
        });
    }
    book.add("Level_bg.png", 1024, 768, [](Canvas& c) {
        garden(c, 420);
        cloud(c, 180, 120, 120);
        cloud(c, 860, 160, 100);
    });
    for (int n = 1; n <= 5; ++n)
        book.add("Level_" + std::to_string(n) + ".png", 180, 180, [n](Canvas& c) { levelTile(c, n); });
    book.add("back.png", 100, 100, [](Canvas& c) {
        roundButton(c, 50, 48, 46, hex(0xf25c54));
        arrow(c, 50, 38, 46, -1, hex(0xffffff));
        buttonCaption(c, "back", 50, 48, 46);
    });
}
