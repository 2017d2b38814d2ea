#include "../PictureBook.h"
#include "Common.h"
#include "Room.h"

using namespace art;

// Phase 3: the meal at the table.
namespace {

// A glass of orange juice, `fill` from 1 (full) to 0 (empty), in a 72 x 104 canvas.
void juiceGlass(Canvas& c, double fill) {
    const double top = 14, bottom = 98;
    double level = bottom - (bottom - top - 8) * fill;
    c.polygon({{10, top}, {62, top}, {56, bottom}, {16, bottom}}, hex(0xe3f4ff, 0.45), 0);
    if (fill > 0)
        c.polygon({{14, level}, {58, level}, {54, bottom - 3}, {18, bottom - 3}}, hex(0xff9800), 0);
    c.polyline({{10, top}, {62, top}, {56, bottom}, {16, bottom}}, hex(0x7aa6c2), 3, true);
    c.line(44, 4, 38, level > 40 ? 60 : level + 10, hex(0xf25c54), 5);  // the straw
    c.ellipse(24, 40, 4, 16, hex(0xffffff, 0.6), 0);
}

}  // namespace

void addPhase3Pictures(PictureBook& book) {
    // The meal is in the room of phase 2: the same walls and the same lamp, here on a longer cord
    // down over the table (the picture stands at (516, 647) and reaches up to the ceiling).
    book.add("P3_ipad_size.png", 1024, 768, [](Canvas& c) { room::walls(c); });
    book.add("P3_light.png", 160, 250, [](Canvas& c) { room::lamp(c, 150); });
    const Rgba chairs[] = {hex(0xf28da6), hex(0xc98a4b), hex(0x5aa9e6)};
    for (int n = 1; n <= 3; ++n) {
        Rgba col = chairs[n - 1];
        book.add("P3_chair" + std::to_string(n) + ".png", 170, 250, [col](Canvas& c) {
            c.roundRect(20, 6, 130, 150, 40, col, 5);
            c.roundRect(38, 26, 94, 110, 30, col.lighter(0.3), 0);
            c.rect(26, 150, 16, 96, col.darker(0.7), 3);
            c.rect(128, 150, 16, 96, col.darker(0.7), 3);
        });
    }
    book.add("P3_table.png", 760, 260, [](Canvas& c) {
        c.rect(60, 110, 24, 146, kWoodDark, 4);
        c.rect(676, 110, 24, 146, kWoodDark, 4);
        c.roundRect(6, 4, 748, 100, 30, hex(0xffffff), 5);  // the table cloth
        for (int x = 30; x < 740; x += 60) c.rect(x, 8, 30, 92, hex(0xf25c54, 0.25), 0);
        c.polygon({{6, 80}, {754, 80}, {736, 150}, {24, 150}}, hex(0xffffff), 4);
        for (int x = 40; x < 740; x += 60) c.circle(x, 150, 10, hex(0xffffff), 3);
    });
    book.add("P3_use_plate.png", 150, 50, [](Canvas& c) {
        c.ellipse(75, 25, 72, 22, hex(0xffffff), 3);
        c.ellipse(75, 24, 50, 13, hex(0xe6eef5), 2);
    });
    for (int g = 1; g <= 3; ++g)
        book.add("P3_use_cup-cake" + std::to_string(g) + ".png", 72, 80, [g](Canvas& c) { cupcake(c, 36, 42, 68, g); });
    // The cup from full (1) to empty (8), the frames of the drinking animation.
    for (int n = 1; n <= 8; ++n) {
        double fill = (8 - n) / 7.0;
        book.add("P3_use_coffy cup" + std::to_string(n) + ".png", 84, 84, [fill](Canvas& c) { coffeeCup(c, 38, 46, 70, fill); });
    }
    book.add("P3_use_glass_blank-water.png", 72, 104, [](Canvas& c) { juiceGlass(c, 1); });
    for (int n = 1; n <= 10; ++n) {
        double fill = (10 - n) / 9.0;
        book.add("Glass_Drinking_Animation_" + std::to_string(n) + ".png", 72, 104, [fill](Canvas& c) { juiceGlass(c, fill); });
    }
    // The thinking bubble; the wanted item is drawn over its cloud, centred at (80, 100) from the
    // bubble's lower left corner. One picture serves the three diners, each of whom sits below
    // its place, so the trail of small circles runs straight down from the cloud's middle.
    book.add("P3_thinking_thinking.png", 200, 170, [](Canvas& c) {
        Rgba w = hex(0xffffff);
        c.circle(80, 161, 7, w, 3);
        c.circle(80, 140, 11, w, 3);
        c.ellipse(80, 66, 76, 58, w, 4);
        c.circle(30, 38, 24, w, 0);
        c.circle(130, 38, 24, w, 0);
    });
    for (int n = 1; n <= 4; ++n)
        book.add("P3_thinking_cup-cake_" + std::to_string(n) + ".png", 90, 90, [n](Canvas& c) {
            if (n <= 3)
                cupcake(c, 45, 44, 76, n);
            else
                coffeeCup(c, 42, 46, 72, 1);
        });
    book.add("P3_thinking_glass.png", 90, 90, [](Canvas& c) {
        c.scale(0.82, 0.82);
        c.translate(20, 2);
        juiceGlass(c, 1);
    });
    book.add("P3_use_napkin.png", 110, 90, [](Canvas& c) {
        // a chequered cloth with its upper right corner folded back over it
        const std::vector<Pt> cloth = {{8, 14}, {62, 9}, {102, 44}, {104, 82}, {12, 86}};
        c.polygon(cloth, hex(0xffffff), 0);
        c.save();
        c.clipTo(cloth);
        for (int i = 0; i < 6; ++i) {
            c.rect(10 + i * 18, 0, 9, 90, hex(0x64b5f6, 0.45), 0);
            c.rect(0, 10 + i * 16, 110, 8, hex(0x64b5f6, 0.45), 0);
        }
        c.restore();
        c.polyline(cloth, hex(0x1e6fb0), 3, true);
        c.polyline({{16, 20}, {58, 16}}, hex(0xffffff), 2);  // the hem
        c.polygon({{62, 9}, {102, 44}, {64, 47}}, hex(0xdcecfb), 3);
        c.line(66, 14, 96, 41, hex(0x1e6fb0, 0.4), 2);
    });
    // A mouth for the girls' faces; its box (at scale 0.7) is where food is dragged to and where
    // the napkin wipes.
    book.add("P3_use_face3.png", 110, 100, [](Canvas& c) {
        cairo_t* cr = c.cr();
        auto opening = [cr] {
            cairo_move_to(cr, 18, 40);
            cairo_curve_to(cr, 40, 32, 70, 32, 92, 40);
            cairo_curve_to(cr, 88, 82, 22, 82, 18, 40);
            cairo_close_path(cr);
        };
        opening();
        cairo_set_source_rgb(cr, 0.5, 0.1, 0.16);
        cairo_fill(cr);
        c.save();
        opening();
        cairo_clip(cr);
        c.ellipse(55, 70, 22, 12, hex(0xff8fa3), 0);        // the tongue
        c.roundRect(28, 30, 54, 13, 5, hex(0xffffff), 0);   // the upper teeth
        c.restore();
        opening();
        cairo_set_source_rgb(cr, 0.85, 0.3, 0.38);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    });
}
