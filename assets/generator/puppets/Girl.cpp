/*
 * Builds either girl as a Puppet from one shared set of bones, slots, pictures and animations; the
 * Look chosen by lookOf supplies the colours and the hairstyle. makeGirl sets up the skeleton and
 * slots, registers a painter for each picture, then turns every row of kAnimations into an
 * animation. In animationOf, addMoves keys the body first, and the mood, the blink and the food
 * are laid over that. Bones, slots and pictures are linked by name alone, so a renamed one has to
 * change wherever it is keyed, listed or drawn.
 */
#include <cmath>

#include "../Motion.h"

// The two girls: the same puppet in two looks (Girl_1 pink with a ponytail, Girl_2 yellow with
// pigtails). Units are design points at scale 1: feet at the origin, the head's centre at
// y = 470, the mouth ("Lips", where kisses, food and the wiping hit area are) at y = 440.
namespace {

struct Look {
    Rgba skin, hair, dress, dressTrim, shoes;
    bool pigtails;
};

// Any number but 1 gives the second look, while makeGirl puts the number itself into the name. The
// values fill Look by position: skin, hair, dress, trim, shoes, pigtails.
Look lookOf(int which) {
    if (which == 1) return {hex(0xf8d5b8), hex(0x7a4a2a), hex(0xf06aa0), hex(0xffd1e3), hex(0xc0392b), false};
    return {hex(0xe7b48f), hex(0x2f2433), hex(0xf6c945), hex(0x4fb7a8), hex(0x2c6db5), true};
}

const Rgba kInk = hex(0x3a2418);

// Moves says how the body moves and Mood which face it wears. Keeping them apart lets LookLeft
// appear in happy, normal and sad rows with a single set of keys.
enum class Moves { Idle, Happy, Sad, Clap, LookLeft, LookRight, LookUp, LookDown, Extra, Eat, Drink, Dance, Sleep, Walk };
enum class Mood { Normal, Happy, Sad };

// One row per animation the game names: what the body does, the face it wears, whether the
// eyes blink ("_EB") and whether food sits around the mouth ("_F", slot "3").
struct Row {
    const char* name;
    double duration;
    Moves moves;
    Mood mood;
    bool blink, food;
};

// The names are what the game asks for, so their spelling must stay as it is, odd letters and
// spaces included. "Ideal_Happy_EB" and "Ideal_happy_EB" differ in one capital and are two
// separate entries with the same content.
const Row kAnimations[] = {
    {"Ideal_Normal", 1.6, Moves::Idle, Mood::Normal, false, false},
    {"Ideal_Normal_EB", 1.6, Moves::Idle, Mood::Normal, true, false},
    {"Ideal_Normal_EB_F", 1.6, Moves::Idle, Mood::Normal, true, true},
    {"Ideal_Happy", 1.4, Moves::Happy, Mood::Happy, false, false},
    {"Ideal_Happy_EB", 1.4, Moves::Happy, Mood::Happy, true, false},
    {"Ideal_happy_EB", 1.4, Moves::Happy, Mood::Happy, true, false},
    {"Ideal_happy_EB_F", 1.4, Moves::Happy, Mood::Happy, true, true},
    {"Ideal_Sad", 1.8, Moves::Sad, Mood::Sad, false, false},
    {"Ideal_Sad_EB", 1.8, Moves::Sad, Mood::Sad, true, false},
    {"Ideal_Sad_EB_F", 1.8, Moves::Sad, Mood::Sad, true, true},
    {"Clapping_Happy", 1.5, Moves::Clap, Mood::Happy, false, false},
    {"Clapping_Happy_EB", 1.5, Moves::Clap, Mood::Happy, true, false},
    {"Clapping_Happy_EB_F", 1.5, Moves::Clap, Mood::Happy, true, true},
    {"Look_arround_Left_Happy_EB", 1.6, Moves::LookLeft, Mood::Happy, true, false},
    {"Look_arround_Left_Normal_EB", 1.6, Moves::LookLeft, Mood::Normal, true, false},
    {"Look_arround_Left_Sad_EB", 1.6, Moves::LookLeft, Mood::Sad, true, false},
    {"Look_arround_Right_Happy_EB", 1.6, Moves::LookRight, Mood::Happy, true, false},
    {"Look_arround_Right_Normal_EB", 1.6, Moves::LookRight, Mood::Normal, true, false},
    {"Look_arround_Right_Sad_EB", 1.6, Moves::LookRight, Mood::Sad, true, false},
    {"Look_arround_Up_Happy_EB", 1.6, Moves::LookUp, Mood::Happy, true, false},
    {"Look_arround_Up_Normal_EB", 1.6, Moves::LookUp, Mood::Normal, true, false},
    {"Look_arround_Up_Sad_EB", 1.6, Moves::LookUp, Mood::Sad, true, false},
    {"Look_arround_Down_Happy_EB", 1.6, Moves::LookDown, Mood::Happy, true, false},
    {"Look_arround_Down_Normal_EB", 1.6, Moves::LookDown, Mood::Normal, true, false},
    {"Look_arround_Down_Sad_EB", 1.6, Moves::LookDown, Mood::Sad, true, false},
    {"Look_arround_Left_Happy_EB_F", 1.6, Moves::LookLeft, Mood::Happy, true, true},
    {"Look_arround_Right_Happy_EB_F", 1.6, Moves::LookRight, Mood::Happy, true, true},
    {"Look_arround_Up_Happy_EB_F", 1.6, Moves::LookUp, Mood::Happy, true, true},
    {"Look_arround_Down_Happy_EB_F", 1.6, Moves::LookDown, Mood::Happy, true, true},
    {"Look_arround_Down_Normal_EB_F", 1.6, Moves::LookDown, Mood::Normal, true, true},
    {"Extra", 1.5, Moves::Extra, Mood::Happy, false, false},
    {"Eating_EB_F", 2.0, Moves::Eat, Mood::Happy, true, true},
    {"Drink_EB_F", 1.5, Moves::Drink, Mood::Normal, true, true},
    {"Happy_dancing", 2.0, Moves::Dance, Mood::Happy, false, false},
    {"Happy_dancing_EB", 2.0, Moves::Dance, Mood::Happy, true, false},
    {"Normal_dancing_EB", 2.0, Moves::Dance, Mood::Normal, true, false},
    {"Sleeping", 2.0, Moves::Sleep, Mood::Normal, false, false},
    {"Idel_near Door_normal_EB", 1.2, Moves::Walk, Mood::Normal, true, false},
    {"Idel_near Door_Happy_EB", 1.2, Moves::Walk, Mood::Happy, true, false},
};

// Holds each bone that addMoves keys, and goes to finish for every row. The names must be bones of
// makeGirl.
const std::vector<std::string> kMovingBones = {"root",    "hip",     "torso",   "head",    "eyes",
                                               "L_Arm_1", "L_Arm_2", "R_Arm_1", "R_Arm_2", "L_Leg",
                                               "R_Leg"};

// The three helpers turn a mood into picture names, which must match the regions registered in
// makeGirl. Only Sad changes the brows and the eyes; Happy differs from Normal in the mouth.
const char* mouthOf(Mood m) { return m == Mood::Happy ? "mouth_open" : m == Mood::Sad ? "mouth_sad" : "mouth_smile"; }
const char* browsOf(Mood m) { return m == Mood::Sad ? "brows_sad" : "brows"; }
const char* eyesOf(Mood m) { return m == Mood::Sad ? "eyes_sad" : "eyes_open"; }

// Key times run from 0 to 1 and do not depend on the row's duration. Each bone track returns to
// its first value at 1, so the animation can repeat without a jump. A move that shows its own eyes
// or mouth keys those slots here; otherwise the face comes from animationOf.
void addMoves(AnimationMaker& a, Moves m) {
    switch (m) {
        case Moves::Idle:
            a.rotate("torso", {{0, 0}, {0.25, 2}, {0.5, 0}, {0.75, -2}, {1, 0}});
            // The head is carried by the torso, so its turn works against the sway: at 0.25 the
            // torso is at 2 and the head at -3, which leaves the head at -1 overall.
            a.rotate("head", {{0, 0}, {0.25, -3}, {0.5, 0}, {0.75, 3}, {1, 0}});
            a.scale("torso", {{0, 1, 1}, {0.5, 1, 1.02}, {1, 1, 1}});
            a.rotate("L_Arm_1", {{0, 0}, {0.5, -4}, {1, 0}});
            a.rotate("R_Arm_1", {{0, 0}, {0.5, 4}, {1, 0}});
            break;
        case Moves::Happy:
            a.translate("root", {{0, 0, 0}, {0.25, 0, 14}, {0.5, 0, 0}, {0.75, 0, 14}, {1, 0, 0}});
            a.rotate("head", {{0, 0}, {0.25, 5}, {0.75, -5}, {1, 0}});
            // The arms start and end raised by 20 instead of at rest, and lift to 35 at the top of
            // each hop. Left and right have opposite signs because they mirror each other.
            a.rotate("L_Arm_1", {{0, -20}, {0.25, -35}, {0.5, -20}, {0.75, -35}, {1, -20}});
            a.rotate("R_Arm_1", {{0, 20}, {0.25, 35}, {0.5, 20}, {0.75, 35}, {1, 20}});
            break;
        case Moves::Sad:
            // The head never returns to 0: it stays between 6 and 9 off upright and 10 to 13 low,
            // so the pose reads as sad from the first key.
            a.rotate("head", {{0, -6}, {0.5, -9}, {1, -6}});
            a.translate("head", {{0, 0, -10}, {0.5, 0, -13}, {1, 0, -10}});
            a.scale("torso", {{0, 1, 0.98}, {0.5, 1, 0.96}, {1, 1, 0.98}});
            a.rotate("L_Arm_1", {{0, 8}, {1, 8}});
            a.rotate("R_Arm_1", {{0, -8}, {1, -8}});
            break;
        case Moves::Clap: {
            std::vector<std::pair<double, double>> upperL, lowerL, upperR, lowerR;
            // Seven keys make three claps: odd steps (1/6, 3/6, 5/6) bring the hands together and
            // even ones part them, so the last key, i = 6, matches the first. The forearm hangs on
            // the upper arm and their angles add: 58 + 75 = 133 together, 35 + 55 = 90 apart. The
            // right arm takes the same values negated.
            for (int i = 0; i <= 6; ++i) {
                double f = i / 6.0;
                bool together = i % 2 == 1;
                upperL.push_back({f, together ? 58 : 35});
                lowerL.push_back({f, together ? 75 : 55});
                upperR.push_back({f, together ? -58 : -35});
                lowerR.push_back({f, together ? -75 : -55});
            }
            a.rotate("L_Arm_1", upperL).rotate("L_Arm_2", lowerL).rotate("R_Arm_1", upperR).rotate("R_Arm_2", lowerR);
            a.translate("root", {{0, 0, 0}, {0.5, 0, 6}, {1, 0, 0}});
            a.rotate("head", {{0, 0}, {0.33, 4}, {0.66, -4}, {1, 0}});
            break;
        }
        case Moves::LookLeft:
        case Moves::LookRight: {
            // s flips the tilt and the eye shift together, so both directions share one set of
            // keys. The pose is held from 0.25 to 0.75.
            double s = m == Moves::LookLeft ? 1 : -1;
            a.rotate("head", {{0, 0}, {0.25, 7 * s}, {0.75, 7 * s}, {1, 0}});
            a.translate("eyes", {{0, 0, 0}, {0.25, -10 * s, 0}, {0.75, -10 * s, 0}, {1, 0, 0}});
            break;
        }
        case Moves::LookUp:
        case Moves::LookDown: {
            double s = m == Moves::LookUp ? 1 : -1;
            // The head rises by 5 but drops by 6. The eyes are its child and add 8 of their own,
            // so they travel 13 up or 14 down in all.
            a.translate("head", {{0, 0, 0}, {0.25, 0, s > 0 ? 5 : -6}, {0.75, 0, s > 0 ? 5 : -6}, {1, 0, 0}});
            a.translate("eyes", {{0, 0, 0}, {0.25, 0, 8 * s}, {0.75, 0, 8 * s}, {1, 0, 0}});
            break;
        }
        case Moves::Extra:
            // One jump of 40 that lands at 0.6. The arms fly up to 150 at its peak, are still out
            // at 40 on landing, and come to rest by the end.
            a.translate("root", {{0, 0, 0}, {0.3, 0, 40}, {0.6, 0, 0}, {1, 0, 0}});
            a.rotate("L_Arm_1", {{0, 0}, {0.3, -150}, {0.6, -40}, {1, 0}});
            a.rotate("R_Arm_1", {{0, 0}, {0.3, 150}, {0.6, 40}, {1, 0}});
            a.rotate("head", {{0, 0}, {0.3, 6}, {0.6, -4}, {1, 0}});
            break;
        case Moves::Eat: {
            // Negative angles turn the right arm inwards, as in Clap. Upper arm and forearm add up
            // to -185, which brings the hand up to the face; it is held there from 0.15 to 0.45
            // and is back down by 0.6, while the chewing goes on.
            a.rotate("R_Arm_1", {{0, 0}, {0.15, -145}, {0.45, -145}, {0.6, 0}, {1, 0}});
            a.rotate("R_Arm_2", {{0, 0}, {0.15, -40}, {0.45, -40}, {0.6, 0}, {1, 0}});
            std::vector<std::tuple<double, double, double>> bob;
            // Nine keys let the bob end at 0 as it began. The mouth needs eight, since a picture
            // stays until the next key: chewing on even steps, smiling on odd ones, the last at
            // 7/8.
            for (int i = 0; i <= 8; ++i) bob.push_back({i / 8.0, 0, i % 2 ? -4 : 0});
            a.translate("head", bob);
            for (int i = 0; i < 8; ++i) a.show("mouth", i / 8.0, i % 2 ? "mouth_smile" : "mouth_chew");
            break;
        }
        case Moves::Drink:
            // The arm folds to the same total of -185 as in Eat, split as 135 and 50. The mouth
            // changes at 0.2 and 0.8, the very keys where the arm arrives and leaves.
            a.rotate("R_Arm_1", {{0, 0}, {0.2, -135}, {0.8, -135}, {1, 0}});
            a.rotate("R_Arm_2", {{0, 0}, {0.2, -50}, {0.8, -50}, {1, 0}});
            a.rotate("head", {{0, 0}, {0.2, 6}, {0.8, 6}, {1, 0}});
            a.show("mouth", 0, "mouth_smile").show("mouth", 0.2, "mouth_chew").show("mouth", 0.8, "mouth_smile");
            break;
        case Moves::Dance:
            a.translate("hip", {{0, 0, 0}, {0.25, -16, 4}, {0.5, 0, 0}, {0.75, 16, 4}, {1, 0, 0}});
            // The torso leans 9 and the head turns 6 the other way, so the head tips just 3 while
            // the body swings.
            a.rotate("torso", {{0, 0}, {0.25, 9}, {0.5, 0}, {0.75, -9}, {1, 0}});
            a.rotate("head", {{0, 0}, {0.25, -6}, {0.5, 0}, {0.75, 6}, {1, 0}});
            // The arms take turns: when the left is at 60 the right is at 150, and at the next key
            // they swap.
            a.rotate("L_Arm_1", {{0, -60}, {0.25, -150}, {0.5, -60}, {0.75, -150}, {1, -60}});
            a.rotate("R_Arm_1", {{0, 150}, {0.25, 60}, {0.5, 150}, {0.75, 60}, {1, 150}});
            a.rotate("L_Leg", {{0, 0}, {0.25, -8}, {0.5, 0}, {0.75, 8}, {1, 0}});
            a.rotate("R_Leg", {{0, 0}, {0.25, -8}, {0.5, 0}, {0.75, 8}, {1, 0}});
            break;
        case Moves::Sleep:
            a.rotate("head", {{0, -12}, {0.5, -14}, {1, -12}});
            a.translate("head", {{0, 0, -6}, {1, 0, -6}});
            a.scale("torso", {{0, 1, 1}, {0.5, 1.02, 1.03}, {1, 1, 1}});
            // These keys replace the face of the row's mood, whose Normal would give a smile.
            // animationOf picks eyes_closed as this move's default eyes to agree with them.
            a.show("eyes", 0, "eyes_closed").show("mouth", 0, "mouth_sleep");
            break;
        case Moves::Walk:
            // The legs swing in opposition and pass each other halfway between their keys, at
            // about 0.25 and 0.75. The hip is 5 higher at those moments, as the body is over a
            // straight leg.
            a.rotate("L_Leg", {{0, 18}, {0.5, -18}, {1, 18}});
            a.rotate("R_Leg", {{0, -18}, {0.5, 18}, {1, -18}});
            a.rotate("L_Arm_1", {{0, -16}, {0.5, 16}, {1, -16}});
            a.rotate("R_Arm_1", {{0, -16}, {0.5, 16}, {1, -16}});
            a.translate("hip", {{0, 0, 0}, {0.25, 0, 5}, {0.5, 0, 0}, {0.75, 0, 5}, {1, 0, 0}});
            break;
    }
}

// Order matters for the eyes: the move comes first, then the smiling eyes, and the blink last,
// because it needs to know in open which eyes to return to. finish then receives the default
// picture for eyes, mouth and brows according to the mood.
PuppetAnimation animationOf(const Row& row) {
    AnimationMaker a(row.name, row.duration);
    addMoves(a, row.moves);
    std::string open = row.moves == Moves::Sleep ? "eyes_closed" : eyesOf(row.mood);
    // Happy rows that hop or dance begin with smiling arcs and open their eyes at 0.4. Other happy
    // moves, such as Clap, keep plain open eyes, and "Normal_dancing_EB" is left out by its mood.
    if (row.mood == Mood::Happy && (row.moves == Moves::Happy || row.moves == Moves::Dance)) {
        a.show("eyes", 0, "eyes_happy").show("eyes", 0.4, "eyes_open");
        open = "eyes_open";
    }
    if (row.blink) a.blink("eyes", 0.62, "eyes_closed", open);
    if (row.food) a.show("3", 0, "food");
    return a.finish(kMovingBones, {{"eyes", open}, {"mouth", mouthOf(row.mood)}, {"brows", browsOf(row.mood)}});
}

// Pictures of the parts, each drawn in its own small canvas (origin top left).
PuppetRegion region(const std::string& slot, const std::string& name, double x, double y, int w, int h,
                    std::function<void(Canvas&)> paint) {
    return {slot, name, x, y, w, h, std::move(paint)};
}

// Draws the pair in one 110 by 44 canvas, at 28 on either side of its middle. Any kind without a
// branch of its own falls to the last one and comes out as closed eyes.
void eyesPicture(Canvas& c, const std::string& kind) {
    for (double cx : {27.0, 83.0}) {
        if (kind == "eyes_open" || kind == "eyes_sad") {
            c.ellipse(cx, 22, 15, 18, hex(0xffffff), 2.5);
            c.circle(cx, 24, 9, hex(0x4a2c1a), 0);
            c.circle(cx + 3, 20, 3, hex(0xffffff), 0);
            // Canvas y grows downwards, so the ends at y 6 are the raised ones: both lines climb
            // towards the nose, which gives the worried look.
            if (kind == "eyes_sad") c.line(cx - 16, cx < 50 ? 14 : 6, cx + 16, cx < 50 ? 6 : 14, kInk, 3);
        } else if (kind == "eyes_happy") {
            c.arc(cx, 28, 13, 200, 340, kInk, 5);
        } else {
            c.arc(cx, 16, 14, 20, 160, kInk, 5);
        }
    }
}

// The last branch takes every name not matched above it, so a misspelt kind is drawn as the
// sleeping mouth. The smile is the lower part of a circle and the sad mouth the upper part of one.
void mouthPicture(Canvas& c, const std::string& kind) {
    if (kind == "mouth_smile") {
        c.arc(30, 10, 18, 25, 155, hex(0xb0303a), 5);
    } else if (kind == "mouth_open") {
        cairo_t* cr = c.cr();
        cairo_move_to(cr, 8, 12);
        cairo_curve_to(cr, 14, 42, 46, 42, 52, 12);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.62, 0.13, 0.2);
        cairo_fill(cr);
        c.ellipse(30, 30, 10, 5, hex(0xf07a8a), 0);
    } else if (kind == "mouth_sad") {
        c.arc(30, 34, 16, 205, 335, hex(0xb0303a), 5);
    } else if (kind == "mouth_chew") {
        c.ellipse(30, 20, 10, 12, hex(0x9e2233), 2);
    } else {  // sleep: a small relaxed line
        c.line(20, 20, 40, 20, hex(0xb0303a), 4);
    }
}

