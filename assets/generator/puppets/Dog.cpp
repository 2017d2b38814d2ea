/*
 * Builds the dog as a Puppet: a tree of bones, slots hung on them, pictures painted with Canvas
 * and cairo, and keyed animations. makeDog is the entry point and fills these in turn. For each
 * row of kAnimations, animationOf lets addMoves key the motion, then layers the sad face, the
 * blink and the food over it. Plain strings tie the parts together, so the bone, slot and picture
 * names used in the moves must match those set up in makeDog.
 */
#include "../Motion.h"

// The dog: a sitting puppy. Units at scale 1: feet at the origin, the head's centre at y = 350,
// the mouth (bone and slot "h": the cupcake rides there and the food shows there) at y = 285,
// the top of the head (bone "bone4", where a kiss lands 40 above) at y = 410.
namespace {

const Rgba kFur = hex(0xc98a4b);
const Rgba kFurLight = hex(0xf1d3a8);
const Rgba kEar = hex(0x7a4a26);
const Rgba kInk = hex(0x2a1a10);

enum class Moves { Idle, Sad, Happy, Left, Right, Up, Down, Eat, Drink, Sleep };

// Rows are filled by position and the three bools sit side by side, so a swapped pair still
// compiles. In "Eat_EB_F" they read false, true, true: not sad, blinks, has food.
struct Row {
    const char* name;
    double duration;
    Moves moves;
    bool sad, blink, food;
};

// Rows can share a move and differ in their flags alone: "Left" and "Left_Sad" both run
// Moves::Left, and the sad flag changes just the face.
const Row kAnimations[] = {
    {"Idle", 1.6, Moves::Idle, false, false, false},
    {"Idle_F", 1.6, Moves::Idle, false, false, true},
    {"Idle_Sad", 1.8, Moves::Sad, true, false, false},
    {"Happy", 1.2, Moves::Happy, false, false, false},
    {"Happy_EB", 1.2, Moves::Happy, false, true, false},
    {"Left", 1.5, Moves::Left, false, false, false},
    {"Left_Sad", 1.5, Moves::Left, true, false, false},
    {"Right", 1.5, Moves::Right, false, false, false},
    {"Up", 1.5, Moves::Up, false, false, false},
    {"Down", 1.5, Moves::Down, false, false, false},
    {"Eat_EB_F", 2.0, Moves::Eat, false, true, true},
    {"Drink", 1.6, Moves::Drink, false, false, false},
    {"Sleeping", 2.0, Moves::Sleep, false, false, false},
};

// Covers each bone that addMoves keys. animationOf passes the list to finish for every row, and
// the names must be bones of makeDog.
const std::vector<std::string> kMovingBones = {"root", "body", "head", "eyes", "ear_L", "ear_R", "tail", "h"};

// Key times run from 0 to 1 whatever the row's duration, so one move can serve rows of different
// lengths. Each bone track ends on the value it began with, so a repeat does not jump.
void addMoves(AnimationMaker& a, Moves m) {
    // Swings the tail with times * 2 + 1 evenly spaced keys. wag(2, 14) gives -14, 14, -14, 14,
    // -14 at 0, 0.25, 0.5, 0.75 and 1. The number of steps is even, which brings the tail back to
    // its start; times must be above zero because it divides.
    auto wag = [&](int times, double angle) {
        std::vector<std::pair<double, double>> keys;
        for (int i = 0; i <= times * 2; ++i) keys.push_back({i / (times * 2.0), i % 2 ? angle : -angle});
        a.rotate("tail", keys);
    };
    switch (m) {
        case Moves::Idle:
            wag(2, 14);
            a.scale("body", {{0, 1, 1}, {0.5, 1.01, 1.03}, {1, 1, 1}});
            a.rotate("head", {{0, 0}, {0.5, 3}, {1, 0}});
            break;
        case Moves::Sad:
            a.rotate("head", {{0, 6}, {0.5, 8}, {1, 6}});
            a.translate("head", {{0, 0, -14}, {0.5, 0, -17}, {1, 0, -14}});
            // Equal keys at 0 and 1 hold the ears and tail in one drooping pose while the head
            // still sinks and rises.
            a.rotate("ear_L", {{0, 30}, {1, 30}});
            a.rotate("ear_R", {{0, -30}, {1, -30}});
            a.rotate("tail", {{0, -40}, {1, -40}});
            // Keying both slots here makes the two sad checks in animationOf pass over this move.
            a.show("eyes", 0, "eyes_sad").show("mouth", 0, "mouth_sad");
            break;
        case Moves::Happy:
            wag(4, 25);
            // Two hops of 22 units, peaking at 0.25 and 0.75. The ears swing out on the same keys,
            // with opposite signs because they mirror each other.
            a.translate("root", {{0, 0, 0}, {0.25, 0, 22}, {0.5, 0, 0}, {0.75, 0, 22}, {1, 0, 0}});
            a.rotate("ear_L", {{0, 0}, {0.25, -15}, {0.5, 0}, {0.75, -15}, {1, 0}});
            a.rotate("ear_R", {{0, 0}, {0.25, 15}, {0.5, 0}, {0.75, 15}, {1, 0}});
            a.show("eyes", 0, "eyes_happy").show("mouth", 0, "mouth_open");
            break;
        case Moves::Left:
        case Moves::Right: {
            // One set of keys serves both sides: s flips the tilt and the sideways shift together.
            double s = m == Moves::Left ? 1 : -1;
            a.rotate("head", {{0, 0}, {0.25, 9 * s}, {0.75, 9 * s}, {1, 0}});
            a.translate("head", {{0, 0, 0}, {0.25, -10 * s, 0}, {0.75, -10 * s, 0}, {1, 0, 0}});
            // The eyes bone is a child of head, so the shifts add up: 10 for the head and 9 more
            // for the eyes, which makes the gaze lead the turn.
            a.translate("eyes", {{0, 0, 0}, {0.25, -9 * s, 0}, {0.75, -9 * s, 0}, {1, 0, 0}});
            wag(1, 10);
            break;
        }
        case Moves::Up:
        case Moves::Down: {
            double s = m == Moves::Up ? 1 : -1;
            a.translate("head", {{0, 0, 0}, {0.25, 0, 8 * s}, {0.75, 0, 8 * s}, {1, 0, 0}});
            // Added to the head's own 8, this moves the eyes 16 units up or down in all.
            a.translate("eyes", {{0, 0, 0}, {0.25, 0, 8 * s}, {0.75, 0, 8 * s}, {1, 0, 0}});
            wag(1, 10);
            break;
        }
        case Moves::Eat: {
            std::vector<std::tuple<double, double, double>> bob;
            // Nine keys close the bob at 0, since i = 8 is even. The mouth below needs just eight,
            // because a picture stays until the next key: chewing at 0, smiling at 0.125, and so
            // on to a smile at 0.875.
            for (int i = 0; i <= 8; ++i) bob.push_back({i / 8.0, 0, i % 2 ? -6 : 0});
            a.translate("head", bob);
            for (int i = 0; i < 8; ++i) a.show("mouth", i / 8.0, i % 2 ? "mouth_smile" : "mouth_chew");
            wag(3, 18);
            break;
        }
        case Moves::Drink: {
            a.rotate("head", {{0, 0}, {0.15, -10}, {0.85, -10}, {1, 0}});
            a.translate("head", {{0, 0, 0}, {0.15, 0, -22}, {0.85, 0, -22}, {1, 0, 0}});
            // Six laps fall inside the time the head is held down, 0.15 to 0.85. The last, i = 5
            // at 0.15 + 0.6 = 0.75, is a smile, so the mouth has closed before the head rises.
            for (int i = 0; i < 6; ++i) a.show("mouth", 0.15 + i * 0.12, i % 2 ? "mouth_smile" : "mouth_open");
            a.show("mouth", 0, "mouth_smile");
            break;
        }
        case Moves::Sleep:
            a.rotate("head", {{0, 10}, {0.5, 12}, {1, 10}});
            a.translate("head", {{0, 0, -24}, {0.5, 0, -27}, {1, 0, -24}});
            a.scale("body", {{0, 1, 1}, {0.5, 1.02, 1.04}, {1, 1, 1}});
            a.rotate("ear_L", {{0, 20}, {1, 20}});
            a.rotate("ear_R", {{0, -20}, {1, -20}});
            a.show("eyes", 0, "eyes_closed");
            break;
    }
}

// addMoves must run first, because the sad checks ask which slots it has already keyed. "Left_Sad"
// gets its sad eyes and mouth here, while "Idle_Sad" already has them from its move.
PuppetAnimation animationOf(const Row& row) {
    AnimationMaker a(row.name, row.duration);
    addMoves(a, row.moves);
    std::string open = row.sad ? "eyes_sad" : "eyes_open";
    if (row.sad && !a.keysAttachment("eyes")) a.show("eyes", 0, "eyes_sad");
    if (row.sad && !a.keysAttachment("mouth")) a.show("mouth", 0, "mouth_sad");
    // A blink has to end on the eyes worn before it: the happy arcs in the Happy move, otherwise
    // the open or sad pair.
    if (row.blink) a.blink("eyes", 0.6, "eyes_closed", row.moves == Moves::Happy ? "eyes_happy" : open);
    if (row.food) a.show("h", 0, "food");
    return a.finish(kMovingBones, {{"eyes", open}, {"mouth", "mouth_smile"}});
}

// Both ears use this same picture, unmirrored. The fill keeps the path so that the stroke can
// outline the same shape.
void floppyEar(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 16, 6);
    cairo_curve_to(cr, 40, 0, 54, 20, 52, 60);
    cairo_curve_to(cr, 51, 98, 44, 116, 28, 116);
    cairo_curve_to(cr, 10, 116, 2, 96, 4, 60);
    cairo_curve_to(cr, 5, 30, 6, 10, 16, 6);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, kEar.r, kEar.g, kEar.b);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, kInk.r, kInk.g, kInk.b);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    c.ellipse(26, 74, 10, 30, kEar.lighter(0.18), 0);  // the soft inside catching the light
}

