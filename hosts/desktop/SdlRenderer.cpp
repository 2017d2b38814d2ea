#include "desktop/SdlRenderer.h"

#include <cstddef>
#include <iterator>

#include "base/Log.h"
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
SDL_BlendMode sdlBlend(BlendMode mode) {
    auto custom = [](SDL_BlendFactor src, SDL_BlendFactor dst) {
        return SDL_ComposeCustomBlendMode(src, dst, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                          SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    };
    // One row per BlendMode, in its order.
    static const SDL_BlendMode table[] = {
        SDL_BLENDMODE_BLEND,
        SDL_BLENDMODE_ADD,
        custom(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA),
        custom(SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA),
        custom(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR),
    };
    auto i = static_cast<size_t>(mode);
    return i < std::size(table) ? table[i] : SDL_BLENDMODE_BLEND;
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), uploads_(renderer) { batch_.attach(renderer); }

void SdlRenderer::drawScene(vellum::Node* scene) {
    record(scene);
    submitRecorded();
}

void SdlRenderer::record(vellum::Node* scene) {
    list_.clear();
    if (scene) scene->visit(list_, vellum::AffineTransform::identity());
}

void SdlRenderer::submitRecorded() {
    submit(list_, vellum::Director::getInstance()->getWinSize());
    uploads_.endFrame();
}

void SdlRenderer::applyBlend(SDL_Texture* texture, BlendMode blend) {
    SDL_BlendMode mode = sdlBlend(blend);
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
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (list.empty() || design.width <= 0 || design.height <= 0) return;

    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
    if (batch_.attached()) {
        batch_.draw(list, design, w, h, uploads_);
        return;
    }
    // Exact fit: each axis stretched on its own; design y runs up, pixel rows run down.
    const float sx = static_cast<float>(w) / design.width, sy = static_cast<float>(h) / design.height;
    const auto& vertices = list.vertices();
    xy_.resize(vertices.size() * 2);
    for (size_t i = 0; i < vertices.size(); ++i) {
        xy_[2 * i] = vertices[i].x * sx;
        xy_[2 * i + 1] = static_cast<float>(h) - vertices[i].y * sy;
    }

    for (const auto& b : list.batches()) {
        SDL_Texture* texture = b.texture ? uploads_.get(*b.texture) : nullptr;
        applyBlend(texture, b.blend);
        const Vertex* first = &vertices[b.firstVertex];
        if (SDL_RenderGeometryRaw(renderer_, texture, &xy_[2 * b.firstVertex], 2 * sizeof(float),
                                  reinterpret_cast<const SDL_Color*>(&first->color), sizeof(Vertex), &first->u,
                                  sizeof(Vertex), static_cast<int>(b.vertexCount), list.indicesOf(b),
                                  static_cast<int>(b.indexCount), sizeof(int32_t)) != 0 &&
            vellum::log::once("render-geometry"))
            vellum::log::error("drawing failed: %s", SDL_GetError());
    }
}

bool SdlRenderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) return false;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
        vellum::log::error("cannot read the frame back: %s", SDL_GetError());
        return false;
    }
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

}  // namespace desktop
