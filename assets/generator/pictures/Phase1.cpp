#include "../PictureBook.h"
#include "Common.h"
#include "Houses.h"

using namespace art;

// Phase 1: building, colouring and naming the tree house.
namespace {

// The house pieces' shared canvas: it stands at (522, 425) and covers x 202..842, y 105..745.
constexpr double kHouseW = 640, kHouseH = 640;
const houses::Map kOnScreen{{522, 425}, {kHouseW / 2, kHouseH / 2}, 1};

// The finale's shared canvas: it stands at (512, 430), 800 x 760 (x 112..912, y 50..810).
constexpr double kFinalW = 800, kFinalH = 760;
const Placement kFinal{{512, 430}, kFinalW, kFinalH};
// Where each finished house sits in the tree (the front walls take the boards at (512, 430),
// (524, 426) and (641, 429)).
houses::Map finalHouseMap(int house) {
    Pt from = house == 1 ? Pt{510, 400} : Pt{500, 380};
    Pt to = house == 1 ? Pt{512, 430} : Pt{530, 430};
    return {from, kFinal.px(to.x, to.y), 0.5};
}

// Six welcome boards: shape, colour and word.
struct Board {
    const char* word;
    uint32_t colour;
    int shape;  // 0 plank, 1 round, 2 arrow, 3 cloud, 4 heart, 5 banner
};
const Board kBoards[] = {{"WELCOME", 0xc98a4b, 0}, {"HELLO", 0xf28da6, 1}, {"HOME", 0x5aa9e6, 2},
                         {"HI!", 0x8cc084, 3},     {"COME IN", 0xf7c545, 4}, {"OUR DEN", 0xa57fd8, 5}};

void board(Canvas& c, int b, double cx, double cy, double w, double h) {
    const Board& d = kBoards[b - 1];
    Rgba col = hex(d.colour);
    switch (d.shape) {
        case 0:
            c.line(cx - w * 0.3, cy - h * 0.5, cx - w * 0.3, cy - h * 0.2, kWoodDark, 3);
            c.line(cx + w * 0.3, cy - h * 0.5, cx + w * 0.3, cy - h * 0.2, kWoodDark, 3);
            c.roundRect(cx - w * 0.48, cy - h * 0.3, w * 0.96, h * 0.75, 6, col, 3);
            break;
        case 1: c.roundRect(cx - w * 0.48, cy - h * 0.45, w * 0.96, h * 0.9, h * 0.45, col, 3); break;
        case 2:
            c.polygon({{cx - w * 0.48, cy - h * 0.35}, {cx + w * 0.28, cy - h * 0.35}, {cx + w * 0.48, cy},
                       {cx + w * 0.28, cy + h * 0.35}, {cx - w * 0.48, cy + h * 0.35}},
                      col, 3);
            break;
        case 3: cloud(c, cx, cy - h * 0.05, w * 0.62, col); break;
        case 4:
            c.heart(cx - w * 0.3, cy, h * 0.8, col, 2);
            c.heart(cx + w * 0.3, cy, h * 0.8, col, 2);
            c.roundRect(cx - w * 0.4, cy - h * 0.3, w * 0.8, h * 0.6, h * 0.2, col, 3);
            break;
        default:
            c.polygon({{cx - w * 0.48, cy - h * 0.35}, {cx + w * 0.48, cy - h * 0.35}, {cx + w * 0.38, cy},
                       {cx + w * 0.48, cy + h * 0.35}, {cx - w * 0.48, cy + h * 0.35}, {cx - w * 0.38, cy}},
                      col, 3);
            break;
    }
    c.labelFit(c.words(d.word), cx, cy + h * 0.04, h * 0.36, w * 0.72, hex(0xffffff), col.darker(0.45));
}

// The lobes of the big tree's crown in design points (centre, radius). The building screen's
// background draws them pale; the finale draws them a little larger in full colour, so its crown
// covers the pale one and still lies inside the finale's canvas (x 112..912).
struct Lobe {
    double x, y, r;
};
const Lobe kCrown[] = {{512, 618, 200}, {265, 528, 132}, {760, 538, 134}, {195, 393, 66}, {830, 383, 66}};
constexpr double kFinalCrownGrowth = 10;

// One crown: every lobe drawn with its outline first, then every lobe filled over them, so only the
// crown's outer edge shows.
void finalCrown(Canvas& c) {
    for (const Lobe& l : kCrown) {
        Pt p = kFinal.px(l.x, l.y);
        c.circle(p.x, p.y, l.r + kFinalCrownGrowth + 2.5, kLeafDark.darker(0.6), 0);
    }
    for (const Lobe& l : kCrown) {
        Pt p = kFinal.px(l.x, l.y);
        c.circle(p.x, p.y, l.r + kFinalCrownGrowth, kLeafDark, 0);
    }
    // lighter clumps of leaves on top, and a few leaves' glints
    for (auto [x, y, r] : std::vector<std::tuple<double, double, double>>{
             {512, 650, 150}, {300, 560, 90}, {730, 565, 92}, {215, 420, 42}, {812, 410, 42}, {420, 520, 70}, {610, 515, 72}}) {
        Pt p = kFinal.px(x, y);
        c.circle(p.x, p.y, r, kLeaf, 0);
    }
    for (auto [x, y] : std::vector<std::pair<double, double>>{
             {450, 700}, {560, 720}, {300, 590}, {700, 600}, {380, 560}, {640, 560}, {230, 440}, {800, 430}}) {
        Pt p = kFinal.px(x, y);
        c.ellipse(p.x, p.y, 16, 9, hex(0x86d66e), 0);
    }
}

void finalTreeBack(Canvas& c) {
    finalCrown(c);
    Pt base = kFinal.px(515, 60), top = kFinal.px(515, 380);
    c.polygon({{base.x - 70, base.y}, {base.x + 70, base.y}, {top.x + 45, top.y}, {top.x - 45, top.y}}, kWoodDark, 5);
    c.line(top.x - 20, top.y + 40, top.x - 110, top.y - 20, kWoodDark, 24);
    c.line(top.x + 20, top.y + 60, top.x + 130, top.y, kWoodDark, 24);
}

// Tufts of grass: a few curved blades from one root, two greens.
void grassTuft(Canvas& c, double x, double y, double s) {
    cairo_t* cr = c.cr();
    const double blades[][2] = {{-0.9, 0.75}, {-0.4, 1.0}, {0.1, 1.15}, {0.55, 0.95}, {1.0, 0.7}};
    int i = 0;
    for (auto [lean, height] : blades) {
        Rgba col = i++ % 2 ? kLeaf : kLeafDark;
        double tipX = x + lean * s * 0.7, tipY = y - height * s;
        cairo_move_to(cr, x - s * 0.14, y);
        cairo_curve_to(cr, x - s * 0.1, y - height * s * 0.5, tipX - lean * s * 0.1, tipY + s * 0.2, tipX, tipY);
        cairo_curve_to(cr, tipX - lean * s * 0.05, tipY + s * 0.3, x + s * 0.12, y - height * s * 0.4, x + s * 0.14, y);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, col.r, col.g, col.b, 1);
        cairo_fill(cr);
    }
}

