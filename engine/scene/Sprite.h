#pragma once
#include <string>

#include "render/Renderer.h"
#include "scene/Node.h"

namespace vellum {

class SpriteFrame;
class Texture;

// A picture from the texture cache, anchored at its centre. Its content size is the size of the
// picture (or of the part of it shown); changing the picture keeps position, scale and anchor.
// A missing file shows the cache's placeholder.
class Sprite : public Node {
public:
    static Sprite* create();  // no picture yet
    static Sprite* create(const std::string& file);
    // `rect` in pixels, from the picture's top-left corner.
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);
    bool initWithTexture(Texture* texture);
    bool initWithTexture(Texture* texture, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);

    void setTexture(const std::string& file);
    void setTexture(Texture* texture);  // the whole picture; null leaves the sprite empty
    Texture* getTexture() const { return texture_.get(); }
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    void setSpriteFrame(SpriteFrame* frame);
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    // The file the picture came from; empty for a sprite without one.
    const std::string& getTextureFile() const;

    // Flips are state of their own, readable whether or not the sprite is visible.
    void setFlippedX(bool flipped) { flipX_ = flipped; }
    bool isFlippedX() const { return flipX_; }
    void setFlippedY(bool flipped) { flipY_ = flipped; }
    bool isFlippedY() const { return flipY_; }
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    // The texture coordinates (0..1 over the whole picture, rows from the top) of the part shown.
    Rect textureCoordinates() const;

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;
    void describe(nlohmann::json& record) const override;
    std::string pathLabel() const override;

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool flipX_ = false, flipY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace vellum
