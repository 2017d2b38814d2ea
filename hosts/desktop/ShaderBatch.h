#pragma once
#include <SDL.h>

#include "render/DrawList.h"
#include "render/gles2/Gles2Renderer.h"

namespace desktop {

// The engine's OpenGL ES 2.0 renderer on the context of SDL's GL renderer: the same shaders,
// streamed vertex buffer and texture uploads a phone uses, with the GL state SDL relies on put
// back after each frame. The desktop's context is never lost, so a cached picture's upload is its
// only copy.
class ShaderBatch {
public:
    ShaderBatch() = default;
    ~ShaderBatch();
    ShaderBatch(const ShaderBatch&) = delete;
    ShaderBatch& operator=(const ShaderBatch&) = delete;

    // Binds to `renderer` when it is SDL's OpenGL renderer and its context takes the shaders;
    // false otherwise (the caller draws another way).
    bool attach(SDL_Renderer* renderer);
    bool attached() const { return renderer_ != nullptr; }
    // Draws over what is there (the caller has cleared), stretched from `design` to the output.
    void draw(const vellum::DrawList& list, vellum::Size design, int outputWidth, int outputHeight);
    void endFrame() { gles_.endFrame(); }
    vellum::gles2::Gles2Textures& textures() { return gles_.textures(); }

private:
    struct SavedState;

    SDL_Renderer* renderer_ = nullptr;
    SavedState* saved_ = nullptr;
    vellum::gles2::Gles2Renderer gles_{vellum::gles2::PixelPolicy::ReleaseWhenCached};
};

}  // namespace desktop
