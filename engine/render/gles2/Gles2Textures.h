#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/gles2/GlesFunctions.h"

namespace vellum {
class Texture;
}

namespace vellum::gles2 {

// What becomes of a cached picture's pixels in main memory once uploaded.
enum class PixelPolicy {
    // The upload is the only copy (a desktop context is never lost).
    ReleaseWhenCached,
    // The upload keeps a copy, so a lost context gets every texture back without reading a file
    // (a phone drops the context in the background). Still one copy: the picture lets go of its own.
    KeepForContextLoss,
};

// vellum textures as GL textures, uploaded on first use and keyed by Texture::id() (never reused).
// An upload goes when the texture cache purges its picture, or, for pictures the cache never held
// (a label's text), once it has gone undrawn for a while.
class Gles2Textures {
public:
    explicit Gles2Textures(PixelPolicy policy);
    ~Gles2Textures();
    Gles2Textures(const Gles2Textures&) = delete;
    Gles2Textures& operator=(const Gles2Textures&) = delete;

    void setFunctions(const GlesFunctions* gl) { gl_ = gl; }
    // 0 when the picture cannot be uploaded (logged once per name): the batch then draws untextured.
    // `nearest` samples the nearest texel instead of filtering linearly; the filter is set (the
    // texture bound) only when it changes.
    GLuint get(const Texture& texture, bool nearest = false);
    void drop(uint64_t textureId);
    // Ends a frame: forgets uploads of pictures outside the cache that no frame drew lately.
    void endFrame();

    // The context is gone: its texture names are forgotten, not deleted.
    void forgetNames();
    // On a new context: uploads again every texture kept for it; the others are uploaded afresh
    // when next drawn. Returns how many were re-created.
    size_t recreate();
    // Deletes every upload (the context current).
    void release();

    size_t count() const { return uploads_.size(); }
    bool contains(uint64_t textureId) const { return uploads_.count(textureId) != 0; }
    size_t keptBytes() const;

    static constexpr uint64_t kIdleFrames = 300;

private:
    struct Upload {
        GLuint name = 0;
        std::string file;
        uint64_t lastUsed = 0;
        int width = 0, height = 0;
        bool nearest = false;       // the filter the upload samples with now (linear when made)
        std::vector<uint8_t> kept;  // KeepForContextLoss: the pixels to upload again
    };
    GLuint upload(int width, int height, const uint8_t* rgba, const std::string& file);
    void useFilter(Upload& u, bool nearest);
    bool stillCached(uint64_t id, const std::string& file) const;
    void remove(std::unordered_map<uint64_t, Upload>::iterator it);

    const GlesFunctions* gl_ = nullptr;
    PixelPolicy policy_;
    std::unordered_map<uint64_t, Upload> uploads_;
    uint64_t frame_ = 0;
};

}  // namespace vellum::gles2
