#pragma once
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"
#include "media/Texture.h"

namespace vellum {

// A picture to show: a texture and the part of it in pixels (origin at the picture's top-left
// corner, as atlas tools give it).
class SpriteFrame : public Ref {
public:
    // The whole picture; a missing file gives the placeholder, like every picture.
    static SpriteFrame* create(const std::string& file);
    static SpriteFrame* create(const std::string& file, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect);
    bool init(Texture* texture, const Rect& rect);

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    const std::string& getTextureFile() const { return texture_->name(); }

private:
    RefPtr<Texture> texture_;
    Rect rect_;
};

// Frames shown one after another, each for the same delay, the whole run `loops` times.
class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);
    bool init() { return true; }

    void addSpriteFrame(SpriteFrame* frame);
    void addSpriteFrameWithFile(const std::string& file);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }

    void setDelayPerUnit(float seconds) { delay_ = seconds < 0 ? 0 : seconds; }
    float getDelayPerUnit() const { return delay_; }
    void setLoops(unsigned loops) { loops_ = loops == 0 ? 1 : loops; }
    unsigned getLoops() const { return loops_; }
    // Every loop of every frame.
    float getDuration() const { return static_cast<float>(frames_.size()) * delay_ * static_cast<float>(loops_); }

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0;
    unsigned loops_ = 1;
};

}  // namespace vellum
