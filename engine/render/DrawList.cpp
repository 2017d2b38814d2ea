#include "render/DrawList.h"

namespace vellum {

void DrawList::drawTriangles(const Texture* texture, BlendMode blend, const Vertex* vertices, size_t vertexCount,
                             const uint16_t* indices, size_t indexCount) {
    if (!vertices || vertexCount == 0 || !indices || indexCount < 3) return;
    indexCount -= indexCount % 3;  // a stray index cannot make a triangle
    // An index past the vertices given would read another node's geometry: drop the call.
    for (size_t i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount) return;

    if (batches_.empty() || batches_.back().texture != texture || batches_.back().blend != blend) {
        Batch b;
        b.texture = texture;
        b.blend = blend;
        b.firstVertex = vertices_.size();
        b.firstIndex = indices_.size();
        batches_.push_back(b);
    }
    Batch& b = batches_.back();
    auto base = static_cast<int32_t>(b.vertexCount);
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (size_t i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
    b.vertexCount += vertexCount;
    b.indexCount += indexCount;
}

void DrawList::clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

}  // namespace vellum
