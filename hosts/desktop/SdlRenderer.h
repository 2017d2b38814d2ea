#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "desktop/GlBatch.h"
#include "desktop/ShaderBatch.h"
#include "desktop/TextureUploads.h"
#include "desktop/Video.h"
#include "render/DrawList.h"

namespace vellum {
class Node;
}

namespace desktop {

// Draws vellum frames: the scene becomes a draw list (batched by texture and blend mode), stretched
// from the design space over the whole output (exact fit). On SDL's OpenGL renderer the list goes
// to GL directly, through the engine's ES 2 shaders (ShaderBatch) or the fixed-function arrays
// (GlBatch); elsewhere each batch is one SDL_RenderGeometryRaw call.
class SdlRenderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer, DrawPath path = DrawPath::Shaders);

    // Clears to black and draws the scene (null: just black). Does not present.
    void drawScene(vellum::Node* scene);
    // drawScene in its two halves: the scene into the draw list (the engine's own work), then
    // the list to the output (the driver's).
    void record(vellum::Node* scene);
    void submitRecorded();
    // Draws a recorded list; `design` is the size of the design space the output shows.
    void submit(const vellum::DrawList& list, vellum::Size design);
    // What was drawn since the last present, as RGBA rows from the top (alpha forced opaque).
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);

    const vellum::DrawList& drawList() const { return list_; }
    bool drawsDirectly() const { return shaders_ || batch_.attached(); }
    bool drawsWithShaders() const { return shaders_ != nullptr; }
    // Whether a picture has an upload, and how long an unused one outside the cache lasts.
    bool hasUpload(uint64_t textureId) const;
    static constexpr uint64_t kIdleFrames = TextureUploads::kIdleFrames;

private:
    void applyBlend(SDL_Texture* texture, vellum::BlendMode blend);

    SDL_Renderer* renderer_;
    std::unique_ptr<ShaderBatch> shaders_;
    std::unique_ptr<TextureUploads> uploads_;  // for the other paths
    GlBatch batch_;
    vellum::DrawList list_;
    std::vector<float> xy_;  // vertex positions in output pixels
};

}  // namespace desktop
