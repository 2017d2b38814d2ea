/*
 * Draws the share of a sprite's picture that a percentage uncovers. The setters store clamped
 * values; draw() asks visibleRect() for the part to show, turns it into fractions of the content
 * size and maps those onto the sprite's texture coordinates. Texture, tint, flips and blend mode
 * are read from the sprite at each draw, but the place comes from this node's transform, and the
 * sprite's own draw() is not called here.
 */
#include "scene/ProgressTimer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <tuple>
#include <utility>

#include "base/Log.h"

namespace vellum {

namespace {
Vec2 clamp01(Vec2 v) { return {std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f)}; }
}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) { return createAutoreleased<ProgressTimer>(sprite); }

bool ProgressTimer::init(Sprite* sprite) {
    setAnchorPoint({0.5f, 0.5f});
    // A null sprite does not fail the init: the node is still made, and draw() returns early for
    // it.
    if (!sprite) log::error("ProgressTimer: no sprite given; it shows nothing");
    setSprite(sprite);
    return true;
}

void ProgressTimer::setMidpoint(Vec2 midpoint) { midpoint_ = clamp01(midpoint); }
void ProgressTimer::setBarChangeRate(Vec2 rate) { rate_ = clamp01(rate); }
void ProgressTimer::setPercentage(float percent) { percentage_ = std::clamp(percent, 0.0f, 100.0f); }

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (sprite_) sprite_->setOpacity(opacity);
}

void ProgressTimer::setColor(Color3B color) {
    Node::setColor(color);
    if (sprite_) sprite_->setColor(color);
}

// Shrinks the full rect towards the midpoint. With midpoint (0, 0.5), rate (1, 0), 25 percent and
// a 200 by 40 node, share is (0.25, 1), lo is (0, 0) and hi is (0.25, 1): a 50 by 40 rect at the
// left edge.
Rect ProgressTimer::visibleRect() const {
    float alpha = percentage_ / 100.0f;
    // Per axis: the shown share is `alpha` where the bar moves, all of it where it does not.
    Vec2 share{1 - rate_.x + rate_.x * alpha, 1 - rate_.y + rate_.y * alpha};
    Vec2 lo{midpoint_.x * (1 - share.x), midpoint_.y * (1 - share.y)};
    Vec2 hi{midpoint_.x + share.x * (1 - midpoint_.x), midpoint_.y + share.y * (1 - midpoint_.y)};
    Size s = getContentSize();
    return Rect(lo.x * s.width, lo.y * s.height, (hi.x - lo.x) * s.width, (hi.y - lo.y) * s.height);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!sprite_ || !sprite_->getTexture()) return;
    Rect shown = visibleRect();
    Size s = getContentSize();
    if (shown.empty() || s.width <= 0 || s.height <= 0) return;
    // The shown part as fractions of the picture, x from the left and y from the bottom; a flipped
    // picture is mirrored, so the fractions are taken from the other side.
    float x0 = shown.minX() / s.width, x1 = shown.maxX() / s.width;
    float y0 = shown.minY() / s.height, y1 = shown.maxY() / s.height;
    // The pair is built before either end is assigned, so both are read unchanged: 0..0.25 becomes
    // 0.75..1.
    if (sprite_->isFlippedX()) std::tie(x0, x1) = std::pair(1 - x1, 1 - x0);
    if (sprite_->isFlippedY()) std::tie(y0, y1) = std::pair(1 - y1, 1 - y0);
    Rect full = sprite_->textureCoordinates();
    float du = full.size.width, dv = full.size.height;
    // Texture rows run down from the top, so the upper edge y1 gives the first row.
    Rect uv(full.minX() + x0 * du, full.minY() + (1 - y1) * dv, (x1 - x0) * du, (y1 - y0) * dv);
    Color3B c = sprite_->getColor();
    renderer.drawQuad(sprite_->getTexture(), sprite_->getBlendMode(), toWorld, shown, uv,
                      Color4B{c.r, c.g, c.b, sprite_->getOpacity()}, sprite_->isFlippedX(), sprite_->isFlippedY());
}

void ProgressTimer::describe(nlohmann::json& record) const {
    if (sprite_) record["image"] = sprite_->getTextureFile();
}

}  // namespace vellum
