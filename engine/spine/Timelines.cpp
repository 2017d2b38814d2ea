/*
 * Turns animation keys into the state of bones, slots and the draw order at one moment. A curved
 * timeline finds the last key at or before the time, lets that key's curve shape the way to the
 * next, and blends the result into the live pose by alpha; attachment, draw-order and event keys
 * take hold without blending. Before its first key a timeline touches the pose only when `first`
 * is set, and then heads for the setup value.
 */
#include "spine/Timelines.h"

#include <algorithm>
#include <cmath>

#include "spine/Angles.h"
#include "spine/Skeleton.h"

namespace vellum::skel {

namespace {

// The last key at or before `time`; -1 before the first.
int lastKeyAt(const std::vector<float>& times, float time) {
    // The search is binary, so times must be sorted. It finds the first key strictly after `time`,
    // so of two keys at one time the later wins: times 0, 1, 1, 2 at time 1 give 2. No keys give
    // -1.
    return static_cast<int>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
}

float lerp(float from, float to, float alpha) { return from + (to - from) * alpha; }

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

// Needs k to be 0 or more with another key after it; callers check both first. A span of zero
// counts as finished, which avoids dividing by zero.
float CurveTimeline::progress(int k, float time) const {
    auto i = static_cast<size_t>(k);
    float span = times_[i + 1] - times_[i];
    float fraction = span > 0 ? (time - times_[i]) / span : 1.0f;
    return curves_.percent(i, fraction);
}

// Past the last key its values hold. With 10 keyed at time 0 and 30 at time 2, time 0.5 is a
// fraction of 0.25, which an unbent curve turns into 10 + 20 * 0.25 = 15.
bool CurveTimeline::sample(float time, const float* values, size_t stride, float* out) const {
    int k = keyAt(time);
    if (k < 0) return false;
    auto i = static_cast<size_t>(k);
    const float* from = values + i * stride;
    if (i + 1 >= times_.size()) {
        std::copy(from, from + stride, out);
        return true;
    }
    float p = progress(k, time);
    const float* to = from + stride;
    for (size_t j = 0; j < stride; ++j) out[j] = from[j] + (to[j] - from[j]) * p;
    return true;
}

void RotateTimeline::apply(Skeleton& skeleton, float, float time, float alpha, bool first, const EventSink*) const {
    Bone& bone = skeleton.bones()[static_cast<size_t>(bone_)];
    if (!bone.active) return;
    int k = keyAt(time);
    if (k < 0) {
        if (first) bone.rotation += (bone.data->rotation - bone.rotation) * alpha;
        return;
    }
    auto i = static_cast<size_t>(k);
    // Keys of 170 and -170 are 20 apart the short way, so halfway gives 180, not 0.
    float r = angles_[i];
    // Between keys the bone turns the short way round.
    if (i + 1 < angles_.size()) r += wrapDegrees(angles_[i + 1] - angles_[i]) * progress(k, time);
    float target = bone.data->rotation + r;
    // At full alpha the target is assigned as it is, so 350 stays 350; the blend below, at alpha
    // 0.5, takes a bone from 0 to -5 instead.
    if (alpha >= 1)
        bone.rotation = target;
    else
        bone.rotation += wrapDegrees(target - bone.rotation) * alpha;
}

void BoneXYTimeline::apply(Skeleton& skeleton, float, float time, float alpha, bool first, const EventSink*) const {
    Bone& bone = skeleton.bones()[static_cast<size_t>(bone_)];
    if (!bone.active) return;
    const XYChannel& ch = channelOf(kind_);
    float sx = bone.data->*ch.setupX, sy = bone.data->*ch.setupY;
    float v[2];
    if (!sample(time, values_.data(), 2, v)) {
        if (first) {
            bone.*ch.x = lerp(bone.*ch.x, sx, alpha);
            bone.*ch.y = lerp(bone.*ch.y, sy, alpha);
        }
        return;
    }
    // A setup scale of 2 with a key of 1.5 aims at 3; a setup x of 10 with a key of 5 aims at 15.
    // Alpha then covers its share of the way from the current value.
    float tx = ch.multiplies ? sx * v[0] : sx + v[0];
    float ty = ch.multiplies ? sy * v[1] : sy + v[1];
    bone.*ch.x = lerp(bone.*ch.x, tx, alpha);
    bone.*ch.y = lerp(bone.*ch.y, ty, alpha);
}

namespace {
void mixColor(Color4F& c, const Color4F& to, float alpha) {
    c = {lerp(c.r, to.r, alpha), lerp(c.g, to.g, alpha), lerp(c.b, to.b, alpha), lerp(c.a, to.a, alpha)};
}
}  // namespace

void ColorTimeline::apply(Skeleton& skeleton, float, float time, float alpha, bool first, const EventSink*) const {
    Slot& slot = skeleton.slots()[static_cast<size_t>(slot_)];
    if (!slot.bone->active) return;
    float v[4];
    if (!sample(time, values_.data(), 4, v)) {
        if (first) mixColor(slot.color, slot.data->color, alpha);
        return;
    }
    mixColor(slot.color, {v[0], v[1], v[2], v[3]}, alpha);
}

void TwoColorTimeline::apply(Skeleton& skeleton, float, float time, float alpha, bool first, const EventSink*) const {
    Slot& slot = skeleton.slots()[static_cast<size_t>(slot_)];
    if (!slot.bone->active) return;
    float v[7];
    if (!sample(time, values_.data(), 7, v)) {
        if (first) {
            mixColor(slot.color, slot.data->color, alpha);
            mixColor(slot.darkColor, slot.data->darkColor, alpha);
        }
        return;
    }
    mixColor(slot.color, {v[0], v[1], v[2], v[3]}, alpha);
    // Dark keys store no fourth component, so the dark colour's alpha is drawn towards 1.
    mixColor(slot.darkColor, {v[4], v[5], v[6], 1}, alpha);
}

void AttachmentTimeline::apply(Skeleton& skeleton, float, float time, float, bool first, const EventSink*) const {
    Slot& slot = skeleton.slots()[static_cast<size_t>(slot_)];
    if (!slot.bone->active) return;
    int k = lastKeyAt(times_, time);
    if (k < 0) {
        if (first) slot.setAttachment(skeleton.getAttachment(slot_, slot.data->attachmentName));
        return;
    }
    slot.setAttachment(skeleton.getAttachment(slot_, names_[static_cast<size_t>(k)]));
}

void DeformTimeline::apply(Skeleton& skeleton, float, float time, float alpha, bool first, const EventSink*) const {
    Slot& slot = skeleton.slots()[static_cast<size_t>(slot_)];
    if (!slot.bone->active) return;
    const Attachment* shown = slot.attachment;
    if (!shown || shown->type == AttachmentType::Region || shown->type == AttachmentType::Point) return;
    auto* va = static_cast<const VertexAttachment*>(shown);
    const VertexAttachment* source =
        shown->type == AttachmentType::Mesh ? static_cast<const MeshAttachment*>(shown)->deformSource() : va;
    // Keys fit one vertex layout, so they apply only while the shown attachment, or for a mesh its
    // deformSource(), is the very one they were made for.
    if (source != attachment_) return;

    int k = keyAt(time);
    if (k < 0) {
        if (first) skeleton.resetProperty(propertyId(), alpha);
        return;
    }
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
    // The loop is bounded by the slot's buffer and the earlier key, so the later key must be at
    // least as long as the earlier.
    size_t m = std::min(n, from.size());
    for (size_t v = 0; v < m; ++v) {
        float target = to ? lerp(from[v], (*to)[v], p) : from[v];
        slot.deform[v] = lerp(slot.deform[v], target, alpha);
    }
}

void DrawOrderTimeline::apply(Skeleton& skeleton, float, float time, float, bool first, const EventSink*) const {
    int k = lastKeyAt(times_, time);
    if (k < 0) {
        if (first) skeleton.resetProperty(propertyId(), 1);
        return;
    }
    // A key that is not empty needs a valid slot index for each place in the draw order.
    const std::vector<int>& order = orders_[static_cast<size_t>(k)];
    auto& slots = skeleton.slots();
    auto& drawOrder = skeleton.drawOrder();
    for (size_t i = 0; i < drawOrder.size(); ++i)
        drawOrder[i] = &slots[order.empty() ? i : static_cast<size_t>(order[i])];
}

void EventTimeline::apply(Skeleton&, float lastTime, float time, float, bool, const EventSink* events) const {
    if (!events || !*events) return;
    if (lastTime > time) {
        // Wrapped round a loop: the rest of the last cycle, then the start of this one.
        for (const auto& e : events_)
            if (e.time > lastTime) (*events)(e);
        // Below a key time of 0, so an event keyed there fires in the new cycle. With events at 0
        // and 0.9, a step from 0.8 to 0.1 sends 0.9, then 0.
        lastTime = -1;
    }
    // Open at lastTime and closed at time, so consecutive steps send an event on their shared edge
    // once.
    for (const auto& e : events_)
        if (e.time > lastTime && e.time <= time) (*events)(e);
}

}  // namespace vellum::skel
