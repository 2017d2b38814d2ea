#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>

namespace vellum {
class Texture;
}

namespace desktop {

// vellum textures as SDL textures, uploaded on first use and keyed by Texture::id() (ids are never
// reused, so a dead texture can't be mistaken for a new one). An upload goes when the texture cache
// purges its texture, or, for textures the cache never held (a label's text), once it has gone
// unused for a while.
class TextureUploads {
public:
    explicit TextureUploads(SDL_Renderer* renderer);
    ~TextureUploads();
    TextureUploads(const TextureUploads&) = delete;
    TextureUploads& operator=(const TextureUploads&) = delete;

    // Null when the picture can't be uploaded (logged once per name): the geometry then draws untextured.
    // `nearest` samples the nearest texel instead of filtering linearly; set only when it changes.
    SDL_Texture* get(const vellum::Texture& texture, bool nearest = false);
    void drop(uint64_t textureId);
    // Ends a frame: forgets uploads of textures outside the cache that no frame drew lately.
    void endFrame();
    size_t count() const { return uploads_.size(); }
    bool contains(uint64_t textureId) const { return uploads_.count(textureId) != 0; }

    static constexpr uint64_t kIdleFrames = 300;

private:
    struct Upload {
        SDL_Texture* texture = nullptr;
        std::string name;
        uint64_t lastUsed = 0;
        bool nearest = false;  // the scale mode set now (linear when made)
    };
    void useFilter(Upload& u, bool nearest);
    bool stillCached(uint64_t id, const Upload& u) const;

    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, Upload> uploads_;
    uint64_t frame_ = 0;
};

}  // namespace desktop
