/*
 * Paints small scenery and button pieces straight onto a Canvas, in pixels with y pointing down. A
 * piece is built from overlapping shapes, so later calls cover earlier ones and the order of calls
 * is part of the picture. The functions keep no state of their own and share just the colour
 * constants and, for the grass, the canvas's cairo context. A background from garden has to come
 * first because it fills the whole canvas. A button is built in three steps: disc, icon, then
 * caption, with the disc and caption given the same centre and radius.
 */
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "../Canvas.h"

// Pieces several screens draw: the garden, wood, buttons, arrows, clouds.
namespace art {

inline const Rgba kInk = hex(0x3a2a1a);
inline const Rgba kWood = hex(0xb7793f);
inline const Rgba kWoodDark = hex(0x7f4f25);
inline const Rgba kLeaf = hex(0x5cb848);
inline const Rgba kLeafDark = hex(0x3d8a31);
inline const Rgba kSky = hex(0x8fd3f4);
inline const Rgba kNight = hex(0x1d2456);

// Here s is not the full width: the flat base reaches 0.75 s to each side, so s = 150 gives a
// cloud 225 pixels wide. The puffs have no outline, which hides the seams between them; a
// translucent colour would show the overlaps.
inline void cloud(Canvas& c, double cx, double cy, double s, Rgba colour = hex(0xffffff)) {
    c.circle(cx - s * 0.45, cy + s * 0.1, s * 0.32, colour, 0);
    c.circle(cx, cy - s * 0.1, s * 0.42, colour, 0);
    c.circle(cx + s * 0.45, cy + s * 0.08, s * 0.3, colour, 0);
    c.roundRect(cx - s * 0.75, cy + s * 0.05, s * 1.5, s * 0.35, s * 0.17, colour, 0);
}

inline void sun(Canvas& c, double cx, double cy, double r) {
    for (int i = 0; i < 12; ++i) {
        // Twelve steps of 30 degrees close the circle. The rays run from 1.2 r to 1.6 r, so allow
        // at least 1.6 r of room around the centre.
        double a = i * M_PI / 6;
        c.line(cx + std::cos(a) * r * 1.2, cy + std::sin(a) * r * 1.2, cx + std::cos(a) * r * 1.6,
               cy + std::sin(a) * r * 1.6, hex(0xffc93c), r * 0.15);
    }
    c.circle(cx, cy, r, hex(0xffd84d), 3);
}

// Sky gradient over the top, rolling grass below `groundY`.
inline void garden(Canvas& c, double groundY) {
    c.verticalGradient(hex(0x6cc4f0), hex(0xd7f1fb));
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 0, groundY);
    // The last bump starts at or before the right edge and ends beyond it, so the grass reaches
    // the edge even when the width is no multiple of 64. With width 1000 it starts at 960 and ends
    // at 1024. The control points lie 18 pixels up, which lifts the crest 13.5 pixels above
    // groundY.
    for (int x = 0; x <= c.width(); x += 64)
        cairo_curve_to(cr, x + 20, groundY - 18, x + 44, groundY - 18, x + 64, groundY);
    cairo_line_to(cr, c.width(), c.height());
    cairo_line_to(cr, 0, c.height());
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.45, 0.76, 0.32);
    cairo_fill(cr);
    // Starts fully transparent 40 pixels below the ground line, so the darker green fades in
    // without a visible edge.
    c.verticalGradient(0, groundY + 40, c.width(), c.height() - groundY - 40, hex(0x6fbf45, 0), hex(0x4e9a32, 0.8));
    for (int i = 0; i < 40; ++i) {
        // Fixed multipliers scatter the flowers the same way on every run. On a 1024 x 768 canvas
        // with groundY 300, i = 10 gives x = 1370 % 1024 = 346 and y = 330 + 530 % 428 = 432. The
        // max keeps the divisor at 1 or more when there is little grass.
        double x = (i * 137) % c.width(), y = groundY + 30 + (i * 53) % std::max(1, int(c.height() - groundY - 40));
        c.circle(x, y, 4, i % 3 ? hex(0xffffff) : hex(0xffd84d), 0);
    }
}

