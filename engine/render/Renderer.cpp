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
    // The corners from one of them and the two edges: the transform is affine.
    const Vec2 p0 = toWorld.apply({r.minX(), r.minY()});
    const float w = r.size.width, h = r.size.height;
    const Vec2 across{toWorld.a * w, toWorld.b * w}, up{toWorld.c * h, toWorld.d * h};
    const Vec2 p[4] = {p0, p0 + across, p0 + across + up, p0 + up};
    Vertex v[4] = {{p[0].x, p[0].y, u0, v1, color}, {p[1].x, p[1].y, u1, v1, color},
                   {p[2].x, p[2].y, u1, v0, color}, {p[3].x, p[3].y, u0, v0, color}};
    drawQuadCorners(texture, blend, v);
}

void Renderer::drawQuadCorners(const Texture* texture, BlendMode blend, const Vertex* corners) {
    static const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(texture, blend, corners, 4, idx, 6);
}

}  // namespace vellum
