#pragma once
// Phase 4 as data: the five star patterns, the sky stars, the girl's moods and the compliments,
// each walked by one routine of P4_Star_Puzzel.
#include <array>
#include <vector>

#include "base/Geometry.h"
#include "phases/phase4/StarPatterns.h"

namespace phase4 {

using vellum::Vec2;

inline const std::array<std::vector<Vec2>, 5> kStarPatterns = starPatterns<Vec2>();

// Finished segments are draw nodes of their own, tagged from this number on in drawing order.
constexpr int kFirstSegmentTag = 1000;

// The eight sky stars that twinkle one at a time.
inline const std::array<Vec2, 8> kTwinklePoints = {
    {{196, 613}, {727, 677}, {486, 448}, {422, 725}, {414, 554}, {29, 432}, {56, 616}, {972, 426}}};

// A random mood: an optional laugh, a few animations, then "Ideal_Normal" (looping or not).
struct Mood {
    const char* sound;  // null: silent
    std::vector<const char*> animations;
    bool idleLoops;
};

// Index: a random number modulo 10.
inline const std::array<Mood, 10> kMoods = {{
    {"baby 1 short laugh.mp3", {"Ideal_Happy", "Ideal_happy_EB"}, false},
    {"baby 1 short laugh.mp3", {"Look_arround_Down_Happy_EB"}, false},
    {nullptr, {"Look_arround_Down_Normal_EB"}, false},
    {"baby 1 short laugh.mp3", {"Look_arround_Left_Happy_EB"}, true},
    {"baby 1 long laugh.mp3", {"Extra"}, true},
    {"baby 1 short laugh.mp3", {"Look_arround_Right_Happy_EB"}, true},
    {nullptr, {"Look_arround_Right_Normal_EB"}, true},
    {"baby 1 short laugh.mp3", {"Look_arround_Up_Happy_EB"}, true},
    {nullptr, {"Look_arround_Up_Normal_EB"}, true},
    {nullptr, {"Ideal_Normal_EB"}, true},
}};

// A run of queued animations: `times` entries of one name.
struct QueuedRun {
    const char* name;
    int times;
    bool loop;
};

// The sad girl after 30 s without a touch: 28 entries, the last two looping.
inline const std::vector<QueuedRun> kSadQueue = {
    {"Ideal_Sad", 3, false},       {"Look_arround_Up_Sad_EB", 1, false},   {"Ideal_Sad", 5, false},
    {"Look_arround_Right_Sad_EB", 1, false}, {"Ideal_Sad", 5, false}, {"Look_arround_Left_Sad_EB", 1, false},
    {"Ideal_Sad", 5, false},       {"Ideal_Sad_EB", 1, false},             {"Ideal_Sad", 4, false},
    {"Look_arround_Down_Sad_EB", 1, true},  {"Ideal_Sad", 1, true},
};

// Queued after "Clapping_Happy" when the pattern is closed.
inline const std::vector<QueuedRun> kFinaleDance = {
    {"Clapping_Happy_EB", 1, false}, {"Happy_dancing", 1, false}, {"Happy_dancing_EB", 1, false},
    {"Happy_dancing", 3, false},     {"Ideal_Happy", 1, true},
};

// Index: a random number modulo 5.
inline const std::array<const char*, 5> kCompliments = {"WOW THAT'S PERFCT.mp3", "YOU ARE GENIUS .mp3",
                                                        "YOU ARE VERY CLEVER .mp3", "AHA THAT'S INTELLIGENT .mp3",
                                                        "PERFECT .mp3"};

}  // namespace phase4
