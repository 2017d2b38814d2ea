#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/Color.h"

namespace vellum::skel {

struct AtlasRegion;
struct Bone;
struct Slot;

enum class AttachmentType { Region, Mesh, BoundingBox, Path, Point, Clipping };

// What a slot shows. Only regions and meshes are drawn; the other kinds are kept for callers
// that read them (hit areas, anchor points).
struct Attachment {
    virtual ~Attachment() = default;
    std::string name;
    AttachmentType type = AttachmentType::Region;
};

// A picture on a quad, placed in its bone's space.
struct RegionAttachment : Attachment {
    std::string path;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    Color4F color;
    const AtlasRegion* region = nullptr;
    int page = 0;
    // Corners in bone space and their page coordinates: lower left, lower right, upper right, upper left.
    float offsets[8] = {};
    float uvs[8] = {};

    // Computes offsets and uvs from the placement and the region.
    void update();
    // Four corners (x, y pairs) in skeleton space.
    void computeWorldVertices(const Bone& bone, float* out) const;
};

// Vertices tied to one bone (x, y per vertex) or weighted over several: for each vertex, its
// influence count n in `bones` followed by n bone indices, and x, y, weight per influence in
// `vertices`. Deform keys are x, y offsets of the same layout as the vertex positions.
struct VertexAttachment : Attachment {
    std::vector<int> bones;
    std::vector<float> vertices;
    int vertexCount = 0;

    bool weighted() const { return !bones.empty(); }
    // Number of floats a deform of this attachment holds.
    size_t deformLength() const { return weighted() ? vertices.size() / 3 * 2 : vertices.size(); }
    // vertexCount x, y pairs in skeleton space; the slot's deform is used when it has one.
    void computeWorldVertices(const Slot& slot, const Bone* skeletonBones, float* out) const {
        computeWorldVertices(slot, skeletonBones, 0, static_cast<size_t>(vertexCount) * 2, out);
    }
    // `count` coordinates from coordinate `start` on (both even).
    void computeWorldVertices(const Slot& slot, const Bone* skeletonBones, size_t start, size_t count,
                              float* out) const;
};

struct MeshAttachment : VertexAttachment {
    std::string path;
    Color4F color;
    float width = 0, height = 0;
    int hullLength = 0;
    const AtlasRegion* region = nullptr;
    int page = 0;
    std::vector<float> regionUVs;  // 0..1 in the original picture, v down
    std::vector<float> uvs;        // page coordinates, 2 per vertex
    std::vector<uint16_t> triangles;
    // A linked mesh shares its parent's geometry; with `inheritDeform` it also takes the
    // parent's deform keys.
    const MeshAttachment* parentMesh = nullptr;
    bool inheritDeform = true;

    void updateUVs();
    // The attachment whose deform keys move this mesh.
    const VertexAttachment* deformSource() const {
        return parentMesh && inheritDeform ? static_cast<const VertexAttachment*>(parentMesh) : this;
    }
    // Takes vertices, weights, triangles and source UVs from `parent`.
    void linkTo(const MeshAttachment* parent);
};

// Bounding boxes: vertices only.
struct PolygonAttachment : VertexAttachment {};

// A chain of cubic curves: per point its incoming handle, the point, its outgoing handle.
struct PathAttachment : VertexAttachment {
    bool closed = false, constantSpeed = true;
    std::vector<float> lengths;  // length up to the end of each curve, as the editor measured it
};

// Clips what is drawn from its slot up to and including `endSlot` to its polygon.
struct ClippingAttachment : VertexAttachment {
    int endSlot = -1;  // -1: to the end of the draw order
};

struct PointAttachment : Attachment {
    float x = 0, y = 0, rotation = 0;
};

}  // namespace vellum::skel