// Crumbs and a smear on the chin under the mouth (the mouth's line is near y 12..20 here), none
// at the mouth's corners.
void foodOnTheFace(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 40, 38);
    cairo_curve_to(cr, 48, 33, 64, 34, 71, 39);
    cairo_curve_to(cr, 75, 43, 68, 47, 62, 46);
    cairo_curve_to(cr, 59, 52, 52, 53, 51, 47);
    cairo_curve_to(cr, 44, 48, 36, 42, 40, 38);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.42, 0.23, 0.11, 0.85);
    cairo_fill(cr);
    c.ellipse(52, 39, 6, 2, hex(0xffffff, 0.35), 0);
    const struct {
        double x, y, r;
        unsigned colour;
    } kCrumbs[] = {{30, 46, 3.4, 0xe8b870}, {80, 50, 3.0, 0xe8b870}, {26, 36, 2.4, 0xd9564f},
                   {86, 40, 2.6, 0xfff3d6}, {58, 56, 2.4, 0xe8b870}, {94, 52, 2.2, 0xe8b870}};
    // Each crumb is a lopsided four-cornered lump scaled by r. The first, at (30, 46) with r 3.4,
    // has corners (26.6, 46), (29.32, 42.6), (33.4, 44.98) and (32.04, 49.4).
    for (const auto& k : kCrumbs) c.polygon({{k.x - k.r, k.y}, {k.x - k.r * 0.2, k.y - k.r}, {k.x + k.r, k.y - k.r * 0.3},
                                            {k.x + k.r * 0.6, k.y + k.r}}, hex(k.colour), 0.8);
}

