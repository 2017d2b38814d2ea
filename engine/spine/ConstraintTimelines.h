/*
 * Timelines that hold the keys of constraint properties and write them to a skeleton through
 * apply(). Each constructor sizes the key times, curves and values for a fixed number of keys, and
 * the loader then fills them with setKey(). Values lie in one flat array, a fixed number of floats
 * per key, in the order in which apply() blends them. The constraint is stored as an index, so a
 * timeline holds no pointer into a skeleton and can serve several.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "spine/Timelines.h"

namespace vellum::skel {

// An IK constraint's mix and softness (curved) and its bend direction, compress and stretch
// (held from each key to the next).
class IkConstraintTimeline : public CurveTimeline {
public:
    IkConstraintTimeline(int constraint, size_t keys) : constraint_(constraint) {
        resizeKeys(keys);
        values_.assign(keys * 2, 0.0f);
        // One entry per key, parallel to values_; apply() finds it by the key's index.
        switches_.assign(keys, Switches{});
    }
    struct Switches {
        int8_t bendDirection = 1;
        bool compress = false, stretch = false;
    };
    // k must be below the key count given to the constructor; nothing here checks it.
    void setKey(size_t k, float time, float mix, float softness, Switches s) {
        times_[k] = time;
        values_[k * 2] = mix;
        values_[k * 2 + 1] = softness;
        switches_[k] = s;
    }
    void apply(Skeleton& skeleton, float lastTime, float time, float alpha, bool first, const EventSink* events) const override;
    uint32_t propertyId() const override { return skel::propertyId(Property::IkConstraint, constraint_); }

private:
    int constraint_;
    std::vector<float> values_;
    std::vector<Switches> switches_;
};

// A transform constraint's four mixes: rotate, translate, scale, shear.
class TransformConstraintTimeline : public CurveTimeline {
public:
    TransformConstraintTimeline(int constraint, size_t keys) : constraint_(constraint) {
        resizeKeys(keys);
        values_.assign(keys * 4, 0.0f);
    }
    void setKey(size_t k, float time, float rotate, float translate, float scale, float shear) {
        times_[k] = time;
        // Key k owns four floats from k * 4 on, so key 2 fills places 8 to 11.
        float* v = &values_[k * 4];
        v[0] = rotate, v[1] = translate, v[2] = scale, v[3] = shear;
    }
    void apply(Skeleton& skeleton, float lastTime, float time, float alpha, bool first, const EventSink* events) const override;
    uint32_t propertyId() const override { return skel::propertyId(Property::TransformConstraint, constraint_); }

private:
    int constraint_;
    std::vector<float> values_;
};

// A path constraint's position, its spacing, or its two mixes (rotate, translate).
class PathConstraintTimeline : public CurveTimeline {
public:
    // kind is one of PathPosition, PathSpacing and PathMix. It fixes the stride, so it has to be
    // set before values_ is sized.
    PathConstraintTimeline(Property kind, int constraint, size_t keys) : kind_(kind), constraint_(constraint) {
        resizeKeys(keys);
        values_.assign(keys * stride(), 0.0f);
    }
    // Floats per key: both storing in setKey() and sampling in apply() go by it, so they must
    // agree.
    size_t stride() const { return kind_ == Property::PathMix ? 2 : 1; }
    void setKey(size_t k, float time, float v0, float v1 = 0) {
        times_[k] = time;
        values_[k * stride()] = v0;
        // v1 is dropped for position and spacing, where the next float already belongs to the
        // following key.
        if (stride() == 2) values_[k * 2 + 1] = v1;
    }
    void apply(Skeleton& skeleton, float lastTime, float time, float alpha, bool first, const EventSink* events) const override;
    uint32_t propertyId() const override { return skel::propertyId(kind_, constraint_); }

private:
    Property kind_;
    int constraint_;
    std::vector<float> values_;
};

}  // namespace vellum::skel
