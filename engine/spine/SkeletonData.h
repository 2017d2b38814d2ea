#pragma once
#include <memory>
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

// Attachments by slot and name.
class Skin {
public:
    explicit Skin(std::string name, size_t slotCount) : name_(std::move(name)), bySlot_(slotCount) {}
    const std::string& name() const { return name_; }
    const Attachment* find(int slot, const std::string& name) const;
    Attachment* findMutable(int slot, const std::string& name);
    void add(int slot, std::unique_ptr<Attachment> attachment);
    // Every attachment of a slot, for sizing buffers.
    const std::unordered_map<std::string, std::unique_ptr<Attachment>>& ofSlot(int slot) const {
        return bySlot_[static_cast<size_t>(slot)];
    }
    size_t slotCount() const { return bySlot_.size(); }

private:
    std::string name_;
    std::vector<std::unordered_map<std::string, std::unique_ptr<Attachment>>> bySlot_;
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
    std::vector<std::unique_ptr<EventData>> events;
    std::vector<std::unique_ptr<Animation>> animations;
    std::shared_ptr<const Atlas> atlas;  // regions that attachments point into

    const BoneData* findBone(const std::string& name) const { return find(boneIndex_, bones, name); }
    const SlotData* findSlot(const std::string& name) const { return find(slotIndex_, slots, name); }
    const Skin* findSkin(const std::string& name) const;
    const EventData* findEvent(const std::string& name) const;
    const Animation* findAnimation(const std::string& name) const;
    // Builds the name indexes; called once loading is done.
    void index();

private:
    template <class T>
    static const T* find(const std::unordered_map<std::string, int>& idx, const std::vector<T>& v,
                         const std::string& name) {
        auto it = idx.find(name);
        return it == idx.end() ? nullptr : &v[static_cast<size_t>(it->second)];
    }
    std::unordered_map<std::string, int> boneIndex_, slotIndex_, animationIndex_;
};

}  // namespace vellum::skel