// x and y place the picture's centre relative to its slot's bone: the head bone is at y = 250 and
// its picture at 100, which gives the centre at 350. w and h are the canvas size the painter draws
// in.
PuppetRegion region(const std::string& slot, const std::string& name, double x, double y, int w, int h,
                    std::function<void(Canvas&)> paint) {
    return {slot, name, x, y, w, h, std::move(paint)};
}

// Canvas y grows downwards. A kind that matches no branch is drawn as closed eyes, so a misspelt
// name shows up as a sleeping dog and not as an error.
void eyesPicture(Canvas& c, const std::string& kind) {
    for (double cx : {24.0, 86.0}) {
        if (kind == "eyes_open" || kind == "eyes_sad") {
            c.circle(cx, 22, 15, kInk, 0);
            c.circle(cx + 5, 16, 5, hex(0xffffff), 0);
            // The brow's inner end is the higher one: the left line runs from (8, 8) to (40, 2),
            // the right from (70, 2) to (102, 8).
            if (kind == "eyes_sad") c.line(cx - 16, cx < 50 ? 8 : 2, cx + 16, cx < 50 ? 2 : 8, kInk, 4);
        } else if (kind == "eyes_happy") {
            c.arc(cx, 28, 13, 200, 340, kInk, 5);
        } else {
            c.arc(cx, 16, 14, 20, 160, kInk, 5);
        }
    }
}

