/*
 * Builds a jointed puppet from four lists: bones, slots, picture regions and animations. The lists
 * refer to each other by name, so a bone, slot or region renamed in one place must be renamed in
 * the others and in the animation code. Each table row is turned into one animation: its moves are
 * keyed first, a blink is added if asked for, and the result is then finished with the bone list
 * and the resting face. The painters draw each body part on its own small canvas.
 */
#include "../Motion.h"

// The builder: a worker in a yellow helmet who faces left in his own space (the game mirrors him
// to face the house). Units at scale 1: feet at the origin, head centre at y = 300. The hammer is
// held by "R_Hand_3"; the hammer's head sits about (-50, 70) from that hand, where the game shows
// its sparks.
namespace {

const Rgba kSkin = hex(0xf2c79d);
const Rgba kShirt = hex(0xd9483b);
const Rgba kOveralls = hex(0x3d6fb6);
const Rgba kHelmet = hex(0xf4c430);
const Rgba kInk = hex(0x2a1a10);

// Hammer and HammerStair share their timing and differ in the arm's angles and in the torso's dip.
enum class Moves { Idle, Hammer, HammerStair };

// One animation: its name, its length in seconds, the moves to key and whether the eyes blink
// during them.
struct Row {
    const char* name;
    double duration;
    Moves moves;
    bool blink;
};

// The knocks come at 0.4 s and 1.0 s, where the game plays its two hammer sounds.
const Row kAnimations[] = {
    {"Idle", 1.6, Moves::Idle, false},
    {"Idle_EB", 1.6, Moves::Idle, true},
    {"Hammer_EB", 1.4, Moves::Hammer, true},
    {"Hammer_Stair", 1.4, Moves::HammerStair, false},
    {"Hammer_Stair_EB", 1.4, Moves::HammerStair, true},
};

// Spelled as in the bone list of makeBuilder. The eyes and mouth are not here because they change
// by swapping pictures, not by moving their bones.
const std::vector<std::string> kMovingBones = {"root", "torso", "head", "R_Hand_1", "R_Hand_2", "R_Hand_3",
                                               "L_Hand_1", "L_Hand_2", "L_Leg", "R_Leg"};

void addMoves(AnimationMaker& a, Moves m) {
    double T = a.duration();
    // Keys are placed by fraction of the duration, 0 to 1, so seconds are converted: 0.4 s of 1.4
    // s is about 0.286. The hammer moves use times up to 1.1 s, so their rows must last longer
    // than that for the keys to stay in order before the closing one at 1.
    auto at = [T](double seconds) { return seconds / T; };
    switch (m) {
        case Moves::Idle:
            // Every idle track ends on the value it starts with, so a repeat shows no jump. The
            // right arm rests at -20 and -30, the same angles at which the hammer moves begin and
            // end.
            a.scale("torso", {{0, 1, 1}, {0.5, 1, 1.02}, {1, 1, 1}});
            a.rotate("head", {{0, 0}, {0.5, 3}, {1, 0}});
            a.rotate("R_Hand_1", {{0, -20}, {0.5, -24}, {1, -20}});
            a.rotate("R_Hand_2", {{0, -30}, {1, -30}});
            break;
        case Moves::Hammer:
        case Moves::HammerStair: {
            // raise, strike at 0.4 s; raise, strike at 1.0 s; back to rest
            double up = m == Moves::Hammer ? -150 : -110;
            // Measured from an arm hanging at 0: the plain strike stops nearly level at -80, the
            // stair strike much lower at -30.
            double hit = m == Moves::Hammer ? -80 : -30;
            a.rotate("R_Hand_1", {{0, -20}, {at(0.25), up}, {at(0.4), hit}, {at(0.7), up}, {at(1.0), hit}, {1, -20}});
            a.rotate("R_Hand_2", {{0, -30}, {at(0.25), -50}, {at(0.4), -10}, {at(0.7), -50}, {at(1.0), -10}, {1, -30}});
            // Torso, upper arm, forearm and hand turn at the same instants, and their angles add
            // up along the chain. For Hammer the hand goes from -4 - 150 - 50 + 20 = -184 when
            // raised to 6 - 80 - 10 - 15 = -99 at the knock, a swing of 85 degrees. Moving a knock
            // means changing its time in all four tracks.
            a.rotate("R_Hand_3", {{0, 0}, {at(0.25), 20}, {at(0.4), -15}, {at(0.7), 20}, {at(1.0), -15}, {1, 0}});
            a.rotate("torso", {{0, 0}, {at(0.25), -4}, {at(0.4), 6}, {at(0.7), -4}, {at(1.0), 6}, {1, 0}});
            // Head and arms hang on the torso and sink with it, while the legs hang on the hip and
            // stay put. The equal keys at both knocks keep him low in between.
            if (m == Moves::HammerStair) a.translate("torso", {{0, 0, 0}, {at(0.4), 0, -10}, {at(1.0), 0, -10}, {1, 0, 0}});
            // The mouth opens 0.05 s before each knock and closes 0.1 s after it, so these times
            // must follow the strikes.
            a.show("mouth", 0, "mouth_smile").show("mouth", at(0.35), "mouth_o").show("mouth", at(0.5), "mouth_smile");
            a.show("mouth", at(0.95), "mouth_o").show("mouth", at(1.1), "mouth_smile");
            break;
        }
    }
}

PuppetAnimation animationOf(const Row& row) {
    AnimationMaker a(row.name, row.duration);
    addMoves(a, row.moves);
    if (row.blink) a.blink("eyes", 0.55, "eyes_closed", "eyes_open");
    // The resting pictures given here match the ones the eyes and mouth slots start with in
    // makeBuilder.
    return a.finish(kMovingBones, {{"eyes", "eyes_open"}, {"mouth", "mouth_smile"}});
}

// Places a picture's middle at (x, y) from the bone of its slot; w and h are the size of the
// canvas that paint draws on.
PuppetRegion region(const std::string& slot, const std::string& name, double x, double y, int w, int h,
                    std::function<void(Canvas&)> paint) {
    return {slot, name, x, y, w, h, std::move(paint)};
}

}  // namespace

