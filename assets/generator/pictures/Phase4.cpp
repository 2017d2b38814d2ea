#include "../PictureBook.h"
#include "Common.h"
#include "phases/phase4/StarPatterns.h"

using namespace art;

// Phase 4: the night sky and its five star patterns.
namespace {

// The patterns' points in drawing order (the last one closes the shape): the game's own.
const auto kPatterns = phase4::starPatterns<Pt>();
// The shapes: a snail, a cloud, a moon, a bird and a butterfly.
const Rgba kShapeColours[] = {hex(0xffb74d), hex(0x90caf9), hex(0x81c784), hex(0xf48fb1), hex(0xce93d8)};

// The pattern pictures stand at (500, 490) at scale 1.3: a design point p lands on this pixel.
constexpr double kPatternW = 560, kPatternH = 360, kPatternScale = 1.3;
Pt patternPixel(Pt p) {
    return {kPatternW / 2 + (p.x - 500) / kPatternScale, kPatternH / 2 - (p.y - 490) / kPatternScale};
}

void starPattern(Canvas& c, int pattern) {
    const auto& pts = kPatterns[pattern - 1];
    for (size_t i = 0; i + 1 < pts.size(); ++i) {  // the last point is the first again
        Pt q = patternPixel(pts[i]);
        c.circle(q.x, q.y, 13, hex(0xfff59d, 0.25), 0);
        c.star(q.x, q.y, 11, 4.5, 5, i == 0 ? hex(0xffca28) : hex(0xfffde7), 1.5);
        c.label(std::to_string(i + 1), q.x + 13, q.y - 11, 10, hex(0xffffff), hex(0x1d2456, 0.9));
    }
}

void shapePicture(Canvas& c, int pattern) {
    const auto& pts = kPatterns[pattern - 1];
    std::vector<Pt> outline;
    for (const auto& p : pts) outline.push_back(patternPixel(p));
    cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_EVEN_ODD);
    c.polygon(outline, kShapeColours[pattern - 1].withAlpha(0.85), 4);
    for (const auto& q : outline) c.star(q.x, q.y, 8, 3.5, 5, hex(0xfffde7), 1);
}

}  // namespace

void addPhase4Pictures(PictureBook& book) {
    book.add("P4_Bg.png", 1024, 768, [](Canvas& c) {
        c.verticalGradient(hex(0x0d1340), hex(0x3b3f8f));
        for (int i = 0; i < 90; ++i) c.circle((i * 211) % 1024, (i * 89) % 600, 1 + i % 3, hex(0xffffff, 0.7), 0);
        c.circle(880, 110, 52, hex(0xfff2a8), 0);
        c.circle(902, 96, 46, hex(0x131a4d), 0);
    });
    book.add("P4_Star.png", 50, 50, [](Canvas& c) { c.star(25, 26, 23, 9, 5, hex(0xfff59d), 2); });
    book.add("P4_Star_2.png", 32, 32, [](Canvas& c) { c.star(16, 17, 15, 6, 5, hex(0xffca28), 1.5); });
    for (bool left : {true, false})
        book.add(left ? "P4_Tree_Left.png" : "P4_Tree_Right.png", 260, 420, [left](Canvas& c) {
            // the crown at the top: the picture stands at y 105, so only its upper part is on screen
            double x = left ? 90 : 170;
            c.rect(x - 18, 120, 36, 300, hex(0x3e2a1a), 3);
            c.circle(x, 90, 84, hex(0x1f5d3a), 4);
            c.circle(x + (left ? 60 : -60), 140, 56, hex(0x1f5d3a), 4);
            c.circle(x - (left ? 30 : -30), 50, 46, hex(0x2e7d4f), 0);
        });
    book.add("P4_Flore.png", 1024, 200, [](Canvas& c) {
        // the tree house's wooden deck with its railing, seen at night, between the two trees
        c.rect(180, 110, 664, 90, hex(0x5d4037), 3);
        for (int x = 228; x < 844; x += 48) c.line(x, 110, x, 200, hex(0x3e2723), 2);
        c.rect(180, 56, 664, 10, hex(0x6d4c41), 2);
        for (int x = 190; x < 844; x += 64) c.rect(x, 62, 8, 48, hex(0x6d4c41), 2);
    });
    book.add("P4_Tools.png", 170, 130, [](Canvas& c) {
        // a telescope on its stand
        c.line(85, 70, 40, 126, hex(0x3e2723), 6);
        c.line(85, 70, 130, 126, hex(0x3e2723), 6);
        c.line(85, 70, 85, 126, hex(0x3e2723), 6);
        c.save();
        c.translate(85, 60);
        c.rotate(-30);
        c.roundRect(-70, -16, 140, 32, 12, hex(0x5aa9e6), 4);
        c.roundRect(50, -20, 24, 40, 8, hex(0x1e6fb0), 3);
        c.restore();
    });
    book.add("P4_Table.png", 300, 200, [](Canvas& c) {
        c.rect(30, 60, 20, 136, kWoodDark, 3);
        c.rect(250, 60, 20, 136, kWoodDark, 3);
        c.roundRect(6, 30, 288, 40, 12, kWood, 4);
        c.rect(40, 70, 220, 90, kWood.darker(0.9), 3);
    });
    for (int n = 1; n <= 5; ++n) {
        book.add("P4_Star" + std::to_string(n) + ".png", int(kPatternW), int(kPatternH), [n](Canvas& c) { starPattern(c, n); });
        book.add("P4_Shape" + std::to_string(n) + ".png", int(kPatternW), int(kPatternH), [n](Canvas& c) { shapePicture(c, n); });
    }
}
