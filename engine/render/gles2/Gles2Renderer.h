#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Color.h"
#include "base/Geometry.h"
#include "render/DrawList.h"
#include "render/gles2/Gles2Programs.h"
#include "render/gles2/Gles2Textures.h"
#include "render/gles2/GlesFunctions.h"

namespace vellum::gles2 {

// Draws a frame's draw list with OpenGL ES 2.0 on the context current on the calling thread:
// the frame's vertices go to the driver in one streamed buffer, as they are (design-space
// positions, byte colours); runs of quads share one index pattern uploaded once; each batch is one
// draw (a batch beyond 16-bit indices is split). The design space is stretched over the whole
// output (exact fit). A context can be lost (a phone drops it in the background): contextLost()
// forgets every GL object, and createResources() on the next context makes them all again, the
// textures from the pixels kept for it, without reading a file.
class Gles2Renderer {
public:
    explicit Gles2Renderer(PixelPolicy policy = PixelPolicy::ReleaseWhenCached);
    ~Gles2Renderer();
    Gles2Renderer(const Gles2Renderer&) = delete;
    Gles2Renderer& operator=(const Gles2Renderer&) = delete;

    // On a fresh context (the first one, or the one after a loss): programs, buffers and every
    // kept texture. Anything held from an earlier context is taken as lost. False with the reason
    // when the context cannot draw (the renderer then draws nothing).
    bool createResources(const ProcLoader& loader, std::string& error);
    void contextLost();
    // Deletes every GL object; the context must be current.
    void releaseResources();
    bool ready() const { return ready_; }

    void clear(Color4B colour);
    // Draws over what is there, `design` stretched over `width` x `height` pixels.
    void draw(const DrawList& list, Size design, int width, int height);
    // Ends a frame (a sweep of textures no longer drawn).
    void endFrame() { textures_.endFrame(); }
    // The output's pixels as RGBA rows from the top (alpha forced opaque).
    bool readPixels(int width, int height, std::vector<uint8_t>& rgba);

    Gles2Textures& textures() { return textures_; }
    const GlesFunctions& functions() const { return gl_; }
    size_t texturesRecreated() const { return texturesRecreated_; }

    // Quads one draw can reach with 16-bit indices.
    static constexpr size_t kQuadsPerDraw = 65536 / 4;

private:
    // `depth`: the batch's clip-space depth (0 when drawn without the depth test).
    void drawBatch(const DrawList::Batch& b, size_t smallIndexAt, size_t wideIndexAt, float depth = 0);
    // Whether the context's depth buffer tells this many batches apart.
    bool frontToBackFits(size_t batches) const;
    void pointAttributes(size_t firstVertex);
    void useBlend(BlendMode mode);
    void useProgram(Gles2Programs::Kind kind);

    GlesFunctions gl_;
    Gles2Programs programs_;
    Gles2Textures textures_;
    GLuint vertexBuffer_ = 0, quadIndexBuffer_ = 0, indexBuffer_ = 0, wideIndexBuffer_ = 0;
    GLuint darkBuffer_ = 0;  // the tinted batches' dark colours
    bool darksOn_ = false;
    bool ready_ = false;
    size_t texturesRecreated_ = 0;

    // Per frame: the non-quad batches' indices narrowed to 16 bits (and those that do not fit).
    std::vector<uint16_t> smallIndices_;
    std::vector<uint32_t> wideIndices_;
    // Per frame: where each batch's indices start in those two streams.
    std::vector<std::pair<size_t, size_t>> indexAt_;
    GLint depthBits_ = 0;  // of the context's depth buffer; 0: none, and no front-to-back pass
    // The state this frame has set, so unchanged state is not set again.
    int program_ = -1;
    int blendRow_ = -1;
    bool blending_ = true;
    GLuint texture_ = 0;
    float toClip_[4] = {};
};

}  // namespace vellum::gles2
