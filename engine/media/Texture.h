#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/Ref.h"
#include "media/OpaqueInterior.h"

namespace vellum {

// Decoded pixels: RGBA, 8 bits a channel, rows from the top. A picture from the cache may hold only
// the box of it that is not transparent (see AlphaBox), or one texel for a picture of one colour:
// width() and height() are then the stored pixels', sourceWidth() and sourceHeight() the whole
// picture's, which is what sprites show, and the box the part of the picture the stored pixels
// stand for.
class Texture : public Ref {
public:
    static Texture* createWithPixels(int width, int height, std::vector<uint8_t> rgba, std::string name);
    bool init(int width, int height, std::vector<uint8_t> rgba, std::string name);
    ~Texture() override;
    // Told the id of every texture that goes away, cached or not (a label's text drawn anew), so
    // that a renderer can free what it uploaded for it. Textures live on the main thread.
    static void setDestroyedHook(std::function<void(uint64_t id)> hook);

    int width() const { return width_; }
    int height() const { return height_; }
    // The whole picture, and the box of it that the stored pixels stand for (pixels from its
    // top-left corner): the stored pixels themselves for a trimmed picture, the whole picture
    // for a uniform one.
    int sourceWidth() const { return sourceWidth_; }
    int sourceHeight() const { return sourceHeight_; }
    int boxX() const { return boxX_; }
    int boxY() const { return boxY_; }
    int boxWidth() const { return uniform_ ? sourceWidth_ : width_; }
    int boxHeight() const { return uniform_ ? sourceHeight_ : height_; }
    // The stored pixels are not the whole picture texel for texel: coordinates over the picture
    // are mapped to them.
    bool isTrimmed() const { return width_ != sourceWidth_ || height_ != sourceHeight_; }
    // Every texel of the picture is alike and one is stored: whatever is drawn of the picture
    // samples that texel's centre.
    bool isUniform() const { return uniform_; }
    // The stored pixels are a part of a picture `sourceWidth` x `sourceHeight`, at (x, y).
    void setSourceFrame(int sourceWidth, int sourceHeight, int x, int y);
    // The one stored texel is the colour of every texel of a picture `sourceWidth` x `sourceHeight`.
    void setUniformSource(int sourceWidth, int sourceHeight);
    // Every texel fully opaque (known when decoded): drawn at full opacity, it needs no blending.
    bool isOpaque() const { return opaque_; }
    void markOpaque() { opaque_ = true; }
    // Of a picture mostly opaque but not wholly, the rect (in the whole picture's texels) that a
    // sprite at full opacity draws with blending off, the edges around it blended; empty if none.
    const OpaqueInterior& opaqueInterior() const { return interior_; }
    void setOpaqueInterior(const OpaqueInterior& interior);
    // Empty once handed to a renderer that keeps the only copy (see releasePixels).
    const std::vector<uint8_t>& pixels() const { return rgba_; }
    const std::string& name() const { return name_; }
    // The language folder the picture was read from ("es" for "es/WELCOME_1.png"), "" for the
    // file under its own name.
    const std::string& languageFolder() const { return languageFolder_; }
    void setLanguageFolder(std::string folder) { languageFolder_ = std::move(folder); }
    size_t memoryBytes() const { return static_cast<size_t>(width_) * height_ * 4; }  // decoded, wherever it lives
    // A renderer that has uploaded a cached picture lets go of the main-memory copy: the upload is
    // kept for as long as the cache holds the picture, so it is never needed again.
    void releasePixels() const { std::vector<uint8_t>().swap(rgba_); }
    // The same, handing the pixels to a renderer that keeps them itself (for a lost context).
    std::vector<uint8_t> takePixels() const {
        std::vector<uint8_t> taken;
        taken.swap(rgba_);
        return taken;
    }
    bool isPlaceholder() const { return placeholder_; }
    void markPlaceholder() { placeholder_ = true; }
    uint64_t id() const { return id_; }  // unique per texture, for a renderer's upload cache

private:
    int width_ = 0, height_ = 0;
    int sourceWidth_ = 0, sourceHeight_ = 0, boxX_ = 0, boxY_ = 0;
    bool uniform_ = false;
    bool opaque_ = false;
    OpaqueInterior interior_;
    mutable std::vector<uint8_t> rgba_;
    std::string name_;
    std::string languageFolder_;
    bool placeholder_ = false;
    uint64_t id_ = 0;
};

// Decodes PNG from memory; false with a reason on failure.
bool decodeImage(const std::vector<uint8_t>& bytes, int& width, int& height, std::vector<uint8_t>& rgba,
                 std::string& why);

// Textures by file name. A missing or undecodable picture becomes a 64 x 64 magenta placeholder,
// reported once; addImage never returns null. A picture with a copy in the chosen language's
// folder (FileLookup::translatedName) is read from there, under its own name.
class TextureCache {
public:
    static TextureCache& instance();