void mouthPicture(Canvas& c, const std::string& kind) {
    // a dog's nose above every mouth: a broad rounded triangle with a shine, and the line down to
    // the mouth
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 24, 6);
    cairo_curve_to(cr, 30, 0, 50, 0, 56, 6);
    cairo_curve_to(cr, 60, 12, 46, 22, 40, 22);
    cairo_curve_to(cr, 34, 22, 20, 12, 24, 6);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, kInk.r, kInk.g, kInk.b);
    cairo_fill(cr);
    c.ellipse(33, 7, 5, 3, hex(0xffffff, 0.6), 0);
    c.line(40, 22, 40, 27, kInk, 3);
    if (kind == "mouth_smile") {
        // The two arcs meet near (40, 28), just under the line that comes down from the nose.
        c.arc(28, 26, 12, 10, 150, kInk, 4);
        c.arc(52, 26, 12, 30, 170, kInk, 4);
    } else if (kind == "mouth_open") {
        c.ellipse(40, 38, 16, 14, hex(0x8e2a2a), 2);
        // The tongue reaches y 59 while the open mouth ends at y 52, so it hangs out by 7.
        c.ellipse(40, 50, 10, 9, hex(0xf07a8a), 2);
    } else if (kind == "mouth_sad") {
        c.arc(40, 46, 14, 210, 330, kInk, 4);
    } else {  // chewing
        c.ellipse(40, 36, 10, 8, hex(0x8e2a2a), 2);
    }
}

}  // namespace

