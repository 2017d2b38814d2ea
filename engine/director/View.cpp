/*
 * Converts between window points and design space, scaling each axis separately and flipping y.
 */
#include "director/View.h"

namespace vellum {

void View::setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
    design_ = {w, h};
    policy_ = policy;
}

float View::scaleX() const { return hasDesignResolution() ? frame_.width / design_.width : 1.0f; }
float View::scaleY() const { return hasDesignResolution() ? frame_.height / design_.height : 1.0f; }

Vec2 View::windowToDesign(Vec2 w) const {
    // With a 1024x768 frame and a 2048x1536 design, window (512, 0) becomes (1024, 1536).
    return {w.x / scaleX(), (frame_.height - w.y) / scaleY()};
}

Vec2 View::designToWindow(Vec2 d) const {
    return {d.x * scaleX(), frame_.height - d.y * scaleY()};
}

}  // namespace vellum
