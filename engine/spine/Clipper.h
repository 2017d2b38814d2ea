#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vellum::skel {

struct Bone;
struct Slot;
struct ClippingAttachment;

// Clips the triangles drawn from a clipping attachment's slot up to its end slot to the
// attachment's polygon. The polygon may be concave: it is cut into triangles once per start,
// and each drawn triangle is clipped against each of them.
class Clipper {
public:
    // Cutting a polygon into triangles costs up to the cube of its corners; past this many a
    // clip is not applied (the loader says so).
    static constexpr int kMaxVertices = 128;

    // Starts clipping with `clip` as `slot` shows it; ignored while a clip is on, and for a
    // polygon of more than kMaxVertices corners.
    void start(const Slot& slot, const ClippingAttachment& clip, const Bone* skeletonBones);
    // Ends the clip when `slot` is where it ends.
    void endAt(const Slot& slot);
    void end();
    bool clipping() const { return clip_ != nullptr; }

    // Clips `indexCount / 3` triangles over `positions` (x, y) and `uvs` (u, v); the result,
    // with uvs carried over, replaces what vertices(), uvs() and indices() hold.
    void clipTriangles(const float* positions, const float* uvs, const uint16_t* indices, size_t indexCount);
    const std::vector<float>& vertices() const { return outXY_; }
    const std::vector<float>& uvs() const { return outUV_; }
    const std::vector<uint16_t>& indices() const { return outIndices_; }

private:
    // Clips one triangle against the convex piece `piece` (3 corners, counter-clockwise) into poly_.
    void clipAgainst(const float* tri, const float* piece);

    const ClippingAttachment* clip_ = nullptr;
    std::vector<float> polygon_;  // the clip's world vertices, counter-clockwise
    std::vector<float> pieces_;   // its triangles, 6 floats each
    std::vector<float> poly_, scratch_;
    std::vector<float> outXY_, outUV_;
    std::vector<uint16_t> outIndices_;
};

}  // namespace vellum::skel
