#pragma once
// Phase 5 as data: the kiss spots and the faces they belong to, the characters' looks and idle
// moods, the blanket's pictures by touch height, the thank-you lines.
#include <array>

#include "base/Geometry.h"

namespace phase5 {

using vellum::Vec2;

constexpr Vec2 kOffScreen{100000, 100000};

// A face, also the index of its heart and sleep particle systems.
enum Face { Girl2 = 0, Girl1 = 1, Dog = 2 };

struct FaceRow {
    const char* bone;   // the kiss pictures ride on it
    float lipsScale;
    const char* laugh;  // when its girl dances; none for the dog
};
inline const std::array<FaceRow, 3> kFaces = {{
    {"Lips", 1.3f, "baby 1 long laugh.mp3"},
    {"Lips", 1.3f, "baby 2 long laugh.mp3"},
    {"bone4", 3.0f, nullptr},
}};

struct KissSpot {
    Vec2 at;          // the target heart, and the lips mark left there
    Face face;
    Vec2 lipsOffset;  // from the face's bone, in the character's own space
    bool dances;      // a kiss here makes the girl dance
};
// The order fixes which face gets which kiss.
inline const std::array<KissSpot, 7> kKissSpots = {{
    {{354, 433}, Girl2, {-40, 0}, false},
    {{375, 472}, Girl2, {0, 80}, false},
    {{394, 433}, Girl2, {40, 0}, true},
    {{507, 478}, Dog, {0, 40}, false},
    {{623, 431}, Girl1, {-40, 0}, false},
    {{643, 471}, Girl1, {0, 80}, true},
    {{663, 432}, Girl1, {40, 0}, false},
}};

// What the three do at once, queued on girl1, the dog and girl2 in this order.
struct Looks {
    const char* girl1;
    const char* dog;
    const char* girl2;
};
enum Direction { Left = 0, Down = 1, Right = 2 };
inline const std::array<Looks, 3> kLooks = {{
    {"Look_arround_Left_Happy_EB", "Left", "Look_arround_Left_Happy_EB"},
    {"Look_arround_Down_Happy_EB", "Down", "Look_arround_Down_Happy_EB"},
    {"Look_arround_Right_Happy_EB", "Right", "Look_arround_Right_Happy_EB"},
}};

// The idle moods, by a random number AND 3.
inline const std::array<Looks, 4> kMoods = {{
    {"Look_arround_Down_Happy_EB", "Right", "Look_arround_Left_Happy_EB"},
    {"Look_arround_Right_Happy_EB", "Left", "Look_arround_Down_Happy_EB"},
    {"Look_arround_Left_Happy_EB", "Down", "Look_arround_Up_Happy_EB"},
    {"Look_arround_Up_Happy_EB", "Up", "Look_arround_Right_Happy_EB"},
}};

// The blanket's picture while it is pulled, by the touch height; the last one means tucked in.
struct BlanketPicture {
    float fromHeight;
    const char* file;
};
inline const std::array<BlanketPicture, 3> kBlanketPictures = {{
    {-1e9f, "phase5_blanket_1.png"},
    {348, "phase5_blanket_2.png"},
    {398, "phase5_blanket_3.png"},
}};

// By a random number modulo 3.
inline const std::array<const char*, 3> kThankYous = {"HMM LOVING IT .mp3", "AW VERY CUTE .mp3", "THANK YOU .mp3"};

}  // namespace phase5
