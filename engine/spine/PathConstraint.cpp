/*
 * Moves, turns and stretches a chain of bones so that it follows the path shown by a slot. apply
 * fills spaces_ with the distance from each point to the one before; computeWorldPositions walks
 * the path by those distances and writes x, y and direction triples to positions_; apply then
 * blends the bones' world transforms towards them. The path is measured by the lengths stored with
 * it or, for constant speed, afresh in world space. The constrained bones, the slot's bone and the
 * bones a weighted path hangs on need current world transforms before apply runs.
 */
#include "spine/PathConstraint.h"

#include <cmath>

#include "base/Log.h"
#include "spine/Angles.h"
#include "spine/Skeleton.h"

namespace vellum::skel {

namespace {
// Lengths, spaces and curve parameters below this count as zero.
constexpr float kEpsilon = 0.00001f;

// Straight on from the path's first point, back along its first handle.
void beforeStart(float p, const float* w, float* out) {
    // p is negative here, so adding it along the handle's direction steps backwards: with the
    // handle pointing along +x and p = -5, the point lands at x1 - 5.
    float x1 = w[0], y1 = w[1], r = std::atan2(w[3] - y1, w[2] - x1);
    out[0] = x1 + p * std::cos(r);
    out[1] = y1 + p * std::sin(r);
    out[2] = r;
}

// Straight on past the last point, along its incoming handle.
void afterEnd(float p, const float* w, float* out) {
    // w holds the handle first and the end point after it, the reverse of beforeStart, and p is
    // the distance beyond the path's length.
    float x1 = w[2], y1 = w[3], r = std::atan2(y1 - w[1], x1 - w[0]);
    out[0] = x1 + p * std::cos(r);
    out[1] = y1 + p * std::sin(r);
    out[2] = r;
}

// The point at parameter p of one cubic and, when asked, its direction there.
void onCurve(float p, const float* c, float* out, bool tangents) {
    const float x1 = c[0], y1 = c[1], cx1 = c[2], cy1 = c[3], cx2 = c[4], cy2 = c[5], x2 = c[6], y2 = c[7];
    // A curve or step of no length can make the callers divide 0 by 0, so NaN is taken as the
    // start of the curve.
    if (p < kEpsilon || std::isnan(p)) {
        out[0] = x1;
        out[1] = y1;
        out[2] = std::atan2(cy1 - y1, cx1 - x1);
        return;
    }
    // Weights of the four control points, which add up to 1: at p = 0.5 they are 0.125, 0.375,
    // 0.375 and 0.125.
    float tt = p * p, ttt = tt * p, u = 1 - p, uu = u * u, uuu = uu * u;
    float ut = u * p, ut3 = ut * 3, uut3 = u * ut3, utt3 = ut3 * p;
    float x = x1 * uuu + cx1 * uut3 + cx2 * utt3 + x2 * ttt, y = y1 * uuu + cy1 * uut3 + cy2 * utt3 + y2 * ttt;
    out[0] = x;
    out[1] = y;
    if (tangents) {
        // The tangent runs from the point at p on the quadratic through the first three control
        // points to the point on the cubic. That gap shrinks with p, so close to the start it is
        // too short for a steady angle and the handle is used.
        if (p < 0.001f)
            out[2] = std::atan2(cy1 - y1, cx1 - x1);
        else
            out[2] = std::atan2(y - (y1 * uu + cy1 * ut * 2 + cy2 * tt), x - (x1 * uu + cx1 * ut * 2 + cx2 * tt));
    }
}

// Forward differences over `steps` equal parameter steps of a cubic: the running length after each.
void stepLengths(const float* c, int steps, float* out) {
    const float x1 = c[0], y1 = c[1], cx1 = c[2], cy1 = c[3], cx2 = c[4], cy2 = c[5], x2 = c[6], y2 = c[7];
    const float h = 1.0f / static_cast<float>(steps), h2 = h * h, h3 = h2 * h;
    // With these differences the loop needs additions instead of evaluating the curve. Control
    // points at x = 0, 1, 2, 3 on a level line and four steps give dfx = 0.75 and higher
    // differences of 0, so `out` becomes 0.75, 1.5, 2.25, 3.
    float tmpx = (x1 - cx1 * 2 + cx2) * 3 * h2, tmpy = (y1 - cy1 * 2 + cy2) * 3 * h2;
    float dddfx = ((cx1 - cx2) * 3 - x1 + x2) * 6 * h3, dddfy = ((cy1 - cy2) * 3 - y1 + y2) * 6 * h3;
    float ddfx = tmpx * 2 + dddfx, ddfy = tmpy * 2 + dddfy;
    float dfx = (cx1 - x1) * 3 * h + tmpx + dddfx * 0.16666667f, dfy = (cy1 - y1) * 3 * h + tmpy + dddfy * 0.16666667f;
    float length = 0;
    for (int i = 0; i < steps; ++i) {
        length += std::sqrt(dfx * dfx + dfy * dfy);
        out[i] = length;
        dfx += ddfx;
        dfy += ddfy;
        ddfx += dddfx;
        ddfy += dddfy;
    }
}
}  // namespace

void PathConstraint::setToSetupPose() {
    // `active` is left alone, as Skeleton::updateCache sets it from the skin and the slot's bone.
    position = data->position;
    spacing = data->spacing;
    rotateMix = data->rotateMix;
    translateMix = data->translateMix;
}

void PathConstraint::apply(const Bone* skeletonBones) {
    const Attachment* shown = target->attachment;
    if (!shown || shown->type != AttachmentType::Path) return;
    const auto& path = static_cast<const PathAttachment&>(*shown);
    const bool translate = translateMix > 0, rotate = rotateMix > 0;
    if (!translate && !rotate) return;

    const bool percentSpacing = data->spacingMode == SpacingMode::Percent;
    const RotateMode rotateMode = data->rotateMode;
    const bool tangents = rotateMode == RotateMode::Tangent, scale = rotateMode == RotateMode::ChainScale;
    const size_t boneCount = bones.size();
    // A bone turned along the tangent needs just its own point. In the other modes bone i reaches
    // from point i to point i + 1, so there is one point more.
    const size_t spacesCount = tangents ? boneCount : boneCount + 1;
    // spaces_[0] stays 0, which puts the first point at `position` itself.
    spaces_.assign(spacesCount, 0.0f);
    if (scale) lengths_.assign(boneCount, 0.0f);
    if (scale || !percentSpacing) {
        const bool lengthSpacing = data->spacingMode == SpacingMode::Length;
        for (size_t i = 0, n = spacesCount - 1; i < n;) {
            const Bone& bone = *bones[i];
            const float setupLength = bone.data->length;
            // A bone without length would divide by zero below, so it takes no space and the next
            // point coincides with its own.
            if (setupLength < kEpsilon) {
                if (scale) lengths_[i] = 0;
                spaces_[++i] = 0;
                continue;
            }
            float x = setupLength * bone.a, y = setupLength * bone.c;
            float length = std::sqrt(x * x + y * y);
            if (scale) lengths_[i] = length;
            // Distances are given at setup size and scaled as the bone is. With setup length 100,
            // spacing 10 and world length 50, length spacing gives 110 * 50 / 100 = 55 and fixed
            // spacing 10 * 50 / 100 = 5. A percentage stays a fraction until computeWorldPositions
            // multiplies it by the path's length.
            spaces_[++i] = percentSpacing ? spacing : (lengthSpacing ? setupLength + spacing : spacing) * length / setupLength;
        }
    } else {
        for (size_t i = 1; i < spacesCount; ++i) spaces_[i] = spacing;
    }

    if (!computeWorldPositions(path, skeletonBones, spacesCount, tangents,
                               data->positionMode == PositionMode::Percent, percentSpacing)) {
        // Too few points were reported at load; a path of no length is found only now.
        if (path.vertexCount >= (path.closed ? 3 : 6) && log::once("path constraint " + data->name + " no length"))
            log::warn("path constraint \"%s\": its path has no length; its bones stay where they are",
                      data->name.c_str());
        return;
    }
    const float* positions = positions_.data();
    float boneX = positions[0], boneY = positions[1], offsetRotation = data->offsetRotation;
    bool tip;
    if (offsetRotation == 0) {
        tip = rotateMode == RotateMode::Chain;
    } else {
        tip = false;
        const Bone& p = *target->bone;
        // A negative determinant means the target bone is mirrored, so the offset has to turn the
        // other way.
        offsetRotation *= p.a * p.d - p.b * p.c > 0 ? kDegRad : -kDegRad;
    }
    // p is the triple after bone i's own. With tangents the last bone reads an x and y past the
    // last triple, which is why positions_ has two extra floats.
    for (size_t i = 0, p = 3; i < boneCount; ++i, p += 3) {
        Bone& bone = *bones[i];
        bone.worldX += (boneX - bone.worldX) * translateMix;
        bone.worldY += (boneY - bone.worldY) * translateMix;
        float x = positions[p], y = positions[p + 1], dx = x - boneX, dy = y - boneY;
        if (scale) {
            float length = lengths_[i];
            if (length >= kEpsilon) {
                // Stretches the bone's x axis towards the distance between its two points: for a
                // distance of 60, a length of 50 and a mix of 0.5 the factor is (1.2 - 1) * 0.5 +
                // 1 = 1.1.
                float s = (std::sqrt(dx * dx + dy * dy) / length - 1) * rotateMix + 1;
                bone.a *= s;
                bone.c *= s;
            }
        }
        boneX = x;
        boneY = y;
        if (rotate) {
            // With tangents, p - 1 is the direction at the bone's own point. Where two points
            // coincide, dx and dy give no angle, so the path's direction at the next point is
            // used, which computeWorldPositions fills in for such spaces.
            float a = bone.a, c = bone.c, r;
            if (tangents)
                r = positions[p - 1];
            else if (spaces_[i + 1] < kEpsilon)
                r = positions[p + 2];
            else
                r = std::atan2(dy, dx);
            r -= std::atan2(c, a);
            if (tip) {
                // The bone's tip lands on the path, so the next bone starts where this one ends.
                float cos = std::cos(r), sin = std::sin(r), length = bone.data->length;
                // At a full mix dx cancels out and the next bone starts at this one's tip; at a
                // lower mix it starts between that tip and the path point.
                boneX += (length * (cos * a - sin * c) - dx) * rotateMix;
                boneY += (length * (sin * a + cos * c) - dy) * rotateMix;
            } else {
                r += offsetRotation;
            }
            // The wrap has to come before the mix: 350 and -10 degrees are the same turn, but half
            // of each is not.
            r = wrapHalfTurnRadians(r) * rotateMix;
            bone.rotateWorld(std::cos(r), std::sin(r));
        }
        bone.appliedValid = false;
    }
}

bool PathConstraint::computeWorldPositions(const PathAttachment& path, const Bone* skeletonBones,
                                           size_t spacesCount, bool tangents, bool percentPosition,
                                           bool percentSpacing) {
    const Slot& slot = *target;
    if (path.vertexCount < (path.closed ? 3 : 6)) return false;  // not one whole curve
    float pos = position;
    positions_.assign(spacesCount * 3 + 2, 0.0f);
    float* out = positions_.data();
    const bool closed = path.closed;
    // Vertices come in threes, as incoming handle, point and outgoing handle, with two floats
    // each. Curve k therefore starts at float k * 6 + 2 and takes 8 floats.
    auto verticesLength = static_cast<size_t>(path.vertexCount) * 2;
    int curveCount = static_cast<int>(verticesLength / 6);
    constexpr int kNone = -1, kBefore = -2, kAfter = -3;
    int prevCurve = kNone;

    if (!path.constantSpeed) {
        // Curve lengths as the editor measured them.
        curveCount -= closed ? 1 : 2;
        // curveCount is now the index of the last curve: 9 points give 18 / 6 = 3, so 2 when
        // closed and 1 when open, where no curve joins the ends.
        if (curveCount < 0 || static_cast<size_t>(curveCount) >= path.lengths.size()) return false;
        const float* lengths = path.lengths.data();
        const float pathLength = lengths[curveCount];
        if (!(pathLength > 0)) return false;
        if (percentPosition) pos *= pathLength;
        if (percentSpacing)
            for (size_t i = 1; i < spacesCount; ++i) spaces_[i] *= pathLength;
        world_.assign(8, 0.0f);
        float* w = world_.data();
        for (size_t i = 0, o = 0; i < spacesCount; ++i, o += 3) {
            float space = spaces_[i];
            pos += space;
            float p = pos;
            int curve = 0;
            if (closed) {
                p = std::fmod(p, pathLength);
                // fmod keeps the sign, so on a path of length 100 a position of -30 stays -30 and
                // becomes 70 here.
                if (p < 0) p += pathLength;
            } else if (p < 0) {
                // prevCurve tells what w holds, so neighbouring points on the same stretch share
                // one load of vertices.
                if (prevCurve != kBefore) {
                    prevCurve = kBefore;
                    path.computeWorldVertices(slot, skeletonBones, 2, 4, w);
                }
                beforeStart(p, w, out + o);
                continue;
            } else if (p > pathLength) {
                if (prevCurve != kAfter) {
                    prevCurve = kAfter;
                    path.computeWorldVertices(slot, skeletonBones, verticesLength - 6, 4, w);
                }
                afterEnd(p - pathLength, w, out + o);
                continue;
            }
            for (;; ++curve) {
                float length = lengths[curve];
                if (p > length && curve < curveCount) continue;
                // Lengths are running totals. With 100 and 250, p = 160 falls on curve 1 at (160 -
                // 100) / 150 = 0.4. That share of the length is used directly as the curve
                // parameter, so points are not evenly spaced along a bent curve.
                p = curve == 0 ? p / length : (p - lengths[curve - 1]) / (length - lengths[curve - 1]);
                break;
            }
            if (curve != prevCurve) {
                prevCurve = curve;
                // The closing curve wraps round the array: the last point and its outgoing handle,
                // then the first incoming handle and the first point.
                if (closed && curve == curveCount) {
                    path.computeWorldVertices(slot, skeletonBones, verticesLength - 4, 4, w);
                    path.computeWorldVertices(slot, skeletonBones, 0, 4, w + 4);
                } else {
                    path.computeWorldVertices(slot, skeletonBones, static_cast<size_t>(curve) * 6 + 2, 8, w);
                }
            }
            onCurve(p, w, out + o, tangents || (i > 0 && space < kEpsilon));
        }
        return true;
    }

    // Constant speed: the curves measured now, in world space.
    if (closed) {
        verticesLength += 2;
        world_.assign(verticesLength, 0.0f);
        // Starts at the first point and puts its incoming handle and a copy of the point at the
        // end, so the closing curve is laid out like the others. For 9 points that is 16 + 2 + 2 =
        // 20 floats, or 3 curves of 6 and the final point.
        path.computeWorldVertices(slot, skeletonBones, 2, verticesLength - 4, world_.data());
        path.computeWorldVertices(slot, skeletonBones, 0, 2, world_.data() + verticesLength - 4);
        world_[verticesLength - 2] = world_[0];
        world_[verticesLength - 1] = world_[1];
    } else {
        --curveCount;
        // Drops the first incoming and the last outgoing handle, which belong to no curve of an
        // open path.
        verticesLength -= 4;
        world_.assign(verticesLength, 0.0f);
        path.computeWorldVertices(slot, skeletonBones, 2, verticesLength, world_.data());
    }
    if (curveCount < 1 || path.lengths.size() < static_cast<size_t>(curveCount)) return false;
    const float* w = world_.data();
    curves_.assign(static_cast<size_t>(curveCount), 0.0f);
    float pathLength = 0, quarter[4];
    for (int i = 0; i < curveCount; ++i) {
        stepLengths(w + i * 6, 4, quarter);
        pathLength += quarter[3];
        curves_[static_cast<size_t>(i)] = pathLength;
    }
    const float editorLength = path.lengths[static_cast<size_t>(curveCount) - 1];
    if (!(pathLength > 0) || !std::isfinite(pathLength) || !(editorLength > 0)) return false;
    // A position that is not a percentage is in editor units: 30 on a path measured as 100 there
    // and 200 here becomes 60. Length and fixed spaces need no such step, as apply has scaled them
    // with the bones.
    if (percentPosition)
        pos *= pathLength;
    else
        pos *= pathLength / editorLength;
    if (percentSpacing)
        for (size_t i = 1; i < spacesCount; ++i) spaces_[i] *= pathLength;

    float curveLength = 0;
    const float* c = w;
    // `segment` outlives each round, so the next point on the same curve resumes the scan of
    // segments_ where this one stopped.
    for (size_t i = 0, o = 0, segment = 0; i < spacesCount; ++i, o += 3) {
        float space = spaces_[i];
        pos += space;
        float p = pos;
        int curve = 0;
        if (closed) {
            p = std::fmod(p, pathLength);
            if (p < 0) p += pathLength;
        } else if (p < 0) {
            beforeStart(p, w, out + o);
            continue;
        } else if (p > pathLength) {
            afterEnd(p - pathLength, w + verticesLength - 4, out + o);
            continue;
        }
        for (;; ++curve) {
            float length = curves_[static_cast<size_t>(curve)];
            if (p > length && curve + 1 < curveCount) continue;
            p = curve == 0 ? p / length : (p - curves_[curve - 1]) / (length - curves_[curve - 1]);
            break;
        }
        if (curve != prevCurve) {
            // Ten steps along this curve, so a position can be found by length.
            prevCurve = curve;
            c = w + curve * 6;
            stepLengths(c, 10, segments_);
            curveLength = segments_[9];
            segment = 0;
        }
        p *= curveLength;
        for (;; ++segment) {
            float length = segments_[segment];
            if (p > length && segment < 9) continue;
            // Counts in tenths of the curve parameter: halfway through segment 3 gives 3.5, which
            // onCurve receives as 0.35.
            p = segment == 0 ? p / length
                             : static_cast<float>(segment) + (p - segments_[segment - 1]) / (length - segments_[segment - 1]);
            break;
        }
        onCurve(p * 0.1f, c, out + o, tangents || (i > 0 && space < kEpsilon));
    }
    return true;
}

}  // namespace vellum::skel