// The corners of a rounded box as a polygon (for clipping to a card or a round swatch).
inline std::vector<Pt> roundedBox(double x, double y, double w, double h, double r) {
    std::vector<Pt> pts;
    // The corner centres go clockwise from the top right, matching the angles below; another order
    // would make the outline cross itself. Keep r within half the shorter side. At exactly half of
    // a square the four centres coincide and the result is a circle.
    const Pt centres[] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= 8; ++i) {
            // Corner k sweeps a quarter turn from k * 90 - 90 degrees in nine points: the top
            // right one goes from -90 (straight up) to 0 (right). The straight sides come from
            // joining the end of one corner to the start of the next, 36 points in all.
            double a = (k * 90 - 90 + i * 90.0 / 8) * M_PI / 180;
            pts.push_back({centres[k].x + r * std::cos(a), centres[k].y + r * std::sin(a)});
        }
    return pts;
}

inline void woodPanel(Canvas& c, double x, double y, double w, double h, double r = 18) {
    c.roundRect(x, y, w, h, r, kWood, 5);
    // Seams stop more than 10 pixels above the bottom edge, so none runs into the border. A panel
    // 568 high at y = 6 gets 21 of them, from 28 to 548.
    for (double yy = y + 22; yy < y + h - 10; yy += 26) c.line(x + 12, yy, x + w - 12, yy, kWoodDark.withAlpha(0.35), 2);
}

// A round button with a white rim; the icon is drawn by the caller over it.
inline void roundButton(Canvas& c, double cx, double cy, double r, Rgba colour) {
    // The shadow lies 4 pixels lower, so the button needs r + 4 pixels of room below its centre.
    c.circle(cx, cy + 4, r, colour.darker(0.5).withAlpha(0.5), 0);
    c.circle(cx, cy, r, hex(0xffffff), 0);
    c.circle(cx, cy, r - 6, colour, 3);
    c.ellipse(cx - r * 0.25, cy - r * 0.45, r * 0.4, r * 0.18, hex(0xffffff, 0.35), 0);
}

// The short caption of a round button, inside its coloured disc below the icon (clear of the rim).
inline void buttonCaption(Canvas& c, const std::string& text, double cx, double cy, double r) {
    // The 6 must match the rim width in roundButton, since inner is the radius of the coloured
    // disc.
    double inner = r - 6, y = cy + inner * 0.55, size = inner * 0.32;
    // Measures the disc's width half a text size below y, where it is narrower than at y itself.
    // For r = 54, inner is 48, the distance from the centre is 34.08 and halfChord about 33.8,
    // leaving about 61.6 pixels for the text. That distance is 0.71 of inner, so the root stays
    // real.
    double halfChord = std::sqrt(inner * inner - (y - cy + size * 0.5) * (y - cy + size * 0.5));
    c.labelFit(text, cx, y, size, halfChord * 2 - 6, hex(0xffffff), hex(0x000000, 0.4));
}

// An arrow pointing right (dir = 1) or left (dir = -1) inside a box of size s centred on (cx, cy).
inline void arrow(Canvas& c, double cx, double cy, double s, double dir, Rgba colour) {
    double h = s * 0.5;
    // Only the x offsets are multiplied by dir, so -1 mirrors the arrow; a value other than 1 or
    // -1 would also stretch it sideways.
    c.polygon({{cx - dir * h * 0.9, cy - h * 0.35},
               {cx + dir * h * 0.1, cy - h * 0.35},
               {cx + dir * h * 0.1, cy - h * 0.8},
               {cx + dir * h * 0.95, cy},
               {cx + dir * h * 0.1, cy + h * 0.8},
               {cx + dir * h * 0.1, cy + h * 0.35},
               {cx - dir * h * 0.9, cy + h * 0.35}},
              colour, 3);
}

inline void leafCluster(Canvas& c, double cx, double cy, double s) {
    c.circle(cx - s * 0.35, cy + s * 0.1, s * 0.35, kLeafDark, 3);
    c.circle(cx + s * 0.35, cy + s * 0.05, s * 0.35, kLeafDark, 3);
    c.circle(cx, cy - s * 0.2, s * 0.42, kLeaf, 3);
    c.circle(cx - s * 0.15, cy - s * 0.3, s * 0.12, hex(0x86d66e), 0);
}

