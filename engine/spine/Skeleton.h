#pragma once
#include <memory>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Geometry.h"
#include "spine/SkeletonData.h"

namespace vellum::skel {

// A bone of a posed skeleton. The local pose (x, y, rotation in degrees counter-clockwise,
// scale, shear) is what animations set; the world transform maps the bone's space to the
// skeleton's: (x, y) -> (a x + b y + worldX, c x + d y + worldY).
struct Bone {
    const BoneData* data = nullptr;
    Bone* parent = nullptr;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    float worldScaleX = 1, worldScaleY = 1;

    void setToSetupPose();
    // Needs the parent's world transform to be current.
    void updateWorldTransform();
    // Direction of the bone's x axis in the skeleton, degrees counter-clockwise.
    float worldRotation() const { return radToDeg(std::atan2(c, a)); }
    Vec2 localToWorld(Vec2 p) const { return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY}; }
};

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

// One pose of a skeleton: bones, slots, draw order and skin over shared data.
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

    Bone* findBone(const std::string& name);
    Slot* findSlot(const std::string& name);

    // Shows the attachments of the named skin (the default skin fills the gaps); false if unknown.
    bool setSkin(const std::string& name);
    const Skin* skin() const { return skin_; }
    const Attachment* getAttachment(int slot, const std::string& name) const;
    // An empty attachment name clears the slot; false for an unknown slot or attachment.
    bool setAttachment(const std::string& slot, const std::string& attachment);

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void updateWorldTransform();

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
    const Skin* skin_ = nullptr;
    mutable std::vector<float> scratch_;  // world vertices for bounds
};

}  // namespace vellum::skel
