#pragma once
#include <cstdint>
#include <vector>

namespace vellum {

// The largest upright rect of a picture where linear filtering reads nothing but fully opaque
// texels: there a sprite at full opacity covers what is under it with its own colour and needs
// no blending. Coordinates in texels from the top-left corner; empty (width 0) when there is none.
struct OpaqueInterior {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// Of the largest rect of fully opaque texels, a texel is given up on each side that does not lie
// on the picture's border: filtering there reads the neighbour outside it (clamped at the border,
// it reads the texel itself).
OpaqueInterior findOpaqueInterior(const std::vector<uint8_t>& rgba, int width, int height);

}  // namespace vellum
