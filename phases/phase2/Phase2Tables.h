#pragma once
// Phase 2 as data: the side panel's categories, the voices of taken items, the compliments.
#include <array>

#include "base/Geometry.h"

namespace phase2 {

using vellum::Vec2;

constexpr int kCategories = 5;
constexpr int kItems = 5;

// Where the buttons of category / item c stand, c = 1..5 (index 0 unused).
inline const std::array<Vec2, 6> kSlotPositions = {{{}, {60, 590}, {60, 490}, {60, 390}, {60, 290}, {60, 190}}};
// The open category's button, and where the others fly to before they vanish.
constexpr Vec2 kPanelTop{60, 680};

struct Category {
    const char* icon;        // on the category button
    const char* itemButton;  // the pictures of its five item buttons, %d = item
};
inline const std::array<Category, 6> kCategoryTable = {{
    {"", ""},
    {"P2_big_stickers.png", "P2_sticker1_%d.png"},
    {"P2_big_frame.png", "P2_frame1_%d.png"},
    {"P2_big_table.png", "P2_table1_%d.png"},
    {"P2_big_durbeen.png", "P2_durbeen1_%d.png"},
    {"P2_big_lamp.png", "P2_decoration1_%d.png"},
}};
// Before any category is opened, item button c shows the first pictures of the stickers.
constexpr const char* kFirstItemButton = "P2_sticker1_%d.png";

// What taking an item says, by category and item.
enum class TakeVoice { None, Compliment, Lamp };
constexpr TakeVoice N = TakeVoice::None, C = TakeVoice::Compliment, L = TakeVoice::Lamp;
inline const std::array<std::array<TakeVoice, 6>, 6> kTakeVoices = {{
    {},
    {N, N, C, N, C, N},
    {N, N, C, N, C, N},
    {N, N, C, N, C, N},
    {N, N, C, N, C, N},
    {N, L, C, N, C, L},
}};
constexpr const char* kLampVoice = "NICE LAMP .mp3";

// Compliments by category (1..5), then by a random number modulo 5.
inline const std::array<std::array<const char*, 5>, 6> kCompliments = {{
    {},
    {"NICE TEDDY .mp3", "WOW THAT'S SWEET .mp3", "SO CUTE .mp3", "AW THAT'S MY FAVORITE .mp3", "LOVELY .mp3"},
    {"THE FRAME LOOKS BEAUTIFUL.mp3", "PERFECT .mp3", "THAT'S SO NICE .mp3", "AMAZING .mp3", "FANTASTIC .mp3"},
    {"GREAT FURNITURE .mp3", "AHA THIS FURNITURE LOOKS VERY NICE .mp3", "HMM WOW .mp3", "IT'S SO BEAUTIFUL.mp3",
     "GREAT CHOICE .mp3"},
    {"LOVELY CHOICE .mp3", "PERFECT .mp3", "THAT'S SO NICE .mp3", "AMAZING .mp3", "FANTASTIC .mp3"},
    {"LOVELY CHOICE .mp3", "THAT'S SO PERFECT .mp3", "AW VERY NICE .mp3", "SO PREETY .mp3", "WONDERRFUL .mp3"},
}};

}  // namespace phase2
