#pragma once
// A sprite that rides on one bone of a skeletal character: every frame it takes the bone's world
// position (plus an offset) and, optionally, the bone's turn.
#include <string>

#include "scene/Sprite.h"

namespace vellum {
class SkeletonAnimation;
}

class SkeletonSprite : public vellum::Sprite {
public:
    // Already added to `skeleton` as a child at z-order 0.
    static SkeletonSprite* create(const char* imageFile, vellum::SkeletonAnimation* skeleton);
    using vellum::Sprite::init;  // the plain init() stays callable beside this one
    bool init(const char* imageFile, vellum::SkeletonAnimation* skeleton);

    void AttachBone(const char* name);
    void AttachBone(const char* name, float offsetX, float offsetY);
    void CanUpdatePosition(bool flag) { followPosition = flag; }
    void CanUpdateRotation(bool flag) { followRotation = flag; }
    void CanUpdateScaling(bool flag) { followScale = flag; }
    void SetForcedVisibility(bool flag) { forcedVisibility = flag; }

    void update(float dt) override;

private:
    vellum::SkeletonAnimation* skeleton = nullptr;
    const char* boneName = nullptr;  // the caller's text (literals), not a copy
    bool boneFound = false;
    float offsetX = 0, offsetY = 0;
    bool followPosition = true;
    bool followRotation = true;
    bool followScale = true;
    bool forcedVisibility = false;
};
