/*
 * Builds a posable skeleton from shared SkeletonData and turns its local pose into world
 * transforms. The constructor wires bones, slots and constraints together by pointer; updateCache
 * then lays out a flat list of steps, and updateWorldTransform replays that list each time it is
 * called. The `sorted` flag on bones drives the layout: it says whether a bone needs no further
 * update at that point in the list. The steps depend on the skin, so setSkin rebuilds them, while
 * changes to the local pose only need updateWorldTransform afterwards. Setup values come back in
 * full through the setToSetupPose family, or property by property and partly through
 * resetProperty.
 */
#include "spine/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "spine/Angles.h"

namespace vellum::skel {

// ---------------------------------------------------------------- skeleton

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    // Sized once, before any address is taken: parents, children, constraints, slots and the reset
    // list all keep pointers into this storage, so resizing bones_ later would leave them
    // dangling.
    bones_.resize(data_->bones.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& bd = data_->bones[i];
        bones_[i].data = &bd;
        bones_[i].parent = bd.parent >= 0 ? &bones_[static_cast<size_t>(bd.parent)] : nullptr;
        if (bones_[i].parent) bones_[i].parent->children.push_back(&bones_[i]);
    }
    auto boneList = [&](const ConstraintData& cd) {
        std::vector<Bone*> list;
        for (int b : cd.bones) list.push_back(&bones_[static_cast<size_t>(b)]);
        return list;
    };
    for (const auto& cd : data_->ikConstraints) {
        IkConstraint& c = ik_.emplace_back();
        c.data = &cd;
        c.bones = boneList(cd);
        c.target = &bones_[static_cast<size_t>(cd.target)];
    }
    for (const auto& cd : data_->transformConstraints) {
        TransformConstraint& c = transform_.emplace_back();
        c.data = &cd;
        c.bones = boneList(cd);
        c.target = &bones_[static_cast<size_t>(cd.target)];
    }
    slots_.resize(data_->slots.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        const SlotData& sd = data_->slots[i];
        slots_[i].data = &sd;
        slots_[i].bone = &bones_[static_cast<size_t>(sd.bone)];
    }
    // Room for the largest deform each slot can get, so posing never allocates.
    std::vector<size_t> most(slots_.size(), 0);
    // Every skin counts, not just the one set, since a later setSkin can put any of them on the
    // slot. A mesh of 4 vertices with 2 influences each holds 24 floats in `vertices`, so its
    // deform takes 24 / 3 * 2 = 16.
    for (const auto& skin : data_->skins)
        for (const auto& [slot, attachments] : skin->bySlot())
            for (const auto& [name, att] : attachments)
                if (auto* va = dynamic_cast<const VertexAttachment*>(att.get()))
                    most[static_cast<size_t>(slot)] = std::max(most[static_cast<size_t>(slot)], va->deformLength());
    for (size_t i = 0; i < slots_.size(); ++i) slots_[i].deform.reserve(most[i]);
    for (const auto& cd : data_->pathConstraints) {
        PathConstraint& c = path_.emplace_back();
        c.data = &cd;
        c.bones = boneList(cd);
        c.target = &slots_[static_cast<size_t>(cd.target)];
    }
    drawOrder_.reserve(slots_.size());
    // The order of these calls matters: updateCache walks order_, which the sort fills, and
    // updateWorldTransform needs both the steps from updateCache and the local pose from
    // setToSetupPose.
    sortConstraintsByOrder();
    updateCache();
    setToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(const std::string& name) {
    const BoneData* bd = data_->findBone(name);
    return bd ? &bones_[static_cast<size_t>(bd->index)] : nullptr;
}

Slot* Skeleton::findSlot(const std::string& name) {
    const SlotData* sd = data_->findSlot(name);
    return sd ? &slots_[static_cast<size_t>(sd->index)] : nullptr;
}

// An unknown name returns false and changes nothing. World transforms are not recomputed here, so
// updateWorldTransform has to follow before the new skin's bones are read.
bool Skeleton::setSkin(const std::string& name) {
    const Skin* skin = data_->findSkin(name);
    if (!skin) return false;
    skin_ = skin;
    // What each slot shows now comes from the new skin where it has an attachment of that name.
    for (auto& slot : slots_) {
        // A slot showing nothing is looked up by its setup attachment name, so it can become
        // filled by this call. The lookup also falls back to the default skin; a name found in
        // neither leaves the slot as it is.
        const std::string& current = slot.attachment ? slot.attachment->name : slot.data->attachmentName;
        if (current.empty()) continue;
        if (const Attachment* a = getAttachment(slot.data->index, current)) slot.setAttachment(a);
    }
    updateCache();
    return true;
}

const Attachment* Skeleton::getAttachment(int slot, const std::string& name) const {
    if (name.empty()) return nullptr;
    // The set skin wins over the default one, so a skin needs to hold only the attachments it
    // changes. Null means that neither has the name.
    if (skin_)
        if (const Attachment* a = skin_->find(slot, name)) return a;
    return data_->defaultSkin ? data_->defaultSkin->find(slot, name) : nullptr;
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachment) {
    Slot* slot = findSlot(slotName);
    if (!slot) return false;
    // An empty name is a valid request to show nothing, so it succeeds; an unknown name fails
    // below and keeps what the slot shows.
    if (attachment.empty()) {
        slot->setAttachment(nullptr);
        return true;
    }
    const Attachment* a = getAttachment(slot->data->index, attachment);
    if (!a) return false;
    slot->setAttachment(a);
    return true;
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (auto& b : bones_) b.setToSetupPose();
    for (auto& c : ik_) c.setToSetupPose();
    for (auto& c : transform_) c.setToSetupPose();
    for (auto& c : path_) c.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    // The setup draw order is the order of slots_ itself, so refilling the list undoes any
    // reordering.
    drawOrder_.clear();
    for (auto& slot : slots_) {
        drawOrder_.push_back(&slot);
        slot.color = slot.data->color;
        slot.darkColor = slot.data->darkColor;
        slot.setAttachment(getAttachment(slot.data->index, slot.data->attachmentName));
        // Clearing a vector keeps its capacity, so the room reserved in the constructor survives.
        slot.deform.clear();
    }
}

void Skeleton::updateWorldTransform() {
    // A constraint reaches these bones before any update step of their own, so without this it
    // would start from the applied pose left by the previous call.
    for (Bone* b : resetBeforeUpdate_) b->applyLocalAsApplied();
    for (const Step& step : steps_) {
        switch (step.kind) {
            case Step::UpdateBone:
                bones_[step.index].updateWorldTransform();
                break;
            case Step::Ik:
                ik_[step.index].apply();
                break;
            case Step::Transform:
                transform_[step.index].apply();
                break;
            case Step::Path:
                path_[step.index].apply(bones_.data());
                break;
        }
    }
}

// ---------------------------------------------------------------- update order

void Skeleton::sortBone(Bone& bone) {
    // A set flag means either that the bone's step is already in the list and still holds, or that
    // the bone is inactive and must get none.
    if (bone.sorted) return;
    // Its unsorted ancestors first, top down; walked, not recursed, so a chain of any depth fits the stack.
    chain_.clear();
    // The walk stops at the first sorted ancestor. For root, a, b with root already sorted, it
    // collects b, a and the reversed loop below emits a, b, so each parent is updated before its
    // child.
    for (Bone* b = &bone; b && !b->sorted; b = b->parent) chain_.push_back(b);
    for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
        Bone* b = *it;
        b->sorted = true;
        const auto index = static_cast<uint32_t>(b - bones_.data());
        steps_.push_back({Step::UpdateBone, index});
        // Unlike `sorted`, this mark is not taken back by sortReset: it records that the bone has
        // had a step at some point in the list, which decides who goes into resetBeforeUpdate_.
        boneInSteps_[index] = 1;
    }
}

