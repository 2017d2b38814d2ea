#include "render/gles2/Gles2Textures.h"

#include "base/Log.h"
#include "media/Texture.h"

namespace vellum::gles2 {

namespace {
// The cache has a single listener; the newest uploader takes it.
Gles2Textures* listening = nullptr;
}  // namespace

Gles2Textures::Gles2Textures(PixelPolicy policy) : policy_(policy) {
    listening = this;
    TextureCache::instance().onTextureRemoved = [](const Texture* t) {
        if (listening && t) listening->drop(t->id());
    };
}

Gles2Textures::~Gles2Textures() {
    if (listening == this) {
        listening = nullptr;
        TextureCache::instance().onTextureRemoved = nullptr;
    }
}

GLuint Gles2Textures::upload(int width, int height, const uint8_t* rgba, const std::string& file) {
    const GlesFunctions& gl = *gl_;
    while (gl.glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    gl.glGenTextures(1, &name);
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, name);
    // Clamped and unmipmapped, as ES 2 asks of pictures of any size; sampled linearly when scaled.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (GLenum e = gl.glGetError(); e != GL_NO_ERROR) {
        gl.glDeleteTextures(1, &name);
        if (log::once("gles2-upload:" + file))
            log::error("cannot upload picture %s (%dx%d): GL error 0x%x", file.c_str(), width, height, e);
        return 0;
    }
    return name;
}

void Gles2Textures::useFilter(Upload& u, bool nearest) {
    if (!u.name || u.nearest == nearest) return;
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    gl_->glBindTexture(GL_TEXTURE_2D, u.name);
    gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    u.nearest = nearest;
}

GLuint Gles2Textures::get(const Texture& texture, bool nearest) {
    auto it = uploads_.find(texture.id());
    if (it != uploads_.end()) {
        it->second.lastUsed = frame_;
        useFilter(it->second, nearest);
        return it->second.name;
    }
    Upload u;
    u.file = texture.name();
    u.lastUsed = frame_;
    u.width = texture.width();
    u.height = texture.height();
    if (!gl_) return 0;
    if (texture.pixels().empty()) {  // released after an upload that is gone: nothing left to draw from
        if (log::once("upload-gone:" + texture.name()))
            log::error("picture %s was released from main memory and its upload is gone", texture.name().c_str());
    } else {
        u.name = upload(texture.width(), texture.height(), texture.pixels().data(), texture.name());
        // A cached picture keeps its upload while it is cached (see endFrame), so main memory
        // needs no copy of its own; pictures made on the fly (text) keep theirs.
        if (u.name && stillCached(texture.id(), u.file)) {
            if (policy_ == PixelPolicy::KeepForContextLoss)
                u.kept = texture.takePixels();  // moved, not copied
            else
                texture.releasePixels();
        }
    }
    useFilter(u, nearest);
    // A failed upload is remembered too, so it is not retried every frame.
    GLuint name = u.name;
    uploads_.emplace(texture.id(), std::move(u));
    return name;
}

void Gles2Textures::remove(std::unordered_map<uint64_t, Upload>::iterator it) {
    if (it->second.name && gl_) gl_->glDeleteTextures(1, &it->second.name);
    uploads_.erase(it);
}

void Gles2Textures::drop(uint64_t id) {
    auto it = uploads_.find(id);
    if (it != uploads_.end()) remove(it);
}

bool Gles2Textures::stillCached(uint64_t id, const std::string& file) const {
    const Texture* cached = TextureCache::instance().getIfLoaded(file);
    return cached && cached->id() == id;
}

void Gles2Textures::endFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;  // a sweep a second is plenty
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        auto next = std::next(it);
        if (frame_ - it->second.lastUsed > kIdleFrames && !stillCached(it->first, it->second.file)) remove(it);
        it = next;
    }
}

void Gles2Textures::forgetNames() {
    for (auto& [id, u] : uploads_) u.name = 0;
}

size_t Gles2Textures::recreate() {
    size_t made = 0;
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        auto next = std::next(it);
        Upload& u = it->second;
        if (!u.kept.empty()) {
            u.name = upload(u.width, u.height, u.kept.data(), u.file);
            u.nearest = false;  // made linear, as every upload is
            made += u.name != 0;
        } else {
            uploads_.erase(it);  // drawn afresh from the picture's own pixels, if it still has them
        }
        it = next;
    }
    return made;
}

void Gles2Textures::release() {
    for (auto& [id, u] : uploads_)
        if (u.name && gl_) gl_->glDeleteTextures(1, &u.name);
    uploads_.clear();
}

size_t Gles2Textures::keptBytes() const {
    size_t n = 0;
    for (auto& [id, u] : uploads_) n += u.kept.size();
    return n;
}

}  // namespace vellum::gles2
