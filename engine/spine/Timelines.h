#pragma once
#include <string>
#include <vector>

#include "base/Color.h"
#include "spine/Animation.h"
#include "spine/Curve.h"

namespace vellum::skel {

struct VertexAttachment;

// Keys at increasing times, each with the curve that leads to the next key.
class CurveTimeline : public Timeline {
public:
    float duration() const override { return times_.empty() ? 0 : times_.back(); }
    size_t keyCount() const { return times_.size(); }
    Curves& curves() { return curves_; }

protected:
    void resizeKeys(size_t n) {
        times_.assign(n, 0.0f);
        curves_.resize(n);
    }
    // The last key at or before `time`; -1 before the first key.
    int keyAt(float time) const;
    // How far the value has come from key k towards key k + 1 at `time`, shaped by k's curve.
    float progress(int k, float time) const;
    // The `stride` values keyed at `time` (`values` holds `stride` per key) into `out`; false
    // before the first key.
    bool sample(float time, const float* values, size_t stride, float* out) const;

    std::vector<float> times_;
    Curves curves_;
};

class RotateTimeline : public CurveTimeline {
public:
    RotateTimeline(int bone, size_t keys) : bone_(bone) {
        resizeKeys(keys);
        angles_.assign(keys, 0.0f);
    }
    void setKey(size_t k, float time, float angle) {
        times_[k] = time;
        angles_[k] = angle;
    }
    void apply(Skeleton& skeleton, float lastTime, float time, float alpha, bool first, const EventSink* events) const override;
    uint32_t propertyId() const override { return skel::propertyId(Property::Rotate, bone_); }

private:
    int bone_;
    std::vector<float> angles_;  // relative to the setup rotation
};

// Translate and shear keys add to the setup values, scale keys multiply them.
class BoneXYTimeline : public CurveTimeline {
public:
    BoneXYTimeline(Property kind, int bone, size_t keys) : kind_(kind), bone_(bone) {
        resizeKeys(keys);
        values_.assign(keys * 2, 0.0f);
    }
    void setKey(size_t k, float time, float x, float y) {
        times_[k] = time;
        values_[k * 2] = x;
        values_[k * 2 + 1] = y;
    }
    void apply(Skeleton& skeleton, float lastTime, float time, float alpha, bool first, const EventSink* events) const override;
    uint32_t propertyId() const override { return skel::propertyId(kind_, bone_); }

private:
    Property kind_;
    int bone_;
    std::vector<float> values_;
};

class ColorTimeline : public CurveTimeline {
public:
    ColorTimeline(int slot, size_t keys) : slot_(slot) {
        resizeKeys(keys);
        values_.assign(keys * 4, 0.0f);
    }
    void setKey(size_t k, float time, Color4F c) {
        times_[k] = time;
        float* v = &values_[k * 4];
        v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
    }
    void apply(Skeleton& skeleton, float lastTime, float time, float alpha, bool first, const EventSink* events) const override;
    uint32_t propertyId() const override { return skel::propertyId(Property::Color, slot_); }

private:
    int slot_;
    std::vector<float> values_;  // r, g, b, a per key
};

// A light colour (r, g, b, a) and a dark one (r, g, b) per key.
class TwoColorTimeline : public CurveTimeline {
public:
    TwoColorTimeline(int slot, size_t keys) : slot_(slot) {
        resizeKeys(keys);
        values_.assign(keys * 7, 0.0f);
    }
    void setKey(size_t k, float time, Color4F light, Color4F dark) {
        times_[k] = time;
        float* v = &values_[k * 7];
        v[0] = light.r, v[1] = light.g, v[2] = light.b, v[3] = light.a, v[4] = dark.r, v[5] = dark.g, v[6] = dark.b;
    }
    void apply(Skeleton& skeleton, float lastTime, float time, float alpha, bool first, const EventSink* events) const override;
    uint32_t propertyId() const override { return skel::propertyId(Property::TwoColor, slot_); }

private:
    int slot_;
    std::vector<float> values_;
};

// Swaps what a slot shows; an empty name shows nothing.
class AttachmentTimeline : public Timeline {
public:
    AttachmentTimeline(int slot, size_t keys) : slot_(slot), times_(keys, 0.0f), names_(keys) {}
    void setKey(size_t k, float time, std::string name) {
        times_[k] = time;
        names_[k] = std::move(name);
    }
    void apply(Skeleton& skeleton, float lastTime, float time, float alpha, bool first, const EventSink* events) const override;
    uint32_t propertyId() const override { return skel::propertyId(Property::Attachment, slot_); }
    float duration() const override { return times_.empty() ? 0 : times_.back(); }

private:
    int slot_;
    std::vector<float> times_;
    std::vector<std::string> names_;
};

// Moves the vertices of one mesh: each key holds the full vertex set (absolute positions for a
// mesh on one bone, offsets for a weighted one).
class DeformTimeline : public CurveTimeline {
public:
    DeformTimeline(int slot, const VertexAttachment* attachment, size_t keys)
        : slot_(slot), attachment_(attachment), keys_(keys) {
        resizeKeys(keys);
    }
    void setKey(size_t k, float time, std::vector<float> vertices) {
        times_[k] = time;
        keys_[k] = std::move(vertices);
    }
    void apply(Skeleton& skeleton, float lastTime, float time, float alpha, bool first, const EventSink* events) const override;
    uint32_t propertyId() const override { return skel::propertyId(Property::Deform, slot_); }

private:
    int slot_;
    const VertexAttachment* attachment_;
    std::vector<std::vector<float>> keys_;
};

// Each key a full draw order (slot indexes, back to front); an empty one is the setup order.
class DrawOrderTimeline : public Timeline {
public:
    explicit DrawOrderTimeline(size_t keys) : times_(keys, 0.0f), orders_(keys) {}
    void setKey(size_t k, float time, std::vector<int> order) {
        times_[k] = time;
        orders_[k] = std::move(order);
    }
    void apply(Skeleton& skeleton, float lastTime, float time, float alpha, bool first, const EventSink* events) const override;
    uint32_t propertyId() const override { return skel::propertyId(Property::DrawOrder, 0); }
    float duration() const override { return times_.empty() ? 0 : times_.back(); }

private:
    std::vector<float> times_;
    std::vector<std::vector<int>> orders_;
};

class EventTimeline : public Timeline {
public:
    explicit EventTimeline(std::vector<Event> events) : events_(std::move(events)) {}
    void apply(Skeleton& skeleton, float lastTime, float time, float alpha, bool first, const EventSink* events) const override;
    uint32_t propertyId() const override { return skel::propertyId(Property::Event, 0); }
    float duration() const override { return events_.empty() ? 0 : events_.back().time; }

private:
    std::vector<Event> events_;  // by time
};

}  // namespace vellum::skel