// Bones below a constrained one are updated again after the constraint.
void Skeleton::sortReset(std::vector<Bone*>& bones) {
    chain_.assign(bones.begin(), bones.end());
    while (!chain_.empty()) {
        Bone* b = chain_.back();
        chain_.pop_back();
        // Inactive bones must keep their flag set, as that is what stops sortBone from giving them
        // a step.
        if (!b->active) continue;
        // Tested before the flag is cleared: only below a bone that was already sorted does the
        // walk go on. Clearing the flag lets a later sortBone append a second update step for the
        // same bone.
        if (b->sorted) chain_.insert(chain_.end(), b->children.begin(), b->children.end());
        b->sorted = false;
    }
}

void Skeleton::sortPathAttachment(const Attachment* attachment, Bone& slotBone) {
    if (!attachment || attachment->type != AttachmentType::Path) return;
    const auto& path = static_cast<const PathAttachment&>(*attachment);
    // An unweighted path lies in the space of its slot's bone, so that bone is the only one it
    // waits for.
    if (!path.weighted()) {
        sortBone(slotBone);
        return;
    }
    // The list is a count followed by that many bone indices, per vertex. With {2, 5, 7, 1, 5} the
    // first vertex sorts bones 5 and 7, and the second asks for 5 again, which does nothing. The
    // second bound stops a count that runs past the end of the list.
    for (size_t i = 0; i < path.bones.size();) {
        auto n = static_cast<size_t>(path.bones[i++]);
        for (size_t end = i + n; i < end && i < path.bones.size(); ++i) sortBone(bones_[static_cast<size_t>(path.bones[i])]);
    }
}

