#include "media/OpaqueInterior.h"

#include <cstddef>
#include <vector>

namespace vellum {

namespace {
struct Found {
    int x = 0, y = 0, width = 0, height = 0;
    long long area() const { return static_cast<long long>(width) * height; }
};
}  // namespace

OpaqueInterior findOpaqueInterior(const std::vector<uint8_t>& rgba, int width, int height) {
    OpaqueInterior interior;
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return interior;
    // Row by row, the run of opaque texels above each column; the largest rect resting on the row
    // is found with a stack of rising runs (each column pushed and popped once).
    std::vector<int> run(static_cast<size_t>(width) + 1, 0);  // a last column of 0 empties the stack
    std::vector<int> stack;
    stack.reserve(static_cast<size_t>(width) + 1);
    Found best;
    const uint8_t* p = rgba.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, p += 4) run[x] = p[3] == 255 ? run[x] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= width; ++x) {
            while (!stack.empty() && run[stack.back()] >= run[x]) {
                const int h = run[stack.back()];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const Found f{left, y - h + 1, x - left, h};
                if (f.area() > best.area()) best = f;
            }
            stack.push_back(x);
        }
    }
    if (best.area() == 0) return interior;
    const int x0 = best.x == 0 ? 0 : best.x + 1, y0 = best.y == 0 ? 0 : best.y + 1;
    const int x1 = best.x + best.width == width ? width : best.x + best.width - 1;
    const int y1 = best.y + best.height == height ? height : best.y + best.height - 1;
    if (x1 <= x0 || y1 <= y0) return interior;
    interior = {x0, y0, x1 - x0, y1 - y0};
    return interior;
}

}  // namespace vellum
