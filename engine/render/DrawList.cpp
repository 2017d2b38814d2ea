#include "render/DrawList.h"

#include "render/QuadVertices.h"

namespace vellum {

namespace {
// A quad's two triangles over its corners from `base` on.
void quadIndicesAt(int32_t* out, int32_t base) {
    const int32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    for (int k = 0; k < 6; ++k) out[k] = quad[k];
}
}  // namespace

void DrawList::drawTriangles(const Texture* texture, BlendMode blend, const Vertex* vertices, size_t vertexCount,
                             const uint16_t* indices, size_t indexCount) {
    if (!vertices || vertexCount == 0 || !indices || indexCount < 3) return;
    indexCount -= indexCount % 3;  // a stray index cannot make a triangle
    if (!inRange(indices, indexCount, vertexCount)) return;
    appendTriangles(batchFor(texture, blend, /*quads=*/false), vertices, vertexCount, indices, indexCount);
}

void DrawList::drawTintedTriangles(const Texture* texture, BlendMode blend, const Vertex* vertices,
                                   const Color4B* darks, size_t vertexCount, const uint16_t* indices,
                                   size_t indexCount) {
    if (!vertices || !darks || vertexCount == 0 || !indices || indexCount < 3) return;
    indexCount -= indexCount % 3;
    if (!inRange(indices, indexCount, vertexCount)) return;
    appendTriangles(batchFor(texture, blend, /*quads=*/false, /*tinted=*/true), vertices, vertexCount, indices,
                    indexCount);
    darks_.append(darks, vertexCount);
}

// An index past the vertices given would read another node's geometry: the call is dropped.
bool DrawList::inRange(const uint16_t* indices, size_t indexCount, size_t vertexCount) {
    for (size_t i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount) return false;
    return true;
}

void DrawList::appendTriangles(Batch& b, const Vertex* vertices, size_t vertexCount, const uint16_t* indices,
                               size_t indexCount) {
    if (b.quads) {
        // Triangles join a run of quads: the run's indices are written out from here on.
        indices_.append(quadPattern_.data(), b.indexCount);
        b.quads = false;
    }
    auto base = static_cast<int32_t>(b.vertexCount);
    vertices_.append(vertices, vertexCount);
    int32_t* out = indices_.grow(indexCount);
    for (size_t i = 0; i < indexCount; ++i) out[i] = base + indices[i];
    b.vertexCount += vertexCount;
    b.indexCount += indexCount;
    indexTotal_ += indexCount;
}

void DrawList::drawQuad(const Texture* texture, BlendMode blend, const AffineTransform& toWorld, const Rect& r,
                        const Rect& uv, Color4B color, bool flipX, bool flipY) {
    Batch& b = batchFor(texture, blend, /*quads=*/true);
    auto base = static_cast<int32_t>(b.vertexCount);
    quadVertices(vertices_.grow(4), toWorld, r, uv, color, flipX, flipY);
    b.vertexCount += 4;
    b.indexCount += 6;
    indexTotal_ += 6;
    if (b.quads) {
        if (b.indexCount > quadPattern_.size()) extendQuadPattern();
        return;
    }
    quadIndicesAt(indices_.grow(6), base);
}

void DrawList::extendQuadPattern() {
    const auto quads = static_cast<int32_t>(quadPattern_.size() / 6);
    int32_t* out = quadPattern_.grow(static_cast<size_t>(quads) * 6 + 6 * 256);
    for (int32_t q = 0; q < quads + 256; ++q, out += 6) quadIndicesAt(out, (quads + q) * 4);
}

const int32_t* DrawList::indicesOf(const Batch& b) const {
    return b.quads ? quadPattern_.data() : indices_.data() + b.firstIndex;
}

DrawList::Batch& DrawList::batchFor(const Texture* texture, BlendMode blend, bool quads, bool tinted) {
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().blend != blend ||
        batches_.back().tinted != tinted) {
        Batch b;
        b.texture = texture;
        b.blend = blend;
        b.quads = quads;
        b.tinted = tinted;
        b.firstDark = darks_.size();
        b.firstVertex = vertices_.size();
        b.firstIndex = indices_.size();
        batches_.push_back(b);
    }
    return batches_.back();
}

void DrawList::clear() {
    vertices_.clear();
    darks_.clear();
    indices_.clear();
    batches_.clear();
    indexTotal_ = 0;
}

}  // namespace vellum
