#include "render/Renderer.h"

#include <utility>

namespace vellum {

void Renderer::drawSolidRect(const AffineTransform& toWorld, const Rect& r, Color4B color) {
    drawQuad(nullptr, BlendMode::Alpha, toWorld, r, Rect(0, 0, 1, 1), color);
}

void Renderer::drawQuad(const Texture* texture, BlendMode blend, const AffineTransform& toWorld, const Rect& r,
                        const Rect& uv, Color4B color, bool flipX, bool flipY) {
    float u0 = uv.minX(), u1 = uv.maxX(), v0 = uv.minY(), v1 = uv.maxY();
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    // Texture rows run top-down; node space runs bottom-up.
    Vec2 p[4] = {toWorld.apply({r.minX(), r.minY()}), toWorld.apply({r.maxX(), r.minY()}),
                 toWorld.apply({r.maxX(), r.maxY()}), toWorld.apply({r.minX(), r.maxY()})};
    Vertex v[4] = {{p[0].x, p[0].y, u0, v1, color}, {p[1].x, p[1].y, u1, v1, color},
                   {p[2].x, p[2].y, u1, v0, color}, {p[3].x, p[3].y, u0, v0, color}};
    static const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(texture, blend, v, 4, idx, 6);
}

}  // namespace vellum
