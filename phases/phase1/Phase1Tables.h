#pragma once
// The steps of phase 1 as data: one row per tap, walked by the touch handler.
#include <array>
#include <optional>
#include <vector>

#include "base/Geometry.h"

namespace phase1 {

using vellum::Vec2;

// Where the ring waits before the house choice and at the start of painting.
constexpr Vec2 kFirstPlace{579, 209};
constexpr Vec2 kOffScreen{100000, 100000};

struct BuildTap {
    std::vector<int> shapesShown;
    bool hops;
    float appreciationAfter;  // 0: no line
    std::optional<Vec2> nextPlace;  // none: the building is done
};

// Index: buildStep at the tap, 1 to 5.
inline const std::array<BuildTap, 6> kHouseOneBuild = {{
    {},
    {{1}, false, 0, Vec2{415, 391}},
    {{2}, true, 2.0f, Vec2{416, 384}},
    {{3}, false, 2.0f, Vec2{328, 386}},
    {{4}, false, 2.0f, Vec2{430, 690}},
    {{5}, true, 0, std::nullopt},
}};

inline const std::array<BuildTap, 6> kHouseTwoBuild = {{
    {},
    {{1}, false, 0, Vec2{705, 496}},
    {{2}, true, 0.1f, Vec2{476, 431}},
    {{3}, false, 0, Vec2{603, 457}},
    {{4, 6}, false, 0.1f, Vec2{329, 610}},
    {{5}, true, 0, std::nullopt},
}};

// Some painting rows depend on the colour: those fields hold one value per colour (1, 2, 3).
template <class T>
using ByColour = std::array<T, 3>;
template <class T>
ByColour<T> all(T v) {
    return {v, v, v};
}

struct PaintTap {
    std::vector<int> partsShown;
    ByColour<std::vector<int>> shapesHidden;
    ByColour<bool> hops;
    float appreciationAfter;           // 0: no line
    ByColour<std::optional<Vec2>> nextPlace;  // none: the painting is done
    float ringDelay;
};

// Index: colourStep at the tap.
inline const std::vector<PaintTap> kHouseOnePaint = {
    {},
    {{1}, all<std::vector<int>>({1}), all(false), 0, all<std::optional<Vec2>>(Vec2{476, 431}), 2.0f},
    {{2}, all<std::vector<int>>({2}), all(false), 2.0f, all<std::optional<Vec2>>(Vec2{320, 402}), 2.0f},
    {{3}, all<std::vector<int>>({4}), all(false), 0, {Vec2{542, 414}, Vec2{603, 457}, Vec2{603, 457}}, 2.0f},
    {{4}, {std::vector<int>{3}, std::vector<int>{4, 3}, std::vector<int>{4, 3}}, all(true), 2.0f,
     all<std::optional<Vec2>>(Vec2{468, 695}), 2.0f},
    {{5, 6, 8, 7}, all<std::vector<int>>({5}), all(true), 0, all<std::optional<Vec2>>(std::nullopt), 0},
};

inline const std::vector<PaintTap> kHouseTwoPaint = {
    {},
    {{1}, all<std::vector<int>>({1}), {false, false, true}, 0.1f, all<std::optional<Vec2>>(Vec2{705, 496}), 2.0f},
    {{2}, all<std::vector<int>>({2}), all(true), 0, all<std::optional<Vec2>>(Vec2{603, 457}), 2.0f},
    {{3, 5}, all<std::vector<int>>({6, 4}), all(true), 0.1f, all<std::optional<Vec2>>(Vec2{476, 431}), 2.0f},
    {{4}, all<std::vector<int>>({4, 3}), all(false), 0, all<std::optional<Vec2>>(Vec2{329, 610}), 2.0f},
    {{8}, all<std::vector<int>>({}), all(false), 0.1f, all<std::optional<Vec2>>(Vec2{352, 650}), 0.1f},
    {{6, 7, 9}, all<std::vector<int>>({5}), all(false), 0, all<std::optional<Vec2>>(std::nullopt), 0},
};

struct BoardChoice {
    bool houseOneAppreciation;
    Vec2 houseOnePlace;
    bool houseTwoAppreciation;
    Vec2 houseTwoPlace;
};

// Index: board number, 1 to 6.
inline const std::array<BoardChoice, 7> kBoards = {{
    {},
    {true, {589, 540}, false, {342, 475}},
    {false, {589, 540}, true, {698, 300}},
    {true, {589, 540}, false, {698, 300}},
    {false, {589, 540}, true, {342, 475}},
    {true, {589, 540}, false, {698, 300}},
    {false, {589, 540}, true, {620, 375}},
}};

// The appreciation lines, by a random number modulo 9.
inline const std::array<const char*, 9> kAppreciationLines = {
    "WOW .mp3",     "HMM LOVELY .mp3", "YES THAT'S PERFECT .mp3", "LOVELY .mp3",
    "PERFECT .mp3", "THAT'S BEAUTIFUL.mp3", "VERY GOOD.mp3", "WONDERFUL .mp3",
    "WOW THAT'S BEAUTIFUL.mp3"};

}  // namespace phase1