void Skeleton::sortConstraintsByOrder() {
    // A tie keeps IK, transform, path and then file order.
    order_.clear();
    for (size_t i = 0; i < ik_.size(); ++i) order_.push_back({ik_[i].data->order, ConstraintKind::Ik, i});
    for (size_t i = 0; i < transform_.size(); ++i)
        order_.push_back({transform_[i].data->order, ConstraintKind::Transform, i});
    for (size_t i = 0; i < path_.size(); ++i) order_.push_back({path_[i].data->order, ConstraintKind::Path, i});
    // `index` counts within the constraint's own kind and was pushed in rising order, so a stable
    // sort is enough to keep file order among equals.
    std::stable_sort(order_.begin(), order_.end(), [](const Ordered& x, const Ordered& y) {
        return x.order != y.order ? x.order < y.order : x.kind < y.kind;
    });
}

void Skeleton::updateCache() {
    steps_.clear();
    resetBeforeUpdate_.clear();
    boneInSteps_.assign(bones_.size(), 0);
    for (Bone& b : bones_) {
        // Bones that need a skin start out as sorted and inactive, which keeps them out of the
        // steps unless the skin set lists them.
        b.sorted = b.data->skinRequired;
        b.active = !b.sorted;
    }
    // What the skin lists, as flags by kind and index: one pass over its lists, not one per constraint.
    const size_t transformAt = ik_.size(), pathAt = transformAt + transform_.size();
    listed_.assign(pathAt + path_.size(), 0);
    if (skin_) {
        // Ancestors are switched on as well, since a bone's world transform is built on its
        // parent's. This has to happen before the first step is emitted, because it clears
        // `sorted` without regard to steps already there.
        for (int index : skin_->bones)
            for (Bone* b = &bones_[static_cast<size_t>(index)]; b; b = b->parent) {
                b->sorted = false;
                b->active = true;
            }
        // The flags of the three kinds lie end to end in listed_. With 2 IK and 3 transform
        // constraints, transformAt is 2 and pathAt is 5, so path constraint 1 has flag 6.
        for (ConstraintRef c : skin_->constraints) {
            const size_t at = c.kind == ConstraintKind::Ik ? 0 : c.kind == ConstraintKind::Transform ? transformAt : pathAt;
            listed_[at + static_cast<size_t>(c.index)] = 1;
        }
    }
    // Without a skin all flags are 0, so constraints that require one stay off.
    auto allowed = [&](const ConstraintData& data, size_t at) { return !data.skinRequired || listed_[at]; };

    for (const Ordered& e : order_) {
        const auto index = static_cast<uint32_t>(e.index);
        switch (e.kind) {
            case ConstraintKind::Ik: {
                IkConstraint& c = ik_[e.index];
                c.active = c.target->active && allowed(*c.data, e.index);
                // An inactive constraint adds no step and resets no bones, so its bones are
                // updated as if it did not exist.
                if (!c.active) break;
                sortBone(*c.target);
                Bone& parent = *c.bones.front();
                sortBone(parent);
                // The second bone of a chain gets no update step ahead of the constraint. If it
                // has had none earlier either, its applied pose must be refreshed at the start of
                // each update.
                if (c.bones.size() > 1 && !boneInSteps_[static_cast<size_t>(c.bones.back() - bones_.data())])
                    resetBeforeUpdate_.push_back(c.bones.back());
                steps_.push_back({Step::Ik, index});
                sortReset(parent.children);
                // sortReset has just cleared this flag when the chain has two bones. Left clear,
                // the final loop would add an update from the local pose after the constraint and
                // wipe out its result. With one bone, front and back are the same and the flag is
                // already set.
                c.bones.back()->sorted = true;
                break;
            }
            case ConstraintKind::Transform: {
                TransformConstraint& c = transform_[e.index];
                c.active = c.target->active && allowed(*c.data, transformAt + e.index);
                if (!c.active) break;
                sortBone(*c.target);
                for (Bone* b : c.bones) {
                    // In local mode only the parent has to be current, and the bone itself gets no
                    // step here; otherwise the bone's own world transform must be there before the
                    // constraint runs.
                    if (c.data->local) {
                        if (b->parent) sortBone(*b->parent);
                        if (!boneInSteps_[static_cast<size_t>(b - bones_.data())]) resetBeforeUpdate_.push_back(b);
                    } else {
                        sortBone(*b);
                    }
                }
                steps_.push_back({Step::Transform, index});
                // All resets come before all marks: one constrained bone may be a descendant of
                // another, and resetting below the upper one would clear a mark already given to
                // the lower.
                for (Bone* b : c.bones) sortReset(b->children);
                for (Bone* b : c.bones) b->sorted = true;
                break;
            }
            case ConstraintKind::Path: {
                PathConstraint& c = path_[e.index];
                Slot& slot = *c.target;
                c.active = slot.bone->active && allowed(*c.data, pathAt + e.index);
                if (!c.active) break;
                // Every path the slot can show moves with the bones it hangs on.
                const int slotIndex = slot.data->index;
                // Covering both skins means the slot can switch between their paths later without
                // a new update order. The default skin is not visited twice when it is also the
                // one set.
                for (const Skin* skin : {skin_, data_->defaultSkin != skin_ ? data_->defaultSkin : nullptr})
                    if (skin)
                        for (const auto& [name, att] : skin->ofSlot(slotIndex)) sortPathAttachment(att.get(), *slot.bone);
                // The attachment shown may belong to neither skin, since setSkin keeps one whose
                // name it cannot find.
                sortPathAttachment(slot.attachment, *slot.bone);
                for (Bone* b : c.bones) sortBone(*b);
                steps_.push_back({Step::Path, index});
                for (Bone* b : c.bones) sortReset(b->children);
                for (Bone* b : c.bones) b->sorted = true;
                break;
            }
        }
    }
    // Picks up the bones no constraint asked for and those a reset left unsorted, so descendants
    // of constrained bones follow the constraint's result.
    for (Bone& b : bones_) sortBone(b);
}

