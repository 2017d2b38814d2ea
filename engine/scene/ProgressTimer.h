#pragma once
#include "actions/ProgressTo.h"
#include "scene/Sprite.h"

namespace vellum {

// Shows part of a sprite by a percentage. A bar grows from its midpoint (0..1 in the sprite's
// rect) along the axes whose change rate is 1; an axis with rate 0 is always shown whole. With
// midpoint (0, y) and rate (1, 0) the bar fills from its left edge to the right.
class ProgressTimer : public Node {
public:
    enum class Type { Bar };

    static ProgressTimer* create(Sprite* sprite);
    using Node::init;  // the plain init() stays callable beside this one
    bool init(Sprite* sprite);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    void setMidpoint(Vec2 midpoint);
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 rate);
    Vec2 getBarChangeRate() const { return rate_; }
    void setPercentage(float percent);  // clamped to 0..100
    float getPercentage() const { return percentage_; }
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }

    // Colour and opacity are the sprite's.
    void setOpacity(uint8_t opacity) override;
    void setColor(Color3B color) override;

    // The part of the content rect shown now, in this node's space.
    Rect visibleRect() const;

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;
    void describe(nlohmann::json& record) const override;

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::Bar;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
    float percentage_ = 0;
};

}  // namespace vellum
