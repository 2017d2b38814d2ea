#pragma once
#include <vector>

#include "spine/Bone.h"
#include "spine/SkeletonData.h"

namespace vellum::skel {

// Turns one bone, or a parent and its child, so that the chain's end points at a target bone.
struct IkConstraint {
    const IkConstraintData* data = nullptr;
    std::vector<Bone*> bones;
    Bone* target = nullptr;
    float mix = 1, softness = 0;
    int bendDirection = 1;
    bool compress = false, stretch = false;
    bool active = true;

    void setToSetupPose();
    void apply();

    // One bone aimed at (targetX, targetY) in skeleton space, `alpha` of the way.
    static void aim(Bone& bone, float targetX, float targetY, bool compress, bool stretch, bool uniform, float alpha);
    // A parent and its child bent so the child's tip reaches the target; the bend side is
    // `bendDirection`; within `softness` of full reach the chain straightens gradually.
    static void bend(Bone& parent, Bone& child, float targetX, float targetY, int bendDirection, bool stretch,
                     float softness, float alpha);
};

}  // namespace vellum::skel
