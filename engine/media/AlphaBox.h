#pragma once
#include <cstdint>
#include <vector>

namespace vellum {

// Where a decoded picture's pixels are: the box around every texel that is not fully
// transparent, grown by one transparent texel on each side where the picture has one, so that
// linear filtering at the box's edge reads the same texels it read in the whole picture (and
// clamping to that edge reads transparency). Coordinates in pixels from the top-left corner.
struct AlphaBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool opaque = false;  // every texel of the picture is fully opaque
};

AlphaBox findAlphaBox(const std::vector<uint8_t>& rgba, int width, int height);

// Every texel the same colour (false for no texels); stops at the first that differs, which in
// most pictures is within the first row.
bool allTexelsAlike(const std::vector<uint8_t>& rgba);

// Keeps only the box's pixels (rows from the top, as before).
std::vector<uint8_t> cropToBox(const std::vector<uint8_t>& rgba, int width, const AlphaBox& box);

}  // namespace vellum