inline void speaker(Canvas& c, double cx, double cy, double s, bool on) {
    c.polygon({{cx - s * 0.4, cy - s * 0.15},
               {cx - s * 0.2, cy - s * 0.15},
               {cx + s * 0.05, cy - s * 0.38},
               {cx + s * 0.05, cy + s * 0.38},
               {cx - s * 0.2, cy + s * 0.15},
               {cx - s * 0.4, cy + s * 0.15}},
              hex(0xffffff), 0);
    if (on) {
        // Both waves are centred on the cone's mouth and open to the right. The cross of the off
        // state takes the same space.
        c.arc(cx + s * 0.05, cy, s * 0.2, -45, 45, hex(0xffffff), s * 0.07);
        c.arc(cx + s * 0.05, cy, s * 0.34, -45, 45, hex(0xffffff), s * 0.07);
    } else {
        c.line(cx + s * 0.15, cy - s * 0.15, cx + s * 0.42, cy + s * 0.15, hex(0xffffff), s * 0.08);
        c.line(cx + s * 0.15, cy + s * 0.15, cx + s * 0.42, cy - s * 0.15, hex(0xffffff), s * 0.08);
    }
}

inline void musicNote(Canvas& c, double cx, double cy, double s, Rgba colour) {
    c.ellipse(cx - s * 0.22, cy + s * 0.28, s * 0.16, s * 0.12, colour, 0);
    c.ellipse(cx + s * 0.26, cy + s * 0.2, s * 0.16, s * 0.12, colour, 0);
    // The stems stand just inside the right edge of each note head, and the beam below joins their
    // upper ends.
    c.line(cx - s * 0.08, cy + s * 0.28, cx - s * 0.08, cy - s * 0.3, colour, s * 0.07);
    c.line(cx + s * 0.4, cy + s * 0.2, cx + s * 0.4, cy - s * 0.38, colour, s * 0.07);
    c.line(cx - s * 0.08, cy - s * 0.3, cx + s * 0.4, cy - s * 0.38, colour, s * 0.12);
}

// A cupcake of one of three flavours, in a box of size s.
inline void cupcake(Canvas& c, double cx, double cy, double s, int flavour) {
    const Rgba cream[] = {hex(0xff9ccf), hex(0xfff3d6), hex(0x9bdc7a)};
    const Rgba cup[] = {hex(0x5aa9e6), hex(0xe35d5d), hex(0xf2b33d)};
    // Flavours count from 1 and wrap, so 4 looks like 1. Zero or less is not allowed: the
    // remainder would be negative and index before the arrays.
    Rgba top = cream[(flavour - 1) % 3], base = cup[(flavour - 1) % 3];
    c.polygon({{cx - s * 0.36, cy}, {cx + s * 0.36, cy}, {cx + s * 0.26, cy + s * 0.42}, {cx - s * 0.26, cy + s * 0.42}},
              base, 3);
    // The pleats are 0.11 s apart at the top and 0.08 s at the bottom, to follow the taper of the
    // cup.
    for (int i = -2; i <= 2; ++i) c.line(cx + i * s * 0.11, cy + 3, cx + i * s * 0.08, cy + s * 0.4, base.darker(0.75), 2);
    c.circle(cx - s * 0.2, cy - s * 0.05, s * 0.2, top, 3);
    c.circle(cx + s * 0.2, cy - s * 0.05, s * 0.2, top, 3);
    c.circle(cx, cy - s * 0.22, s * 0.24, top, 3);
    c.circle(cx, cy - s * 0.45, s * 0.08, hex(0xd62d3a), 2);
}

inline void coffeeCup(Canvas& c, double cx, double cy, double s, double fill) {
    // The handle comes before the body, which then covers its ends.
    c.arc(cx + s * 0.32, cy, s * 0.14, -90, 90, hex(0xffffff), s * 0.08);
    c.arc(cx + s * 0.32, cy, s * 0.14, -90, 90, hex(0x8a5a3a), 2);
    c.roundRect(cx - s * 0.35, cy - s * 0.28, s * 0.65, s * 0.6, s * 0.14, hex(0xffffff), 3);
    // The fill level changes only the height of the coffee's ellipse, not its width. The added
    // pixel keeps a nearly empty cup visible, while 0 draws no coffee.
    if (fill > 0) c.ellipse(cx - s * 0.03, cy - s * 0.2, s * 0.28, s * 0.07 * fill + 1, hex(0x7a4a26), 0);
    c.ellipse(cx - s * 0.03, cy + s * 0.36, s * 0.42, s * 0.08, hex(0xf0e6da), 2);
}

}  // namespace art
