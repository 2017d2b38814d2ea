#include "../PictureBook.h"
#include "Common.h"

using namespace art;

// Phase 5: the bedroom at night.
namespace {

// The blanket's three pictures share one canvas standing at (515, 285), x 215..815, y 135..435;
// only the top edge rises: to y 352 (folded at the foot of the bed, just over the bed's front),
// 370 (half way, the sheet showing) and 395 (up to the chins). Its lower end stays behind the
// bed's front (which covers y 215..310), so no blanket hangs below the bed.
constexpr double kBlanketW = 600, kBlanketH = 300;
const Placement kBlanket{{515, 285}, kBlanketW, kBlanketH};
constexpr double kBlanketTops[] = {352, 370, 395};

void blanket(Canvas& c, double topY, bool folded) {
    double top = kBlanket.y(topY), bottom = kBlanket.y(235);
    cairo_t* cr = c.cr();
    auto shape = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, 20, bottom);
        cairo_line_to(cr, 20, top + 20);
        cairo_curve_to(cr, 160, top - 10, 440, top - 10, 580, top + 20);
        cairo_line_to(cr, 580, bottom);
        cairo_close_path(cr);
    };
    shape();
    cairo_set_source_rgb(cr, 0.36, 0.55, 0.9);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.18, 0.3, 0.55);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    c.save();
    shape();
    cairo_clip(cr);
    for (double x = 60; x < 560; x += 80)
        for (double y = top + (folded ? 24 : 48); y < bottom; y += 50) c.star(x + (int(y - top) / 50 % 2) * 40, y, 11, 5, 5, hex(0xfff59d, 0.9), 0);
    if (folded) {  // the quilt folded over itself at the foot of the bed: its fold and stitching
        c.restore();
        cairo_new_path(cr);
        cairo_move_to(cr, 22, top + 10);
        cairo_curve_to(cr, 160, top - 18, 440, top - 18, 578, top + 10);
        cairo_set_source_rgba(cr, 0.62, 0.76, 1, 0.9);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, 26, top + 40);
        cairo_curve_to(cr, 160, top + 14, 440, top + 14, 574, top + 40);
        cairo_set_source_rgba(cr, 0.18, 0.3, 0.55, 0.7);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        return;
    }
    // the sheet folded back over the blanket's edge, and the fold's shadow under it
    cairo_new_path(cr);
    cairo_move_to(cr, 14, top + 14);
    cairo_curve_to(cr, 160, top - 16, 440, top - 16, 586, top + 14);
    cairo_line_to(cr, 586, top + 36);
    cairo_curve_to(cr, 440, top + 8, 160, top + 8, 14, top + 36);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
    c.restore();
    cairo_new_path(cr);
    cairo_move_to(cr, 22, top + 38);
    cairo_curve_to(cr, 160, top + 10, 440, top + 10, 578, top + 38);
    cairo_set_source_rgba(cr, 0.18, 0.3, 0.55, 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// A pair of lips centred on (cx, cy), `width` wide: the kiss waiting on the heart.
void lips(Canvas& c, double cx, double cy, double width, Rgba colour) {
    c.save();
    c.translate(cx, cy);
    double k = width / 44;
    c.scale(k, k);
    cairo_t* cr = c.cr();
    cairo_move_to(cr, -22, 0);
    cairo_curve_to(cr, -12, -15, -4, -13, 0, -7);
    cairo_curve_to(cr, 4, -13, 12, -15, 22, 0);
    cairo_curve_to(cr, 12, 16, -12, 16, -22, 0);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
    cairo_fill_preserve(cr);
    Rgba edge = colour.darker(0.6);
    cairo_set_source_rgba(cr, edge.r, edge.g, edge.b, 1);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    c.line(-17, 0, 17, 0, edge, 2);
    c.ellipse(-8, 6, 5, 2.5, hex(0xffffff, 0.45), 0);  // a shine on the lower lip
    c.restore();
}

// A lipstick print as a kiss leaves it: the upper lip with its bow and the lower lip, parted by a
// thin gap, streaked with the lips' creases, `width` wide, tilted, centred on (cx, cy).
void kissPrint(Canvas& c, double cx, double cy, double width, double tiltDegrees, Rgba colour) {
    c.save();
    c.translate(cx, cy);
    cairo_t* cr = c.cr();
    cairo_rotate(cr, tiltDegrees * M_PI / 180);
    double k = width / 40;
    c.scale(k, k);
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
    cairo_move_to(cr, -20, 0);  // the upper lip
    cairo_curve_to(cr, -14, -10, -6, -12, 0, -6);
    cairo_curve_to(cr, 6, -12, 14, -10, 20, 0);
    cairo_curve_to(cr, 10, -2, -10, -2, -20, 0);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_move_to(cr, -19, 2);  // the lower lip
    cairo_curve_to(cr, -10, 1, 10, 1, 19, 2);
    cairo_curve_to(cr, 12, 14, -12, 14, -19, 2);
    cairo_close_path(cr);
    cairo_fill(cr);
    Rgba crease = colour.lighter(0.45);
    for (double x : {-12.0, -6.0, 0.0, 6.0, 12.0}) {
        c.line(x * 0.95, -6.5 + std::abs(x) * 0.2, x, -2.5, crease, 1.2);
        c.line(x, 3, x * 0.92, 9 - std::abs(x) * 0.25, crease, 1.2);
    }
    c.restore();
}

}  // namespace