namespace {
float lerp(float from, float to, float alpha) { return from + (to - from) * alpha; }
}  // namespace

void Skeleton::resetProperty(uint32_t property, float alpha) {
    // The top byte is the kind and the low 24 bits the index of the bone, slot or constraint:
    // 0x04000012 is kind 4, target 18. A target out of range changes nothing.
    auto kind = static_cast<Property>(property >> 24);
    size_t target = property & 0xFFFFFFu;
    auto bone = [&]() -> Bone* { return target < bones_.size() ? &bones_[target] : nullptr; };
    auto slot = [&]() -> Slot* { return target < slots_.size() ? &slots_[target] : nullptr; };
    switch (kind) {
        case Property::Rotate:
            // The difference goes through wrapDegrees before it is scaled, so raw angles are not
            // blended as lerp would do. Each call starts from the current value, not from a saved
            // one.
            if (Bone* b = bone()) b->rotation += wrapDegrees(b->data->rotation - b->rotation) * alpha;
            break;
        case Property::Translate:
            if (Bone* b = bone()) b->x = lerp(b->x, b->data->x, alpha), b->y = lerp(b->y, b->data->y, alpha);
            break;
        case Property::Scale:
            if (Bone* b = bone())
                b->scaleX = lerp(b->scaleX, b->data->scaleX, alpha),
                b->scaleY = lerp(b->scaleY, b->data->scaleY, alpha);
            break;
        case Property::Shear:
            if (Bone* b = bone())
                b->shearX = lerp(b->shearX, b->data->shearX, alpha),
                b->shearY = lerp(b->shearY, b->data->shearY, alpha);
            break;
        case Property::Color:
            if (Slot* s = slot()) {
                const Color4F& to = s->data->color;
                s->color = {lerp(s->color.r, to.r, alpha), lerp(s->color.g, to.g, alpha), lerp(s->color.b, to.b, alpha),
                            lerp(s->color.a, to.a, alpha)};
            }
            break;
        case Property::Attachment:
            // An attachment cannot be blended, so it stays until the reset is complete; the draw
            // order below follows the same rule.
            if (Slot* s = slot(); s && alpha >= 1)
                s->setAttachment(getAttachment(s->data->index, s->data->attachmentName));
            break;
        case Property::Deform:
            // An empty deform already means undeformed, so there is nothing to move.
            if (Slot* s = slot(); s && !s->deform.empty()) {
                auto* va = dynamic_cast<const VertexAttachment*>(s->attachment);
                // Without a vertex attachment there are no setup vertices to blend towards, so the
                // deform is dropped. Otherwise, at alpha 0.5, an unweighted coordinate of 14 whose
                // setup value is 10 becomes 12, and a weighted offset of 4 becomes 2. The loop
                // relies on the deform having the layout of the attachment shown.
                if (alpha >= 1 || !va) {
                    s->deform.clear();
                } else {
                    // Towards the undeformed vertices: the setup positions, or zero offsets when weighted.
                    for (size_t i = 0; i < s->deform.size(); ++i)
                        s->deform[i] = lerp(s->deform[i], va->weighted() ? 0.0f : va->vertices[i], alpha);
                }
            }
            break;
        case Property::DrawOrder:
            // Written in place, so drawOrder_ must already hold one entry per slot, as
            // setSlotsToSetupPose leaves it. The target index plays no part.
            if (alpha >= 1)
                for (size_t i = 0; i < slots_.size(); ++i) drawOrder_[i] = &slots_[i];
            break;
        case Property::TwoColor:
            if (Slot* sl = slot()) {
                // The light colour, alpha included, goes through the Color case; the dark colour
                // blends only its red, green and blue and keeps its own alpha.
                resetProperty(propertyId(Property::Color, static_cast<int>(target)), alpha);
                const Color4F& to = sl->data->darkColor;
                Color4F& c = sl->darkColor;
                c = {lerp(c.r, to.r, alpha), lerp(c.g, to.g, alpha), lerp(c.b, to.b, alpha), c.a};
            }
            break;
        case Property::IkConstraint:
            if (target < ik_.size()) {
                IkConstraint& c = ik_[target];
                c.mix = lerp(c.mix, c.data->mix, alpha);
                c.softness = lerp(c.softness, c.data->softness, alpha);
                // The bend side and the two switches have no values in between, so they take their
                // setup state at any alpha, while mix and softness move gradually.
                c.bendDirection = c.data->bendDirection;
                c.compress = c.data->compress;
                c.stretch = c.data->stretch;
            }
            break;
        case Property::TransformConstraint:
            if (target < transform_.size()) {
                TransformConstraint& c = transform_[target];
                c.rotateMix = lerp(c.rotateMix, c.data->rotateMix, alpha);
                c.translateMix = lerp(c.translateMix, c.data->translateMix, alpha);
                c.scaleMix = lerp(c.scaleMix, c.data->scaleMix, alpha);
                c.shearMix = lerp(c.shearMix, c.data->shearMix, alpha);
            }
            break;
        // Position, spacing and mix are separate properties, so resetting one leaves the others of
        // the same path constraint alone.
        case Property::PathPosition:
            if (target < path_.size()) path_[target].position = lerp(path_[target].position, path_[target].data->position, alpha);
            break;
        case Property::PathSpacing:
            if (target < path_.size()) path_[target].spacing = lerp(path_[target].spacing, path_[target].data->spacing, alpha);
            break;
        case Property::PathMix:
            if (target < path_.size()) {
                PathConstraint& c = path_[target];
                c.rotateMix = lerp(c.rotateMix, c.data->rotateMix, alpha);
                c.translateMix = lerp(c.translateMix, c.data->translateMix, alpha);
            }
            break;
        case Property::Event:
            break;
    }
}