// The painters are stored in the regions as callbacks, so they must not refer to locals of this
// function by reference.
Puppet makeDog() {
    Puppet p;
    p.name = "dog";
    // Each bone gives its parent and its offset from it, so heights add up along the chain: body
    // 0, head 250, "h" 35 makes the mouth's 285.
    p.bones = {
        {"root", "", 0, 0, 0},        {"body", "root", 0, 0, 250},     {"tail", "body", 85, 50, 60},
        {"leg_L", "body", -40, 90, 90}, {"leg_R", "body", 40, 90, 90}, {"head", "body", 0, 250, 160},
        {"h", "head", 0, 35, 10},     {"eyes", "head", 0, 120, 10},    {"bone4", "head", 0, 160, 10},
        {"ear_L", "head", -78, 150, 70}, {"ear_R", "head", 78, 150, 70},
    };
    // Later slots are drawn in front: the tail lies behind the body, the ears over the head, and
    // the food over the mouth. The third value must name a picture registered below for that slot,
    // or the slot starts without one.
    p.slots = {
        {"tail", "tail", "tail"},     {"body", "body", "body"},     {"leg_L", "leg_L", "leg"},
        {"leg_R", "leg_R", "leg"},    {"head", "head", "head"},     {"ear_L", "ear_L", "ear"},
        {"ear_R", "ear_R", "ear"},    {"eyes", "eyes", "eyes_open"}, {"mouth", "h", "mouth_smile"},
        {"h", "h", ""},
    };
    p.regions.push_back(region("tail", "tail", 30, 25, 80, 70, [](Canvas& c) {
        cairo_t* cr = c.cr();
        // The path starts at the bone: canvas (6, 60) lies at (-4, 0) from it, so the tail turns
        // about its root. Stroking 22 wide in dark and then 16 wide in fur leaves an outline of 3
        // on each side.
        cairo_move_to(cr, 6, 60);
        cairo_curve_to(cr, 30, 60, 60, 40, 70, 8);
        cairo_set_source_rgb(cr, kFur.darker(0.55).r, kFur.darker(0.55).g, kFur.darker(0.55).b);
        cairo_set_line_width(cr, 22);
        cairo_stroke_preserve(cr);
        cairo_set_source_rgb(cr, kFur.r, kFur.g, kFur.b);
        cairo_set_line_width(cr, 16);
        cairo_stroke(cr);
    }));
    p.regions.push_back(region("body", "body", 0, 130, 230, 260, [](Canvas& c) {
        c.ellipse(40, 225, 38, 30, kFur, 4);   // hind legs
        c.ellipse(190, 225, 38, 30, kFur, 4);
        c.ellipse(115, 140, 95, 115, kFur, 4);
        c.ellipse(115, 150, 50, 80, kFurLight, 0);
        c.roundRect(80, 18, 70, 18, 8, hex(0xd63a3a), 3);  // collar
        c.circle(115, 44, 9, hex(0xf4c430), 2);
    }));
    for (const char* side : {"leg_L", "leg_R"})
        p.regions.push_back(region(side, "leg", 0, -44, 44, 96, [](Canvas& c) {
            c.roundRect(6, 2, 32, 80, 14, kFur, 3);
            c.ellipse(22, 82, 20, 12, kFurLight, 3);
        }));
    // Long soft ears that hang down both sides of the head, in front of it: what makes it a dog.
    for (const char* side : {"ear_L", "ear_R"})
        p.regions.push_back(region(side, "ear", 0, -44, 56, 120, [](Canvas& c) { floppyEar(c); }));
    p.regions.push_back(region("head", "head", 0, 100, 210, 200, [](Canvas& c) {
        c.ellipse(105, 92, 92, 86, kFur, 4);
        // Painted before the snout, whose two ellipses share a centre line: the dark one ends at y
        // 194 and the light one at 186, which leaves 8 of shadow showing below.
        c.ellipse(105, 28, 30, 20, kFurLight.withAlpha(0.6), 0);  // the blaze up the forehead
        // the snout: a broad light muzzle standing out under the eyes, with a shadow under it
        c.ellipse(105, 150, 66, 44, kFur.darker(0.8), 0);
        c.ellipse(105, 144, 62, 42, kFurLight, 3);
    }));
    for (const char* e : {"eyes_open", "eyes_closed", "eyes_happy", "eyes_sad"})
        p.regions.push_back(region("eyes", e, 0, 0, 110, 44, [e](Canvas& c) { eyesPicture(c, e); }));
    for (const char* m : {"mouth_smile", "mouth_open", "mouth_sad", "mouth_chew"})
        p.regions.push_back(region("mouth", m, 0, 6, 80, 64, [m](Canvas& c) { mouthPicture(c, m); }));
    p.regions.push_back(region("h", "food", 0, -6, 110, 60, [](Canvas& c) { foodOnTheFace(c); }));
    for (const Row& row : kAnimations) p.animations.push_back(animationOf(row));
    return p;
}