    Texture* addImage(const std::string& file);
    Texture* getIfLoaded(const std::string& file) const;
    // A picture in the cache or preloaded for it (its hand-over taken now); never decodes or reports.
    Texture* getPreloaded(const std::string& file);
    bool contains(const std::string& file) const { return getIfLoaded(file) != nullptr; }
    size_t memoryUsage() const;
    size_t count() const { return textures_.size(); }
    // Drops textures that nothing but the cache holds.
    void removeUnusedTextures();
    // After a scene switch: the same, except for pictures preloaded since the last switch (they
    // are for a scene on its way).
    void releaseAfterSceneSwitch();
    void clear();

    // Pictures are kept as their alpha box (see AlphaBox), or as one texel if every texel is
    // alike, unless named here: pictures whose users draw them whole with coordinates of their
    // own (an atlas page, a particle's picture) would gain nothing, and only have their
    // coordinates moved. Applies to decodes started after it.
    void keepWhole(const std::string& file) { keptWhole_.insert(file); }

    // Starts decoding a picture on the decode worker, for a scene on its way; addImage takes the
    // result (waiting only if the worker is still on that file). A file that turns out missing or
    // undecodable is reported when addImage first asks for it, as without the preload.
    void preload(const std::string& file);
    // The same for a list; pump() (called each frame) hands finished pictures to the cache on the
    // caller's thread and calls `done` when all of the list are in.
    void preloadAsync(std::vector<std::string> files, std::function<void()> done = {});
    void pump();
    bool preloading() const;
    void waitForPreload();  // blocks until the worker is idle, then pumps

    // The renderer learns of textures leaving the cache, to free what it uploaded.
    std::function<void(const Texture*)> onTextureRemoved;

    static Texture* makePlaceholder(const std::string& name);

private:
    struct Decoded {
        std::string file;
        std::string languageFolder;  // where the bytes came from: the language's copy of `file`
        bool ok = false;
        std::string why;
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        // The whole picture's size and where the kept pixels sit in it; `uniform`: one texel kept
        // for all of it.
        int sourceW = 0, sourceH = 0, boxX = 0, boxY = 0;
        bool uniform = false;
        bool opaque = false;
        OpaqueInterior interior;
    };
    static void decode(const std::vector<uint8_t>& bytes, Decoded& d, bool trim);
    // The cached picture of `file` as read from `folder` (see addImage), or null to read it.
    Texture* current(const std::string& file, const std::string& folder);
    bool trims(const std::string& file) const;
    struct Job {
        std::vector<std::string> files;
        std::function<void()> done;
    };
    ~TextureCache();
    void adopt(Decoded&& d);
    void handOver(Decoded&& d);

    void removeUnused(const std::unordered_set<std::string>& keep);

    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    std::unordered_set<std::string> preloadedSinceSwitch_;
    std::unordered_set<std::string> keptWhole_;
    std::unordered_map<std::string, std::string> preloadFailed_;  // file -> why, not reported yet
    std::vector<Job> jobs_;
};

}  // namespace vellum
