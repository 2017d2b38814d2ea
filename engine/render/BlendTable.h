#pragma once
#include <cstdint>

#include "render/Renderer.h"

namespace vellum {

// How each blend mode mixes a source colour into what is drawn, as the GL blend factors (the
// numbers are the same in OpenGL and OpenGL ES). Every backend takes its blending from here, so a
// new mode is one more row.
struct BlendFactors {
    BlendMode mode;
    uint32_t srcColor, dstColor, srcAlpha, dstAlpha;
};

namespace blend {
constexpr uint32_t kZero = 0, kOne = 1, kSrcColor = 0x0300, kOneMinusSrcColor = 0x0301, kSrcAlpha = 0x0302,
                   kOneMinusSrcAlpha = 0x0303, kDstAlpha = 0x0304, kOneMinusDstAlpha = 0x0305, kDstColor = 0x0306,
                   kOneMinusDstColor = 0x0307;
}  // namespace blend

inline constexpr BlendFactors kBlendTable[] = {
    {BlendMode::Alpha, blend::kSrcAlpha, blend::kOneMinusSrcAlpha, blend::kOne, blend::kOneMinusSrcAlpha},
    {BlendMode::Additive, blend::kSrcAlpha, blend::kOne, blend::kZero, blend::kOne},
    {BlendMode::Premultiplied, blend::kOne, blend::kOneMinusSrcAlpha, blend::kOne, blend::kOneMinusSrcAlpha},
    // dst x src where the source covers, the rest of dst kept.
    {BlendMode::Multiply, blend::kDstColor, blend::kOneMinusSrcAlpha, blend::kOne, blend::kOneMinusSrcAlpha},
    // 1 - (1 - dst)(1 - src): lightens by the source.
    {BlendMode::Screen, blend::kOne, blend::kOneMinusSrcColor, blend::kOne, blend::kOneMinusSrcAlpha},
};

// The row of a mode; a mode without one blends as Alpha.
constexpr const BlendFactors& blendFactorsOf(BlendMode mode) {
    for (const auto& row : kBlendTable)
        if (row.mode == mode) return row;
    return kBlendTable[0];
}

}  // namespace vellum
