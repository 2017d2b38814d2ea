/*
 * Registers the room pictures with the book, giving a file name, a pixel size and a function that
 * paints the picture. The decorations pass through one dispatcher, which picks a painter by
 * category and hands it an item number, a centre and a size. The painters measure their shapes as
 * fractions of that size, so one drawing serves both the button and the room picture. Later shapes
 * cover earlier ones, so the order of the calls is part of the drawing. The wall and lamp painters
 * sit in a named namespace because the meal's pictures call them too.
 */
#include <array>

#include "../PictureBook.h"
#include "Common.h"
#include "Room.h"

using namespace art;

// Phase 2: the room, its side panel and the 25 decorations (each drawn big for the room and small
// for its button, so the child sees on the button what comes out of it).
namespace {

// Position matters here: the rainbow's bands, the books, the looking glasses and the vase's
// flowers pick colours by index, so reordering the list recolours them. The rainbow and the books
// count on five entries.
const Rgba kColours[] = {hex(0xf25c54), hex(0x3fa7d6), hex(0x6cc551), hex(0xf7b32b), hex(0xa26ee0)};

// The y axis points down, so subtracting from cy moves up. Ears and body come before the head,
// which hides the parts of them it overlaps. The last numbers, such as 3, are not multiplied by s
// and stay the same on a small button as in the room.
void teddy(Canvas& c, double cx, double cy, double s) {
    Rgba fur = hex(0xc98a4b);
    c.circle(cx - s * 0.28, cy - s * 0.34, s * 0.12, fur, 3);
    c.circle(cx + s * 0.28, cy - s * 0.34, s * 0.12, fur, 3);
    c.ellipse(cx, cy + s * 0.2, s * 0.3, s * 0.26, fur, 3);
    c.circle(cx, cy - s * 0.15, s * 0.28, fur, 3);
    c.ellipse(cx, cy - s * 0.07, s * 0.12, s * 0.09, hex(0xf1d3a8), 0);
    c.smiley(cx, cy - s * 0.15, s * 0.45);
}

void sticker(Canvas& c, int n, double cx, double cy, double s) {
    switch (n) {
        case 1: teddy(c, cx, cy, s); break;
        case 2: c.star(cx, cy, s * 0.45, s * 0.2, 5, hex(0xffd84d), 3); c.smiley(cx, cy + s * 0.04, s * 0.3); break;
        case 3:
            // Radii shrink from 0.42 s to 0.18 s in steps of 0.06 s, the same as the line width,
            // so the five bands touch without gaps.
            for (int i = 0; i < 5; ++i) c.arc(cx, cy + s * 0.2, s * (0.42 - i * 0.06), 180, 360, kColours[i], s * 0.06);
            // The clouds come after the arcs so that they lie over the rainbow's two ends.
            cloud(c, cx - s * 0.38, cy + s * 0.2, s * 0.25);
            cloud(c, cx + s * 0.38, cy + s * 0.2, s * 0.25);
            break;
        case 4:
            // The string starts at 0.1 s below the centre, inside the balloon, whose lower edge is
            // at 0.2 s. Drawing it first lets the balloon hide that end.
            c.line(cx, cy + s * 0.1, cx + s * 0.05, cy + s * 0.45, kInk, 2);
            c.ellipse(cx, cy - s * 0.12, s * 0.26, s * 0.32, hex(0xff7aa8), 3);
            c.ellipse(cx - s * 0.08, cy - s * 0.24, s * 0.06, s * 0.09, hex(0xffffff, 0.6), 0);
            break;
        default:
            // Six petals stand 60 degrees apart. Their centres are 0.22 s from the middle and from
            // their neighbours, less than two petal radii (0.32 s), so they overlap, and the
            // yellow disc then closes the hole in the middle.
            for (int i = 0; i < 6; ++i) {
                double a = i * M_PI / 3;
                c.circle(cx + std::cos(a) * s * 0.22, cy + std::sin(a) * s * 0.22, s * 0.16, hex(0xa26ee0), 2);
            }
            c.circle(cx, cy, s * 0.15, hex(0xffd84d), 2);
            break;
    }
}

void frame(Canvas& c, int n, double cx, double cy, double w, double h) {
    // The number must be 1 to 5, because it indexes this array before the switch and its default
    // are reached. The same holds for the furniture's colours.
    Rgba edge = std::array<Rgba, 5>{hex(0xd4a24c), hex(0xe57373), hex(0x64b5f6), hex(0x81c784), hex(0xba68c8)}[n - 1];
    c.rect(cx - w / 2, cy - h / 2, w, h, edge, 4);
    // The two fractions differ to give a nearly even border on the wide frame. At size 62 the
    // frame is 58.9 by 49.6, which leaves about 7.1 at the sides and 6.9 above and below.
    double iw = w * 0.76, ih = h * 0.72, ix = cx - iw / 2, iy = cy - ih / 2;
    c.rect(ix, iy, iw, ih, hex(0xd9f2ff), 2);
    switch (n) {
        case 1: sun(c, cx, cy, ih * 0.22); break;
        case 2:
            c.rect(cx - iw * 0.18, cy, iw * 0.36, ih * 0.3, hex(0xf6a04d), 2);
            c.polygon({{cx - iw * 0.26, cy}, {cx, cy - ih * 0.3}, {cx + iw * 0.26, cy}}, hex(0xd9483b), 2);
            break;
        case 3:
            c.line(cx, cy + ih * 0.4, cx, cy - ih * 0.05, kLeafDark, 3);
            c.circle(cx, cy - ih * 0.12, ih * 0.16, hex(0xff7aa8), 2);
            c.circle(cx, cy - ih * 0.12, ih * 0.06, hex(0xffd84d), 0);
            break;
        case 4:
            c.ellipse(cx - iw * 0.05, cy, iw * 0.25, ih * 0.18, hex(0xf7b32b), 2);
            c.polygon({{cx + iw * 0.18, cy}, {cx + iw * 0.34, cy - ih * 0.16}, {cx + iw * 0.34, cy + ih * 0.16}}, hex(0xf7b32b), 2);
            c.circle(cx - iw * 0.16, cy - ih * 0.04, ih * 0.04, kInk, 0);
            break;
        default:
            // The outer corners stay 2 pixels inside the picture, so the hills do not run over its
            // edge.
            c.polygon({{ix + 2, iy + ih - 2}, {cx - iw * 0.1, cy - ih * 0.25}, {cx + iw * 0.1, cy}, {cx + iw * 0.25, cy - ih * 0.15},
                       {ix + iw - 2, iy + ih - 2}},
                      hex(0x8d99ae), 2);
            break;
    }
}

void furniture(Canvas& c, int n, double cx, double cy, double s) {
    Rgba wood = std::array<Rgba, 5>{hex(0xc98a4b), hex(0xf28da6), hex(0x5aa9e6), hex(0x8cc084), hex(0xf7c545)}[n - 1];
    switch (n) {
        case 1:  // a chair
            // This post runs the full height and so serves as both the backrest's upright and the
            // rear leg.
            c.rect(cx - s * 0.25, cy - s * 0.45, s * 0.08, s * 0.9, wood, 3);
            c.rect(cx - s * 0.25, cy - s * 0.45, s * 0.45, s * 0.3, wood, 3);
            c.rect(cx - s * 0.28, cy, s * 0.56, s * 0.1, wood, 3);
            c.rect(cx + s * 0.2, cy, s * 0.08, s * 0.45, wood, 3);
            break;
        case 2:  // a stool
            c.ellipse(cx, cy - s * 0.1, s * 0.32, s * 0.1, wood, 3);
            c.line(cx - s * 0.2, cy - s * 0.05, cx - s * 0.26, cy + s * 0.42, wood.darker(0.7), s * 0.07);
            c.line(cx + s * 0.2, cy - s * 0.05, cx + s * 0.26, cy + s * 0.42, wood.darker(0.7), s * 0.07);
            break;
        case 3:  // a small round table
            c.ellipse(cx, cy - s * 0.15, s * 0.42, s * 0.12, wood, 3);
            c.rect(cx - s * 0.04, cy - s * 0.1, s * 0.08, s * 0.5, wood.darker(0.75), 2);
            c.ellipse(cx, cy + s * 0.4, s * 0.2, s * 0.05, wood.darker(0.75), 2);
            break;
        case 4:  // a bookshelf
            c.rect(cx - s * 0.32, cy - s * 0.45, s * 0.64, s * 0.9, wood, 3);
            // Books are 0.1 s wide at a spacing of 0.13 s, so the shelf shows between them. Adding
            // the row shifts the colours by one, so a book differs from the one below it: the
            // first column runs through colours 0, 1 and 2.
            for (int r = 0; r < 3; ++r)
                for (int b = 0; b < 4; ++b)
                    c.rect(cx - s * 0.26 + b * s * 0.13, cy - s * 0.4 + r * s * 0.29, s * 0.1, s * 0.22, kColours[(r + b) % 5], 1.5);
            break;
        default:  // a toy box
            c.rect(cx - s * 0.42, cy - s * 0.15, s * 0.84, s * 0.5, wood, 3);
            c.rect(cx - s * 0.46, cy - s * 0.25, s * 0.92, s * 0.12, wood.darker(0.85), 3);
            // The toys follow the lid and dip slightly below its top edge, so they overlap it in
            // front.
            c.circle(cx - s * 0.2, cy - s * 0.32, s * 0.1, hex(0xf25c54), 2);
            c.star(cx + s * 0.15, cy - s * 0.33, s * 0.12, s * 0.05, 5, hex(0xffd84d), 2);
            break;
    }
}

void binoculars(Canvas& c, int n, double cx, double cy, double s) {
    // The remainder wraps numbers above 5 back to the first colour, but a number below 1 would
    // give a negative index.
    Rgba body = kColours[(n - 1) % 5];
    if (n <= 3) {  // binoculars in three colours
        for (double dx : {-0.22, 0.22}) {
            c.roundRect(cx + dx * s - s * 0.17, cy - s * 0.3, s * 0.34, s * 0.55, s * 0.1, body, 3);
            c.circle(cx + dx * s, cy + s * 0.28, s * 0.15, hex(0x3a3f4b), 3);
            c.circle(cx + dx * s, cy + s * 0.28, s * 0.08, hex(0x9fd3ff), 0);
        }
        // The barrels end 0.05 s either side of the centre. This bridge is 0.12 s wide, so it
        // spans the gap and overlaps both by 0.01 s.
        c.rect(cx - s * 0.06, cy - s * 0.15, s * 0.12, s * 0.18, body.darker(0.7), 2);
    } else if (n == 4) {  // a telescope on legs
        // The tube is drawn around its own origin: moving there before turning makes it rotate
        // about its middle. The restore must come before the legs, which use the canvas's own
        // coordinates.
        c.save();
        c.translate(cx, cy - s * 0.05);
        c.rotate(-25);
        c.roundRect(-s * 0.45, -s * 0.1, s * 0.9, s * 0.2, s * 0.08, body, 3);
        c.roundRect(s * 0.32, -s * 0.13, s * 0.14, s * 0.26, s * 0.05, body.darker(0.75), 3);
        c.restore();
        c.line(cx, cy, cx - s * 0.25, cy + s * 0.45, kInk, 4);
        c.line(cx, cy, cx + s * 0.25, cy + s * 0.45, kInk, 4);
    } else {  // a magnifying glass
        // The handle begins about 0.28 s from the glass's centre, just inside its 0.3 s radius, so
        // the rim drawn next covers the joint.
        c.line(cx + s * 0.1, cy + s * 0.1, cx + s * 0.4, cy + s * 0.4, kWoodDark, s * 0.12);
        c.circle(cx - s * 0.1, cy - s * 0.1, s * 0.3, hex(0x9fd3ff, 0.8), s * 0.07);
    }
}

void ornament(Canvas& c, int n, double cx, double cy, double s) {
    switch (n) {
        case 1:
        case 5: {  // lamps
            // The braces around this case are required: without them the later labels would jump
            // past the initialisation of this variable, which C++ forbids.
            Rgba shade = n == 1 ? hex(0xf7b32b) : hex(0x64b5f6);
            c.ellipse(cx, cy + s * 0.42, s * 0.2, s * 0.06, kWoodDark, 3);
            c.line(cx, cy + s * 0.4, cx, cy - s * 0.05, kWoodDark, s * 0.05);
            c.polygon({{cx - s * 0.14, cy - s * 0.42}, {cx + s * 0.14, cy - s * 0.42}, {cx + s * 0.28, cy - s * 0.05},
                       {cx - s * 0.28, cy - s * 0.05}},
                      shade, 3);
            c.circle(cx, cy, s * 0.06, hex(0xfff6a0), 0);
            break;
        }
        case 2:  // a vase of flowers
            c.polygon({{cx - s * 0.16, cy}, {cx + s * 0.16, cy}, {cx + s * 0.1, cy + s * 0.42}, {cx - s * 0.1, cy + s * 0.42}},
                      hex(0x5aa9e6), 3);
            // The stems leave the vase 0.05 s apart and spread to 0.18 s, and i + 1 turns -1, 0
            // and 1 into colour indices 0, 1 and 2.
            for (int i = -1; i <= 1; ++i) {
                c.line(cx + i * s * 0.05, cy, cx + i * s * 0.18, cy - s * 0.3, kLeafDark, 3);
                c.circle(cx + i * s * 0.18, cy - s * 0.32, s * 0.09, kColours[i + 1], 2);
            }
            break;
        case 3:  // a globe
            c.line(cx, cy + s * 0.2, cx, cy + s * 0.42, kWoodDark, s * 0.05);
            c.ellipse(cx, cy + s * 0.43, s * 0.18, s * 0.05, kWoodDark, 2);
            c.circle(cx, cy - s * 0.08, s * 0.3, hex(0x64b5f6), 3);
            c.ellipse(cx - s * 0.08, cy - s * 0.14, s * 0.12, s * 0.08, hex(0x81c784), 0);
            c.ellipse(cx + s * 0.12, cy + s * 0.04, s * 0.08, s * 0.06, hex(0x81c784), 0);
            break;
        default:  // a clock
            // Number 4 arrives here through the default, since 5 shares the lamp's case above.
            c.circle(cx, cy, s * 0.36, hex(0xf28da6), 4);
            c.circle(cx, cy, s * 0.28, hex(0xffffff), 2);
            c.line(cx, cy, cx, cy - s * 0.2, kInk, 3);
            c.line(cx, cy, cx + s * 0.14, cy, kInk, 3);
            break;
    }
}

// The items by category: stickers (teddy, star, rainbow, balloon, flower), frames (sun, house,
// flower, fish, hills), furniture (chair, stool, table, bookshelf, toy box), looking glasses
// (binoculars in three colours, telescope, magnifier) and ornaments (lamp, vase, globe, clock, lamp).
void item(Canvas& c, int category, int n, double cx, double cy, double s) {
    switch (category) {
        case 1: sticker(c, n, cx, cy, s); break;
        // Frames take a width and a height instead of one size, both derived from s to keep a
        // landscape shape that fits the same square.
        case 2: frame(c, n, cx, cy, s * 0.95, s * 0.8); break;
        case 3: furniture(c, n, cx, cy, s); break;
        case 4: binoculars(c, n, cx, cy, s); break;
        default: ornament(c, n, cx, cy, s); break;
    }
}

}  // namespace

