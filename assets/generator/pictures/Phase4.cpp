#include <algorithm>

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

Pt at(double x, double y) { return patternPixel({x, y}); }
// A length in design points as canvas pixels.
double len(double d) { return d / kPatternScale; }

double distanceToSegment(Pt p, Pt a, Pt b) {
    double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Where star i's number goes: of eight places around the star, the one furthest from the other
// stars and from the lines the child will draw between them.
Pt numberPlace(const std::vector<Pt>& px, size_t i, double away) {
    Pt best = px[i];
    double bestRoom = -1;
    for (int k = 0; k < 8; ++k) {
        double a = (k * 45 - 45) * M_PI / 180;
        Pt b{px[i].x + away * std::cos(a), px[i].y + away * std::sin(a)};
        double room = 1e9;
        for (size_t j = 0; j + 1 < px.size(); ++j) {
            if (j != i) room = std::min(room, std::hypot(b.x - px[j].x, b.y - px[j].y) - 16);
            room = std::min(room, distanceToSegment(b, px[j], px[j + 1]));
        }
        if (room > bestRoom + 0.5) bestRoom = room, best = b;
    }
    return best;
}

// The stars the child connects: each as wide as the 40-point square a stroke must reach
// (30 pixels here at scale 1.3), the first one golden, each with its number on a dark disc.
void starPattern(Canvas& c, int pattern) {
    const auto& pts = kPatterns[pattern - 1];
    std::vector<Pt> px;
    for (const auto& p : pts) px.push_back(patternPixel(p));
    for (size_t i = 0; i + 1 < px.size(); ++i) {  // the last point is the first again
        Pt q = px[i];
        c.glow(q.x, q.y, 4, 9, 16, hex(0xfff59d, 0.55));
        c.star(q.x, q.y, 15, 6.5, 5, i == 0 ? hex(0xffca28) : hex(0xfffde7), 2);
        Pt n = numberPlace(px, i, 23);
        c.circle(n.x, n.y, 10, hex(0x1d2456), 2);  // opaque: nothing drawn under the picture shows through
        c.labelFit(std::to_string(i + 1), n.x, n.y, 13, 15, hex(0xffffff), hex(0x1d2456, 0));
    }
}

// The outline through the star points: straight, or as a smooth curve through each of them.
void outlinePath(cairo_t* cr, const std::vector<Pt>& q, bool smooth) {
    size_t n = q.size() - 1;  // the last point closes the shape
    cairo_new_path(cr);
    cairo_move_to(cr, q[0].x, q[0].y);
    for (size_t i = 0; i < n; ++i) {
        Pt p0 = q[(i + n - 1) % n], p1 = q[i], p2 = q[(i + 1) % n], p3 = q[(i + 2) % n];
        if (smooth)
            cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                           p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
        else
            cairo_line_to(cr, p2.x, p2.y);
    }
    cairo_close_path(cr);
}

// The cloud's edge: a puff bulging outwards between every two stars.
void puffyPath(cairo_t* cr, const std::vector<Pt>& q) {
    size_t n = q.size() - 1;
    double area = 0;
    for (size_t i = 0; i < n; ++i) area += q[i].x * q[i + 1].y - q[i + 1].x * q[i].y;
    double out = area > 0 ? 1 : -1;  // which side of each edge is outside
    cairo_new_path(cr);
    cairo_move_to(cr, q[0].x, q[0].y);
    for (size_t i = 0; i < n; ++i) {
        Pt a = q[i], b = q[i + 1];
        double nx = (b.y - a.y) * out, ny = -(b.x - a.x) * out;  // outward normal, as long as the edge
        cairo_curve_to(cr, a.x + (b.x - a.x) * 0.1 + nx * 0.45, a.y + (b.y - a.y) * 0.1 + ny * 0.45,
                       a.x + (b.x - a.x) * 0.9 + nx * 0.45, a.y + (b.y - a.y) * 0.9 + ny * 0.45, b.x, b.y);
    }
    cairo_close_path(cr);
}

void fillPath(Canvas& c, Rgba fill, double outline) {
    cairo_t* cr = c.cr();
    cairo_set_source_rgba(cr, fill.r, fill.g, fill.b, fill.a);
    cairo_fill_preserve(cr);
    Rgba e = fill.darker(0.55);
    cairo_set_source_rgba(cr, e.r, e.g, e.b, 1);
    cairo_set_line_width(cr, outline);
    cairo_stroke(cr);
}

void clipToPath(Canvas& c) {
    cairo_clip(c.cr());
}

void eye(Canvas& c, Pt p, double r) {
    c.circle(p.x, p.y, r, kInk, 0);
    c.circle(p.x + r * 0.35, p.y - r * 0.35, r * 0.35, hex(0xffffff), 0);
}

// A snail: the spiral of stars is its shell, on a soft body with a head and two eye stalks.
void snail(Canvas& c, const std::vector<Pt>& q) {
    Rgba body = hex(0xa5d6a7), shell = kShapeColours[0];
    Pt tail = at(290, 300), nose = at(790, 300);
    c.roundRect(tail.x, at(0, 336).y, nose.x - tail.x, len(52), len(24), body, 3);
    Pt head = at(760, 392);
    c.line(head.x, head.y, at(730, 320).x, at(730, 320).y, body, len(46));
    for (auto [tipX, tipY] : std::vector<std::pair<double, double>>{{792, 500}, {742, 512}}) {
        Pt tip = at(tipX, tipY), base = at(tipX > 760 ? 772 : 750, 418);
        c.line(base.x, base.y, tip.x, tip.y, body.darker(0.75), 6);
        c.line(base.x, base.y, tip.x, tip.y, body, 3.5);
        c.circle(tip.x, tip.y, 8, hex(0xffffff), 2);
        eye(c, {tip.x + 1.5, tip.y + 1}, 4);
    }
    c.circle(head.x, head.y, len(38), body, 3);
    c.arc(head.x + 4, head.y + 4, len(16), 20, 150, kInk, 2.5);  // a smile
    outlinePath(c.cr(), q, true);
    fillPath(c, shell, 4);
    c.save();
    outlinePath(c.cr(), q, true);
    clipToPath(c);
    // the shell's spiral, winding in towards its middle
    Pt mid = at(505, 500);
    std::vector<Pt> spiral;
    for (int i = 0; i <= 160; ++i) {
        double t = i / 160.0, a = -t * 2.6 * 2 * M_PI, r = len(190) * (1 - t) + 6;
        spiral.push_back({mid.x + r * std::cos(a), mid.y + r * std::sin(a) * 0.9});
    }
    c.polyline(spiral, shell.darker(0.6), 7);
    c.polyline(spiral, shell.lighter(0.45), 2.5);
    c.restore();
}

// A cloud with puffs between its stars, lighter bumps on top and a sleepy smile.
void cloudShape(Canvas& c, const std::vector<Pt>& q) {
    Rgba fill = kShapeColours[1];
    puffyPath(c.cr(), q);
    fillPath(c, fill, 4);
    c.save();
    puffyPath(c.cr(), q);
    clipToPath(c);
    for (auto [x, y, r] : std::vector<std::tuple<double, double, double>>{
             {400, 590, 60}, {500, 615, 64}, {600, 585, 58}, {330, 520, 46}, {690, 510, 44}})
        c.circle(at(x, y).x, at(x, y).y, len(r), fill.lighter(0.55), 0);
    c.restore();
    for (double x : {450.0, 560.0}) c.arc(at(x, 500).x, at(x, 500).y, 9, 200, 340, kInk, 3.5);  // closed eyes
    c.arc(at(505, 470).x, at(505, 470).y, 14, 20, 160, kInk, 3.5);
    c.circle(at(420, 470).x, at(420, 470).y, 9, hex(0xf48fb1, 0.7), 0);
    c.circle(at(590, 470).x, at(590, 470).y, 9, hex(0xf48fb1, 0.7), 0);
}

// A crescent moon: smooth edges through its stars, a soft glow, craters and a sleeping eye.
void moon(Canvas& c, const std::vector<Pt>& q) {
    Pt mid = at(560, 470);
    c.glow(mid.x, mid.y, 0, 0, 165, hex(0xfff59d, 0.4));
    Rgba fill = hex(0xfff3a0);
    outlinePath(c.cr(), q, true);
    fillPath(c, fill, 4);
    c.save();
    outlinePath(c.cr(), q, true);
    clipToPath(c);
    for (auto [x, y, r] : std::vector<std::tuple<double, double, double>>{{640, 500, 22}, {610, 380, 16}, {520, 365, 13}, {655, 430, 10}})
        c.circle(at(x, y).x, at(x, y).y, len(r), fill.darker(0.88), 0);
    c.restore();
    c.arc(at(600, 440).x, at(600, 440).y, 10, 200, 340, kInk, 3.5);
    c.arc(at(572, 400).x, at(572, 400).y, 12, 30, 150, kInk, 3.5);
}

// A bird flying left: eye, beak, feathers on its two wings and its tail, a lighter breast.
void bird(Canvas& c, const std::vector<Pt>& q) {
    Rgba fill = kShapeColours[3];
    outlinePath(c.cr(), q, false);
    fillPath(c, fill, 4);
    c.save();
    outlinePath(c.cr(), q, false);
    clipToPath(c);
    c.ellipse(at(460, 430).x, at(460, 430).y, len(80), len(46), fill.lighter(0.5), 0);
    Rgba feather = fill.darker(0.6);
    for (auto [x1, y1, x2, y2] : std::vector<std::tuple<double, double, double, double>>{
             {500, 560, 545, 665}, {525, 555, 552, 640}, {590, 545, 685, 635}, {600, 530, 690, 600},
             {540, 385, 680, 378}, {540, 370, 640, 320}, {520, 372, 600, 312}})
        c.line(at(x1, y1).x, at(x1, y1).y, at(x2, y2).x, at(x2, y2).y, feather, 3.5);
    c.restore();
    c.polygon({at(301, 483), at(352, 497), at(346, 516)}, hex(0xffa726), 2);
    eye(c, at(376, 535), 6);
}

// A butterfly: a body with antennae between the wings, round spots and veins on each wing.
void butterfly(Canvas& c, const std::vector<Pt>& q) {
    Rgba fill = kShapeColours[4];
    outlinePath(c.cr(), q, false);
    fillPath(c, fill, 4);
    c.save();
    outlinePath(c.cr(), q, false);
    clipToPath(c);
    for (double side : {-1.0, 1.0}) {
        auto mx = [side](double dx) { return 497 + side * dx; };
        for (auto [dx1, y1, dx2, y2] : std::vector<std::tuple<double, double, double, double>>{
                 {20, 520, 290, 610}, {20, 500, 260, 480}, {20, 470, 190, 380}})
            c.line(at(mx(dx1), y1).x, at(mx(dx1), y1).y, at(mx(dx2), y2).x, at(mx(dx2), y2).y, fill.darker(0.75), 2.5);
        Pt big = at(mx(170), 560), small = at(mx(130), 430);
        c.circle(big.x, big.y, len(50), fill.lighter(0.5), 3);
        c.circle(big.x, big.y, len(24), hex(0xffe082), 2);
        c.circle(small.x, small.y, len(30), hex(0x80deea), 2);
        for (auto [dx, y] : std::vector<std::pair<double, double>>{{280, 600}, {260, 520}, {230, 470}, {150, 385}})
            c.circle(at(mx(dx), y).x, at(mx(dx), y).y, len(9), hex(0xffffff, 0.8), 0);
    }
    c.restore();
    Pt head = at(497, 616);
    for (double side : {-1.0, 1.0}) {
        Pt tip = at(497 + side * 46, 700);
        cairo_t* cr = c.cr();
        cairo_move_to(cr, head.x, head.y);
        cairo_curve_to(cr, head.x + side * 4, head.y - 30, tip.x - side * 14, tip.y + 10, tip.x, tip.y);
        cairo_set_source_rgb(cr, 0.23, 0.16, 0.1);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        c.circle(tip.x, tip.y, 5, kInk, 0);
    }
    Pt top = at(497, 600), bottom = at(497, 372);
    c.roundRect(top.x - len(14), top.y, len(28), bottom.y - top.y, len(14), hex(0x5e35b1), 2);
    c.circle(head.x, head.y, len(20), hex(0x5e35b1), 2);
    eye(c, {head.x - 4, head.y - 1}, 2.5);
    eye(c, {head.x + 4, head.y - 1}, 2.5);
}

// The shape a finished pattern becomes, drawn as what it is; its outline still runs through every
// star, and the stars stay on it.
void shapePicture(Canvas& c, int pattern) {
    const auto& pts = kPatterns[pattern - 1];
    std::vector<Pt> q;
    for (const auto& p : pts) q.push_back(patternPixel(p));
    switch (pattern) {
        case 1: snail(c, q); break;
        case 2: cloudShape(c, q); break;
        case 3: moon(c, q); break;
        case 4: bird(c, q); break;
        default: butterfly(c, q); break;
    }
    for (size_t i = 0; i + 1 < q.size(); ++i) c.star(q[i].x, q[i].y, 8, 3.5, 5, hex(0xfffde7), 1);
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