Puppet makeBuilder() {
    Puppet p;
    p.name = "Builder";
    // Each bone gives its parent, its offset from that parent and its length, with parents listed
    // before children. The head joint is at 120 + 135 = 255, and its picture's middle, 50 higher,
    // at 305.
    p.bones = {
        {"root", "", 0, 0, 0},            {"hip", "root", 0, 120, 20},          {"torso", "hip", 0, 0, 130},
        {"head", "torso", 0, 135, 110},   {"eyes", "head", -12, 55, 10},        {"mouth", "head", -14, 28, 10},
        {"L_Hand_1", "torso", 38, 118, 60}, {"L_Hand_2", "L_Hand_1", 0, -58, 55}, {"R_Hand_1", "torso", -38, 118, 60},
        {"R_Hand_2", "R_Hand_1", 0, -58, 55}, {"R_Hand_3", "R_Hand_2", 0, -54, 20}, {"L_Leg", "hip", -22, 5, 120},
        {"R_Leg", "hip", 22, 5, 120},
    };
    // Listed from back to front: the left arm lies behind the body, while the right arm comes
    // after it and the hand closes over the hammer's handle. The third name is the region shown at
    // rest.
    p.slots = {
        {"L_Hand_1", "L_Hand_1", "arm"}, {"L_Hand_2", "L_Hand_2", "forearm"}, {"L_Leg", "L_Leg", "leg"},
        {"R_Leg", "R_Leg", "leg"},       {"torso", "torso", "body"},          {"head", "head", "head"},
        {"eyes", "eyes", "eyes_open"},   {"mouth", "mouth", "mouth_smile"},   {"helmet", "head", "helmet"},
        {"hammer", "R_Hand_3", "hammer"}, {"R_Hand_1", "R_Hand_1", "arm"},    {"R_Hand_2", "R_Hand_2", "forearm"},
        {"R_Hand_3", "R_Hand_3", "hand"},
    };
    p.regions.push_back(region("torso", "body", 0, 65, 110, 150, [](Canvas& c) {
        c.roundRect(5, 5, 100, 95, 24, kShirt, 4);
        c.roundRect(15, 55, 80, 92, 10, kOveralls, 4);
        c.circle(30, 62, 6, hex(0xf4c430), 2);
        c.circle(80, 62, 6, hex(0xf4c430), 2);
        c.rect(35, 85, 40, 24, kOveralls.lighter(0.2), 2);  // pocket
    }));
    p.regions.push_back(region("head", "head", 0, 50, 112, 112, [](Canvas& c) {
        c.circle(56, 58, 50, kSkin, 4);
        c.circle(100, 60, 10, kSkin, 3);  // ear at the back of the head
    }));
    p.regions.push_back(region("helmet", "helmet", -4, 92, 128, 60, [](Canvas& c) {
        cairo_t* cr = c.cr();
        cairo_move_to(cr, 12, 48);
        // With both control points at y 0 and the ends at 48, the dome peaks at a quarter of that,
        // y 12, which leaves room for the outline. The brim painted last hides its flat lower
        // edge.
        cairo_curve_to(cr, 12, 0, 116, 0, 116, 48);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, kHelmet.r, kHelmet.g, kHelmet.b);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.5, 0.38, 0.05);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        c.roundRect(0, 42, 128, 14, 6, kHelmet.darker(0.85), 3);
    }));
    p.regions.push_back(region("eyes", "eyes_open", 0, 0, 64, 26, [](Canvas& c) {
        c.circle(16, 13, 8, kInk, 0);
        c.circle(48, 13, 8, kInk, 0);
        c.circle(19, 10, 3, hex(0xffffff), 0);
        c.circle(51, 10, 3, hex(0xffffff), 0);
    }));
    // Same box and offset as the open eyes, so a blink does not shift the face.
    p.regions.push_back(region("eyes", "eyes_closed", 0, 0, 64, 26, [](Canvas& c) {
        c.arc(16, 8, 9, 20, 160, kInk, 4);
        c.arc(48, 8, 9, 20, 160, kInk, 4);
    }));
    p.regions.push_back(region("mouth", "mouth_smile", 0, 0, 60, 40, [](Canvas& c) {
        c.ellipse(30, 10, 24, 9, hex(0x6b4a2a), 0);  // moustache
        c.arc(30, 16, 14, 30, 150, hex(0x9e2233), 4);
    }));
    // A swap replaces the whole picture, so the moustache is painted again in the same spot.
    p.regions.push_back(region("mouth", "mouth_o", 0, 0, 60, 40, [](Canvas& c) {
        c.ellipse(30, 10, 24, 9, hex(0x6b4a2a), 0);
        c.ellipse(30, 26, 8, 9, hex(0x9e2233), 2);
    }));
    // Both arms use the region name "arm"; the slot tells them apart.
    for (const char* side : {"L_Hand_1", "R_Hand_1"})
        p.regions.push_back(region(side, "arm", 0, -26, 34, 70, [](Canvas& c) { c.roundRect(3, 3, 28, 64, 14, kShirt, 3); }));
    for (const char* side : {"L_Hand_2", "R_Hand_2"})
        p.regions.push_back(region(side, "forearm", 0, -26, 30, 66, [](Canvas& c) { c.roundRect(3, 3, 24, 60, 12, kSkin, 3); }));
    p.regions.push_back(region("R_Hand_3", "hand", 0, -4, 36, 36, [](Canvas& c) { c.circle(18, 18, 15, kSkin, 3); }));
    // The box spans x -66..14 and y -12..84 around the hand, with canvas y running down. The
    // handle's end (58, 88) thus falls at (-8, -4), in the fist, and the head's centre (22, 20) at
    // (-44, 64).
    p.regions.push_back(region("hammer", "hammer", -26, 36, 80, 96, [](Canvas& c) {
        // handle from the hand (bottom right) up to the head (top left)
        c.line(58, 88, 24, 22, hex(0x8b5a2b), 10);
        c.save();
        c.translate(22, 20);
        c.rotate(-28);
        c.roundRect(-24, -12, 48, 24, 4, hex(0x8a8f98), 3);
        c.restore();
    }));
    for (const char* side : {"L_Leg", "R_Leg"})
        p.regions.push_back(region(side, "leg", 0, -58, 40, 124, [](Canvas& c) {
            c.roundRect(6, 2, 28, 100, 8, kOveralls, 3);
            c.roundRect(0, 100, 40, 22, 8, hex(0x5a3a22), 3);  // boot
        }));
    for (const Row& row : kAnimations) p.animations.push_back(animationOf(row));
    return p;
}
