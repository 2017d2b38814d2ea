#include "spine/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vellum::skel {

// ---------------------------------------------------------------- bones

void Bone::setToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
    shearX = data->shearX;
    shearY = data->shearY;
}

void Bone::updateWorldTransform() {
    float rx = degToRad(rotation + shearX), ry = degToRad(rotation + 90 + shearY);
    float la = std::cos(rx) * scaleX, lb = std::cos(ry) * scaleY;
    float lc = std::sin(rx) * scaleX, ld = std::sin(ry) * scaleY;
    if (!parent) {
        a = la, b = lb, c = lc, d = ld;
        worldX = x;
        worldY = y;
    } else {
        const Bone& p = *parent;
        worldX = p.a * x + p.b * y + p.worldX;
        worldY = p.c * x + p.d * y + p.worldY;
        // The part of the parent's linear map this bone takes on, as m = [[ma, mb], [mc, md]].
        float ma = p.a, mb = p.b, mc = p.c, md = p.d;
        switch (data->transformMode) {
            case TransformMode::Normal:
                break;
            case TransformMode::OnlyTranslation:
                ma = 1, mb = 0, mc = 0, md = 1;
                break;
            case TransformMode::NoRotationOrReflection: {
                // The parent's stretch along its own axes, without its turn or mirror.
                float sx = std::hypot(p.a, p.c);
                float theta = sx > 1e-4f ? std::atan2(p.c, p.a) : std::atan2(p.d, p.b) - kPi / 2;
                float sy = sx > 1e-4f ? std::fabs(p.a * p.d - p.b * p.c) / sx : std::hypot(p.b, p.d);
                float ct = std::cos(theta), st = std::sin(theta);
                ma = ct * ct * sx + st * st * sy;
                mb = mc = ct * st * (sx - sy);
                md = st * st * sx + ct * ct * sy;
                break;
            }
            case TransformMode::NoScale:
            case TransformMode::NoScaleOrReflection: {
                // The parent's turn only; a mirrored parent still mirrors a NoScale child.
                float theta = std::atan2(p.c, p.a);
                float ct = std::cos(theta), st = std::sin(theta);
                float flip = data->transformMode == TransformMode::NoScale && p.a * p.d - p.b * p.c < 0 ? -1.0f : 1.0f;
                ma = ct, mb = -st * flip, mc = st, md = ct * flip;
                break;
            }
        }
        a = ma * la + mb * lc;
        b = ma * lb + mb * ld;
        c = mc * la + md * lc;
        d = mc * lb + md * ld;
    }
    worldScaleX = std::hypot(a, c);
    worldScaleY = std::hypot(b, d);
}

// ---------------------------------------------------------------- skeleton

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.resize(data_->bones.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& bd = data_->bones[i];
        bones_[i].data = &bd;
        bones_[i].parent = bd.parent >= 0 ? &bones_[static_cast<size_t>(bd.parent)] : nullptr;
    }
    slots_.resize(data_->slots.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        const SlotData& sd = data_->slots[i];
        Slot& slot = slots_[i];
        slot.data = &sd;
        slot.bone = &bones_[static_cast<size_t>(sd.bone)];
        // Room for the largest deform this slot can get, so posing never allocates.
        size_t most = 0;
        for (const auto& skin : data_->skins) {
            if (i >= skin->slotCount()) continue;
            for (const auto& [name, att] : skin->ofSlot(static_cast<int>(i)))
                if (auto* va = dynamic_cast<const VertexAttachment*>(att.get()))
                    most = std::max(most, va->deformLength());
        }
        slot.deform.reserve(most);
    }
    drawOrder_.reserve(slots_.size());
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

bool Skeleton::setSkin(const std::string& name) {
    const Skin* skin = data_->findSkin(name);
    if (!skin) return false;
    skin_ = skin;
    // What each slot shows now comes from the new skin where it has an attachment of that name.
    for (auto& slot : slots_) {
        const std::string& current = slot.attachment ? slot.attachment->name : slot.data->attachmentName;
        if (current.empty()) continue;
        if (const Attachment* a = getAttachment(slot.data->index, current)) slot.setAttachment(a);
    }
    return true;
}

const Attachment* Skeleton::getAttachment(int slot, const std::string& name) const {
    if (name.empty()) return nullptr;
    if (skin_)
        if (const Attachment* a = skin_->find(slot, name)) return a;
    return data_->defaultSkin ? data_->defaultSkin->find(slot, name) : nullptr;
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachment) {
    Slot* slot = findSlot(slotName);
    if (!slot) return false;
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
}

void Skeleton::setSlotsToSetupPose() {
    drawOrder_.clear();
    for (auto& slot : slots_) {
        drawOrder_.push_back(&slot);
        slot.color = slot.data->color;
        slot.darkColor = slot.data->darkColor;
        slot.setAttachment(getAttachment(slot.data->index, slot.data->attachmentName));
        slot.deform.clear();
    }
}

void Skeleton::updateWorldTransform() {
    // Parents come before their children in the data.
    for (auto& b : bones_) b.updateWorldTransform();
}

namespace {
float lerp(float from, float to, float alpha) { return from + (to - from) * alpha; }
float wrapDegrees(float deg) { return deg - 360.0f * std::round(deg / 360.0f); }
}  // namespace

void Skeleton::resetProperty(uint32_t property, float alpha) {
    auto kind = static_cast<Property>(property >> 24);
    size_t target = property & 0xFFFFFFu;
    auto bone = [&]() -> Bone* { return target < bones_.size() ? &bones_[target] : nullptr; };
    auto slot = [&]() -> Slot* { return target < slots_.size() ? &slots_[target] : nullptr; };
    switch (kind) {
        case Property::Rotate:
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
            if (Slot* s = slot(); s && alpha >= 1)
                s->setAttachment(getAttachment(s->data->index, s->data->attachmentName));
            break;
        case Property::Deform:
            if (Slot* s = slot(); s && !s->deform.empty()) {
                auto* va = dynamic_cast<const VertexAttachment*>(s->attachment);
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
            if (alpha >= 1)
                for (size_t i = 0; i < slots_.size(); ++i) drawOrder_[i] = &slots_[i];
            break;
        case Property::Event:
            break;
    }
}

Rect Skeleton::bounds() const {
    float x0 = std::numeric_limits<float>::max(), y0 = x0;
    float x1 = -x0, y1 = -x0;
    bool any = false;
    for (const Slot* slot : drawOrder_) {
        const Attachment* a = slot->attachment;
        if (!a) continue;
        size_t n = 0;
        if (a->type == AttachmentType::Region) {
            scratch_.resize(8);
            static_cast<const RegionAttachment*>(a)->computeWorldVertices(*slot->bone, scratch_.data());
            n = 8;
        } else if (a->type == AttachmentType::Mesh) {
            auto* mesh = static_cast<const MeshAttachment*>(a);
            n = static_cast<size_t>(mesh->vertexCount) * 2;
            scratch_.resize(n);
            mesh->computeWorldVertices(*slot, bones_.data(), scratch_.data());
        }
        for (size_t i = 0; i + 1 < n; i += 2) {
            x0 = std::min(x0, scratch_[i]);
            x1 = std::max(x1, scratch_[i]);
            y0 = std::min(y0, scratch_[i + 1]);
            y1 = std::max(y1, scratch_[i + 1]);
            any = true;
        }
    }
    return any ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

}  // namespace vellum::skel
