/*
 * Lookups by name over loaded skeleton data. Skins, events and constraints are found by walking
 * their lists, while animations go through a hash index that index() must have built first. The
 * pointers handed out belong to the data or the skin and live as long as it does.
 */
#include "spine/SkeletonData.h"

namespace vellum::skel {

const Attachment* Skin::find(int slot, const std::string& name) const {
    if (slot < 0 || static_cast<size_t>(slot) >= bySlot_.size()) return nullptr;
    const auto& m = bySlot_[static_cast<size_t>(slot)];
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second.get();
}

Attachment* Skin::findMutable(int slot, const std::string& name) {
    return const_cast<Attachment*>(static_cast<const Skin*>(this)->find(slot, name));
}

// Takes ownership. An attachment already stored under the same slot and name is destroyed, so no
// pointer to it may be kept past this call.
void Skin::add(int slot, std::unique_ptr<Attachment> attachment) {
    if (slot < 0 || static_cast<size_t>(slot) >= bySlot_.size() || !attachment) return;
    std::string key = attachment->name;
    bySlot_[static_cast<size_t>(slot)][key] = std::move(attachment);
}

const Skin* SkeletonData::findSkin(const std::string& name) const {
    for (const auto& s : skins)
        if (s->name() == name) return s.get();
    return nullptr;
}

// The index in the result counts within the list of its own kind, so it means nothing without the
// kind.
std::optional<ConstraintRef> SkeletonData::findConstraint(const std::string& name) const {
    for (size_t i = 0; i < ikConstraints.size(); ++i)
        if (ikConstraints[i].name == name) return ConstraintRef{ConstraintKind::Ik, static_cast<int>(i)};
    for (size_t i = 0; i < transformConstraints.size(); ++i)
        if (transformConstraints[i].name == name) return ConstraintRef{ConstraintKind::Transform, static_cast<int>(i)};
    for (size_t i = 0; i < pathConstraints.size(); ++i)
        if (pathConstraints[i].name == name) return ConstraintRef{ConstraintKind::Path, static_cast<int>(i)};
    return std::nullopt;
}

const EventData* SkeletonData::findEvent(const std::string& name) const {
    for (const auto& e : events)
        if (e->name == name) return e.get();
    return nullptr;
}

const Animation* SkeletonData::findAnimation(const std::string& name) const {
    auto it = animationIndex_.find(name);
    return it == animationIndex_.end() ? nullptr : animations[static_cast<size_t>(it->second)].get();
}

// Can be run again at any time, as it starts from empty maps. emplace keeps the first of two
// entries with the same name.
void SkeletonData::index() {
    boneIndex_.clear();
    slotIndex_.clear();
    animationIndex_.clear();
    for (const auto& b : bones) boneIndex_.emplace(b.name, b.index);
    for (const auto& s : slots) slotIndex_.emplace(s.name, s.index);
    for (size_t i = 0; i < animations.size(); ++i) animationIndex_.emplace(animations[i]->name(), static_cast<int>(i));
}

}  // namespace vellum::skel
