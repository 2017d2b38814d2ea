/*
 * Draws two houses as numbered parts, each given in design points with y up and turned into canvas
 * pixels by a Map. drawPart looks up the paint for a colour number and passes it to house1 or
 * house2, which build the part with the helpers at, box, planks and deck. A part knows nothing of
 * what is already on the canvas, so the order of the calls alone decides what covers what.
 * drawWhole holds that order for a complete house, and partsOfShape groups parts into building
 * stages.
 */
#include "Houses.h"

#include "Common.h"

namespace houses {

// The values fill Paint in field order: walls, roof, trim, deck, accent. A number other than 1 to
// 3 gives the greys.
Paint paintOf(int colour) {
    switch (colour) {
        case 1: return {hex(0xf6a04d), hex(0xd9483b), hex(0xfff1c1), hex(0xb7793f), hex(0x6cc551)};
        case 2: return {hex(0x6bb6ea), hex(0x2e4a9e), hex(0xffffff), hex(0x9c7a5b), hex(0xf7d046)};
        case 3: return {hex(0x9ee0a1), hex(0x8e5cc2), hex(0xffe4f2), hex(0xc98a6b), hex(0xff7aa8)};
        // The grey walls have equal red and green, which house1 uses to recognise this paint; keep
        // them equal, and keep them different in the other paints.
        default: return {hex(0xcfcfcf), hex(0xaaaaaa), hex(0xe8e8e8), hex(0xb8b8b8), hex(0x9c9c9c)};
    }
}

namespace {

using Pts = std::vector<std::pair<double, double>>;

std::vector<Pt> at(const Map& m, const Pts& pts) {
    std::vector<Pt> out;
    for (auto [x, y] : pts) out.push_back(m(x, y));
    return out;
}

// A rectangle given by its design-space corners (left, bottom, right, top).
void box(Canvas& c, const Map& m, double l, double b, double r, double t, Rgba fill, double outline = 3) {
    // Design y points up but pixel y points down, so the rectangle starts at its top left corner
    // (l, t). With a map that puts (522, 425) on pixel (320, 320) at scale 1, the box 380, 240,
    // 640, 500 starts at (178, 245) and is 260 pixels square.
    Pt p = m(l, t);
    // The outline shrinks with the map, and the extra 0.5 keeps it visible: at scale 0.16 a width
    // of 3 becomes 0.98 instead of 0.48.
    c.rect(p.x, p.y, m.len(r - l), m.len(t - b), fill, outline * m.k + 0.5);
}

void planks(Canvas& c, const Map& m, double l, double b, double r, double t, Rgba fill) {
    // Walls from 240 to 500 get nine seams, 266 to 474; the 40 unit high platform gets one, at
    // 226.
    for (double y = b + 26; y < t - 6; y += 26) {
        Pt p = m(l + 6, y), q = m(r - 6, y);
        c.line(p.x, p.y, q.x, q.y, fill.darker(0.75).withAlpha(0.6), m.len(2) + 0.5);
    }
}

// The platform in the tree with its posts and the ladder down to the ground.
void deck(Canvas& c, const Map& m, double l, double r, const Paint& p) {
    for (double x : {l + 30, r - 30}) box(c, m, x - 8, 120, x + 8, 200, p.deck.darker(0.8));
    // The ladder stands at a fixed x, whatever l and r are. Its top rung reaches 203, and the
    // platform, drawn later, covers that end.
    for (double y = 130; y < 200; y += 22) box(c, m, 560, y, 600, y + 7, p.deck.darker(0.85), 2);
    box(c, m, 556, 110, 564, 200, p.deck.darker(0.7), 2);
    box(c, m, 596, 110, 604, 200, p.deck.darker(0.7), 2);
    box(c, m, l, 200, r, 240, p.deck);
    planks(c, m, l, 200, r, 240, p.deck);
    for (double x = l + 20; x < r; x += 40) box(c, m, x, 240, x + 6, 262, p.trim, 2);
    box(c, m, l, 260, r, 266, p.trim, 2);
}

// A part number outside 1 to 8 matches no case and draws nothing.
void house1(Canvas& c, const Map& m, int part, const Paint& p) {
    switch (part) {
        case 1: deck(c, m, 300, 720, p); break;
        case 2:  // the walls
            box(c, m, 380, 240, 640, 500, p.walls);
            planks(c, m, 380, 240, 640, 500, p.walls);
            break;
        case 3:  // the lean-to on the left
            c.polygon(at(m, {{290, 240}, {380, 240}, {380, 460}, {280, 410}}), p.walls.darker(0.88), m.len(3) + 0.5);
            c.polygon(at(m, {{270, 405}, {380, 462}, {380, 480}, {262, 418}}), p.roof, m.len(3) + 0.5);
            box(c, m, 310, 300, 355, 350, p.trim);
            break;
        case 4: {  // the door and the window
            box(c, m, 390, 240, 452, 402, p.trim);
            box(c, m, 398, 240, 444, 394, p.deck.darker(0.85));
            Pt knob = m(434, 320);
            c.circle(knob.x, knob.y, m.len(5) + 0.5, p.accent, 1);
            box(c, m, 518, 388, 622, 472, p.trim);
            // Equal red and green in the walls mean the grey paint. The pane is then 0.6 opaque
            // and lets the trim behind it dull the blue; in the three colours it is solid.
            box(c, m, 528, 398, 612, 462, hex(0xbfe8ff).withAlpha(p.walls.r == p.walls.g ? 0.6 : 1));
            Pt a = m(570, 398), b = m(570, 462), d = m(528, 430), e = m(612, 430);
            c.line(a.x, a.y, b.x, b.y, p.trim, m.len(5));
            c.line(d.x, d.y, e.x, e.y, p.trim, m.len(5));
            break;
        }
        case 5:  // the chimney, behind the roof
            // At x = 420 the roof's edge is at about 565 and at x = 478 about 628, so a base at
            // 560 is hidden once the roof is drawn over it.
            box(c, m, 420, 560, 478, 716, p.roof.darker(0.7));
            box(c, m, 414, 704, 484, 720, p.trim);
            break;
        case 6:  // the roof
            c.polygon(at(m, {{350, 490}, {670, 490}, {510, 662}}), p.roof, m.len(4) + 0.5);
            break;
        case 7: {  // the eaves
            Pt l = m(346, 488), t = m(510, 666), r = m(674, 488);
            c.polyline({l, t, r}, p.trim, m.len(10) + 0.5);
            break;
        }
        case 8: {  // a round window with a heart in the gable
            Pt o = m(510, 600);
            c.circle(o.x, o.y, m.len(26), p.trim, m.len(3) + 0.5);
            c.heart(o.x, o.y, m.len(30), p.accent, m.len(2));
            break;
        }
    }
}

void house2(Canvas& c, const Map& m, int part, const Paint& p) {
    switch (part) {
        case 1: deck(c, m, 290, 760, p); break;
        case 2: {  // the tower on the right with its pointed cap
            box(c, m, 660, 240, 752, 560, p.walls.darker(0.9));
            planks(c, m, 660, 240, 752, 560, p.walls.darker(0.9));
            c.polygon(at(m, {{648, 556}, {764, 556}, {706, 650}}), p.roof, m.len(4) + 0.5);
            box(c, m, 688, 470, 724, 520, hex(0xbfe8ff));
            break;
        }
        case 3: {  // the round window: a wall patch that fills the opening of the front wall
            // The patch starts at 385 while the opening in part 4 starts at 368. The flower box of
            // part 5 spans 368 to 388 and covers the strip left between them.
            box(c, m, 555, 385, 655, 462, p.walls);
            Pt o = m(605, 424);
            c.circle(o.x, o.y, m.len(30), p.trim, m.len(3) + 0.5);
            c.circle(o.x, o.y, m.len(22), hex(0xbfe8ff), m.len(2));
            break;
        }
        case 4: {  // the front wall with its door, open where the window goes
            Rgba w = p.walls;
            cairo_t* cr = c.cr();
            // Drops any path left on the canvas's cairo context, which would otherwise be filled
            // along with the wall.
            cairo_new_path(cr);
            std::vector<Pt> outer = at(m, {{300, 240}, {660, 240}, {660, 470}, {300, 470}});
            std::vector<Pt> hole = at(m, {{555, 368}, {655, 368}, {655, 462}, {555, 462}});
            // Both outlines run in the same direction, so the winding rule would fill the opening
            // too. Even-odd leaves it empty, and part 3 shows through even when it was drawn
            // earlier.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_move_to(cr, outer[0].x, outer[0].y);
            for (auto& q : outer) cairo_line_to(cr, q.x, q.y);
            cairo_close_path(cr);
            cairo_move_to(cr, hole[0].x, hole[0].y);
            for (auto& q : hole) cairo_line_to(cr, q.x, q.y);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, w.r, w.g, w.b, w.a);
            // Keeps the path for the stroke below, which outlines the wall and the opening
            // together.
            cairo_fill_preserve(cr);
            Rgba e = w.darker(0.55);
            cairo_set_source_rgba(cr, e.r, e.g, e.b, 1);
            cairo_set_line_width(cr, m.len(3) + 0.5);
            cairo_stroke(cr);
            // The fill rule stays set on the context, so it goes back to cairo's default before
            // other shapes are filled.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            box(c, m, 420, 240, 490, 400, p.trim);
            box(c, m, 428, 240, 482, 392, p.deck.darker(0.85));
            Pt knob = m(472, 318);
            c.circle(knob.x, knob.y, m.len(5) + 0.5, p.accent, 1);
            break;
        }
        case 5:  // the flower box under the window
            box(c, m, 552, 368, 658, 388, p.deck);
            for (double x = 566; x < 650; x += 22) {
                Pt f = m(x, 394);
                c.circle(f.x, f.y, m.len(8) + 0.5, p.accent, 1);
            }
            break;
        case 6:  // the big roof, rising to the left
            c.polygon(at(m, {{270, 470}, {690, 470}, {345, 705}}), p.roof, m.len(4) + 0.5);
            break;
        case 7: {  // stripes along the roof
            for (double f : {0.3, 0.6}) {
                // Finds the points at the fraction f up the left and right edges of the roof,
                // whose height is 705 - 470 = 235. For f = 0.3 they are (292.5, 540.5) and (586.5,
                // 540.5), so the stripe is level. New roof corners in part 6 must be copied here.
                Pt a = m(270 + (345 - 270) * f, 470 + 235 * f), b = m(690 + (345 - 690) * f, 470 + 235 * f);
                c.line(a.x, a.y, b.x, b.y, p.trim, m.len(8) + 0.5);
            }
            break;
        }
        case 8: {  // the flag on the top
            Pt a = m(345, 702), b = m(345, 744);
            // The pole starts 3 units below the roof's peak at 705, so the two join without a gap.
            c.line(a.x, a.y, b.x, b.y, art::kWoodDark, m.len(4) + 0.5);
            c.polygon(at(m, {{347, 744}, {392, 734}, {347, 722}}), p.accent, m.len(2) + 0.5);
            break;
        }
        case 9: {  // the attic window
            Pt o = m(420, 540);
            // The lower stripe, at 540.5, runs right behind this window, so part 9 has to be drawn
            // after part 7.
            c.roundRect(o.x - m.len(24), o.y - m.len(22), m.len(48), m.len(44), m.len(8), p.trim, m.len(3) + 0.5);
            c.roundRect(o.x - m.len(16), o.y - m.len(14), m.len(32), m.len(28), m.len(5), hex(0xbfe8ff), m.len(2));
            break;
        }
    }
}

}  // namespace

