/*
 * Finds the part of a decoded RGBA picture that shows and copies it out. One pass over the texels
 * gives the box, and the crop applies it to the same buffer and width; a separate test spots
 * pictures of one colour. Buffers hold four bytes a texel with no gap between rows.
 */
#include "media/AlphaBox.h"

#include <algorithm>
#include <cstring>

namespace vellum {

AlphaBox findAlphaBox(const std::vector<uint8_t>& rgba, int width, int height) {
    int minX = width, maxX = -1, minY = height, maxY = -1;
    bool opaque = true;
    const uint8_t* p = rgba.data();
    for (int y = 0; y < height; ++y) {
        int first = -1, last = -1;
        // The pointer steps in the loop header, so skipping a transparent texel still moves on to
        // the next one.
        for (int x = 0; x < width; ++x, p += 4) {
            const uint8_t a = p[3];
            opaque = opaque && a == 255;
            if (a == 0) continue;
            if (first < 0) first = x;
            last = x;
        }
        if (first < 0) continue;
        minX = std::min(minX, first);
        maxX = std::max(maxX, last);
        if (minY > y) minY = y;
        maxY = y;
    }
    AlphaBox box;
    box.opaque = opaque && width > 0 && height > 0;
    if (maxX < 0) {  // nothing to see: one transparent texel stands for it
        box.width = box.height = 1;
        return box;
    }
    // In a picture 10 wide with visible columns 3 to 5, x is 2, the right edge min(9, 6) = 6 and
    // the width 5.
    box.x = std::max(0, minX - 1);
    box.y = std::max(0, minY - 1);
    box.width = std::min(width - 1, maxX + 1) - box.x + 1;
    box.height = std::min(height - 1, maxY + 1) - box.y + 1;
    return box;
}

bool allTexelsAlike(const std::vector<uint8_t>& rgba) {
    if (rgba.size() < 4) return false;
    uint32_t first = 0;
    std::memcpy(&first, rgba.data(), 4);
    for (size_t i = 4; i + 4 <= rgba.size(); i += 4) {
        uint32_t texel = 0;
        std::memcpy(&texel, rgba.data() + i, 4);
        if (texel != first) return false;
    }
    return true;
}

std::vector<uint8_t> cropToBox(const std::vector<uint8_t>& rgba, int width, const AlphaBox& box) {
    std::vector<uint8_t> out(static_cast<size_t>(box.width) * box.height * 4);
    const size_t rowBytes = static_cast<size_t>(box.width) * 4;
    for (int row = 0; row < box.height; ++row)
        std::memcpy(out.data() + row * rowBytes,
                    rgba.data() + (static_cast<size_t>(box.y + row) * width + box.x) * 4, rowBytes);
    return out;
}

}  // namespace vellum