// What a meal leaves on a face: a chocolate smear on the chin below the lower lip and cake crumbs
// around it, clear of the mouth's corners (the mouth spans x 20..80 at y 16..40 here), so it
// reads as a messy chin and not as a moustache.
void foodOnTheFace(Canvas& c) {
    cairo_t* cr = c.cr();
    const Rgba chocolate = hex(0x6b3b1c, 0.85);
    cairo_move_to(cr, 38, 47);
    cairo_curve_to(cr, 44, 43, 58, 44, 64, 48);
    cairo_curve_to(cr, 68, 51, 62, 55, 57, 54);
    cairo_curve_to(cr, 55, 60, 49, 62, 47, 56);
    cairo_curve_to(cr, 41, 57, 34, 51, 38, 47);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, chocolate.r, chocolate.g, chocolate.b, chocolate.a);
    cairo_fill(cr);
    c.ellipse(48, 48, 5, 2, hex(0xffffff, 0.35), 0);  // the smear's shine
    // crumbs: small lumps of sponge and icing
    const struct {
        double x, y, r;
        unsigned colour;
    } kCrumbs[] = {{30, 52, 3.2, 0xe8b870}, {71, 56, 2.6, 0xe8b870}, {26, 44, 2.2, 0xd9564f},
                   {76, 46, 2.4, 0xfff3d6}, {54, 61, 2.2, 0xe8b870}, {84, 54, 2.0, 0xe8b870}};
    // Each crumb is an uneven four-cornered lump scaled by r. The first, at (30, 52) with r 3.2,
    // has corners (26.8, 52), (29.36, 48.8), (33.2, 51.04) and (31.92, 55.2).
    for (const auto& k : kCrumbs) c.polygon({{k.x - k.r, k.y}, {k.x - k.r * 0.2, k.y - k.r}, {k.x + k.r, k.y - k.r * 0.3},
                                            {k.x + k.r * 0.6, k.y + k.r}}, hex(k.colour), 0.8);
}

}  // namespace

