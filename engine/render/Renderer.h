#pragma once
#include <cstddef>
#include <cstdint>

#include "base/Color.h"
#include "base/Geometry.h"

namespace vellum {

class Texture;

// How a drawn colour meets what is under it. Multiply darkens by the colour (dst x src), screen
// lightens by it (1 - (1 - dst)(1 - src)).
enum class BlendMode { Alpha, Additive, Premultiplied, Multiply, Screen };

struct Vertex {
    float x = 0, y = 0;   // design space
    float u = 0, v = 0;   // texture coordinates, 0..1
    Color4B color;
};

// What nodes draw through: textured triangles with per-vertex colour, in draw order. Texture
// coordinates run over the whole picture (Texture::sourceWidth); for a picture stored trimmed, or
// as the one texel of a uniform picture, the draw list maps them to the pixels it holds.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void drawTriangles(const Texture* texture, BlendMode blend, const Vertex* vertices, size_t vertexCount,
                               const uint16_t* indices, size_t indexCount) = 0;
    // Triangles tinted with two colours: a texel's colour runs from the vertex's `darks` colour
    // (at texel 0) to its own colour (at texel 1) instead of only being multiplied by it. The
    // dark colours travel apart from the vertices, so the common vertex stays small; a renderer
    // that cannot tint this way draws the plain triangles.
    virtual void drawTintedTriangles(const Texture* texture, BlendMode blend, const Vertex* vertices,
                                     const Color4B* darks, size_t vertexCount, const uint16_t* indices,
                                     size_t indexCount) {
        (void)darks;
        drawTriangles(texture, blend, vertices, vertexCount, indices, indexCount);
    }
    // A solid rectangle under a transform (fades, colour layers).
    void drawSolidRect(const AffineTransform& toWorld, const Rect& r, Color4B color);
    // A textured quad: the rect in node space, the texture's sub-rect in 0..1 coordinates. Most
    // of a frame is quads, so a renderer may take them without the general call's index checks.
    virtual void drawQuad(const Texture* texture, BlendMode blend, const AffineTransform& toWorld, const Rect& r,
                          const Rect& uv, Color4B color, bool flipX = false, bool flipY = false);
};

// Headless: counts what would be drawn.
class NullRenderer : public Renderer {
public:
    void drawTriangles(const Texture*, BlendMode, const Vertex*, size_t vertexCount, const uint16_t*,
                       size_t indexCount) override {
        ++calls;
        vertices += vertexCount;
        indices += indexCount;
    }
    void drawTintedTriangles(const Texture* texture, BlendMode blend, const Vertex* v, const Color4B*,
                             size_t vertexCount, const uint16_t* idx, size_t indexCount) override {
        ++tintedCalls;
        drawTriangles(texture, blend, v, vertexCount, idx, indexCount);
    }
    size_t calls = 0, vertices = 0, indices = 0, tintedCalls = 0;
};

}  // namespace vellum