Rect Skeleton::bounds() const {
    // The box starts inside out, so the first vertex replaces all four limits.
    float x0 = std::numeric_limits<float>::max(), y0 = x0;
    float x1 = -x0, y1 = -x0;
    bool any = false;
    for (const Slot* slot : drawOrder_) {
        const Attachment* a = slot->attachment;
        // Inactive bones are not updated, so their world transforms would add stale corners. Slot
        // colour and clipping are not considered: a fully transparent or clipped picture still
        // counts.
        if (!a || !slot->bone->active) continue;
        size_t n = 0;
        if (a->type == AttachmentType::Region) {
            // scratch_ is shared by all calls on this skeleton, so bounds must not run on two
            // threads at once for the same one, although it is const.
            scratch_.resize(8);
            static_cast<const RegionAttachment*>(a)->computeWorldVertices(*slot->bone, scratch_.data());
            n = 8;
        } else if (a->type == AttachmentType::Mesh) {
            auto* mesh = static_cast<const MeshAttachment*>(a);
            n = static_cast<size_t>(mesh->vertexCount) * 2;
            scratch_.resize(n);
            mesh->computeWorldVertices(*slot, bones_.data(), scratch_.data());
        }
        // n is still 0 for kinds that are not drawn, such as paths and bounding boxes, so they add
        // nothing.
        for (size_t i = 0; i + 1 < n; i += 2) {
            x0 = std::min(x0, scratch_[i]);
            x1 = std::max(x1, scratch_[i]);
            y0 = std::min(y0, scratch_[i + 1]);
            y1 = std::max(y1, scratch_[i + 1]);
            any = true;
        }
    }
    // Corners (-2, 1) and (4, 5) give Rect(-2, 1, 6, 4). With no vertex seen, the inverted limits
    // are discarded for an empty-constructed Rect.
    return any ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

}  // namespace vellum::skel
