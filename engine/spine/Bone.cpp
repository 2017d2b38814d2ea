/*
 * Converts a bone between local values and its world matrix, where (a, c) is the x axis and (b, d)
 * the y axis. updateWorldTransform goes from local to world and records the values it used as the
 * applied ones; updateAppliedTransform goes back from the world matrix to applied values. Both
 * read the parent's world matrix, so parents must be updated before their children.
 */
#include "spine/Bone.h"

#include <cmath>

#include "spine/Angles.h"

namespace vellum::skel {

// Resets the local values only; the world matrix stays as it was until the next
// updateWorldTransform.
void Bone::setToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
    shearX = data->shearX;
    shearY = data->shearY;
}

void Bone::updateWorldTransform(float lx, float ly, float lrotation, float lscaleX, float lscaleY, float lshearX,
                                float lshearY) {
    ax = lx, ay = ly, arotation = lrotation, ascaleX = lscaleX, ascaleY = lscaleY, ashearX = lshearX,
    ashearY = lshearY;
    appliedValid = true;
    const TransformMode mode = data->transformMode;
    if (!parent || mode == TransformMode::OnlyTranslation) {
        // The y axis is set 90 degrees ahead of the x axis before shear. Rotation 90 at scale 1
        // gives a = 0, c = 1, b = -1, d = 0.
        const float rx = degToRad(lrotation + lshearX), ry = degToRad(lrotation + 90 + lshearY);
        a = std::cos(rx) * lscaleX;
        b = std::cos(ry) * lscaleY;
        c = std::sin(rx) * lscaleX;
        d = std::sin(ry) * lscaleY;
        if (!parent) {
            worldX = lx;
            worldY = ly;
        } else {
            // The position still follows the parent's full matrix; only the axes ignore it.
            worldX = parent->a * lx + parent->b * ly + parent->worldX;
            worldY = parent->c * lx + parent->d * ly + parent->worldY;
        }
        return;
    }
    // Working copies, because NoRotationOrReflection overwrites them. The world position is taken
    // first, from the unchanged values.
    float pa = parent->a, pb = parent->b, pc = parent->c, pd = parent->d;
    worldX = pa * lx + pb * ly + parent->worldX;
    worldY = pc * lx + pd * ly + parent->worldY;
    switch (mode) {
        case TransformMode::Normal:
        case TransformMode::OnlyTranslation: {
            const float rx = degToRad(lrotation + lshearX), ry = degToRad(lrotation + 90 + lshearY);
            const float la = std::cos(rx) * lscaleX, lb = std::cos(ry) * lscaleY;
            const float lc = std::sin(rx) * lscaleX, ld = std::sin(ry) * lscaleY;
            a = pa * la + pb * lc;
            b = pa * lb + pb * ld;
            c = pc * la + pd * lc;
            d = pc * lb + pd * ld;
            return;
        }
        case TransformMode::NoRotationOrReflection: {
            // The parent's stretch along its x axis without its turn or mirror.
            float s = pa * pa + pc * pc, prx;
            // Replaces the parent's y axis with one square to its x axis, sized to keep the area,
            // and takes the parent's angle prx off the bone's own. A parent turned 90 with scale
            // 2, 1 has pa = 0, pc = 2, s = 0.5 and prx = 90; an unrotated child gets a = 1, d = 2
            // and b = c = 0. The threshold avoids dividing by a vanishing x axis.
            if (s > 0.0001f) {
                s = std::fabs(pa * pd - pb * pc) / s;
                pb = pc * s;
                pd = pa * s;
                prx = std::atan2(pc, pa) * kRadDeg;
            } else {
                pa = 0;
                pc = 0;
                prx = 90 - std::atan2(pd, pb) * kRadDeg;
            }
            const float rx = degToRad(lrotation + lshearX - prx), ry = degToRad(lrotation + lshearY - prx + 90);
            const float la = std::cos(rx) * lscaleX, lb = std::cos(ry) * lscaleY;
            const float lc = std::sin(rx) * lscaleX, ld = std::sin(ry) * lscaleY;
            a = pa * la - pb * lc;
            b = pa * lb - pb * ld;
            c = pc * la + pd * lc;
            d = pc * lb + pd * ld;
            return;
        }
        case TransformMode::NoScale:
        case TransformMode::NoScaleOrReflection: {
            // The parent's turn of this bone's own rotation, at unit length.
            const float r = degToRad(lrotation), cos = std::cos(r), sin = std::sin(r);
            float za = pa * cos + pb * sin, zc = pc * cos + pd * sin;
            float s = std::sqrt(za * za + zc * zc);
            // Skipped for a near-zero length, which would make the division blow up.
            if (s > 0.00001f) s = 1 / s;
            za *= s;
            zc *= s;
            s = std::sqrt(za * za + zc * zc);
            // Flipping the y axis keeps the parent's mirroring; NoScaleOrReflection leaves it out.
            if (mode == TransformMode::NoScale && pa * pd - pb * pc < 0) s = -s;
            const float zr = kPi / 2 + std::atan2(zc, za);
            const float zb = std::cos(zr) * s, zd = std::sin(zr) * s;
            // Only shear is left to apply, since za and zc already contain the rotation.
            const float sx = degToRad(lshearX), sy = degToRad(90 + lshearY);
            const float la = std::cos(sx) * lscaleX, lb = std::cos(sy) * lscaleY;
            const float lc = std::sin(sx) * lscaleX, ld = std::sin(sy) * lscaleY;
            a = za * la + zb * lc;
            b = za * lb + zb * ld;
            c = zc * la + zd * lc;
            d = zc * lb + zd * ld;
            return;
        }
    }
}

