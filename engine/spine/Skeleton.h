#pragma once
#include <memory>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Geometry.h"
#include "spine/Bone.h"
#include "spine/IkConstraint.h"
#include "spine/PathConstraint.h"
#include "spine/SkeletonData.h"
#include "spine/TransformConstraint.h"

namespace vellum::skel {

struct Slot {
    const SlotData* data = nullptr;
    Bone* bone = nullptr;
    Color4F color;
    Color4F darkColor;
    const Attachment* attachment = nullptr;
    // Deformed vertices of the current attachment; empty when it is not deformed.
    std::vector<float> deform;

    // A new attachment drops the deform of the old one.
    void setAttachment(const Attachment* a) {
        if (a == attachment) return;
        attachment = a;
        deform.clear();
    }
};

// One pose of a skeleton: bones, slots, constraints, draw order and skin over shared data.
class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& data() const { return *data_; }
    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    // Slots back to front.
    std::vector<Slot*>& drawOrder() { return drawOrder_; }
    const std::vector<Slot*>& drawOrder() const { return drawOrder_; }

    std::vector<IkConstraint>& ikConstraints() { return ik_; }
    const std::vector<IkConstraint>& ikConstraints() const { return ik_; }
    std::vector<TransformConstraint>& transformConstraints() { return transform_; }
    const std::vector<TransformConstraint>& transformConstraints() const { return transform_; }
    std::vector<PathConstraint>& pathConstraints() { return path_; }
    const std::vector<PathConstraint>& pathConstraints() const { return path_; }

    Bone* findBone(const std::string& name);
    Slot* findSlot(const std::string& name);

    // Shows the attachments of the named skin (the default skin fills the gaps); false if unknown.
    bool setSkin(const std::string& name);
    const Skin* skin() const { return skin_; }
    const Attachment* getAttachment(int slot, const std::string& name) const;
    // An empty attachment name clears the slot; false for an unknown slot or attachment.
    bool setAttachment(const std::string& slot, const std::string& attachment);

    void setToSetupPose();
    // Bones and constraints.
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    // Bones and constraints in the update order.
    void updateWorldTransform();
    // Rebuilds the update order; after the skin changes.
    void updateCache();

    // Moves what `property` names `alpha` of the way back to the setup pose (discrete
    // properties switch at alpha 1).
    void resetProperty(uint32_t property, float alpha);

    // The box around every drawn attachment in the current pose; empty when none is drawn.
    Rect bounds() const;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<Slot*> drawOrder_;
    std::vector<IkConstraint> ik_;
    std::vector<TransformConstraint> transform_;
    std::vector<PathConstraint> path_;
    const Skin* skin_ = nullptr;

    // The update order: bones and constraints, each after what it reads.
    struct Step {
        enum Kind : uint8_t { UpdateBone, Ik, Transform, Path } kind;
        uint32_t index;
    };
    std::vector<Step> steps_;
    std::vector<Bone*> resetBeforeUpdate_;  // applied pose taken from the local one first
    void sortBone(Bone& bone);
    void sortReset(std::vector<Bone*>& bones);
    void sortPathAttachment(const Attachment* attachment, Bone& slotBone);
    void sortConstraintsByOrder();
    // Constraints by their `order`, fixed by the data; the skin only decides which take part.
    struct Ordered {
        int order;
        ConstraintKind kind;
        size_t index;
    };
    std::vector<Ordered> order_;
    // Scratch of updateCache, kept so a skin change does not allocate.
    std::vector<uint8_t> boneInSteps_;  // by bone: already has its update step
    std::vector<uint8_t> listed_;       // by constraint (IK, then transform, then path): the skin lists it
    std::vector<Bone*> chain_;
    mutable std::vector<float> scratch_;  // world vertices for bounds
};

}  // namespace vellum::skel
