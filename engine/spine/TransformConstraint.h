#pragma once
#include <vector>

#include "spine/Bone.h"
#include "spine/SkeletonData.h"

namespace vellum::skel {

// Moves bones part of the way towards a target bone's rotation, position, scale and shear, in
// world or local space, as absolute values or added to their own.
struct TransformConstraint {
    const TransformConstraintData* data = nullptr;
    std::vector<Bone*> bones;
    Bone* target = nullptr;
    float rotateMix = 1, translateMix = 1, scaleMix = 1, shearMix = 1;
    bool active = true;

    void setToSetupPose();
    void apply();

private:
    void world(bool relative);
    void absoluteLocal();
    void relativeLocal();
};

}  // namespace vellum::skel
