/*
 * Plays keyed values into a skeleton's IK, transform and path constraints. Each apply() finds its
 * constraint by index, leaves an inactive one alone, samples the keys at the given time and moves
 * the current values toward the sample by alpha. When there is no sample, the property is reset
 * instead, but only if the caller marks this timeline as first.
 */
#include "spine/ConstraintTimelines.h"

#include "spine/Skeleton.h"

namespace vellum::skel {

namespace {
// Moves value the fraction alpha of the way: 0.2 toward 1 at alpha 0.5 gives 0.6.
void mix(float& value, float to, float alpha) { value += (to - value) * alpha; }
}  // namespace

void IkConstraintTimeline::apply(Skeleton& skeleton, float, float time, float alpha, bool first,
                                 const EventSink*) const {
    IkConstraint& c = skeleton.ikConstraints()[static_cast<size_t>(constraint_)];
    if (!c.active) return;
    float v[2];
    if (!sample(time, values_.data(), 2, v)) {
        if (first) skeleton.resetProperty(propertyId(), alpha);
        return;
    }
    mix(c.mix, v[0], alpha);
    mix(c.softness, v[1], alpha);
    // Switches cannot be blended, so the key's settings are taken whole, whatever alpha is.
    const Switches& s = switches_[static_cast<size_t>(keyAt(time))];
    c.bendDirection = s.bendDirection;
    c.compress = s.compress;
    c.stretch = s.stretch;
}

void TransformConstraintTimeline::apply(Skeleton& skeleton, float, float time, float alpha, bool first,
                                        const EventSink*) const {
    TransformConstraint& c = skeleton.transformConstraints()[static_cast<size_t>(constraint_)];
    if (!c.active) return;
    float v[4];
    if (!sample(time, values_.data(), 4, v)) {
        if (first) skeleton.resetProperty(propertyId(), alpha);
        return;
    }
    mix(c.rotateMix, v[0], alpha);
    mix(c.translateMix, v[1], alpha);
    mix(c.scaleMix, v[2], alpha);
    mix(c.shearMix, v[3], alpha);
}

void PathConstraintTimeline::apply(Skeleton& skeleton, float, float time, float alpha, bool first,
                                   const EventSink*) const {
    PathConstraint& c = skeleton.pathConstraints()[static_cast<size_t>(constraint_)];
    if (!c.active) return;
    float v[2];
    // Only the first stride() entries of v belong to this timeline; v[1] is read for the two mixes
    // alone.
    if (!sample(time, values_.data(), stride(), v)) {
        if (first) skeleton.resetProperty(propertyId(), alpha);
        return;
    }
    switch (kind_) {
        case Property::PathPosition:
            mix(c.position, v[0], alpha);
            break;
        case Property::PathSpacing:
            mix(c.spacing, v[0], alpha);
            break;
        default:
            mix(c.rotateMix, v[0], alpha);
            mix(c.translateMix, v[1], alpha);
            break;
    }
}

}  // namespace vellum::skel
