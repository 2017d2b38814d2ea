/*
 * Shows a rectangle of a cached texture as a node. The factories go through make(), and the init
 * variants that take a picture end in initWithTexture() with a rect; later changes of picture set
 * the texture and then call setTextureRect(), which keeps the shown rect and the content size in
 * step. Rects are in pixels of the source picture, even when the texture stores only a trimmed box
 * of it, and draw() works out where that box lies.
 */
#include "scene/Sprite.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <new>

#include "base/Log.h"
#include "media/SpriteFrame.h"
#include "media/Texture.h"

namespace vellum {

namespace {
// Builds a sprite in two steps, as the constructor cannot report failure. One whose init fails is
// deleted directly, since it has not been handed to autorelease yet; the caller gets null then, or
// when memory runs out.
template <class InitFn>
Sprite* make(InitFn&& initFn) {
    auto* s = new (std::nothrow) Sprite();
    if (!s) return nullptr;
    if (!initFn(s)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

// Uses the source size rather than the stored box, so trimming does not change a sprite's content
// size. No texture gives a default rect.
Rect wholePicture(const Texture* t) {
    return t ? Rect(0, 0, static_cast<float>(t->sourceWidth()), static_cast<float>(t->sourceHeight())) : Rect();
}
}  // namespace

Sprite* Sprite::create() { return make([](Sprite* s) { return s->init(); }); }
Sprite* Sprite::create(const std::string& file) {
    return make([&](Sprite* s) { return s->initWithFile(file); });
}
Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return make([&](Sprite* s) { return s->initWithFile(file, rect); });
}
Sprite* Sprite::createWithTexture(Texture* texture) {
    return make([&](Sprite* s) { return s->initWithTexture(texture); });
}
Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    return make([&](Sprite* s) { return s->initWithTexture(texture, rect); });
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFile(const std::string& file) { return initWithTexture(TextureCache::instance().addImage(file)); }

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    return initWithTexture(TextureCache::instance().addImage(file), rect);
}

bool Sprite::initWithTexture(Texture* texture) { return initWithTexture(texture, wholePicture(texture)); }

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    // The qualified call runs this class's init() even if a subclass overrides it.
    Sprite::init();
    if (!texture) log::error("Sprite: no texture given; the sprite stays empty");
    texture_ = texture;
    // Without a texture the caller's rect is dropped, so the content size does not claim room for
    // a picture that is not there.
    setTextureRect(texture ? rect : Rect());
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    // A null frame still counts as a successful init: the sprite has its centre anchor and no
    // picture.
    if (!frame) {
        log::error("Sprite: no sprite frame given; the sprite stays empty");
        return Sprite::init();
    }
    return initWithTexture(frame->getTexture(), frame->getRect());
}

void Sprite::setTexture(const std::string& file) { setTexture(TextureCache::instance().addImage(file)); }

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    setTextureRect(wholePicture(texture));
}

// The one place that writes rect_; changing it elsewhere would leave the content size behind.
void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // Unlike setTexture() with null, which empties the sprite, a null frame here keeps the current
    // picture.
    if (!frame) {
        log::error("Sprite %s: a null sprite frame was ignored", getTextureFile().c_str());
        return;
    }
    texture_ = frame->getTexture();
    setTextureRect(frame->getRect());
}

// Compares texture and rect, not frame identity, so two frame objects for the same part of one
// texture both match.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_;
}

const std::string& Sprite::getTextureFile() const {
    // The result is a reference, so the empty name has to outlive the call.
    static const std::string none;
    return texture_ ? texture_->name() : none;
}

Rect Sprite::textureCoordinates() const {
    if (!texture_) return {};
    float w = static_cast<float>(texture_->sourceWidth()), h = static_cast<float>(texture_->sourceHeight());
    // Most sprites show their whole picture: no divisions then.
    if (rect_.origin.x == 0 && rect_.origin.y == 0 && rect_.size.width == w && rect_.size.height == h)
        return Rect(0, 0, 1, 1);
    // A rect at (64, 32) of 128 by 64 in a 256 by 128 picture gives (0.25, 0.25, 0.5, 0.5).
    return Rect(rect_.minX() / w, rect_.minY() / h, rect_.size.width / w, rect_.size.height / h);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!texture_ || rect_.empty()) return;
    Color3B c = getColor();
    const Color4B color{c.r, c.g, c.b, getOpacity()};
    // A uniform picture's texel is all of it, and all around it as clamped: the whole rect is drawn.
    if (!texture_->isTrimmed() || texture_->isUniform()) {
        renderer.drawQuad(texture_.get(), blend_, toWorld, Rect(0, 0, rect_.size.width, rect_.size.height),
                          textureCoordinates(), color, flipX_, flipY_);
        return;
    }
    // Only the part of the shown rect that the stored pixels stand for is drawn, where it lies in
    // the content rect: node y runs up from the rect's bottom, picture rows down from its top; a
    // flip mirrors the part's place as well as its pixels.
    const float bx0 = std::max(rect_.minX(), static_cast<float>(texture_->boxX()));
    const float by0 = std::max(rect_.minY(), static_cast<float>(texture_->boxY()));
    const float bx1 = std::min(rect_.maxX(), static_cast<float>(texture_->boxX() + texture_->boxWidth()));
    const float by1 = std::min(rect_.maxY(), static_cast<float>(texture_->boxY() + texture_->boxHeight()));
    if (bx1 <= bx0 || by1 <= by0) return;  // all of the shown rect is transparent
    // For a shown rect of 100 by 80 at the origin and a stored box covering columns 10..40 and
    // rows 20..50, x is 10, or 100 - 40 = 60 when flipped; y is 80 - 50 = 30, or 20 when flipped.
    const float x = flipX_ ? rect_.maxX() - bx1 : bx0 - rect_.minX();
    const float y = flipY_ ? by0 - rect_.minY() : rect_.maxY() - by1;
    const float sw = static_cast<float>(texture_->sourceWidth()), sh = static_cast<float>(texture_->sourceHeight());
    // Position and size are in node units, but the texture coordinates are fractions of the source
    // picture, as in textureCoordinates().
    renderer.drawQuad(texture_.get(), blend_, toWorld, Rect(x, y, bx1 - bx0, by1 - by0),
                      Rect(bx0 / sw, by0 / sh, (bx1 - bx0) / sw, (by1 - by0) / sh), color, flipX_, flipY_);
}

void Sprite::describe(nlohmann::json& record) const {
    record["image"] = getTextureFile();
    if (texture_ && !texture_->languageFolder().empty()) record["lang"] = texture_->languageFolder();
}

// A sprite without a texture has no file name to show, so its type name stands in.
std::string Sprite::pathLabel() const { return texture_ ? getTextureFile() : typeName(); }

}  // namespace vellum