// Overwrites the applied values only; the local pose and the world matrix stay as they are.
void Bone::updateAppliedTransform() {
    appliedValid = true;
    if (!parent) {
        ax = worldX;
        ay = worldY;
        arotation = std::atan2(c, a) * kRadDeg;
        ascaleX = std::sqrt(a * a + c * c);
        ascaleY = std::sqrt(b * b + d * d);
        ashearX = 0;
        ashearY = std::atan2(a * b + c * d, a * d - b * c) * kRadDeg;
        return;
    }
    const float pa = parent->a, pb = parent->b, pc = parent->c, pd = parent->d;
    // Factor of the parent's inverse matrix. For a parent at x 10 with scale 2 it is 1 / 4, so a
    // bone at world x 16 gets ax = 6 * 2 / 4 = 3.
    const float pid = 1 / (pa * pd - pb * pc);
    const float dx = worldX - parent->worldX, dy = worldY - parent->worldY;
    ax = dx * pd * pid - dy * pb * pid;
    ay = dy * pa * pid - dx * pc * pid;
    const float ia = pid * pd, id = pid * pa, ib = pid * pb, ic = pid * pc;
    // The bone's matrix with the parent's divided out.
    const float ra = ia * a - ib * c, rb = ia * b - ib * d, rc = id * c - ic * a, rd = id * d - ic * b;
    // Rotation and shearX act on the x axis as a sum, so the matrix cannot tell them apart; all of
    // it goes to arotation.
    ashearX = 0;
    ascaleX = std::sqrt(ra * ra + rc * rc);
    // With almost no x axis there is no angle to read from it and no length to divide by, so the y
    // axis is used instead.
    if (ascaleX > 0.0001f) {
        const float det = ra * rd - rb * rc;
        ascaleY = det / ascaleX;
        ashearY = std::atan2(ra * rb + rc * rd, det) * kRadDeg;
        arotation = std::atan2(rc, ra) * kRadDeg;
    } else {
        ascaleX = 0;
        ascaleY = std::sqrt(rb * rb + rd * rd);
        ashearY = 0;
        arotation = 90 - std::atan2(rd, rb) * kRadDeg;
    }
}

}  // namespace vellum::skel
