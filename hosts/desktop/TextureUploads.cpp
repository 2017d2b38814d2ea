#include "desktop/TextureUploads.h"

#include "base/Log.h"
#include "media/Texture.h"

namespace desktop {

namespace {
// The cache has a single listener; the live uploader takes it.
TextureUploads* listening = nullptr;
}  // namespace

TextureUploads::TextureUploads(SDL_Renderer* renderer) : renderer_(renderer) {
    listening = this;
    vellum::TextureCache::instance().onTextureRemoved = [](const vellum::Texture* t) {
        if (listening && t) listening->drop(t->id());
    };
}

TextureUploads::~TextureUploads() {
    for (auto& [id, u] : uploads_)
        if (u.texture) SDL_DestroyTexture(u.texture);
    if (listening == this) {
        listening = nullptr;
        vellum::TextureCache::instance().onTextureRemoved = nullptr;
    }
}

void TextureUploads::useFilter(Upload& u, bool nearest) {
    if (!u.texture || u.nearest == nearest) return;
    // Geometry queued before still samples as it was set: it goes to the driver first.
    SDL_RenderFlush(renderer_);
    SDL_SetTextureScaleMode(u.texture, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    u.nearest = nearest;
}

SDL_Texture* TextureUploads::get(const vellum::Texture& texture, bool nearest) {
    auto it = uploads_.find(texture.id());
    if (it != uploads_.end()) {
        it->second.lastUsed = frame_;
        useFilter(it->second, nearest);
        return it->second.texture;
    }
    if (texture.pixels().empty()) {  // released after an upload that is gone: nothing left to draw from
        if (vellum::log::once("upload-gone:" + texture.name()))
            vellum::log::error("picture %s was released from main memory and its upload is gone", texture.name().c_str());
        uploads_[texture.id()] = {nullptr, texture.name(), frame_};
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.width(),
                                       texture.height());
    if (t && SDL_UpdateTexture(t, nullptr, texture.pixels().data(), texture.width() * 4) != 0) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    if (!t) {
        if (vellum::log::once("upload:" + texture.name()))
            vellum::log::error("cannot upload picture %s (%dx%d): %s", texture.name().c_str(), texture.width(),
                               texture.height(), SDL_GetError());
    } else {
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        // A cached picture keeps its upload while it is cached (see endFrame), so the driver's
        // copy is the only one needed; pictures made on the fly (text) keep theirs.
        if (stillCached(texture.id(), {t, texture.name(), frame_})) texture.releasePixels();
    }
    // A failed upload is remembered too, so it is not retried every frame.
    Upload& u = uploads_[texture.id()] = {t, texture.name(), frame_};
    useFilter(u, nearest);
    return t;
}

void TextureUploads::drop(uint64_t id) {
    auto it = uploads_.find(id);
    if (it == uploads_.end()) return;
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    uploads_.erase(it);
}

bool TextureUploads::stillCached(uint64_t id, const Upload& u) const {
    const vellum::Texture* cached = vellum::TextureCache::instance().getIfLoaded(u.name);
    return cached && cached->id() == id;
}

void TextureUploads::endFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;  // a sweep a second is plenty
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        if (frame_ - it->second.lastUsed > kIdleFrames && !stillCached(it->first, it->second)) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = uploads_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace desktop