int partCount(int house) { return house == 1 ? 8 : 9; }
// These counts must equal the lengths of the lists in partsOfShape, because callers loop up to
// them.
int shapeCount(int house) { return house == 1 ? 5 : 6; }

std::vector<int> partsOfShape(int house, int shape) {
    // Which coloured parts replace which grey stage (the painting taps of phase 1).
    static const std::vector<int> house1[] = {{1}, {2}, {4}, {3}, {5, 6, 7}};
    // The wall (4) comes a stage before the window patch (3), so its opening stays empty until the
    // next stage. Part 8, the flag here and the heart window in house 1, belongs to no stage.
    static const std::vector<int> house2[] = {{1}, {2}, {4}, {3}, {6, 7, 9}, {5}};
    // Shapes count from 1 and are not checked, so stay within shapeCount(house). Any house other
    // than 1 is taken as house 2.
    return house == 1 ? house1[shape - 1] : house2[shape - 1];
}

void drawPart(Canvas& c, const Map& m, int house, int part, int colour) {
    Paint p = paintOf(colour);
    if (house == 1)
        house1(c, m, part, p);
    else
        house2(c, m, part, p);
}

void drawWhole(Canvas& c, const Map& m, int house, int colour) {
    // part 5 of house 1 (the chimney) lies behind the others
    std::vector<int> order = house == 1 ? std::vector<int>{5, 1, 2, 3, 4, 6, 7, 8}
                                        : std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9};
    // For house 2 plain number order works: patch 3 shows through the opening of wall 4, and
    // window 9 covers the stripe of part 7.
    for (int part : order) drawPart(c, m, house, part, colour);
}

}  // namespace houses
