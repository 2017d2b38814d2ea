#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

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
    };

    void drawTriangles(const Texture* texture, BlendMode blend, const Vertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount) override;

    // Empties the list for the next frame; the buffers keep their capacity.
    void clear();
    bool empty() const { return batches_.empty(); }
    size_t drawCalls() const { return batches_.size(); }
    size_t triangleCount() const { return indices_.size() / 3; }

    const std::vector<Batch>& batches() const { return batches_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<int32_t>& indices() const { return indices_; }

private:
    std::vector<Vertex> vertices_;
    std::vector<int32_t> indices_;
    std::vector<Batch> batches_;
};

}  // namespace vellum
