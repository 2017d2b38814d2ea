/*
 * Builds the box once as a fan of triangles around its centre, in the node's own space. Each draw
 * moves a copy to world space and reuses the same indices.
 */
#include "toolkit/RoundedBox.h"

#include <algorithm>
#include <cmath>

using namespace vellum;

namespace {
constexpr int kCornerSteps = 8;  // segments of each quarter circle
}

RoundedBox* RoundedBox::create(Size size, float radius, Color4B color) {
    return createAutoreleased<RoundedBox>(size, radius, color);
}

bool RoundedBox::init(Size size, float radius, Color4B color) {
    setContentSize(size);
    // A 100 x 40 box asked for radius 30 gets 20, so corners never overlap. Neither side may be
    // negative, or the clamp's bounds would cross.
    float r = std::clamp(radius, 0.0f, std::min(size.width, size.height) / 2);
    auto add = [&](Vec2 p) { outline_.push_back(Vertex{p.x, p.y, 0, 0, color}); };
    add({size.width / 2, size.height / 2});
    // Corners counter-clockwise from the lower right, each a quarter circle about its centre.
    const Vec2 centres[] = {{size.width - r, r}, {size.width - r, size.height - r}, {r, size.height - r}, {r, r}};
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s <= kCornerSteps; ++s) {
            float a = kPi / 2 * (static_cast<float>(c) - 1 + static_cast<float>(s) / kCornerSteps);
            add(centres[c] + Vec2{std::cos(a), std::sin(a)} * r);
        }
    // Four corners of 9 points fill indices 1 to 36. This copy, 37, closes the fan: without it the
    // triangle on the bottom edge would be missing.
    outline_.push_back(outline_[1]);
    for (size_t i = 1; i + 1 < outline_.size(); ++i)
        for (size_t v : {size_t{0}, i, i + 1}) indices_.push_back(static_cast<uint16_t>(v));
    return true;
}

void RoundedBox::draw(Renderer& renderer, const AffineTransform& toWorld) {
    uint8_t opacity = getOpacity();
    // Work on a copy, or the transform and fade would build up from frame to frame.
    scratch_ = outline_;
    for (Vertex& v : scratch_) {
        Vec2 p = toWorld.apply({v.x, v.y});
        v.x = p.x;
        v.y = p.y;
        v.color.a = static_cast<uint8_t>(v.color.a * opacity / 255);
    }
    renderer.drawTriangles(nullptr, BlendMode::Alpha, scratch_.data(), scratch_.size(), indices_.data(), indices_.size());
}
