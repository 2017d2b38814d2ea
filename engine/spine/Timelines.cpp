#include "spine/Timelines.h"

#include <algorithm>
#include <cmath>

#include "spine/Skeleton.h"

namespace vellum::skel {

namespace {

// The last key at or before `time`; -1 before the first.
int lastKeyAt(const std::vector<float>& times, float time) {
    return static_cast<int>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
}

float lerp(float from, float to, float alpha) { return from + (to - from) * alpha; }
float wrapDegrees(float deg) { return deg - 360.0f * std::round(deg / 360.0f); }

// Where each kind of XY key lands on a bone and how it combines with the setup value.
struct XYChannel {
    float BoneData::*setupX;
    float BoneData::*setupY;
    float Bone::*x;
    float Bone::*y;
    bool multiplies;
};

const XYChannel& channelOf(Property kind) {
    static const XYChannel translate{&BoneData::x, &BoneData::y, &Bone::x, &Bone::y, false};
    static const XYChannel scale{&BoneData::scaleX, &BoneData::scaleY, &Bone::scaleX, &Bone::scaleY, true};
    static const XYChannel shear{&BoneData::shearX, &BoneData::shearY, &Bone::shearX, &Bone::shearY, false};
    switch (kind) {
        case Property::Scale:
            return scale;
        case Property::Shear:
            return shear;
        default:
            return translate;
    }
}

}  // namespace

int CurveTimeline::keyAt(float time) const { return lastKeyAt(times_, time); }

float CurveTimeline::progress(int k, float time) const {
    auto i = static_cast<size_t>(k);
    float span = times_[i + 1] - times_[i];
    float fraction = span > 0 ? (time - times_[i]) / span : 1.0f;
    return curves_.percent(i, fraction);
}

void RotateTimeline::apply(Skeleton& skeleton, float, float time, float alpha, const EventSink*) const {
    int k = keyAt(time);
    if (k < 0) return;
    Bone& bone = skeleton.bones()[static_cast<size_t>(bone_)];
    auto i = static_cast<size_t>(k);
    float r = angles_[i];
    // Between keys the bone turns the short way round.
    if (i + 1 < angles_.size()) r += wrapDegrees(angles_[i + 1] - angles_[i]) * progress(k, time);
    float target = bone.data->rotation + r;
    if (alpha >= 1)
        bone.rotation = target;
    else
        bone.rotation += wrapDegrees(target - bone.rotation) * alpha;
}

void BoneXYTimeline::apply(Skeleton& skeleton, float, float time, float alpha, const EventSink*) const {
    int k = keyAt(time);
    if (k < 0) return;
    auto i = static_cast<size_t>(k);
    float vx = values_[i * 2], vy = values_[i * 2 + 1];
    if (i + 1 < times_.size()) {
        float p = progress(k, time);
        vx = lerp(vx, values_[i * 2 + 2], p);
        vy = lerp(vy, values_[i * 2 + 3], p);
    }
    Bone& bone = skeleton.bones()[static_cast<size_t>(bone_)];
    const XYChannel& ch = channelOf(kind_);
    float sx = bone.data->*ch.setupX, sy = bone.data->*ch.setupY;
    float tx = ch.multiplies ? sx * vx : sx + vx;
    float ty = ch.multiplies ? sy * vy : sy + vy;
    bone.*ch.x = lerp(bone.*ch.x, tx, alpha);
    bone.*ch.y = lerp(bone.*ch.y, ty, alpha);
}

void ColorTimeline::apply(Skeleton& skeleton, float, float time, float alpha, const EventSink*) const {
    int k = keyAt(time);
    if (k < 0) return;
    auto i = static_cast<size_t>(k);
    Color4F c = colors_[i];
    if (i + 1 < colors_.size()) {
        float p = progress(k, time);
        const Color4F& n = colors_[i + 1];
        c = {lerp(c.r, n.r, p), lerp(c.g, n.g, p), lerp(c.b, n.b, p), lerp(c.a, n.a, p)};
    }
    Color4F& s = skeleton.slots()[static_cast<size_t>(slot_)].color;
    s = {lerp(s.r, c.r, alpha), lerp(s.g, c.g, alpha), lerp(s.b, c.b, alpha), lerp(s.a, c.a, alpha)};
}

void AttachmentTimeline::apply(Skeleton& skeleton, float, float time, float, const EventSink*) const {
    int k = lastKeyAt(times_, time);
    if (k < 0) return;
    Slot& slot = skeleton.slots()[static_cast<size_t>(slot_)];
    slot.setAttachment(skeleton.getAttachment(slot_, names_[static_cast<size_t>(k)]));
}

void DeformTimeline::apply(Skeleton& skeleton, float, float time, float alpha, const EventSink*) const {
    int k = keyAt(time);
    if (k < 0) return;
    Slot& slot = skeleton.slots()[static_cast<size_t>(slot_)];
    const Attachment* shown = slot.attachment;
    if (!shown || shown->type == AttachmentType::Region || shown->type == AttachmentType::Point) return;
    auto* va = static_cast<const VertexAttachment*>(shown);
    const VertexAttachment* source =
        shown->type == AttachmentType::Mesh ? static_cast<const MeshAttachment*>(shown)->deformSource() : va;
    if (source != attachment_) return;

    size_t n = va->deformLength();
    if (slot.deform.size() != n) {
        // Start from the undeformed shape; the capacity was reserved with the skeleton.
        if (va->weighted())
            slot.deform.assign(n, 0.0f);
        else
            slot.deform.assign(va->vertices.begin(), va->vertices.end());
    }
    auto i = static_cast<size_t>(k);
    const std::vector<float>& from = keys_[i];
    const std::vector<float>* to = i + 1 < keys_.size() ? &keys_[i + 1] : nullptr;
    float p = to ? progress(k, time) : 0.0f;
    size_t m = std::min(n, from.size());
    for (size_t v = 0; v < m; ++v) {
        float target = to ? lerp(from[v], (*to)[v], p) : from[v];
        slot.deform[v] = lerp(slot.deform[v], target, alpha);
    }
}

void DrawOrderTimeline::apply(Skeleton& skeleton, float, float time, float, const EventSink*) const {
    int k = lastKeyAt(times_, time);
    if (k < 0) return;
    const std::vector<int>& order = orders_[static_cast<size_t>(k)];
    auto& slots = skeleton.slots();
    auto& drawOrder = skeleton.drawOrder();
    for (size_t i = 0; i < drawOrder.size(); ++i)
        drawOrder[i] = &slots[order.empty() ? i : static_cast<size_t>(order[i])];
}

void EventTimeline::apply(Skeleton&, float lastTime, float time, float, const EventSink* events) const {
    if (!events || !*events) return;
    if (lastTime > time) {
        // Wrapped round a loop: the rest of the last cycle, then the start of this one.
        for (const auto& e : events_)
            if (e.time > lastTime) (*events)(e);
        lastTime = -1;
    }
    for (const auto& e : events_)
        if (e.time > lastTime && e.time <= time) (*events)(e);
}

}  // namespace vellum::skel
