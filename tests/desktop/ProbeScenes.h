#pragma once
#include "base/Color.h"
#include "scene/Scene.h"

namespace desktop_test {

constexpr vellum::Color4B kBlue{0, 0, 255, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255},
    kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};

// A blue background and, at the centre, a 200 x 200 sprite whose picture is red in its top half
// and green in its bottom half (so an upside-down frame shows).
void twoToneSprite(vellum::Scene* scene);

}  // namespace desktop_test
