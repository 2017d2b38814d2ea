#pragma once
#include "base/Geometry.h"

namespace vellum {

enum class ResolutionPolicy { ExactFit };

// The drawing surface: its size in window points and the design space stretched over it.
// Exact fit scales each axis on its own, so the whole design space fills any window.
class View {
public:
    void setFrameSize(Size s) { frame_ = s; }
    Size getFrameSize() const { return frame_; }
    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return design_; }
    bool hasDesignResolution() const { return design_.width > 0 && design_.height > 0; }
    float scaleX() const;
    float scaleY() const;
    // Window point (origin top left, y down, as windows report them) to design point.
    Vec2 windowToDesign(Vec2 window) const;
    Vec2 designToWindow(Vec2 design) const;

private:
    Size frame_{1024, 768};
    Size design_;
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
};

struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisample = 0;
    bool operator==(const SurfaceAttributes&) const = default;
};

}  // namespace vellum
