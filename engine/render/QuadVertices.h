#pragma once
#include <utility>

#include "render/Renderer.h"

namespace vellum {

// A textured quad's four corners, counter-clockwise from the rect's lower left, as two triangles
// make them (0 1 2, 0 2 3): `r` in node space under `toWorld`, `uv` the texture's sub-rect in 0..1.
inline void quadVertices(Vertex* out, const AffineTransform& toWorld, const Rect& r, const Rect& uv, Color4B color,
                         bool flipX, bool flipY) {
    float u0 = uv.minX(), u1 = uv.maxX(), v0 = uv.minY(), v1 = uv.maxY();
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    // The corners from one of them and the two edges: the transform is affine.
    const Vec2 p0 = toWorld.apply({r.minX(), r.minY()});
    const float w = r.size.width, h = r.size.height;
    const Vec2 across{toWorld.a * w, toWorld.b * w}, up{toWorld.c * h, toWorld.d * h};
    const Vec2 p1 = p0 + across, p3 = p0 + up, p2 = p1 + up;
    // Texture rows run top-down; node space runs bottom-up.
    out[0] = {p0.x, p0.y, u0, v1, color};
    out[1] = {p1.x, p1.y, u1, v1, color};
    out[2] = {p2.x, p2.y, u1, v0, color};
    out[3] = {p3.x, p3.y, u0, v0, color};
}

}  // namespace vellum
