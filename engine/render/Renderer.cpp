/*
 * Gives renderers the rectangle and quad calls ready-made, built on the one triangle call they
 * must supply.
 */
#include "render/Renderer.h"

#include "render/QuadVertices.h"

namespace vellum {

void Renderer::drawSolidRect(const AffineTransform& toWorld, const Rect& r, Color4B color) {
    // A null texture means solid colour, so the full 0..1 sub-rect has no picture to select from.
    drawQuad(nullptr, BlendMode::Alpha, toWorld, r, Rect(0, 0, 1, 1), color);
}

void Renderer::drawQuad(const Texture* texture, BlendMode blend, const AffineTransform& toWorld, const Rect& r,
                        const Rect& uv, Color4B color, bool flipX, bool flipY) {
    Vertex v[4];
    quadVertices(v, toWorld, r, uv, color, flipX, flipY);
    static const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(texture, blend, v, 4, idx, 6);
}

}  // namespace vellum
