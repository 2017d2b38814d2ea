#pragma once
#include <SDL.h>
#include <SDL_opengl.h>

#include "render/DrawList.h"

namespace desktop {

class TextureUploads;

// Draws a draw list straight with OpenGL on the context of SDL's GL renderer: the list's vertices
// go to the driver in one buffer upload, as they are (design-space positions, byte colours), and
// each batch is one indexed draw (runs of quads share one index buffer kept from frame to frame); the projection maps the design space over the output. SDL's
// geometry call would convert and copy every vertex and unfold the indices first, which on a
// software GL costs the main thread more than the rest of the frame. The GL state SDL relies on
// is put back after each frame.
class GlBatch {
public:
    GlBatch() = default;
    ~GlBatch();
    GlBatch(const GlBatch&) = delete;
    GlBatch& operator=(const GlBatch&) = delete;

    // Binds to `renderer` when it is SDL's OpenGL renderer with buffer objects; false otherwise
    // (SDL's own geometry calls then draw).
    bool attach(SDL_Renderer* renderer);
    bool attached() const { return renderer_ != nullptr; }
    // Draws over what is there (the caller has cleared), stretched from `design` to the output.
    void draw(const vellum::DrawList& list, vellum::Size design, int outputWidth, int outputHeight,
              TextureUploads& uploads);

private:
    struct Functions;

    SDL_Renderer* renderer_ = nullptr;
    Functions* gl_ = nullptr;
    GLuint vertexBuffer_ = 0, indexBuffer_ = 0;
    GLuint quadIndexBuffer_ = 0;  // the list's quad pattern, uploaded again only when it grows
    size_t quadIndicesUploaded_ = 0;
};

}  // namespace desktop