void addPhase5Pictures(PictureBook& book) {
    book.add("phase5_window_night_ part.png", 360, 260, [](Canvas& c) {
        c.verticalGradient(hex(0x0d1340), hex(0x2c3580));
        for (int i = 0; i < 24; ++i) c.circle((i * 67) % 360, (i * 41) % 260, 1.5 + i % 2, hex(0xffffff, 0.8), 0);
        c.circle(270, 70, 34, hex(0xfff2a8), 0);
    });
    book.add("phase5_cloud.png", 150, 80, [](Canvas& c) { cloud(c, 75, 44, 90, hex(0xc5cae9, 0.9)); });
    // The room: walls and floor, with the window opening left clear so the night shows through.
    book.add("phase5_ipad.png", 1024, 768, [](Canvas& c) {
        c.verticalGradient(0, 0, 1024, 600, hex(0x5c4b8a), hex(0x43366b));
        for (int x = 40; x < 1024; x += 80)
            for (int y = 40; y < 580; y += 80) c.star(x, y, 7, 3, 5, hex(0xffffff, 0.12), 0);
        c.verticalGradient(0, 600, 1024, 168, hex(0x6d4c41), hex(0x4e342e));
        c.setOperatorClear();
        c.rect(326, 118, 320, 222, hex(0x000000), 0);  // the window: design x 326..646, y 428..650
        c.setOperatorOver();
    });
    book.add("phase5_window.png", 360, 260, [](Canvas& c) {
        c.rect(8, 8, 344, 244, hex(0x000000, 0), 0);
        c.rect(8, 8, 344, 18, hex(0xffffff), 3);
        c.rect(8, 234, 344, 18, hex(0xffffff), 3);
        c.rect(8, 8, 18, 244, hex(0xffffff), 3);
        c.rect(334, 8, 18, 244, hex(0xffffff), 3);
        c.rect(171, 8, 18, 244, hex(0xffffff), 3);
        // curtains
        c.polygon({{0, 0}, {60, 0}, {30, 140}, {0, 260}}, hex(0xf28da6), 3);
        c.polygon({{360, 0}, {300, 0}, {330, 140}, {360, 260}}, hex(0xf28da6), 3);
    });
    book.add("phase5_table.png", 180, 200, [](Canvas& c) {  // a wall shelf under the clock
        c.rect(10, 20, 160, 14, kWood, 3);
        c.polygon({{20, 34}, {44, 34}, {20, 70}}, kWoodDark, 2);
        c.polygon({{160, 34}, {136, 34}, {160, 70}}, kWoodDark, 2);
        c.rect(24, 0, 26, 22, hex(0x64b5f6), 2);
        c.rect(54, 4, 20, 18, hex(0xf7b32b), 2);
    });
    book.add("phase5_table2.png", 180, 200, [](Canvas& c) {
        c.rect(10, 20, 160, 14, kWood, 3);
        c.polygon({{20, 34}, {44, 34}, {20, 70}}, kWoodDark, 2);
        c.polygon({{160, 34}, {136, 34}, {160, 70}}, kWoodDark, 2);
        c.circle(130, 8, 10, hex(0x81c784), 2);
    });
    // The bed: headboard up to y 520, mattress; the girls and the dog sit on it.
    book.add("phase5_bed.png", 660, 400, [](Canvas& c) {
        c.roundRect(20, 10, 620, 200, 60, hex(0xa1887f), 5);
        c.roundRect(50, 36, 560, 150, 40, hex(0xbcaaa4), 0);
        c.rect(20, 180, 620, 200, hex(0xffffff), 4);
        c.rect(20, 340, 620, 40, hex(0xa1887f), 4);
    });
    book.add("phase5_pillow_girl_character.png", 160, 96, [](Canvas& c) {
        c.roundRect(6, 6, 148, 84, 36, hex(0xfce4ec), 4);
        c.heart(80, 48, 26, hex(0xf48fb1), 2);
    });
    // The dog's own cushion: round, with a rim and a bone on it (no face, no ears: the dog sits on it).
    book.add("phase5_kitty_pollow.png", 130, 96, [](Canvas& c) {
        c.roundRect(6, 20, 118, 72, 30, hex(0xffe082), 4);
        c.roundRect(18, 30, 94, 52, 22, hex(0xfff3c4), 0);
        Rgba bone = hex(0xffffff);
        c.roundRect(44, 50, 42, 12, 6, bone, 2);
        for (double x : {44.0, 86.0})
            for (double y : {50.0, 62.0}) c.circle(x, y, 7, bone, 2);
        c.roundRect(44, 51, 42, 10, 5, bone, 0);
    });
    book.add("phase5_frame.png", 100, 68, [](Canvas& c) {  // hangs from its top middle, above the clock
        c.line(50, 0, 12, 18, kInk, 2);
        c.line(50, 0, 88, 18, kInk, 2);
        c.rect(8, 16, 84, 48, hex(0xd4a24c), 4);
        c.rect(16, 24, 68, 32, hex(0xd9f2ff), 2);
        c.heart(50, 40, 22, hex(0xf25c54), 2);
    });
    // The clock: the dial's centre is 8 points below the picture's centre, where the hands turn.
    book.add("phase5_watch.png", 100, 110, [](Canvas& c) {
        c.circle(22, 16, 14, hex(0xf25c54), 3);
        c.circle(78, 16, 14, hex(0xf25c54), 3);
        c.circle(50, 63, 42, hex(0xf25c54), 4);
        c.circle(50, 63, 34, hex(0xffffff), 2);
        for (int i = 0; i < 12; ++i) {
            double a = i * M_PI / 6;
            c.circle(50 + std::cos(a) * 28, 63 + std::sin(a) * 28, 2, kInk, 0);
        }
    });
    // Hands turn about their bottom middle (anchor (0.5, 0)).
    book.add("phase5_hour.png", 8, 22, [](Canvas& c) { c.roundRect(1, 1, 6, 21, 3, kInk, 0); });
    book.add("phase5_minute.png", 6, 30, [](Canvas& c) { c.roundRect(1, 1, 4, 29, 2, kInk, 0); });
    book.add("phase5_second.png", 4, 30, [](Canvas& c) { c.rect(1, 0, 2, 30, hex(0xf25c54), 0); });
    book.add("phase5_panel_table.png", 170, 150, [](Canvas& c) {  // the little table under the heart
        c.roundRect(6, 6, 158, 30, 10, kWood, 4);
        c.rect(22, 36, 18, 110, kWoodDark, 3);
        c.rect(130, 36, 18, 110, kWoodDark, 3);
    });
    book.add("phase5_panel_table-left.png", 150, 160, [](Canvas& c) {  // the shelf under the music toy
        c.rect(8, 8, 134, 146, kWood, 4);
        c.rect(20, 28, 110, 50, kWood.darker(0.85), 3);
        c.rect(20, 90, 110, 50, kWood.darker(0.85), 3);
    });
    // Touch targets of the bedtime sequence.
    book.add("phase5_heart.png", 100, 92, [](Canvas& c) {
        c.heart(50, 48, 88, hex(0xf25c54), 4);
        c.ellipse(32, 30, 10, 7, hex(0xffffff, 0.5), 0);
        lips(c, 50, 46, 52, hex(0xa8123a));  // a kiss on the heart
    });
    book.add("phase5_music-toy.png", 120, 110, [](Canvas& c) {
        c.roundRect(10, 36, 100, 66, 14, hex(0xa26ee0), 4);
        c.circle(60, 68, 20, hex(0xffd84d), 3);
        c.line(104, 54, 118, 40, kInk, 5);
        musicNote(c, 60, 18, 30, hex(0xa26ee0));
    });
    for (int n = 1; n <= 3; ++n) {
        double top = kBlanketTops[n - 1];
        book.add("phase5_blanket_" + std::to_string(n) + ".png", int(kBlanketW), int(kBlanketH), [top, n](Canvas& c) { blanket(c, top, n == 1); });
    }
    book.add("phase5_bed_front_part.png", 660, 130, [](Canvas& c) {
        c.roundRect(6, 20, 648, 100, 30, hex(0xa1887f), 5);
        c.roundRect(30, 40, 600, 60, 20, hex(0xbcaaa4), 0);
        c.heart(330, 70, 40, hex(0xf48fb1), 2);
    });
    // The ball and its shadow: the shadow picture is drawn at its bottom, under the ball.
    book.add("phase5_ballShadow.png", 100, 60, [](Canvas& c) { c.ellipse(50, 48, 40, 9, hex(0x000000, 0.3), 0); });
    book.add("phase5_ball.png", 84, 84, [](Canvas& c) {
        c.circle(42, 42, 38, hex(0xf25c54), 4);
        c.arc(42, 42, 38, 250, 290, hex(0xffffff), 14);
        c.arc(42, 42, 38, 70, 110, hex(0xffffff), 14);
        c.line(6, 42, 78, 42, hex(0xffd84d), 8);
    });
    // The light switch: a cord from the ceiling (the picture stands at (74, 747)) whose pull knob
    // hangs around y 490 (the game's ring is at y 480); 90 wide, from y 457 up.
    book.add("phase5_on_off-light.png", 90, 580, [](Canvas& c) {
        Placement p{{74, 747}, 90, 580};
        double knobY = p.y(490);
        c.line(45, 0, 45, knobY - 30, hex(0xeeeeee), 4);
        c.roundRect(27, knobY - 32, 36, 64, 18, hex(0xffd84d), 4);
    });
    // A kiss spot: the whole picture is the spot to touch; the heart in its middle is small, so the
    // spots above a girl's eyes and at her cheeks (about 20 points from the eyes) leave the eyes clear.
    book.add("phase5_heart_ero.png", 30, 30, [](Canvas& c) { c.heart(15, 15, 15, hex(0xff80ab, 0.95), 2); });
    // The kiss and the marks it leaves: a print smaller than a mouth, in the picture's upper part, so
    // the marks at a girl's cheeks sit above her mouth's corners, not beside them.
    book.add("phase5_lips.png", 28, 20, [](Canvas& c) { kissPrint(c, 14, 7, 17, -16, hex(0xe0204f, 0.9)); });
    book.add("phase5_thinking.png", 200, 140, [](Canvas& c) {
        Rgba w = hex(0xffffff);
        c.circle(30, 128, 7, w, 3);
        c.circle(46, 110, 11, w, 3);
        c.ellipse(110, 56, 84, 46, w, 4);
        c.circle(60, 30, 24, w, 0);
        c.circle(160, 30, 24, w, 0);
    });
    // Night over the room: dark blue, see-through, scaled 4 times to cover the screen.
    book.add("black_part.png", 256, 192, [](Canvas& c) { c.rect(0, 0, 256, 192, hex(0x050818, 0.72), 0); });
}
