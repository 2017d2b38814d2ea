#pragma once

namespace vellum {

// The savings in what reaches the rasteriser: pictures trimmed to their alpha box when decoded,
// quads that cannot be seen left out of the draw list, opaque pictures drawn unblended. On unless
// the environment sets VELLUM_DRAW_SAVINGS=0, so a run (or a benchmark, which may switch it between
// measurements) can show both sides. A picture is trimmed or not as it is decoded: switching
// applies to pictures decoded afterwards.
namespace drawSavings {
bool enabled();
void setEnabled(bool on);
}  // namespace drawSavings

}  // namespace vellum
