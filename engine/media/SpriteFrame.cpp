/*
 * Builds sprite frames, each a texture with a pixel rectangle, and collects them into animations.
 * Textures named by file come from TextureCache, and the factories return autoreleased objects.
 */
#include "media/SpriteFrame.h"

#include "base/Log.h"

namespace vellum {

namespace {
Rect wholePicture(const Texture* t) {
    // Source size, not stored size: the cache may keep a one-colour 100 x 50 picture as a single
    // texel, and the rectangle must still be 100 x 50.
    return Rect(0, 0, static_cast<float>(t->sourceWidth()), static_cast<float>(t->sourceHeight()));
}
}  // namespace

SpriteFrame* SpriteFrame::create(const std::string& file) {
    Texture* t = TextureCache::instance().addImage(file);
    return createWithTexture(t, wholePicture(t));
}

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect) {
    return createWithTexture(TextureCache::instance().addImage(file), rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect) {
    return createAutoreleased<SpriteFrame>(texture, rect);
}

bool SpriteFrame::init(Texture* texture, const Rect& rect) {
    if (!texture) {
        log::error("SpriteFrame: no texture given; it shows the placeholder");
        // getTextureFile() dereferences texture_ unchecked, so it must not stay null.
        texture = TextureCache::makePlaceholder("(no texture)");
    }
    texture_ = texture;
    rect_ = rect;
    return true;
}

Animation* Animation::create() { return createAutoreleased<Animation>(); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* a = create();
    // Null frames are skipped, which shortens the run: three entries with one null, at 0.1 s and 2
    // loops, last 0.4 s.
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log::error("Animation: a null frame was left out");
        return;
    }
    frames_.emplace_back(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& file) { addSpriteFrame(SpriteFrame::create(file)); }

}  // namespace vellum
