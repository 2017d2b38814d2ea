/*
 * Turns a scene into a draw list and sends the list down one of three paths. The constructor picks
 * the path once: ShaderBatch if asked for and able to attach, else GlBatch, else SDL's geometry
 * calls. A frame is record, then submitRecorded, which submits the list and closes the frame for
 * whichever texture store is in use. readPixels fetches the result and belongs before the present.
 */
#include "desktop/SdlRenderer.h"

#include <cstddef>

#include "base/Log.h"
#include "render/BlendTable.h"
#include "director/Director.h"
#include "media/Texture.h"
#include "scene/Node.h"

namespace desktop {

using vellum::BlendMode;
using vellum::Vertex;

// SDL reads colours straight out of vellum's vertices.
static_assert(sizeof(vellum::Color4B) == sizeof(SDL_Color) && offsetof(vellum::Color4B, r) == offsetof(SDL_Color, r) &&
              offsetof(vellum::Color4B, a) == offsetof(SDL_Color, a));

namespace {
// Translates one GL blend factor to SDL's name for it. A value outside the table comes back as
// ONE.
SDL_BlendFactor sdlFactor(uint32_t gl) {
    namespace b = vellum::blend;
    static constexpr std::pair<uint32_t, SDL_BlendFactor> factors[] = {
        {b::kZero, SDL_BLENDFACTOR_ZERO},
        {b::kOne, SDL_BLENDFACTOR_ONE},
        {b::kSrcColor, SDL_BLENDFACTOR_SRC_COLOR},
        {b::kOneMinusSrcColor, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR},
        {b::kSrcAlpha, SDL_BLENDFACTOR_SRC_ALPHA},
        {b::kOneMinusSrcAlpha, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA},
        {b::kDstAlpha, SDL_BLENDFACTOR_DST_ALPHA},
        {b::kOneMinusDstAlpha, SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA},
        {b::kDstColor, SDL_BLENDFACTOR_DST_COLOR},
        {b::kOneMinusDstColor, SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR},
    };
    for (auto [g, f] : factors)
        if (g == gl) return f;
    return SDL_BLENDFACTOR_ONE;
}

// The engine's blend table as SDL modes: SDL's own mode where one mixes the same (the software
// renderer knows only those), else a composed one.
SDL_BlendMode sdlBlend(BlendMode mode) {
    namespace b = vellum::blend;
    struct Standard {
        SDL_BlendMode mode;
        uint32_t srcColor, dstColor, srcAlpha, dstAlpha;
    };
    // A mode is taken from here only when all four factors agree. A blend with the same colour
    // factors as ADD but other alpha factors goes on to be composed.
    static constexpr Standard standards[] = {
        {SDL_BLENDMODE_BLEND, b::kSrcAlpha, b::kOneMinusSrcAlpha, b::kOne, b::kOneMinusSrcAlpha},
        {SDL_BLENDMODE_ADD, b::kSrcAlpha, b::kOne, b::kZero, b::kOne},
        {SDL_BLENDMODE_MOD, b::kZero, b::kSrcColor, b::kZero, b::kOne},
        {SDL_BLENDMODE_MUL, b::kDstColor, b::kOneMinusSrcAlpha, b::kDstAlpha, b::kOneMinusSrcAlpha},
    };
    const vellum::BlendFactors& f = vellum::blendFactorsOf(mode);
    for (const auto& s : standards)
        if (s.srcColor == f.srcColor && s.dstColor == f.dstColor && s.srcAlpha == f.srcAlpha && s.dstAlpha == f.dstAlpha)
            return s.mode;
    return SDL_ComposeCustomBlendMode(sdlFactor(f.srcColor), sdlFactor(f.dstColor), SDL_BLENDOPERATION_ADD,
                                      sdlFactor(f.srcAlpha), sdlFactor(f.dstAlpha), SDL_BLENDOPERATION_ADD);
}
}  // namespace

// Exactly one of shaders_ and uploads_ is set afterwards, and hasUpload and submitRecorded rely on
// that. The result of batch_.attach is not needed here, since submit asks batch_.attached() each
// time.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, DrawPath path) : renderer_(renderer) {
    list_.setCollectArea(true);  // for --stats; a few multiplications a quad
    if (path == DrawPath::Shaders) {
        shaders_ = std::make_unique<ShaderBatch>();
        if (shaders_->attach(renderer)) return;
        shaders_.reset();
    }
    uploads_ = std::make_unique<TextureUploads>(renderer);
    batch_.attach(renderer);
}