// A finger tapping, in a round badge: the card it sits on is the thing to touch.
void tapCue(Canvas& c, double cx, double cy) {
    c.circle(cx, cy + 3, 36, hex(0x000000, 0.18), 0);
    c.circle(cx, cy, 36, hex(0xffffff), 0);
    c.circle(cx, cy, 31, hex(0x55c35a), 3);
    const Rgba skin = hex(0xffe0c2), ink = hex(0x3a2a1a);
    c.arc(cx - 2, cy - 17, 9, 200, 340, hex(0xffffff), 3);  // the tap, around the fingertip
    c.arc(cx - 2, cy - 17, 15, 210, 330, hex(0xffffff), 3);
    c.roundRect(cx - 14, cy - 2, 28, 24, 9, skin, 2);       // the hand
    c.roundRect(cx - 7, cy - 20, 10, 26, 5, skin, 2);       // the pointing finger
    c.roundRect(cx - 7, cy - 6, 10, 10, 3, skin, 0);        // joins the finger to the hand
    c.line(cx + 4, cy + 2, cx + 4, cy + 9, ink.withAlpha(0.5), 1.5);
    c.line(cx + 9, cy + 2, cx + 9, cy + 9, ink.withAlpha(0.5), 1.5);
}

}  // namespace

void addPhase1Pictures(PictureBook& book) {
    book.add("phase1_BG.png", 1024, 768, [](Canvas& c) {
        garden(c, 640);
        cloud(c, 130, 90, 110);
        cloud(c, 880, 70, 90);
        // the big tree the house is built in
        c.polygon({{440, 700}, {590, 700}, {560, 300}, {470, 300}}, kWoodDark, 5);
        for (const Lobe& l : kCrown) c.circle(l.x, 768 - l.y, l.r, kLeafDark.lighter(0.35), 0);
    });
    book.add("Hammer_Particals.png", 80, 80, [](Canvas& c) {
        c.star(40, 40, 38, 12, 8, hex(0xfff176), 2);
        c.star(40, 40, 20, 8, 5, hex(0xffffff), 0);
    });

    // the house-choice popup
    book.add("PopUp_Bg.png", 1024, 768, [](Canvas& c) { c.rect(0, 0, 1024, 768, hex(0x000000, 0.5), 0); });
    book.add("phase1_Pop_Up.png", 760, 560, [](Canvas& c) {
        c.roundRect(10, 10, 740, 540, 40, hex(0xfff6e0), 8);
        c.roundRect(200, -2, 360, 70, 30, hex(0xf7b32b), 5);
        for (double x : {345.0, 415.0}) {  // two little houses on the tab: a choice of houses
            c.rect(x - 18, 28, 36, 26, hex(0xffffff), 0);
            c.polygon({{x - 25, 30}, {x, 10}, {x + 25, 30}}, hex(0xffffff), 0);
            c.rect(x - 5, 40, 10, 14, hex(0xf7b32b), 0);
        }
    });
    for (int h = 1; h <= 2; ++h) {
        // The preview card: the house stands on a strip of grass inside the card.
        book.add("phase1_House_" + std::to_string(h) + ".png", 400, 400, [h](Canvas& c) {
            c.roundRect(6, 6, 388, 388, 30, hex(0xd9f2ff), 0);
            c.save();
            c.clipTo(roundedBox(6, 6, 388, 388, 30));
            c.rect(0, 372, 400, 28, kLeaf, 0);
            houses::drawWhole(c, {{520, 440}, {204, 190}, 0.58}, h, 1);
            c.restore();
            c.polyline(roundedBox(6, 6, 388, 388, 30), hex(0xd9f2ff).darker(0.55), 4, true);
            tapCue(c, 346, 346);
        });
        // the colour swatches: the chosen house in each paint
        for (int col = 1; col <= 3; ++col)
            book.add("phase1_House_" + std::to_string(h) + "_Thumb_" + std::to_string(col) + ".png", 130, 130,
                     [h, col](Canvas& c) {
                         houses::Paint p = houses::paintOf(col);
                         c.circle(65, 65, 61, p.walls.lighter(0.55), 4);
                         c.save();
                         c.clipTo(roundedBox(8, 8, 114, 114, 57));
                         houses::drawWhole(c, {{520, 440}, {66, 64}, 0.16}, h, col);
                         c.restore();
                         c.circle(104, 104, 16, p.roof, 3);
                     });
    }
    book.add("phase1_Next.png", 110, 110, [](Canvas& c) {
        roundButton(c, 55, 53, 50, hex(0x55c35a));
        arrow(c, 57, 52, 60, 1, hex(0xffffff));
    });
    book.add("phase1_Preview.png", 110, 110, [](Canvas& c) {
        roundButton(c, 55, 53, 50, hex(0x55c35a));
        arrow(c, 53, 52, 60, -1, hex(0xffffff));
    });

    // colour panel and swatches
    book.add("phase1_House_Color_Choose_Panel.png", 170, 580, [](Canvas& c) {
        woodPanel(c, 6, 6, 158, 568);
        // a painter's palette at the top
        c.ellipse(85, 36, 30, 20, hex(0xfff3d6), 3);
        c.circle(97, 44, 5, kWood, 0);  // the thumb hole
        const Rgba dabs[] = {hex(0xf25c54), hex(0x3fa7d6), hex(0x6cc551), hex(0xf7b32b)};
        for (int i = 0; i < 4; ++i) c.circle(66 + i * 12, 30 + (i % 2) * 4, 5, dabs[i], 1.5);
    });
    // boards: the panel, its thumbs, and the boards hung on each house
    book.add("House_Name_Tag-Panel.png", 150, 660, [](Canvas& c) {
        woodPanel(c, 6, 6, 138, 648);
        // a little board hanging from a nail at the top
        c.line(75, 10, 60, 22, kInk, 2);
        c.line(75, 10, 90, 22, kInk, 2);
        c.circle(75, 10, 3, kInk, 0);
        c.roundRect(52, 21, 46, 18, 4, hex(0xf7c545), 2);
    });
    for (int b = 1; b <= 6; ++b) {
        book.add("phase1_pannel_tag_" + std::to_string(b) + ".png", 116, 76, [b](Canvas& c) { board(c, b, 58, 38, 110, 70); });
        for (int h = 1; h <= 2; ++h) {
            book.add("phase1_house" + std::to_string(h) + "_tag_" + std::to_string(b) + ".png", 120, 64,
                     [b](Canvas& c) { board(c, b, 60, 32, 116, 60); });
            book.add("house" + std::to_string(h) + "_tag_" + std::to_string(b) + ".png", 84, 46,
                     [b](Canvas& c) { board(c, b, 42, 23, 80, 42); });
        }
    }

    // the buttons on the left
    book.add("phase1_Next_Buttons.png", 120, 100, [](Canvas& c) {
        c.roundRect(6, 10, 108, 80, 30, hex(0x55c35a), 5);
        arrow(c, 60, 42, 46, 1, hex(0xffffff));
        c.labelFit(c.words("next"), 60, 74, 16, 96, hex(0xffffff), hex(0x2b7a30));
    });
    book.add("phase1_Replay-Button.png", 120, 100, [](Canvas& c) {
        c.roundRect(6, 10, 108, 80, 30, hex(0xf7a23b), 5);
        c.arc(60, 42, 18, 40, 330, hex(0xffffff), 7);
        c.polygon({{72, 22}, {86, 34}, {70, 38}}, hex(0xffffff), 0);
        c.labelFit(c.words("again"), 60, 74, 16, 96, hex(0xffffff), hex(0x9a5b00));
    });

    // the finale
    book.add("phase1_Tree_Back_Part.png", int(kFinalW), int(kFinalH), [](Canvas& c) { finalTreeBack(c); });
    book.add("phase1_Tree_Front_Part.png", int(kFinalW), int(kFinalH), [](Canvas& c) {
        // leaves in front of the crown's sides, all inside the canvas
        for (auto [x, y, s] : std::vector<std::tuple<double, double, double>>{
                 {240, 470, 110}, {790, 465, 110}, {300, 660, 100}, {735, 665, 100}})
            leafCluster(c, kFinal.x(x), kFinal.y(y), s);
        for (double x = 430; x <= 600; x += 34) {  // grass at the foot of the tree
            Pt g = kFinal.px(x, 54);
            grassTuft(c, g.x, g.y, 30 + int(x) % 3 * 4);
        }
    });
    book.add("phase1_Stairs.png", int(kFinalW), int(kFinalH), [](Canvas& c) {
        // a staircase from the platform down to the ground on the right, towards the girls
        Pt top = kFinal.px(640, 335), bottom = kFinal.px(790, 70);
        int steps = 9;
        for (int i = 0; i < steps; ++i) {
            double f = double(i) / steps;
            double x = top.x + (bottom.x - top.x) * f, y = top.y + (bottom.y - top.y) * f;
            c.rect(x - 8, y, 52, 12, kWood, 3);
        }
        c.line(top.x, top.y - 40, bottom.x + 40, bottom.y - 40, kWoodDark, 6);
        c.line(top.x - 6, top.y, bottom.x - 6, bottom.y + 10, kWoodDark, 6);
        c.line(top.x + 46, top.y, bottom.x + 46, bottom.y + 10, kWoodDark, 6);
    });
    for (int h = 1; h <= 2; ++h)
        for (int col = 1; col <= 3; ++col)
            book.add("House_" + std::to_string(h) + "_Color_" + std::to_string(col) + ".png", int(kFinalW), int(kFinalH),
                     [h, col](Canvas& c) { houses::drawWhole(c, finalHouseMap(h), h, col); });
}

void addPhase1HousePictures(PictureBook& book) {
    for (int h = 1; h <= 2; ++h) {
        std::string prefix = "phase1_House_" + std::to_string(h);
        for (int s = 1; s <= houses::shapeCount(h); ++s)
            book.add(prefix + "_Shape_" + std::to_string(s) + ".png", int(kHouseW), int(kHouseH), [h, s](Canvas& c) {
                for (int part : houses::partsOfShape(h, s)) houses::drawPart(c, kOnScreen, h, part, 0);
            });
        for (int col = 1; col <= 3; ++col) {
            for (int part = 1; part <= houses::partCount(h); ++part)
                book.add(prefix + "_color_" + std::to_string(col) + "_part_" + std::to_string(part) + ".png", int(kHouseW),
                         int(kHouseH), [h, col, part](Canvas& c) { houses::drawPart(c, kOnScreen, h, part, col); });
        }
    }
}
