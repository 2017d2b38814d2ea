#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Color.h"
#include "spine/Animation.h"
#include "spine/Attachment.h"

namespace vellum::skel {

class Atlas;

// How a bone takes on its parent's transform.
enum class TransformMode { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

enum class SlotBlend { Normal, Additive, Multiply, Screen };

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;
    float length = 0;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    TransformMode transformMode = TransformMode::Normal;
    bool skinRequired = false;  // active only while a skin listing it is set
};

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    Color4F color;
    Color4F darkColor{0, 0, 0, 1};
    bool hasDarkColor = false;
    std::string attachmentName;  // empty: nothing shown in the setup pose
    SlotBlend blend = SlotBlend::Normal;
};

// What constraints share: their place in the update order and whether a skin must list them.
struct ConstraintData {
    std::string name;
    int order = 0;
    bool skinRequired = false;
    std::vector<int> bones;  // constrained bones, by index
};

struct IkConstraintData : ConstraintData {
    int target = 0;  // bone
    float mix = 1, softness = 0;
    int bendDirection = 1;
    bool compress = false, stretch = false, uniform = false;
};

struct TransformConstraintData : ConstraintData {
    int target = 0;  // bone
    float rotateMix = 1, translateMix = 1, scaleMix = 1, shearMix = 1;
    float offsetRotation = 0, offsetX = 0, offsetY = 0, offsetScaleX = 0, offsetScaleY = 0, offsetShearY = 0;
    bool local = false, relative = false;
};

enum class PositionMode { Fixed, Percent };
enum class SpacingMode { Length, Fixed, Percent };
enum class RotateMode { Tangent, Chain, ChainScale };

struct PathConstraintData : ConstraintData {
    int target = 0;  // slot
    PositionMode positionMode = PositionMode::Percent;
    SpacingMode spacingMode = SpacingMode::Length;
    RotateMode rotateMode = RotateMode::Tangent;
    float offsetRotation = 0, position = 0, spacing = 0, rotateMix = 1, translateMix = 1;
};

enum class ConstraintKind : uint8_t { Ik, Transform, Path };

// A constraint named by kind and index into that kind's list.
struct ConstraintRef {
    ConstraintKind kind;
    int index;
    bool operator==(const ConstraintRef&) const = default;
};

// Attachments by slot and name, and the bones and constraints the skin brings along. Only the
// slots a skin fills take room, so many skins over many slots cost what they hold.
class Skin {
public:
    using Attachments = std::unordered_map<std::string, std::unique_ptr<Attachment>>;

    explicit Skin(std::string name, size_t slotCount) : name_(std::move(name)), slotCount_(slotCount) {}
    const std::string& name() const { return name_; }
    const Attachment* find(int slot, const std::string& name) const;
    Attachment* findMutable(int slot, const std::string& name);
    void add(int slot, std::unique_ptr<Attachment> attachment);
    // Every attachment of a slot; empty when the skin has none there.
    const Attachments& ofSlot(int slot) const;
    // The filled slots, in no order, for sizing buffers.
    const std::unordered_map<int, Attachments>& bySlot() const { return bySlot_; }

    std::vector<int> bones;
    std::vector<ConstraintRef> constraints;
    bool hasConstraint(ConstraintRef c) const {
        return std::find(constraints.begin(), constraints.end(), c) != constraints.end();
    }

private:
    std::string name_;
    size_t slotCount_;
    std::unordered_map<int, Attachments> bySlot_;
};

// The immutable part of a skeleton, shared by every pose made from it.
class SkeletonData {
public:
    std::string file;
    std::string version;
    float x = 0, y = 0, width = 0, height = 0;  // setup-pose box as the exporter measured it
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<Skin>> skins;
    const Skin* defaultSkin = nullptr;
    std::vector<IkConstraintData> ikConstraints;
    std::vector<TransformConstraintData> transformConstraints;
    std::vector<PathConstraintData> pathConstraints;
    std::vector<std::unique_ptr<EventData>> events;
    std::vector<std::unique_ptr<Animation>> animations;
    std::shared_ptr<const Atlas> atlas;  // regions that attachments point into

    const BoneData* findBone(const std::string& name) const { return find(boneIndex_, bones, name); }
    // A constraint of any kind by name; null when there is none.
    std::optional<ConstraintRef> findConstraint(const std::string& name) const;
    const SlotData* findSlot(const std::string& name) const { return find(slotIndex_, slots, name); }
    const Skin* findSkin(const std::string& name) const;
    const EventData* findEvent(const std::string& name) const;
    const Animation* findAnimation(const std::string& name) const;
    // Adds what the lists gained since the last call to the name indexes, so loading can look up
    // what it has read so far at no more than one pass over each list. Where a name is given
    // twice the first one is found.
    void index();

private:
    template <class T>
    static const T* find(const std::unordered_map<std::string, int>& idx, const std::vector<T>& v,
                         const std::string& name) {
        auto it = idx.find(name);
        return it == idx.end() ? nullptr : &v[static_cast<size_t>(it->second)];
    }
    std::unordered_map<std::string, int> boneIndex_, slotIndex_, skinIndex_, eventIndex_, animationIndex_;
    std::unordered_map<std::string, ConstraintRef> constraintIndex_;
    struct {
        size_t bones = 0, slots = 0, skins = 0, events = 0, animations = 0, ik = 0, transform = 0, path = 0;
    } indexed_;  // how much of each list the indexes hold
};

}  // namespace vellum::skel
