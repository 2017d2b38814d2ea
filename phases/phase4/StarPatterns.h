#pragma once
// The five star patterns of phase 4, as numbers only: the game draws its stars at these design
// points and the asset generator draws the pattern and shape pictures from the same points.
#include <array>
#include <vector>

namespace phase4 {

// The points of a pattern in drawing order; the last is the first again, closing the shape.
// Pattern n (1 to 5) is entry n - 1; its pictures are "P4_Star<n>.png" and "P4_Shape<n>.png".
// Point is any type made from two numbers (the engine's Vec2, the generator's Pt).
template <class Point>
std::array<std::vector<Point>, 5> starPatterns() {
    return {{
    {{628, 607}, {511, 681}, {336, 653}, {294, 459}, {333, 356}, {384, 621}, {549, 605}, {479, 578}, {397, 448},
     {452, 313}, {591, 296}, {572, 409}, {517, 507}, {647, 399}, {707, 467}, {654, 528}, {628, 607}},
    {{530, 614}, {452, 596}, {374, 597}, {315, 525}, {269, 409}, {374, 376}, {443, 384}, {502, 366}, {565, 383},
     {645, 365}, {732, 440}, {668, 540}, {598, 575}, {530, 614}},
    {{601, 653}, {586, 518}, {497, 426}, {321, 454}, {428, 334}, {579, 333}, {678, 455}, {601, 653}},
    {{549, 686}, {507, 591}, {428, 511}, {378, 574}, {301, 483}, {365, 503}, {394, 390}, {500, 349}, {615, 295},
     {698, 376}, {549, 405}, {698, 483}, {698, 647}, {565, 538}, {549, 686}},
    {{497, 625}, {468, 562}, {336, 634}, {174, 635}, {215, 551}, {224, 472}, {294, 453}, {294, 389}, {387, 347},
     {463, 434}, {497, 363}, {528, 434}, {612, 347}, {696, 397}, {702, 461}, {765, 489}, {785, 552}, {824, 636},
     {661, 636}, {522, 569}, {497, 625}},
    }};
}

}  // namespace phase4
