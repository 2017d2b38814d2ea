/*
 * Solves inverse kinematics for one bone or a parent and child, and rebuilds their world
 * transforms so that they point at or reach a target. apply() picks aim() or bend() by the number
 * of bones, and bend() falls back on aim() when its two bones start at the same point. Both bring
 * a stale applied pose up to date first, solve in the space of the chain's parent, and blend the
 * turn in by alpha. The world transforms above the chain and that of the target must be current
 * before apply() runs.
 */
#include "spine/IkConstraint.h"

#include <algorithm>
#include <cmath>

#include "spine/Angles.h"

namespace vellum::skel {

namespace {

// The parent's world transform, or the skeleton's own space for a root bone.
struct ParentFrame {
    // The defaults are the identity, which is what a root bone gets.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
};
ParentFrame frameOf(const Bone* p) {
    if (!p) return {};
    return {p->a, p->b, p->c, p->d, p->worldX, p->worldY};
}

}  // namespace

void IkConstraint::setToSetupPose() {
    mix = data->mix;
    softness = data->softness;
    bendDirection = data->bendDirection;
    compress = data->compress;
    stretch = data->stretch;
}

// Any other number of bones leaves the pose untouched.
void IkConstraint::apply() {
    if (bones.size() == 1)
        aim(*bones[0], target->worldX, target->worldY, compress, stretch, data->uniform, mix);
    else if (bones.size() == 2)
        bend(*bones[0], *bones[1], target->worldX, target->worldY, bendDirection, stretch, softness, mix);
}

// Brings the target into the parent's space, takes the angle to it from the bone's origin, and
// adds the missing turn times alpha to the applied rotation.
void IkConstraint::aim(Bone& bone, float targetX, float targetY, bool compress, bool stretch, bool uniform,
                       float alpha) {
    if (!bone.appliedValid) bone.updateAppliedTransform();
    ParentFrame p = frameOf(bone.parent);
    float pa = p.a, pb = p.b, pc = p.c, pd = p.d;
    // Starts at minus the present direction, so that adding the target's angle leaves the turn
    // still needed.
    float rotationIK = -bone.ashearX - bone.arotation;
    float tx, ty;
    const TransformMode mode = bone.data->transformMode;
    if (mode == TransformMode::OnlyTranslation) {
        tx = targetX - bone.worldX;
        ty = targetY - bone.worldY;
    } else {
        if (mode == TransformMode::NoRotationOrReflection) {
            // The parent's stretch without its turn: the target is read in that frame.
            float s = std::fabs(pa * pd - pb * pc) / (pa * pa + pc * pc);
            // The y axis is set at a right angle to the x axis, its length chosen to keep the
            // area. With pa = 0, pc = 2, pb = 3, pd = 0, s is 6 / 4 = 1.5 and pb becomes -3, which
            // also removes the mirroring.
            pb = -pc * s;
            pd = pa * s;
            rotationIK += std::atan2(pc, pa) * kRadDeg;
        }
        float x = targetX - p.worldX, y = targetY - p.worldY;
        float det = pa * pd - pb * pc;
        // Multiplies by the inverse of the parent's matrix, then measures from the bone's own
        // origin.
        tx = (x * pd - y * pb) / det - bone.ax;
        ty = (y * pa - x * pc) / det - bone.ay;
    }
    rotationIK += std::atan2(ty, tx) * kRadDeg;
    // A negative x scale makes the bone point backwards, half a turn from its rotation.
    if (bone.ascaleX < 0) rotationIK += 180;
    // Wrapped before alpha scales it: 270 and -90 degrees are the same direction, but half of each
    // is not.
    rotationIK = wrapHalfTurn(rotationIK);

    float sx = bone.ascaleX, sy = bone.ascaleY;
    if (compress || stretch) {
        // The parent's scale does not reach these bones, so the distance is measured in skeleton
        // space.
        if (mode == TransformMode::NoScale || mode == TransformMode::NoScaleOrReflection) {
            tx = targetX - bone.worldX;
            ty = targetY - bone.worldY;
        }
        float length = bone.data->length * sx, dist = std::sqrt(tx * tx + ty * ty);
        if (((compress && dist < length) || (stretch && dist > length)) && length > 0.0001f) {
            // Length 100, distance 150 and alpha 0.5 give a scale factor of 1.25.
            float s = (dist / length - 1) * alpha + 1;
            sx *= s;
            if (uniform) sy *= s;
        }
    }
    bone.updateWorldTransform(bone.ax, bone.ay, bone.arotation + rotationIK * alpha, sx, sy, bone.ashearX,
                              bone.ashearY);
}

// Treats the two bones as sides of a triangle whose third side runs to the target. a1 and a2
// become the angles of parent and child, first in radians for the unmirrored chain, then as turns
// in degrees to add to the pose.
void IkConstraint::bend(Bone& parent, Bone& child, float targetX, float targetY, int bendDirection, bool stretch,
                        float softness, float alpha) {
    if (alpha == 0) {
        child.updateWorldTransform();
        return;
    }
    if (!parent.appliedValid) parent.updateAppliedTransform();
    if (!child.appliedValid) child.updateAppliedTransform();
    const float px = parent.ax, py = parent.ay;
    float psx = parent.ascaleX, sx = psx, psy = parent.ascaleY, csx = child.ascaleX;
    // Mirrored bones: solve unmirrored, then turn the result back.
    int o1, o2, s2;
    if (psx < 0) {
        psx = -psx;
        o1 = 180;
        s2 = -1;
    } else {
        o1 = 0;
        s2 = 1;
    }
    if (psy < 0) {
        psy = -psy;
        // s2 ends at -1 when exactly one parent scale is negative; two mirrorings cancel out.
        s2 = -s2;
    }
    if (csx < 0) {
        csx = -csx;
        o2 = 180;
    } else {
        o2 = 0;
    }
    // Uniformly scaled parent: closed form; otherwise the ellipse the child's tip can reach.
    const bool uniform = std::fabs(psx - psy) <= 0.0001f;
    float cx = child.ax, cy, cwx, cwy;
    if (!uniform) {
        // The ellipse solution needs the child on the parent's x axis, so its y offset is dropped,
        // also in the final update.
        cy = 0;
        cwx = parent.a * cx + parent.worldX;
        cwy = parent.c * cx + parent.worldY;
    } else {
        cy = child.ay;
        cwx = parent.a * cx + parent.b * cy + parent.worldX;
        cwy = parent.c * cx + parent.d * cy + parent.worldY;
    }
    ParentFrame pp = frameOf(parent.parent);
    // a to d, x and y become scratch variables in the solvers below, so the conversions into this
    // frame must come before them.
    float a = pp.a, b = pp.b, c = pp.c, d = pp.d;
    float id = 1 / (a * d - b * c), x = cwx - pp.worldX, y = cwy - pp.worldY;
    float dx = (x * d - y * b) * id - px, dy = (y * a - x * c) * id - py;
    float l1 = std::sqrt(dx * dx + dy * dy), l2 = child.data->length * csx, a1, a2;
    // Without a distance between the bones there is no triangle to solve.
    if (l1 < 0.0001f) {
        aim(parent, targetX, targetY, false, stretch, false, alpha);
        child.updateWorldTransform(cx, cy, 0, child.ascaleX, child.ascaleY, child.ashearX, child.ashearY);
        return;
    }
    x = targetX - pp.worldX;
    y = targetY - pp.worldY;
    float tx = (x * d - y * b) * id - px, ty = (y * a - x * c) * id - py;
    float dd = tx * tx + ty * ty;
    if (softness != 0) {
        // Past reach minus softness the target is pulled in along a quadratic, so the chain
        // straightens smoothly instead of snapping.
        softness *= psx * (csx + 1) / 2;
        // sd is how far the target lies inside the soft zone. With reach 100, softness 20 and
        // distance 90 it is 10, p becomes 1.25 / 90, and the target moves in to 88.75.
        float td = std::sqrt(dd), sd = td - l1 - l2 * psx + softness;
        if (sd > 0) {
            float p = std::min(1.0f, sd / (softness * 2)) - 1;
            p = (sd - softness * (1 - p * p)) / td;
            tx -= p * tx;
            ty -= p * ty;
            dd = tx * tx + ty * ty;
        }
    }
    if (uniform) {
        l2 *= psx;
        // Law of cosines: sides 3 and 4 with a target at distance 5 give cos 0, a right-angled
        // bend.
        float cos = (dd - l1 * l1 - l2 * l2) / (2 * l1 * l2);
        if (cos < -1) {
            cos = -1;
        } else if (cos > 1) {
            // The target is out of reach, so the chain is straight; stretching lengthens the
            // parent's x scale alone.
            cos = 1;
            if (stretch) sx *= (std::sqrt(dd) / (l1 + l2) - 1) * alpha + 1;
        }
        a2 = std::acos(cos) * static_cast<float>(bendDirection);
        a = l1 + l2 * cos;
        b = l2 * std::sin(a2);
        a1 = std::atan2(ty * a - tx * b, tx * a + ty * b);
    } else {
        a = psx * l2;
        b = psy * l2;
        float aa = a * a, bb = b * b, ll = l1 * l1, ta = std::atan2(ty, tx);
        // Intersects the circle through the target with the ellipse of the child's tip, whose
        // centre is l1 along the x axis. r, the x of the crossing, solves c2 r^2 + c1 r + c = 0.
        c = bb * ll + aa * dd - aa * bb;
        float c1 = -2 * bb * l1, c2 = bb - aa;
        d = c1 * c1 - 4 * c2 * c;
        bool solved = false;
        if (d >= 0) {
            float q = std::sqrt(d);
            // Giving q the sign of c1 avoids subtracting nearly equal numbers; the second root
            // then follows as c / q.
            if (c1 < 0) q = -q;
            q = -(c1 + q) / 2;
            float r0 = q / c2, r1 = c / q;
            float r = std::fabs(r0) < std::fabs(r1) ? r0 : r1;
            if (r * r <= dd) {
                y = std::sqrt(dd - r * r) * static_cast<float>(bendDirection);
                a1 = ta - std::atan2(y, r);
                a2 = std::atan2(y / psy, (r - l1) / psx);
                solved = true;
            }
        }
        if (!solved) {
            // Out of reach: the nearest or farthest point of the ellipse.
            float minAngle = kPi, minX = l1 - a, minDist = minX * minX, minY = 0;
            float maxAngle = 0, maxX = l1 + a, maxDist = maxX * maxX, maxY = 0;
            // Cosine of the ellipse angle where the distance has a further extreme, besides the
            // two ends on the x axis set above.
            c = -a * l1 / (aa - bb);
            if (c >= -1 && c <= 1) {
                c = std::acos(c);
                x = a * std::cos(c) + l1;
                y = b * std::sin(c);
                d = x * x + y * y;
                if (d < minDist) {
                    minAngle = c;
                    minDist = d;
                    minX = x;
                    minY = y;
                }
                if (d > maxDist) {
                    maxAngle = c;
                    maxDist = d;
                    maxX = x;
                    maxY = y;
                }
            }
            const auto bd = static_cast<float>(bendDirection);
            if (dd <= (minDist + maxDist) / 2) {
                a1 = ta - std::atan2(minY * bd, minX);
                a2 = minAngle * bd;
            } else {
                a1 = ta - std::atan2(maxY * bd, maxX);
                a2 = maxAngle * bd;
            }
        }
    }
    // The angles were solved against the line between the two origins; os is that line's angle off
    // the parent's x axis.
    const float os = std::atan2(cy, cx) * static_cast<float>(s2);
    a1 = wrapHalfTurn((a1 - os) * kRadDeg + static_cast<float>(o1) - parent.arotation);
    parent.updateWorldTransform(px, py, parent.rotation + a1 * alpha, sx, parent.ascaleY, 0, 0);
    float rotation = child.arotation;
    a2 = wrapHalfTurn(((a2 + os) * kRadDeg - child.ashearX) * static_cast<float>(s2) + static_cast<float>(o2) -
                      rotation);
    // Comes after the parent's update, because the child's world transform is built on it.
    child.updateWorldTransform(cx, cy, rotation + a2 * alpha, child.ascaleX, child.ascaleY, child.ashearX,
                               child.ashearY);
}

}  // namespace vellum::skel