namespace room {

// Wall and floor meet at y 520 and together fill the 768 rows (520 + 248). The meal's background
// is painted by this same function, so a change here shows in both phases.
void walls(Canvas& c) {
    c.verticalGradient(0, 0, 1024, 520, hex(0xffe7c2), hex(0xf7cf98));  // plank wall
    for (int x = 0; x < 1024; x += 64) c.line(x, 0, x, 520, hex(0xe8b878, 0.5), 3);
    c.verticalGradient(0, 520, 1024, 248, hex(0xc98a4b), hex(0x9c6331));  // floor
    for (int y = 540; y < 768; y += 36) c.line(0, y, 1024, y, kWoodDark.withAlpha(0.4), 2);
    // a window with leaves outside
    c.rect(760, 120, 200, 170, hex(0xffffff), 6);
    c.rect(772, 132, 176, 146, hex(0x8fd3f4), 2);
    // The leaves go between the pane and the glazing bar, so the bar at x 860, the window's
    // middle, stays in front of them.
    leafCluster(c, 830, 250, 80);
    c.line(860, 132, 860, 278, hex(0xffffff), 6);
}

// The shade's top sets the cord's length, and the rest hangs from it. The bulb reaches 82 pixels
// below it, so a canvas must be taller than shadeTop + 82: here 40 gives 122 of 130, and the
// meal's 150 gives 232 of 250. The shade is 140 wide, centred on the canvas.
void lamp(Canvas& c, double shadeTop) {
    double cx = c.width() / 2.0;
    c.line(cx, 0, cx, shadeTop, kInk, 4);
    c.polygon({{cx - 30, shadeTop}, {cx + 30, shadeTop}, {cx + 70, shadeTop + 60}, {cx - 70, shadeTop + 60}}, hex(0xf7b32b), 4);
    c.ellipse(cx, shadeTop + 68, 24, 14, hex(0xfff6a0), 2);
}

}  // namespace room

