#pragma once
#include <vector>

#include "spine/Attachment.h"
#include "spine/Bone.h"
#include "spine/SkeletonData.h"

namespace vellum::skel {

struct Slot;

// Places bones along the path a slot shows: each at a position along it, spaced by their
// lengths or fixed or relative distances, turned along the path or the chain.
struct PathConstraint {
    const PathConstraintData* data = nullptr;
    std::vector<Bone*> bones;
    Slot* target = nullptr;
    float position = 0, spacing = 0, rotateMix = 1, translateMix = 1;
    bool active = true;

    void setToSetupPose();
    // `skeletonBones` for paths weighted over several bones.
    void apply(const Bone* skeletonBones);

private:
    // x, y and the path's direction for each space; false when the path cannot place anything.
    bool computeWorldPositions(const PathAttachment& path, const Bone* skeletonBones, size_t spacesCount,
                               bool tangents, bool percentPosition, bool percentSpacing);

    // Reused every update.
    std::vector<float> spaces_, positions_, world_, curves_, lengths_;
    float segments_[10] = {};
};

}  // namespace vellum::skel
