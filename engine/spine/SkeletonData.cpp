/*
 * Keeps the name tables of a loaded skeleton and answers lookups from them. A skin files its
 * attachments by slot and then by name, while the skeleton's own indexes map a name to a position
 * in one of its lists. The finds see only what index() has taken in, so a list that grows must be
 * indexed again before its new entries are looked up.
 */
#include "spine/SkeletonData.h"

namespace vellum::skel {

// Looks up without inserting, so asking for an unfilled slot leaves the skin as it was.
const Attachment* Skin::find(int slot, const std::string& name) const {
    auto in = bySlot_.find(slot);
    if (in == bySlot_.end()) return nullptr;
    auto it = in->second.find(name);
    return it == in->second.end() ? nullptr : it->second.get();
}

Attachment* Skin::findMutable(int slot, const std::string& name) {
    // Casting const away is sound because this skin is not const here and owns its attachments as
    // mutable objects.
    return const_cast<Attachment*>(static_cast<const Skin*>(this)->find(slot, name));
}

const Skin::Attachments& Skin::ofSlot(int slot) const {
    // One shared empty map, so the returned reference stays valid after the call.
    static const Attachments none;
    auto it = bySlot_.find(slot);
    return it == bySlot_.end() ? none : it->second;
}

void Skin::add(int slot, std::unique_ptr<Attachment> attachment) {
    if (slot < 0 || static_cast<size_t>(slot) >= slotCount_ || !attachment) return;
    std::string key = attachment->name;
    // An attachment already filed under this name is destroyed here, so pointers to it must be
    // dropped first.
    bySlot_[slot][key] = std::move(attachment);
}

const Skin* SkeletonData::findSkin(const std::string& name) const {
    auto it = skinIndex_.find(name);
    return it == skinIndex_.end() ? nullptr : skins[static_cast<size_t>(it->second)].get();
}

// The result's index counts within the list of its own kind.
std::optional<ConstraintRef> SkeletonData::findConstraint(const std::string& name) const {
    auto it = constraintIndex_.find(name);
    if (it == constraintIndex_.end()) return std::nullopt;
    return it->second;
}

const EventData* SkeletonData::findEvent(const std::string& name) const {
    auto it = eventIndex_.find(name);
    return it == eventIndex_.end() ? nullptr : events[static_cast<size_t>(it->second)].get();
}

const Animation* SkeletonData::findAnimation(const std::string& name) const {
    auto it = animationIndex_.find(name);
    return it == animationIndex_.end() ? nullptr : animations[static_cast<size_t>(it->second)].get();
}

void SkeletonData::index() {
    auto add = [](auto& index, size_t& done, size_t count, auto nameAt, auto valueAt) {
        // Resumes where the last call stopped: with 3 of 5 bones indexed, only 3 and 4 are added.
        // emplace() keeps an existing entry, hence the first of two equal names wins.
        for (; done < count; ++done) index.emplace(nameAt(done), valueAt(done));
    };
    auto same = [](size_t i) { return static_cast<int>(i); };
    // Sized once for the list as reserved, rather than rehashed as it grows one bone at a time.
    if (boneIndex_.bucket_count() < bones.capacity()) boneIndex_.reserve(bones.capacity());
    if (slotIndex_.bucket_count() < slots.capacity()) slotIndex_.reserve(slots.capacity());
    add(boneIndex_, indexed_.bones, bones.size(), [&](size_t i) -> const std::string& { return bones[i].name; }, same);
    add(slotIndex_, indexed_.slots, slots.size(), [&](size_t i) -> const std::string& { return slots[i].name; }, same);
    add(skinIndex_, indexed_.skins, skins.size(), [&](size_t i) -> const std::string& { return skins[i]->name(); }, same);
    add(eventIndex_, indexed_.events, events.size(), [&](size_t i) -> const std::string& { return events[i]->name; },
        same);
    add(animationIndex_, indexed_.animations, animations.size(),
        [&](size_t i) -> const std::string& { return animations[i]->name(); }, same);
    // One index over the three kinds; a name is taken once, so the kinds never collide.
    auto constraints = [&](const auto& list, ConstraintKind kind, size_t& done) {
        for (; done < list.size(); ++done)
            constraintIndex_.emplace(list[done].name, ConstraintRef{kind, static_cast<int>(done)});
    };
    constraints(ikConstraints, ConstraintKind::Ik, indexed_.ik);
    constraints(transformConstraints, ConstraintKind::Transform, indexed_.transform);
    constraints(pathConstraints, ConstraintKind::Path, indexed_.path);
}

}  // namespace vellum::skel
