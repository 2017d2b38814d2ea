#pragma once
// The meal as data: the diners' expressions, their reactions to food, drinks and the end of the
// meal, and the spoken comments. Characters are 1 = Girl_1, 2 = the dog, 3 = Girl_2.
#include <array>
#include <cstdint>
#include <vector>

namespace phase3 {

// The bubble and the napkin pulse for as long as the phase lasts.
constexpr uint32_t kPulseForever = 99999999;

struct Anim {
    const char* name;
    bool loop;
};
// Played on track 1 after clearing the tracks, one entry after another.
using Play = std::vector<Anim>;

struct Expression {
    const char* sound;  // cut after a second; null: silent
    Play play;
};
using Expressions = std::vector<Expression>;

// Normal expressions, drawn by a random number modulo the row count.
inline const Expressions kGirlFed = {
    {"baby 1 short laugh.mp3", {{"Ideal_happy_EB_F", false}, {"Ideal_Normal_EB_F", true}}},
    {"baby 1 short laugh.mp3", {{"Look_arround_Left_Happy_EB_F", false}, {"Ideal_Normal_EB_F", true}}},
    {nullptr, {{"Look_arround_Down_Normal_EB_F", false}, {"Ideal_Normal_EB_F", true}}},
    {"baby 1 short laugh.mp3", {{"Look_arround_Right_Happy_EB_F", false}, {"Ideal_Normal_EB_F", true}}},
    {"baby 1 long laugh.mp3", {{"Look_arround_Up_Happy_EB_F", false}, {"Ideal_Normal_EB_F", true}}},
};

inline const Expressions kGirl1Hungry = {
    {"baby 1 short laugh.mp3", {{"Ideal_Happy", false}, {"Ideal_happy_EB", false}, {"Ideal_Normal", true}}},
    {"baby 1 short laugh.mp3", {{"Look_arround_Down_Happy_EB", false}, {"Ideal_Normal", true}}},
    {nullptr, {{"Look_arround_Left_Happy_EB", false}, {"Ideal_Normal", true}}},
    {"baby 1 short laugh.mp3", {{"Look_arround_Left_Happy_EB", false}, {"Ideal_Normal", true}}},
    {"baby 1 long laugh.mp3", {{"Extra", false}, {"Ideal_Normal", true}}},
    {"baby 1 short laugh.mp3", {{"Look_arround_Right_Happy_EB", false}, {"Ideal_Normal", true}}},
    {nullptr, {{"Look_arround_Right_Normal_EB", false}, {"Ideal_Normal", true}}},
    {"baby 1 short laugh.mp3", {{"Look_arround_Up_Happy_EB", false}, {"Ideal_Normal", true}}},
    {nullptr, {{"Look_arround_Up_Normal_EB", false}, {"Ideal_Normal", true}}},
    {nullptr, {{"Ideal_Normal_EB", false}, {"Ideal_Normal", true}}},
};

// Rows 0 to 2 end without a loop: Girl_2 then stands still until her next expression.
inline const Expressions kGirl2Hungry = {
    {"baby 2 long laugh.mp3", {{"Ideal_Happy", false}, {"Ideal_happy_EB", false}, {"Ideal_Normal", false}}},
    {"baby 2 short laugh.mp3", {{"Look_arround_Down_Happy_EB", false}, {"Ideal_Normal", false}}},
    {nullptr, {{"Look_arround_Down_Normal_EB", false}, {"Ideal_Normal", false}}},
    {"baby 2 short laugh.mp3", {{"Look_arround_Left_Happy_EB", false}, {"Ideal_Normal", true}}},
    {nullptr, {{"Look_arround_Left_Normal_EB", false}, {"Ideal_Normal", true}}},
    {nullptr, {{"Look_arround_Right_Happy_EB", false}, {"Ideal_Normal", true}}},
    {"baby 2 long laugh.mp3", {{"Extra", false}, {"Ideal_Normal", true}}},
    {"baby 2 short laugh.mp3", {{"Look_arround_Up_Happy_EB", false}, {"Ideal_Normal", true}}},
    {nullptr, {{"Look_arround_Up_Normal_EB", false}, {"Ideal_Normal", true}}},
    {nullptr, {{"Ideal_Normal_EB", false}, {"Ideal_Normal", true}}},
};

inline const Expressions kDog = {
    {"dog happy.mp3", {{"Happy_EB", false}, {"Idle", false}, {"Idle", true}}},
    {"DOG EYE LEFT.mp3", {{"Left", false}, {"Idle", true}}},
    {"DOG EYE RIGHT.mp3", {{"Right", false}, {"Idle", true}}},
    {"DOG EYE UP.mp3", {{"Up", false}, {"Idle", true}}},
    {"DOG EYE DOWN.mp3", {{"Down", false}, {"Idle", true}}},
};

// Sad expressions (no sounds for the girls).
inline const Expressions kGirlSadFed = {
    {nullptr, {{"Ideal_Sad_EB_F", false}, {"Ideal_Sad_EB_F", true}}},
    {nullptr, {{"Ideal_Sad_EB_F", false}, {"Ideal_Sad_EB_F", true}}},
    {nullptr, {{"Ideal_Sad_EB_F", false}, {"Ideal_Sad_EB_F", false}}},
    {nullptr, {{"Ideal_Sad_EB_F", false}, {"Ideal_Sad_EB_F", true}}},
    {nullptr, {{"Ideal_Sad_EB_F", false}, {"Ideal_Sad_EB_F", true}}},
    {nullptr, {{"Ideal_Sad_EB_F", false}, {"Ideal_Sad_EB_F", true}}},
};

inline const Expressions kGirlSadHungry = {
    {nullptr, {{"Ideal_Sad_EB", false}, {"Ideal_Sad", true}}},
    {nullptr, {{"Ideal_Sad_EB", false}, {"Ideal_Sad", true}}},
    {nullptr, {{"Look_arround_Down_Sad_EB", false}, {"Ideal_Sad", false}}},
    {nullptr, {{"Look_arround_Left_Sad_EB", false}, {"Ideal_Sad", true}}},
    {nullptr, {{"Look_arround_Right_Sad_EB", false}, {"Ideal_Sad", true}}},
    {nullptr, {{"Look_arround_Up_Sad_EB", false}, {"Ideal_Sad", true}}},
};

inline const Expressions kDogSad = {
    {nullptr, {{"Idle_Sad", true}}},
    {"DOG EYE LEFT.mp3", {{"Left_Sad", false}, {"Idle_Sad", true}}},
    {"DOG EYE RIGHT.mp3", {{"Right", false}, {"Idle_Sad", true}}},
    {"DOG EYE UP.mp3", {{"Up", false}, {"Idle_Sad", true}}},
    {"DOG EYE DOWN.mp3", {{"Down", false}, {"Idle_Sad", true}}},
};

// Which table a diner's expression comes from, by mood and by whether it has eaten.
struct Moods {
    const Expressions* hungry;
    const Expressions* fed;
    const Expressions* sadHungry;
    const Expressions* sadFed;
};
// Index: character 1..3; the dog has no eaten variants.
inline const std::array<Moods, 4> kMoods = {{
    {},
    {&kGirl1Hungry, &kGirlFed, &kGirlSadHungry, &kGirlSadFed},
    {&kDog, &kDog, &kDogSad, &kDogSad},
    {&kGirl2Hungry, &kGirlFed, &kGirlSadHungry, &kGirlSadFed},
}};

// A pose by whether the character has eaten.
struct Pose {
    Play hungry;
    Play fed;
};
using Poses = std::array<Pose, 4>;  // index: character 1..3

inline const Pose kGirlSadStart = {{{"Ideal_Sad_EB", false}, {"Ideal_Sad", true}},
                            {{"Ideal_Sad_EB_F", false}, {"Ideal_Sad_EB_F", true}}};
inline const Pose kGirlSadEnd = {{{"Ideal_Normal_EB", false}, {"Ideal_Normal", true}},
                          {{"Ideal_Normal_EB_F", false}, {"Ideal_Normal_EB_F", true}}};
inline const Pose kGirlLooksUp = {{{"Look_arround_Up_Normal_EB", false}, {"Ideal_Normal", true}},
                           {{"Look_arround_Up_Happy_EB_F", false}, {"Ideal_Normal_EB_F", true}}};

// Entering sad mode, leaving it, and looking up when asking for something.
inline const Poses kSadStart = {{{}, kGirlSadStart, {{{"Idle_Sad", true}}, {{"Idle_Sad", true}}}, kGirlSadStart}};
inline const Poses kSadEnd = {{{}, kGirlSadEnd, {{{"Idle", true}}, {{"Idle", true}}}, kGirlSadEnd}};
inline const Poses kLooksUp = {
    {{}, kGirlLooksUp, {{{"Up", false}, {"Idle", true}}, {{"Up", false}, {"Idle", true}}}, kGirlLooksUp}};

struct Cue {
    const char* file;
    float seconds;  // the sound is cut then and the next one starts
};
struct Reaction {
    std::vector<Cue> sounds;  // one after another on the layer
    Play play;
};
using Reactions = std::array<Reaction, 4>;  // index: character 1..3

inline const Reactions kEatsCupcake = {{
    {},
    {{{"eating.mp3", 2.0f}, {"CLAP.mp3", 0.5f}, {"CLAP.mp3", 0.5f}, {"baby 1 short laugh.mp3", 1.5f}},
     {{"Eating_EB_F", false}, {"Clapping_Happy_EB_F", false}, {"Ideal_Normal_EB_F", true}}},
    {{{"eating.mp3", 1.5f}, {"dog happy.mp3", 1.5f}}, {{"Eat_EB_F", false}, {"Idle_F", false}, {"Idle", true}}},
    {{{"eating.mp3", 1.5f}, {"CLAP.mp3", 0.5f}, {"CLAP.mp3", 0.5f}, {"baby 2 short laugh.mp3", 1.5f}},
     {{"Eating_EB_F", false}, {"Clapping_Happy_EB_F", false}, {"Ideal_Normal_EB_F", true}}},
}};

inline const Reactions kDrinksCup = {{
    {},
    {{{"drink.mp3", 1.5f}, {"baby 1 short laugh.mp3", 1.5f}},
     {{"Drink_EB_F", false}, {"Ideal_happy_EB_F", false}, {"Ideal_Normal_EB_F", true}}},
    {{{"drink.mp3", 1.5f}, {"dog happy.mp3", 1.5f}}, {{"Drink", false}, {"Idle_F", false}, {"Idle", true}}},
    {{{"drink.mp3", 1.5f}, {"baby 2 short laugh.mp3", 1.5f}},
     {{"Drink_EB_F", false}, {"Ideal_happy_EB_F", false}, {"Ideal_Normal_EB_F", true}}},
}};

// The glass: one sound sequence for everyone (drink, a pause, the call to wipe the faces).
inline const std::vector<Cue> kGlassSounds = {{"drink.mp3", 1.0f}, {nullptr, 2.0f}, {"WIPE OF THE FACE .mp3", 2.0f}};
inline const Reactions kDrinksGlass = {{
    {},
    {{}, {{"Drink_EB_F", false}, {"Ideal_happy_EB_F", false}, {"Ideal_Normal_EB_F", true}}},
    {{}, {{"Drink", false}, {"Happy", false}, {"Idle", true}}},
    {{}, {{"Drink_EB_F", false}, {"Ideal_happy_EB_F", false}, {"Ideal_Normal_EB_F", true}}},
}};

// All three faces clean.
inline const Reactions kFinale = {{
    {},
    {{}, {{"Happy_dancing", false}, {"Happy_dancing_EB", false}, {"Ideal_Happy", false}, {"Ideal_Normal", true}}},
    {{}, {{"Happy_EB", false}, {"Happy_EB", false}, {"Idle", true}}},
    {{}, {{"Happy_dancing", false}, {"Happy_dancing_EB", false}, {"Ideal_Happy_EB", false}, {"Ideal_Normal", true}}},
}};

// The spoken comment after a meal: a row drawn by a random number modulo 15, again until its
// condition holds. `after` is the kind of the last meal (1 a cupcake, 2 a cup); 0: any.
struct Comment {
    const char* file;
    int after;
};
inline const std::array<Comment, 15> kComments = {{
    {"HMM IT'S GONNA BE YUMMY .mp3", 0},
    {"AHA TASTY .mp3", 1},
    {"I AM LOVING IT .mp3", 0},
    {"AW VERY YUMMY .mp3", 0},
    {"SO REFRESHING .mp3", 0},
    {"AHH THAT'S MY FAVORITE .mp3", 0},
    {"WOW I LOVE THIS CAKE.mp3", 1},
    {"IT'S SO REFRESHING .mp3", 0},
    {"NICE TEA .mp3", 2},
    {"NICE COFFEE.mp3", 2},
    {"WOW I LOVE THE JUICE .mp3", 3},
    {"IT'S TOO GOOD.mp3", 0},
    {"HMM I ENJOYED IT .mp3", 0},
    {"THE FOOD WAS GREAT .mp3", 0},
    {"WE ALL ENJOYED IT .mp3", 0},
}};

// Where the food on each face shows: a slot of the character's skeleton whose alpha follows the dirt.
inline const std::array<const char*, 4> kDirtSlot = {"", "3", "h", "3"};

}  // namespace phase3
