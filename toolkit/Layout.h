#pragma once
// The design-space convention: positions are design points, scales plain factors. The factors
// come from the window size the engine reports; with the 1024 x 768 exact-fit set-up all are 1.0.
#include <string>

#include "base/Color.h"
#include "base/Geometry.h"

namespace vellum {
class Node;
class Sprite;
class Label;
}  // namespace vellum

namespace layout {
float fx();  // W / (768 if W < H, else 1024)
float fy();  // H / (768 if W > H, else 1024)
float fu();  // (fx + fy) / 2
vellum::Size win();
}  // namespace layout

// A sprite from a picture at a design point, scaled by the layout factors, added at z-order 0.
vellum::Sprite* createSprite(vellum::Node* parent, const std::string& file, vellum::Vec2 position);

// A system-font label anchored at (0.5, 0.7), added at z-order 1.
vellum::Label* createLabelSystem(vellum::Node* parent, const std::string& text, const std::string& font, float x,
                                 float y, float size, vellum::Color3B color, int tag);

void TapSound();
void TapButtonSound();