void addPhase2Pictures(PictureBook& book) {
    book.add("P2_ipad_size.png", 1024, 768, [](Canvas& c) { room::walls(c); });
    book.add("P2_Carpet.png", 620, 170, [](Canvas& c) {
        c.ellipse(310, 85, 300, 78, hex(0xe57373), 5);
        c.ellipse(310, 85, 250, 58, hex(0xffd27a), 0);
        c.ellipse(310, 85, 190, 40, hex(0x64b5f6), 0);
    });
    book.add("P2_doorpart.png", 120, 470, [](Canvas& c) {
        c.rect(4, 4, 112, 462, kWoodDark, 4);
        // The pane runs down to y 466, level with the bottom of the surround, so there is no sill.
        // The grass ends on the same line.
        c.rect(14, 14, 92, 452, hex(0x8fd3f4), 0);
        leafCluster(c, 60, 120, 80);
        c.rect(14, 360, 92, 106, hex(0x6fbf45), 0);
    });
    book.add("P2_door_02.png", 70, 480, [](Canvas& c) {
        // Both upright edges are 446 long, the right one 26 pixels lower, which makes the door
        // look as if it stands open at an angle.
        c.polygon({{6, 4}, {64, 30}, {64, 476}, {6, 450}}, kWood, 4);
        c.circle(52, 250, 7, hex(0xf4c430), 2);
    });
    book.add("P2_table2.png", 230, 170, [](Canvas& c) {  // a low sideboard
        c.rect(10, 30, 210, 120, kWood, 4);
        c.rect(22, 44, 88, 92, kWood.lighter(0.15), 3);
        c.rect(120, 44, 88, 92, kWood.lighter(0.15), 3);
        c.rect(4, 20, 222, 16, kWoodDark, 3);
        c.rect(20, 150, 14, 18, kWoodDark, 2);
        c.rect(196, 150, 14, 18, kWoodDark, 2);
    });
    book.add("P2_table.png", 240, 170, [](Canvas& c) {
        c.rect(6, 30, 228, 22, kWood, 4);
        c.rect(24, 52, 16, 114, kWoodDark, 3);
        c.rect(200, 52, 16, 114, kWoodDark, 3);
    });
    book.add("P2_dustbeen.png", 110, 130, [](Canvas& c) {
        c.polygon({{18, 30}, {92, 30}, {82, 126}, {28, 126}}, hex(0x78909c), 4);
        c.roundRect(8, 16, 94, 18, 8, hex(0x546e7a), 3);
        c.roundRect(40, 4, 30, 14, 6, hex(0x546e7a), 3);
        // The ribs lean inwards with the bin's tapering sides: the one at 38 ends at 40, the
        // middle one stays at 55, and the one at 72 ends at 70.
        for (double x : {38.0, 55.0, 72.0}) c.line(x, 44, x - 2 * (x - 55) / 17, 114, hex(0x546e7a), 4);
    });
    book.add("P2_light.png", 160, 130, [](Canvas& c) { room::lamp(c, 40); });
    book.add("indication_ero.png", 90, 90, [](Canvas& c) {
        // The same arc is drawn twice, white at 12 and then orange at 7, which leaves a white rim
        // of 2.5 on either side.
        c.arc(45, 55, 30, 180, 300, hex(0xffffff), 12);
        c.arc(45, 55, 30, 180, 300, hex(0xff9f1c), 7);
        c.polygon({{68, 14}, {82, 40}, {56, 40}}, hex(0xff9f1c), 3);
    });
    book.add("P2_big_size.png", 110, 110, [](Canvas& c) {
        // A translucent black tile 4 pixels lower goes first, and the strip left showing under the
        // cream tile reads as its shadow. The small tile does the same with 3 pixels.
        c.roundRect(5, 8, 100, 100, 26, hex(0x000000, 0.2), 0);
        c.roundRect(5, 4, 100, 100, 26, hex(0xfff6e0), 5);
    });
    book.add("P2_small_size.png", 96, 96, [](Canvas& c) {
        c.roundRect(4, 7, 88, 86, 22, hex(0x000000, 0.2), 0);
        c.roundRect(4, 4, 88, 86, 22, hex(0xe0f2ff), 4);
    });
    // The order must follow the category numbers used by the dispatcher. The icon shows the first
    // item of its category.
    const char* icons[] = {"P2_big_stickers.png", "P2_big_frame.png", "P2_big_table.png", "P2_big_durbeen.png", "P2_big_lamp.png"};
    for (int cat = 1; cat <= 5; ++cat)
        book.add(icons[cat - 1], 80, 80, [cat](Canvas& c) { item(c, cat, 1, 40, 40, 68); });
    // Item buttons, the room items, in the spellings the game uses for each family.
    const char* buttonPrefix[] = {"P2_sticker1_", "P2_frame1_", "P2_table1_", "P2_durbeen1_", "P2_decoration1_"};
    // These prefixes run parallel to the button ones and to the sizes below, one entry per
    // category. Sticker 2 becomes P2_sticker1_2.png as a button and P2_sticker2.png in the room;
    // the extra underscore keeps the two families from colliding.
    const char* roomPrefix[] = {"P2_sticker", "P2_frame2_", "P2_table2_", "P2_durbeen2_", "P2_decortion2_"};
    const int roomW[] = {140, 150, 180, 150, 130}, roomH[] = {140, 130, 170, 120, 170};
    for (int cat = 1; cat <= 5; ++cat)
        for (int n = 1; n <= 5; ++n) {
            // An item of size 62 in a 72 pixel square leaves a margin of about 5 around it.
            book.add(buttonPrefix[cat - 1] + std::to_string(n) + ".png", 72, 72,
                     [cat, n](Canvas& c) { item(c, cat, n, 36, 36, 62); });
            int w = roomW[cat - 1], h = roomH[cat - 1];
            // The shorter side sets the size, so a drawing cannot outgrow a canvas that is not
            // square: furniture at 180 by 170 gets 170 * 0.92 = 156.4. The numbers are captured by
            // value, so the painter does not depend on the loop variables still existing.
            book.add(roomPrefix[cat - 1] + std::to_string(n) + ".png", w, h,
                     [cat, n, w, h](Canvas& c) { item(c, cat, n, w / 2.0, h / 2.0, std::min(w, h) * 0.92); });
        }
}
