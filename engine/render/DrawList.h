#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/PodBuffer.h"
#include "render/Renderer.h"

namespace vellum {

// A frame's geometry as a backend submits it. Triangles arriving one after another with the same
// texture and blend mode merge into one batch, so a particle system or a row of the same picture
// costs one draw call. Positions stay in design space; the backend maps them to its surface.
class DrawList : public Renderer {
public:
    struct Batch {
        const Texture* texture = nullptr;  // null: untextured (solid colour)
        BlendMode blend = BlendMode::Alpha;
        size_t firstVertex = 0, vertexCount = 0;
        size_t firstIndex = 0, indexCount = 0;  // indices count from the batch's first vertex
        // Nothing but quads: the indices are the same for every such batch (quadIndices), and
        // none are stored for it; firstIndex is then unused.
        bool quads = false;
        // Two-colour tinted: darks() holds one dark colour per vertex from firstDark on. A
        // backend that does not tint so draws the vertices as they are.
        bool tinted = false;
        size_t firstDark = 0;
    };

    void drawTriangles(const Texture* texture, BlendMode blend, const Vertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount) override;
    void drawTintedTriangles(const Texture* texture, BlendMode blend, const Vertex* vertices, const Color4B* darks,
                             size_t vertexCount, const uint16_t* indices, size_t indexCount) override;

    // Empties the list for the next frame; the buffers keep their capacity.
    void clear();
    bool empty() const { return batches_.empty(); }
    size_t drawCalls() const { return batches_.size(); }
    size_t triangleCount() const { return indexTotal_ / 3; }

    const std::vector<Batch>& batches() const { return batches_; }
    const PodBuffer<Vertex>& vertices() const { return vertices_; }
    // The dark colours of the tinted batches.
    const PodBuffer<Color4B>& darks() const { return darks_; }
    // The stored indices of the batches that are not quads only.
    const PodBuffer<int32_t>& indices() const { return indices_; }
    // A batch's indexCount indices, whichever kind it is.
    const int32_t* indicesOf(const Batch& b) const;
    // The quads' pattern (0 1 2 0 2 3, then 4 5 6 4 6 7, ...), at least as long as any quad
    // batch's indices; kept across frames, so a backend may upload it only when it grows.
    const PodBuffer<int32_t>& quadIndices() const { return quadPattern_; }

    void drawQuad(const Texture* texture, BlendMode blend, const AffineTransform& toWorld, const Rect& r,
                  const Rect& uv, Color4B color, bool flipX = false, bool flipY = false) override;

private:
    // The batch the next triangles with this texture and blend mode join; a new one is of the
    // kind asked.
    Batch& batchFor(const Texture* texture, BlendMode blend, bool quads, bool tinted = false);
    static bool inRange(const uint16_t* indices, size_t indexCount, size_t vertexCount);
    void appendTriangles(Batch& b, const Vertex* vertices, size_t vertexCount, const uint16_t* indices,
                         size_t indexCount);
    void extendQuadPattern();

    PodBuffer<Vertex> vertices_;
    PodBuffer<Color4B> darks_;
    PodBuffer<int32_t> indices_;
    PodBuffer<int32_t> quadPattern_;
    size_t indexTotal_ = 0;
    std::vector<Batch> batches_;
};

}  // namespace vellum
