/*
 * Pulls each constrained bone towards the target by four mixes, or adds the target's values on
 * top, in one of two spaces. World mode edits the bone's matrix and world position directly and
 * marks its applied values stale; the local modes refresh stale applied values first, mix them,
 * and rebuild the world transform from the result. That flag, appliedValid, lets constraints of
 * both kinds follow one another on the same bone.
 */
#include "spine/TransformConstraint.h"

#include <cmath>

#include "spine/Angles.h"

namespace vellum::skel {

void TransformConstraint::setToSetupPose() {
    rotateMix = data->rotateMix;
    translateMix = data->translateMix;
    scaleMix = data->scaleMix;
    shearMix = data->shearMix;
}

void TransformConstraint::apply() {
    if (data->local)
        data->relative ? relativeLocal() : absoluteLocal();
    else
        world(data->relative);
}

// The steps run as rotate, translate, scale, shear, and each works on the matrix left by those
// before it. (a, c) is a bone's x axis, (b, d) its y axis.
void TransformConstraint::world(bool relative) {
    const Bone& t = *target;
    const float ta = t.a, tb = t.b, tc = t.c, td = t.d;
    // A mirrored target turns its offsets the other way.
    const float reflect = ta * td - tb * tc > 0 ? kDegRad : -kDegRad;
    const float offsetRotation = data->offsetRotation * reflect, offsetShearY = data->offsetShearY * reflect;
    const float targetRotation = std::atan2(tc, ta);
    for (Bone* bp : bones) {
        Bone& bone = *bp;
        bool modified = false;
        if (rotateMix != 0) {
            // Absolute: turned towards the target's direction; relative: turned by it.
            float r = targetRotation + offsetRotation - (relative ? 0 : std::atan2(bone.c, bone.a));
            // Target at 90 degrees, bone at 30, mix 0.5, no offset: absolute turns the bone by 30
            // to 60, relative by 45 to 75.
            r = wrapHalfTurnRadians(r) * rotateMix;
            bone.rotateWorld(std::cos(r), std::sin(r));
            modified = true;
        }
        if (translateMix != 0) {
            // The offset is in the target's own space, so it turns and scales with the target.
            Vec2 p = t.localToWorld({data->offsetX, data->offsetY});
            bone.worldX += (relative ? p.x : p.x - bone.worldX) * translateMix;
            bone.worldY += (relative ? p.y : p.y - bone.worldY) * translateMix;
            modified = true;
        }
        if (scaleMix > 0) {
            const float tsx = std::sqrt(ta * ta + tc * tc), tsy = std::sqrt(tb * tb + td * td);
            float sx, sy;
            // Both branches yield factors for the axes. Relative: a target axis 1.5 long at mix
            // 0.5 gives 1.25. Absolute: a bone axis of 2 and a target axis of 3 give 2.5 / 2 =
            // 1.25.
            if (relative) {
                sx = (tsx - 1 + data->offsetScaleX) * scaleMix + 1;
                sy = (tsy - 1 + data->offsetScaleY) * scaleMix + 1;
            } else {
                sx = std::sqrt(bone.a * bone.a + bone.c * bone.c);
                if (sx > 0.00001f) sx = (sx + (tsx - sx + data->offsetScaleX) * scaleMix) / sx;
                sy = std::sqrt(bone.b * bone.b + bone.d * bone.d);
                if (sy > 0.00001f) sy = (sy + (tsy - sy + data->offsetScaleY) * scaleMix) / sy;
            }
            bone.a *= sx;
            bone.c *= sx;
            bone.b *= sy;
            bone.d *= sy;
            modified = true;
        }
        if (shearMix > 0) {
            const float b = bone.b, d = bone.d, by = std::atan2(d, b);
            // With target axes 120 degrees apart, bone axes 100 apart and mix 0.5, absolute turns
            // the y axis by 10; relative turns it by 15, half of what the target has beyond a
            // right angle.
            const float targetShear = std::atan2(td, tb) - targetRotation;
            float r = relative ? by + (wrapHalfTurnRadians(targetShear) - kPi / 2 + offsetShearY) * shearMix
                               : by + (wrapHalfTurnRadians(targetShear - (by - std::atan2(bone.c, bone.a))) + offsetShearY) *
                                          shearMix;
            // Only the axis's direction changes; putting its length back keeps the scale set
            // above.
            const float s = std::sqrt(b * b + d * d);
            bone.b = std::cos(r) * s;
            bone.d = std::sin(r) * s;
            modified = true;
        }
        if (modified) bone.appliedValid = false;
    }
}

void TransformConstraint::absoluteLocal() {
    Bone& t = *target;
    if (!t.appliedValid) t.updateAppliedTransform();
    for (Bone* bp : bones) {
        Bone& bone = *bp;
        if (!bone.appliedValid) bone.updateAppliedTransform();
        float rotation = bone.arotation;
        // The wrapped difference takes the short way: from 170 to a target of -170, mix 0.5 gives
        // 180.
        if (rotateMix != 0) rotation += wrapDegrees(t.arotation - rotation + data->offsetRotation) * rotateMix;
        float x = bone.ax, y = bone.ay;
        if (translateMix != 0) {
            x += (t.ax - x + data->offsetX) * translateMix;
            y += (t.ay - y + data->offsetY) * translateMix;
        }
        float scaleX = bone.ascaleX, scaleY = bone.ascaleY;
        if (scaleMix != 0) {
            // As exported skeletons expect: the mixed scale over the bone's own.
            if (scaleX > 0.00001f) scaleX = (scaleX + (t.ascaleX - scaleX + data->offsetScaleX) * scaleMix) / scaleX;
            if (scaleY > 0.00001f) scaleY = (scaleY + (t.ascaleY - scaleY + data->offsetScaleY) * scaleMix) / scaleY;
        }
        float shearY = bone.ashearY;
        // The shear step lands on the bone's local shear, so it shows from the next update on.
        if (shearMix != 0) bone.shearY += wrapDegrees(t.ashearY - shearY + data->offsetShearY) * shearMix;
        bone.updateWorldTransform(x, y, rotation, scaleX, scaleY, bone.ashearX, shearY);
    }
}

void TransformConstraint::relativeLocal() {
    Bone& t = *target;
    if (!t.appliedValid) t.updateAppliedTransform();
    for (Bone* bp : bones) {
        Bone& bone = *bp;
        if (!bone.appliedValid) bone.updateAppliedTransform();
        float rotation = bone.arotation;
        // Added without wrapping: a target rotation of 350 at mix 0.5 adds 175, not -5.
        if (rotateMix != 0) rotation += (t.arotation + data->offsetRotation) * rotateMix;
        float x = bone.ax, y = bone.ay;
        if (translateMix != 0) {
            x += (t.ax + data->offsetX) * translateMix;
            y += (t.ay + data->offsetY) * translateMix;
        }
        float scaleX = bone.ascaleX, scaleY = bone.ascaleY;
        if (scaleMix != 0) {
            // A bone scale of 2 with a target scale of 1.5 at mix 0.5 becomes 2 * 1.25 = 2.5; a
            // target scale of 1 with no offset changes nothing.
            if (scaleX > 0.00001f) scaleX *= (t.ascaleX - 1 + data->offsetScaleX) * scaleMix + 1;
            if (scaleY > 0.00001f) scaleY *= (t.ascaleY - 1 + data->offsetScaleY) * scaleMix + 1;
        }
        float shearY = bone.ashearY;
        if (shearMix != 0) shearY += (t.ashearY + data->offsetShearY) * shearMix;
        bone.updateWorldTransform(x, y, rotation, scaleX, scaleY, bone.ashearX, shearY);
    }
}

}  // namespace vellum::skel