bool SdlRenderer::hasUpload(uint64_t textureId) const {
    return shaders_ ? shaders_->textures().contains(textureId) : uploads_->contains(textureId);
}

void SdlRenderer::drawScene(vellum::Node* scene) {
    record(scene);
    submitRecorded();
}

// Rebuilds list_ from nothing. The viewport is set before the visit, so it is in place while nodes
// add to the list; if the output size cannot be read, it is passed as 0 by 0.
void SdlRenderer::record(vellum::Node* scene) {
    list_.clear();
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = h = 0;
    list_.setViewport(vellum::Director::getInstance()->getWinSize(), w, h);
    if (scene) scene->visit(list_, vellum::AffineTransform::identity());
}

void SdlRenderer::submitRecorded() {
    submit(list_, vellum::Director::getInstance()->getWinSize());
    // Runs even when submit returned early, so the texture store's frame count advances on empty
    // frames too.
    if (shaders_)
        shaders_->endFrame();
    else
        uploads_->endFrame();
}

// SDL keeps the blend mode on the texture for textured geometry and on the renderer for
// untextured. It is set again for each batch, because one texture may be drawn with different
// modes in a frame.
void SdlRenderer::applyBlend(SDL_Texture* texture, BlendMode blend, bool opaque) {
    SDL_BlendMode mode = opaque ? SDL_BLENDMODE_NONE : sdlBlend(blend);
    int rc = texture ? SDL_SetTextureBlendMode(texture, mode) : SDL_SetRenderDrawBlendMode(renderer_, mode);
    if (rc == 0) return;
    // The software renderer knows only the standard modes.
    if (vellum::log::once("blend-mode-fallback"))
        vellum::log::warn("this renderer cannot blend premultiplied, multiplied or screened colours; using plain alpha blending");
    if (texture)
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    else
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::submit(const vellum::DrawList& list, vellum::Size design) {
    // The clear comes before the early returns, so an empty list or a design space without area
    // still gives a black frame.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (list.empty() || design.width <= 0 || design.height <= 0) return;

    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
    if (shaders_) {
        shaders_->draw(list, design, w, h);
        return;
    }
    if (batch_.attached()) {
        batch_.draw(list, design, w, h, *uploads_);
        return;
    }
    // Exact fit: each axis stretched on its own; design y runs up, pixel rows run down.
    const float sx = static_cast<float>(w) / design.width, sy = static_cast<float>(h) / design.height;
    const auto& vertices = list.vertices();
    // Positions become output pixels, two floats a vertex, in a member whose storage is reused
    // between frames. With a design of 800 by 600 on 1600 by 1200, the point (100, 600) becomes
    // (200, 0), the top row.
    xy_.resize(vertices.size() * 2);
    for (size_t i = 0; i < vertices.size(); ++i) {
        xy_[2 * i] = vertices[i].x * sx;
        xy_[2 * i + 1] = static_cast<float>(h) - vertices[i].y * sy;
    }

    for (const auto& b : list.batches()) {
        SDL_Texture* texture = b.texture ? uploads_->get(*b.texture, b.pixelExact) : nullptr;
        applyBlend(texture, b.blend, b.opaque);
        // Positions come from xy_ with a stride of two floats, while colours and texture
        // coordinates are read in place from the vertices. All three start at the batch's first
        // vertex, since its indices count from there.
        const Vertex* first = &vertices[b.firstVertex];
        if (SDL_RenderGeometryRaw(renderer_, texture, &xy_[2 * b.firstVertex], 2 * sizeof(float),
                                  reinterpret_cast<const SDL_Color*>(&first->color), sizeof(Vertex), &first->u,
                                  sizeof(Vertex), static_cast<int>(b.vertexCount), list.indicesOf(b),
                                  static_cast<int>(b.indexCount), sizeof(int32_t)) != 0 &&
            vellum::log::once("render-geometry"))
            vellum::log::error("drawing failed: %s", SDL_GetError());
    }
}

// Rows are packed without padding, width times 4 bytes each. On failure the contents of rgba are
// not a frame, so callers must check the result.
bool SdlRenderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) return false;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
        vellum::log::error("cannot read the frame back: %s", SDL_GetError());
        return false;
    }
    // Alpha is every fourth byte, from index 3. Blending can leave other values there, which would
    // make the picture partly transparent.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

}  // namespace desktop
