/*
 * Cuts drawn triangles down to the polygon of a clipping attachment. start() fetches the polygon's
 * world vertices, makes them counter-clockwise and splits them into triangular pieces;
 * clipTriangles() then cuts each drawn triangle by each piece and collects what remains, with
 * blended uvs, in the output vectors. The pieces stay in place after end(), until the next start()
 * that takes effect, so clipping() is what tells whether they still apply.
 */
#include "spine/Clipper.h"

#include <cmath>

#include "spine/Skeleton.h"

namespace vellum::skel {

namespace {

// Twice the signed area of the triangle a, b, c: positive when c lies left of the line from a to
// b. For (0, 0), (4, 0), (0, 2) it is 8.
float cross(float ax, float ay, float bx, float by, float cx, float cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Shoelace sum over the edges, the last corner wrapping to the first; positive for
// counter-clockwise order.
float signedArea(const std::vector<float>& p) {
    float area = 0;
    for (size_t i = 0, n = p.size(); i < n; i += 2) {
        size_t j = (i + 2) % n;
        area += p[i] * p[j + 1] - p[j] * p[i + 1];
    }
    return area / 2;
}

// Ear clipping of a simple counter-clockwise polygon into triangles (6 floats each). A polygon
// that folds over itself gives what could be cut before the fold.
void triangulate(const std::vector<float>& polygon, std::vector<float>& out) {
    out.clear();
    // Corners not yet cut off, in polygon order. x() and y() look up through this list, so their
    // argument is a position in it, not a corner number.
    std::vector<size_t> left;
    for (size_t i = 0; i < polygon.size() / 2; ++i) left.push_back(i);
    auto x = [&](size_t i) { return polygon[left[i] * 2]; };
    auto y = [&](size_t i) { return polygon[left[i] * 2 + 1]; };
    while (left.size() > 3) {
        const size_t n = left.size();
        bool cut = false;
        for (size_t i = 0; i < n && !cut; ++i) {
            size_t p = (i + n - 1) % n, q = (i + 1) % n;
            if (cross(x(p), y(p), x(i), y(i), x(q), y(q)) <= 0) continue;  // reflex or flat corner
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k) {
                if (k == p || k == i || k == q) continue;
                // A corner on the ear's border counts as inside and blocks the cut.
                empty = !(cross(x(p), y(p), x(i), y(i), x(k), y(k)) >= 0 &&
                          cross(x(i), y(i), x(q), y(q), x(k), y(k)) >= 0 &&
                          cross(x(q), y(q), x(p), y(p), x(k), y(k)) >= 0);
            }
            if (!empty) continue;
            out.insert(out.end(), {x(p), y(p), x(i), y(i), x(q), y(q)});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        // A pass without a cut leaves the list as it was, so another one would loop forever.
        if (!cut) return;
    }
    if (left.size() == 3 && cross(x(0), y(0), x(1), y(1), x(2), y(2)) > 0)
        out.insert(out.end(), {x(0), y(0), x(1), y(1), x(2), y(2)});
}

}  // namespace

void Clipper::start(const Slot& slot, const ClippingAttachment& clip, const Bone* skeletonBones) {
    if (clip_ || clip.vertexCount > kMaxVertices) return;
    // Only the pointer is kept, so the attachment has to live until end().
    clip_ = &clip;
    polygon_.resize(static_cast<size_t>(clip.vertexCount) * 2);
    clip.computeWorldVertices(slot, skeletonBones, polygon_.data());
    // Whole x, y pairs are swapped from both ends. An empty polygon has area 0, so size() - 2 is
    // not reached with a size of 0.
    if (signedArea(polygon_) < 0)
        for (size_t i = 0, j = polygon_.size() - 2; i < j; i += 2, j -= 2) {
            std::swap(polygon_[i], polygon_[j]);
            std::swap(polygon_[i + 1], polygon_[j + 1]);
        }
    triangulate(polygon_, pieces_);
}

void Clipper::endAt(const Slot& slot) {
    if (clip_ && clip_->endSlot == slot.data->index) end();
}

void Clipper::end() { clip_ = nullptr; }

// Cuts the triangle by the line of one piece edge after another, keeping the part to the left,
// which is the inside of a counter-clockwise piece. Fewer than 6 floats left in poly_ means
// nothing remains.
void Clipper::clipAgainst(const float* tri, const float* piece) {
    poly_.assign(tri, tri + 6);
    for (int e = 0; e < 3 && poly_.size() >= 6; ++e) {
        const float ax = piece[e * 2], ay = piece[e * 2 + 1];
        const float bx = piece[(e + 1) % 3 * 2], by = piece[(e + 1) % 3 * 2 + 1];
        scratch_.clear();
        const size_t n = poly_.size();
        for (size_t i = 0; i < n; i += 2) {
            const float px = poly_[i], py = poly_[i + 1];
            const float qx = poly_[(i + 2) % n], qy = poly_[(i + 3) % n];
            const float sp = cross(ax, ay, bx, by, px, py), sq = cross(ax, ay, bx, by, qx, qy);
            if (sp >= 0) scratch_.insert(scratch_.end(), {px, py});
            if ((sp >= 0) != (sq >= 0)) {
                // The signs differ here, so the divisor is not 0. With sp = 3 and sq = -1 the
                // crossing lies at t = 0.75 of the way from p to q.
                float t = sp / (sp - sq);
                scratch_.insert(scratch_.end(), {px + (qx - px) * t, py + (qy - py) * t});
            }
        }
        poly_.swap(scratch_);
    }
}

void Clipper::clipTriangles(const float* positions, const float* uvs, const uint16_t* indices, size_t indexCount) {
    // The output is emptied before the input is read, so the arguments must not point into
    // vertices(), uvs() or indices().
    outXY_.clear();
    outUV_.clear();
    outIndices_.clear();
    for (size_t t = 0; t + 2 < indexCount; t += 3) {
        const size_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        float tri[6] = {positions[i0 * 2], positions[i0 * 2 + 1], positions[i1 * 2],
                        positions[i1 * 2 + 1], positions[i2 * 2], positions[i2 * 2 + 1]};
        // Clipping keeps a triangle's winding; compute on a counter-clockwise copy.
        if (cross(tri[0], tri[1], tri[2], tri[3], tri[4], tri[5]) < 0) {
            std::swap(tri[2], tri[4]);
            std::swap(tri[3], tri[5]);
        }
        // uvs of a point from its barycentric weights in the original triangle.
        const float x0 = positions[i0 * 2], y0 = positions[i0 * 2 + 1];
        const float d1x = positions[i1 * 2] - x0, d1y = positions[i1 * 2 + 1] - y0;
        const float d2x = positions[i2 * 2] - x0, d2y = positions[i2 * 2 + 1] - y0;
        const float det = d1x * d2y - d2x * d1y;
        for (size_t p = 0; p + 6 <= pieces_.size(); p += 6) {
            clipAgainst(tri, &pieces_[p]);
            if (poly_.size() < 6) continue;
            if (outXY_.size() / 2 + poly_.size() / 2 > 65535) return;  // past what 16-bit indices reach
            const auto base = static_cast<uint16_t>(outXY_.size() / 2);
            for (size_t v = 0; v < poly_.size(); v += 2) {
                float px = poly_[v] - x0, py = poly_[v + 1] - y0;
                // For the triangle (0, 0), (4, 0), (0, 2) det is 8, and the point (1, 1) gets w1 =
                // 0.25, w2 = 0.5, w0 = 0.25. A triangle without area takes the uvs of its first
                // corner.
                float w1 = det != 0 ? (px * d2y - d2x * py) / det : 0;
                float w2 = det != 0 ? (d1x * py - px * d1y) / det : 0;
                float w0 = 1 - w1 - w2;
                outXY_.insert(outXY_.end(), {poly_[v], poly_[v + 1]});
                outUV_.push_back(uvs[i0 * 2] * w0 + uvs[i1 * 2] * w1 + uvs[i2 * 2] * w2);
                outUV_.push_back(uvs[i0 * 2 + 1] * w0 + uvs[i1 * 2 + 1] * w1 + uvs[i2 * 2 + 1] * w2);
            }
            const auto count = static_cast<uint16_t>(poly_.size() / 2);
            // The cut polygon is convex, so a fan from its first corner covers it: base 10 with 4
            // corners gives 10, 11, 12 and 10, 12, 13.
            for (uint16_t k = 1; k + 1 < count; ++k)
                outIndices_.insert(outIndices_.end(), {base, static_cast<uint16_t>(base + k),
                                                       static_cast<uint16_t>(base + k + 1)});
        }
    }
}

}  // namespace vellum::skel
