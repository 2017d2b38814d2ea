/*
 * Keeps the host's call-back in one slot and clamps its answers.
 */
#include "toolkit/SceneFiles.h"

#include <algorithm>

namespace {
SceneFilesShare& hook() {
    // Built on first use, whatever the static initialisation order.
    static SceneFilesShare h;
    return h;
}
}  // namespace

void setSceneFilesShare(SceneFilesShare share) { hook() = std::move(share); }

float sceneFilesShare(const std::string& scene) {
    if (!hook()) return 1.0f;
    return std::clamp(hook()(scene), 0.0f, 1.0f);
}
