/*
 * Computes where attachments lie in skeleton space and which part of the page they show. Placement
 * and page coordinates are worked out ahead, by RegionAttachment::update and
 * MeshAttachment::updateUVs, and must be redone when the region changes. The computeWorldVertices
 * methods then only apply bone matrices, so the bones' world transforms must be current.
 */
#include "spine/Attachment.h"

#include <cmath>

#include "base/Geometry.h"
#include "spine/Atlas.h"
#include "spine/Skeleton.h"

namespace vellum::skel {

void RegionAttachment::update() {
    if (!region) return;
    const AtlasRegion& r = *region;
    float ow = r.originalWidth > 0 ? static_cast<float>(r.originalWidth) : 1.0f;
    float oh = r.originalHeight > 0 ? static_cast<float>(r.originalHeight) : 1.0f;
    // The attachment's size is the untrimmed picture's; the packed part sits inside it at its offset.
    float rsx = width / ow * scaleX, rsy = height / oh * scaleY;
    // With width 100, original width 50, offset 5, packed width 30 and scale 1, rsx is 2, so x0 is
    // -50 + 10 = -40 and x1 is 20.
    float x0 = -width / 2 * scaleX + r.offsetX * rsx;
    float y0 = -height / 2 * scaleY + r.offsetY * rsy;
    float x1 = x0 + r.width * rsx;
    float y1 = y0 + r.height * rsy;
    float rad = degToRad(rotation), c = std::cos(rad), s = std::sin(rad);
    const float corners[8] = {x0, y0, x1, y0, x1, y1, x0, y1};
    for (int i = 0; i < 8; i += 2) {
        offsets[i] = corners[i] * c - corners[i + 1] * s + x;
        offsets[i + 1] = corners[i] * s + corners[i + 1] * c + y;
    }
    // Same corner order as offsets; t runs down, so the lower corners have t = 1.
    const float st[8] = {0, 1, 1, 1, 1, 0, 0, 0};
    for (int i = 0; i < 8; i += 2) r.pageUV(st[i], st[i + 1], uvs[i], uvs[i + 1]);
}

void RegionAttachment::computeWorldVertices(const Bone& bone, float* out) const {
    for (int i = 0; i < 8; i += 2) {
        float ox = offsets[i], oy = offsets[i + 1];
        out[i] = bone.a * ox + bone.b * oy + bone.worldX;
        out[i + 1] = bone.c * ox + bone.d * oy + bone.worldY;
    }
}

void VertexAttachment::computeWorldVertices(const Slot& slot, const Bone* skeletonBones, size_t start, size_t count,
                                            float* out) const {
    // A deform of any other length is ignored, as its values would not line up with this
    // attachment's vertices.
    const bool deformed = !slot.deform.empty() && slot.deform.size() == deformLength();
    if (!weighted()) {
        const Bone& bone = *slot.bone;
        // Without weights the deform holds whole positions and replaces the vertices; in the
        // weighted path below it is added to them.
        const float* v = (deformed ? slot.deform.data() : vertices.data()) + start;
        for (size_t i = 0; i < count; i += 2) {
            out[i] = bone.a * v[i] + bone.b * v[i + 1] + bone.worldX;
            out[i + 1] = bone.c * v[i] + bone.d * v[i + 1] + bone.worldY;
        }
        return;
    }
    // Skip the influences of the vertices before `start`.
    size_t b = 0, skip = 0;
    // The counts vary, so they must be walked. With bones {2, 0, 1, 1, 3} and start 2, b becomes 3
    // and skip 2, so f starts at 6 and d at 4.
    for (size_t i = 0; i < start; i += 2) {
        auto n = static_cast<size_t>(bones[b]);
        b += n + 1;
        skip += n;
    }
    const float* deform = deformed ? slot.deform.data() : nullptr;
    size_t f = skip * 3, d = skip * 2;
    for (size_t o = 0; o < count; o += 2) {
        int n = bones[b++];
        float wx = 0, wy = 0;
        for (int k = 0; k < n; ++k, f += 3, d += 2) {
            const Bone& bone = skeletonBones[bones[b++]];
            float vx = vertices[f], vy = vertices[f + 1], w = vertices[f + 2];
            if (deform) {
                vx += deform[d];
                vy += deform[d + 1];
            }
            wx += (vx * bone.a + vy * bone.b + bone.worldX) * w;
            wy += (vx * bone.c + vy * bone.d + bone.worldY) * w;
        }
        out[o] = wx;
        out[o + 1] = wy;
    }
}

void MeshAttachment::updateUVs() {
    uvs.resize(regionUVs.size());
    if (!region) return;
    const AtlasRegion& r = *region;
    float ow = static_cast<float>(r.originalWidth), oh = static_cast<float>(r.originalHeight);
    float w = r.width > 0 ? static_cast<float>(r.width) : 1.0f;
    float h = r.height > 0 ? static_cast<float>(r.height) : 1.0f;
    // Picture coordinates to the packed rect: trimmed margins are left, and below, of the offset.
    float top = oh - h - r.offsetY;
    // Example for s: original width 100, offsetX 10 and packed width 80 turn 0.5 into (50 - 10) /
    // 80 = 0.5. For t: original height 100, packed height 60 and offsetY 10 give a top margin of
    // 30, so 0.6 becomes (60 - 30) / 60 = 0.5.
    for (size_t i = 0; i + 1 < regionUVs.size(); i += 2) {
        float s = (regionUVs[i] * ow - r.offsetX) / w;
        float t = (regionUVs[i + 1] * oh - top) / h;
        r.pageUV(s, t, uvs[i], uvs[i + 1]);
    }
}

// Copies the geometry, so later changes to the parent's do not carry over. The page coordinates
// come from this mesh's own region, which should be set beforehand; otherwise updateUVs has to run
// again.
void MeshAttachment::linkTo(const MeshAttachment* parent) {
    parentMesh = parent;
    bones = parent->bones;
    vertices = parent->vertices;
    vertexCount = parent->vertexCount;
    regionUVs = parent->regionUVs;
    triangles = parent->triangles;
    hullLength = parent->hullLength;
    updateUVs();
}

}  // namespace vellum::skel