Puppet makeGirl(int which) {
    Look look = lookOf(which);
    Puppet p;
    p.name = "Girl_" + std::to_string(which);
    // Offsets are relative to the parent, so heights add up: hip 165, neck 190, head 25 and Lips
    // 60 put the mouth at 440. Each arm is a chain of upper arm, forearm and hand, so turning the
    // upper arm carries the rest with it.
    p.bones = {
        {"root", "", 0, 0, 0},          {"hip", "root", 0, 165, 20},     {"torso", "hip", 0, 0, 190},
        {"neck", "torso", 0, 190, 20},  {"head", "neck", 0, 25, 180},    {"Lips", "head", 0, 60, 10},
        {"eyes", "head", 0, 105, 10},   {"brows", "head", 0, 130, 10},   {"L_Arm_1", "torso", -64, 172, 75},
        {"L_Arm_2", "L_Arm_1", 0, -75, 70}, {"L_Hand", "L_Arm_2", 0, -68, 20}, {"R_Arm_1", "torso", 64, 172, 75},
        {"R_Arm_2", "R_Arm_1", 0, -75, 70}, {"R_Hand", "R_Arm_2", 0, -68, 20}, {"L_Leg", "hip", -32, 5, 165},
        {"R_Leg", "hip", 32, 5, 165},
    };
    // The order is the drawing order, back to front. The upper arms come before the dress and the
    // forearms and hands after it, so clapping hands pass in front of the body while the shoulders
    // stay tucked behind. The third value names the picture a slot starts with and must match a
    // region below.
    p.slots = {
        {"hair_back", "head", "hair_back"}, {"L_Leg", "L_Leg", "leg"},       {"R_Leg", "R_Leg", "leg"},
        {"L_Arm_1", "L_Arm_1", "upper_arm"}, {"R_Arm_1", "R_Arm_1", "upper_arm"}, {"torso", "torso", "dress"},
        {"L_Arm_2", "L_Arm_2", "forearm"},   {"R_Arm_2", "R_Arm_2", "forearm"},   {"L_Hand", "L_Hand", "hand"},
        {"R_Hand", "R_Hand", "hand"},        {"head", "head", "face"},            {"cheeks", "Lips", "cheeks"},
        {"eyes", "eyes", "eyes_open"},       {"brows", "brows", "brows"},         {"mouth", "Lips", "mouth_smile"},
        {"3", "Lips", ""},                   {"hair_front", "head", "hair_front"},
    };
    auto skin = look.skin;
    // The painters are kept in the puppet that this function returns, so they capture look by
    // value; a reference to the local would dangle. The pigtails are placed evenly about the
    // canvas middle: 125 - 22 and 228 - 125 are both 103.
    p.regions.push_back(region("hair_back", "hair_back", 0, 88, 250, 250, [look](Canvas& c) {
        c.circle(125, 118, 100, look.hair, 4);
        if (look.pigtails) {
            c.circle(22, 150, 26, look.hair, 3);
            c.circle(228, 150, 26, look.hair, 3);
            c.ellipse(20, 200, 18, 40, look.hair, 3);
            c.ellipse(230, 200, 18, 40, look.hair, 3);
        } else {
            c.ellipse(125, 225, 42, 24, look.hair, 3);
            c.circle(125, 14, 14, look.dressTrim, 3);
        }
    }));
    p.regions.push_back(region("head", "face", 0, 90, 190, 184, [skin](Canvas& c) {
        // The ears go first so that the face covers their inner halves: the left one is centred at
        // x 12 and the face begins at x 11.
        c.circle(12, 100, 14, skin, 3);
        c.circle(178, 100, 14, skin, 3);
        c.ellipse(95, 92, 84, 88, skin, 4);
    }));
    p.regions.push_back(region("hair_front", "hair_front", 0, 150, 200, 80, [look](Canvas& c) {
        cairo_t* cr = c.cr();
        cairo_move_to(cr, 8, 70);
        cairo_curve_to(cr, 10, 0, 190, 0, 192, 70);
        cairo_curve_to(cr, 150, 40, 120, 45, 100, 30);
        cairo_curve_to(cr, 80, 45, 50, 40, 8, 70);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, look.hair.r, look.hair.g, look.hair.b, 1);
        cairo_fill(cr);
    }));
    p.regions.push_back(region("cheeks", "cheeks", 0, 14, 150, 30, [](Canvas& c) {
        c.ellipse(22, 15, 18, 10, hex(0xff8fa3, 0.55), 0);
        c.ellipse(128, 15, 18, 10, hex(0xff8fa3, 0.55), 0);
    }));
    // e is captured by value because the loop variable is gone when the painter runs. It points to
    // a string literal, which lives as long as the program, so keeping the pointer is enough.
    for (const char* e : {"eyes_open", "eyes_closed", "eyes_happy", "eyes_sad"})
        p.regions.push_back(region("eyes", e, 0, 0, 110, 44, [e](Canvas& c) { eyesPicture(c, e); }));
    p.regions.push_back(region("brows", "brows", 0, 0, 120, 26, [look](Canvas& c) {
        c.arc(30, 22, 18, 210, 330, look.hair.darker(0.8), 5);
        c.arc(90, 22, 18, 210, 330, look.hair.darker(0.8), 5);
    }));
    // A second picture for the same slot. mood Sad selects it through browsOf, and its inner ends
    // are raised to y 8 against 18 at the outer ends.
    p.regions.push_back(region("brows", "brows_sad", 0, 0, 120, 26, [look](Canvas& c) {
        c.line(12, 18, 44, 8, look.hair.darker(0.8), 5);
        c.line(76, 8, 108, 18, look.hair.darker(0.8), 5);
    }));
    for (const char* m : {"mouth_smile", "mouth_open", "mouth_sad", "mouth_chew", "mouth_sleep"})
        p.regions.push_back(region("mouth", m, 0, -4, 60, 44, [m](Canvas& c) { mouthPicture(c, m); }));
    p.regions.push_back(region("3", "food", 0, -2, 100, 64, [](Canvas& c) { foodOnTheFace(c); }));
    p.regions.push_back(region("torso", "dress", 0, 92, 200, 220, [look](Canvas& c) {
        c.polygon({{60, 8}, {140, 8}, {192, 214}, {8, 214}}, look.dress, 4);
        // The trim follows the slanted sides: at y 190 the dress's left edge is at 60 - 52 * 182 /
        // 206, about 14, which is where the band starts.
        c.rect(14, 190, 172, 16, look.dressTrim, 0);
        c.circle(100, 60, 9, look.dressTrim, 2);
        c.circle(100, 100, 9, look.dressTrim, 2);
    }));
    for (const char* side : {"L_Arm_1", "R_Arm_1"})
        p.regions.push_back(region(side, "upper_arm", 0, -38, 38, 92, [look](Canvas& c) {
            c.roundRect(3, 3, 32, 86, 16, look.dress.lighter(0.2), 3);
        }));
    for (const char* side : {"L_Arm_2", "R_Arm_2"})
        p.regions.push_back(region(side, "forearm", 0, -36, 30, 86, [skin](Canvas& c) {
            c.roundRect(3, 3, 24, 80, 12, skin, 3);
        }));
    for (const char* side : {"L_Hand", "R_Hand"})
        p.regions.push_back(region(side, "hand", 0, -8, 40, 40, [skin](Canvas& c) { c.circle(20, 20, 16, skin, 3); }));
    for (const char* side : {"L_Leg", "R_Leg"})
        p.regions.push_back(region(side, "leg", 0, -82, 46, 172, [look](Canvas& c) {
            // The foot is part of the leg's picture and has no bone of its own, so the shoe turns
            // with the leg from the hip.
            c.roundRect(9, 2, 28, 150, 12, look.skin, 3);
            c.ellipse(23, 156, 21, 13, look.shoes, 3);
        }));
    for (const Row& row : kAnimations) p.animations.push_back(animationOf(row));
    return p;
}
