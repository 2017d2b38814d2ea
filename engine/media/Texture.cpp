#include "media/Texture.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "base/DrawSavings.h"
#include "base/Log.h"
#include "media/AlphaBox.h"
#include "media/AssetFile.h"
#include "media/DecodeWorker.h"
#include "media/FileLookup.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
// Pictures come as PNG; the other decoders are left out. TGA has no signature, so any damaged
// file could decode as one (and 23 bytes of it made seconds of work); this release's JPEG
// decoder writes past its tables on a Huffman table of more than 256 codes.
#define STBI_ONLY_PNG
#define STBI_FAILURE_USERMSG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
// The decoder copies an empty data chunk into a buffer not yet allocated (memcpy of zero bytes
// from or to null), which is undefined and fatal under the sanitizers; this copy skips it.
static void* copyBytes(void* to, const void* from, size_t count) { return count ? std::memcpy(to, from, count) : to; }
#define memcpy copyBytes
#include "stb_image.h"
#undef memcpy
#pragma GCC diagnostic pop

namespace vellum {

namespace {
std::atomic<uint64_t> nextTextureId{1};
constexpr int kPlaceholderSize = 64;
// A picture header can claim any size, so a few bytes could ask for gigabytes. Nothing wider
// than a GPU texture can be drawn, and 2^26 pixels (256 MiB decoded) is far above any real asset.
constexpr int kMaxSide = 16384;
constexpr long long kMaxPixels = 1LL << 26;
std::function<void(uint64_t)>& destroyedHook() {
    static auto* hook = new std::function<void(uint64_t)>();  // textures may outlive static teardown
    return *hook;
}

// The decoder sizes its buffer from a data chunk's declared length before reading it, so a
// small file could ask for 2 GB; no chunk of a real file runs past its end.
bool pngChunksFitTheFile(const std::vector<uint8_t>& bytes) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return true;  // not ours to judge
    size_t at = 8;
    while (bytes.size() - at >= 8) {  // length, type, then data and CRC
        const uint8_t* c = bytes.data() + at;
        size_t length = size_t(c[0]) << 24 | size_t(c[1]) << 16 | size_t(c[2]) << 8 | size_t(c[3]);
        if (std::memcmp(c + 4, "IEND", 4) == 0) break;
        size_t left = bytes.size() - at;
        if (left < 12 || length > left - 12) return false;
        at += 12 + length;
    }
    return true;
}

}  // namespace

Texture::~Texture() {
    if (id_ && destroyedHook()) destroyedHook()(id_);
}

void Texture::setDestroyedHook(std::function<void(uint64_t id)> hook) { destroyedHook() = std::move(hook); }

Texture* Texture::createWithPixels(int width, int height, std::vector<uint8_t> rgba, std::string name) {
    return createAutoreleased<Texture>(width, height, std::move(rgba), std::move(name));
}

bool Texture::init(int width, int height, std::vector<uint8_t> rgba, std::string name) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return false;
    width_ = sourceWidth_ = width;
    height_ = sourceHeight_ = height;
    rgba_ = std::move(rgba);
    name_ = std::move(name);
    id_ = nextTextureId++;
    return true;
}

void Texture::setSourceFrame(int sourceWidth, int sourceHeight, int x, int y) {
    if (x < 0 || y < 0 || x + width_ > sourceWidth || y + height_ > sourceHeight) return;  // not a part of it
    sourceWidth_ = sourceWidth;
    sourceHeight_ = sourceHeight;
    boxX_ = x;
    boxY_ = y;
}

void Texture::setUniformSource(int sourceWidth, int sourceHeight) {
    if (width_ != 1 || height_ != 1 || sourceWidth <= 0 || sourceHeight <= 0) return;  // one texel, or not this
    sourceWidth_ = sourceWidth;
    sourceHeight_ = sourceHeight;
    boxX_ = boxY_ = 0;
    uniform_ = sourceWidth != 1 || sourceHeight != 1;
}

void Texture::setOpaqueInterior(const OpaqueInterior& interior) {
    const bool inside = interior.x >= 0 && interior.y >= 0 && interior.x + interior.width <= sourceWidth_ &&
                        interior.y + interior.height <= sourceHeight_;
    if (!interior.empty() && inside && !uniform_ && !opaque_) interior_ = interior;
}

bool decodeImage(const std::vector<uint8_t>& bytes, int& width, int& height, std::vector<uint8_t>& rgba,
                 std::string& why) {
    if (bytes.empty()) {
        why = "empty file";
        return false;
    }
    if (!pngChunksFitTheFile(bytes)) {
        why = "a PNG chunk runs past the end of the file";
        return false;
    }
    int channels = 0;
    if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) &&
        (width > kMaxSide || height > kMaxSide || static_cast<long long>(width) * height > kMaxPixels)) {
        why = "claims " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than a picture can have";
        return false;
    }
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!data) {
        why = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode";
        return false;
    }
    rgba.assign(data, data + static_cast<size_t>(width) * height * 4);
    stbi_image_free(data);
    return true;
}

TextureCache& TextureCache::instance() {
    static TextureCache* c = new TextureCache();  // lives for the process; textures outlive scenes
    return *c;
}

TextureCache::~TextureCache() { waitForPreload(); }

Texture* TextureCache::makePlaceholder(const std::string& name) {
    std::vector<uint8_t> px(kPlaceholderSize * kPlaceholderSize * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = 255;
        px[i + 1] = 0;
        px[i + 2] = 255;
        px[i + 3] = 255;
    }
    auto* t = new Texture();
    t->init(kPlaceholderSize, kPlaceholderSize, std::move(px), name);
    t->markPlaceholder();
    t->autorelease();
    return t;
}

namespace {
std::string workKey(const std::string& file) { return "texture:" + file; }

// A picture with words has a copy in the language's folder ("es/WELCOME_1.png"); the others
// serve every language as they are. "" when the file is read under its own name.
std::string languageCopyFolder(const std::string& file) {
    FileLookup& lookup = FileLookup::instance();
    return lookup.translatedName(file) ? lookup.languageFolder() : std::string();
}

std::string sourceOf(const std::string& file, const std::string& folder) {
    return folder.empty() ? file : folder + "/" + file;
}

// Splitting a sprite costs eight more quads: worth it where the interior is most of the picture's
// pixels and big enough to matter to the rasteriser.
constexpr long long kMinInteriorTexels = 32 * 32;
bool worthSplitting(const OpaqueInterior& interior, const AlphaBox& box) {
    const long long inside = static_cast<long long>(interior.width) * interior.height;
    return inside >= kMinInteriorTexels && 2 * inside >= static_cast<long long>(box.width) * box.height;
}
}  // namespace

Texture* TextureCache::current(const std::string& file, const std::string& folder) {
    auto it = textures_.find(file);
    if (it == textures_.end()) return nullptr;
    if (it->second->languageFolder() == folder) return it->second.get();
    // Read in another language: read again, unless something still shows it (it goes when its
    // scene does, and the next load has the words of the language now chosen).
    if (it->second->referenceCount() > 1) return it->second.get();
    if (onTextureRemoved) onTextureRemoved(it->second.get());
    textures_.erase(it);
    return nullptr;
}

Texture* TextureCache::addImage(const std::string& file) {
    std::string folder = languageCopyFolder(file);
    if (Texture* t = current(file, folder)) return t;
    // A preload of this file: its result, waited for if the worker is on it, never decoded again.
    DecodeWorker::instance().finish(workKey(file));
    if (Texture* t = current(file, folder)) return t;
    Decoded d;
    d.file = file;
    if (auto failed = preloadFailed_.find(file); failed != preloadFailed_.end()) {
        FileLookup::instance().reportMissing(file, failed->second);
        preloadFailed_.erase(failed);
    } else {
        if (!folder.empty()) {
            // A broken language copy is reported, and the picture shows in English.
            if (auto bytes = FileLookup::instance().readBytes(sourceOf(file, folder))) decode(*bytes, d, trims(file));
            if (d.ok) d.languageFolder = folder;
            else FileLookup::instance().reportMissing(sourceOf(file, folder), "cannot decode: " + d.why);
        }
        if (!d.ok)
            if (auto bytes = FileLookup::instance().readBytes(file)) {
                decode(*bytes, d, trims(file));
                if (!d.ok) FileLookup::instance().reportMissing(file, "cannot decode: " + d.why);
            }
    }
    adopt(std::move(d));
    return getIfLoaded(file);
}

bool TextureCache::trims(const std::string& file) const { return drawSavings::enabled() && !keptWhole_.count(file); }

void TextureCache::decode(const std::vector<uint8_t>& bytes, Decoded& d, bool trim) {
    d.ok = decodeImage(bytes, d.w, d.h, d.rgba, d.why);
    if (!d.ok) return;
    d.sourceW = d.w;
    d.sourceH = d.h;
    if (!drawSavings::enabled()) return;
    // A picture of one colour (a dimming layer) is as well drawn from one texel stretched over
    // it; a transparent one is better still kept as its (empty) alpha box, drawn as nothing.
    if (trim && allTexelsAlike(d.rgba) && d.rgba[3] != 0) {
        d.opaque = d.rgba[3] == 255;
        d.rgba.resize(4);
        d.rgba.shrink_to_fit();
        d.w = d.h = 1;
        d.uniform = true;
        return;
    }
    // Most of a layered picture can be transparent border: the rasteriser would fill it for
    // nothing, and the driver would hold it.
    AlphaBox box = findAlphaBox(d.rgba, d.w, d.h);
    d.opaque = box.opaque;
    // A picture mostly opaque (a room, a wall) is drawn as an unblended interior and blended edges.
    if (trim && !box.opaque) {
        OpaqueInterior interior = findOpaqueInterior(d.rgba, d.w, d.h);
        if (worthSplitting(interior, box)) d.interior = interior;
    }
    if (!trim || (box.width == d.w && box.height == d.h)) return;
    d.rgba = cropToBox(d.rgba, d.w, box);
    d.w = box.width;
    d.h = box.height;
    d.boxX = box.x;
    d.boxY = box.y;
}

void TextureCache::adopt(Decoded&& d) {
    if (textures_.count(d.file)) return;
    Texture* t = nullptr;
    if (d.ok) {
        t = new Texture();
        t->init(d.w, d.h, std::move(d.rgba), d.file);
        t->setLanguageFolder(d.languageFolder);
        if (d.uniform)
            t->setUniformSource(d.sourceW, d.sourceH);
        else
            t->setSourceFrame(d.sourceW, d.sourceH, d.boxX, d.boxY);
        if (d.opaque) t->markOpaque();
        t->setOpaqueInterior(d.interior);
    } else {
        t = makePlaceholder(d.file);
        t->retain();
    }
    textures_[d.file] = t;
    t->release();  // the cache's RefPtr holds it now
}

Texture* TextureCache::getPreloaded(const std::string& file) {
    DecodeWorker::instance().finish(workKey(file));
    return getIfLoaded(file);
}

Texture* TextureCache::getIfLoaded(const std::string& file) const {
    auto it = textures_.find(file);
    return it == textures_.end() ? nullptr : it->second.get();
}

size_t TextureCache::memoryUsage() const {
    size_t n = 0;
    for (auto& [k, t] : textures_) n += t->memoryBytes();
    return n;
}

void TextureCache::removeUnusedTextures() { removeUnused({}); }

void TextureCache::releaseAfterSceneSwitch() {
    pump();
    removeUnused(preloadedSinceSwitch_);
    preloadedSinceSwitch_.clear();
}

void TextureCache::removeUnused(const std::unordered_set<std::string>& keep) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->referenceCount() == 1 && !keep.count(it->first)) {
            if (onTextureRemoved) onTextureRemoved(it->second.get());
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::clear() {
    waitForPreload();
    if (onTextureRemoved)
        for (auto& [k, t] : textures_) onTextureRemoved(t.get());
    textures_.clear();
    preloadedSinceSwitch_.clear();
    preloadFailed_.clear();
}

void TextureCache::preload(const std::string& file) {
    auto& worker = DecodeWorker::instance();
    if (textures_.count(file) || preloadFailed_.count(file) || worker.has(workKey(file))) return;
    // The path is found here, on the main thread; the worker only reads and decodes.
    std::string folder = languageCopyFolder(file);
    std::optional<std::string> path = FileLookup::instance().fullPath(sourceOf(file, folder));
    if (!path && FileLookup::instance().hasReader()) return;  // the host's assets are read on first use
    const bool trim = trims(file);
    worker.post(workKey(file), [this, file, folder, path, trim]() -> DecodeWorker::HandOver {
        auto d = std::make_shared<Decoded>();
        d->file = file;
        d->languageFolder = folder;
        if (!path) {
            d->why = "not found";
        } else if (auto bytes = readAssetFile(*path, d->why)) {
            decode(*bytes, *d, trim);
            if (!d->ok) d->why = "cannot decode: " + d->why;
        }
        return [this, d] { handOver(std::move(*d)); };
    });
}

void TextureCache::handOver(Decoded&& d) {
    if (textures_.count(d.file)) return;
    if (!d.ok) {
        // Reported on first use, when it would have been without a preload; a broken language
        // copy is left to addImage, which then shows the picture in English.
        if (d.languageFolder.empty()) preloadFailed_[d.file] = d.why;
        return;
    }
    preloadedSinceSwitch_.insert(d.file);
    adopt(std::move(d));
}

void TextureCache::preloadAsync(std::vector<std::string> files, std::function<void()> done) {
    for (auto& f : files) preload(f);
    jobs_.push_back({std::move(files), std::move(done)});
}

void TextureCache::pump() {
    DecodeWorker::instance().pump();
    std::vector<std::function<void()>> callbacks;
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        bool waiting = std::any_of(it->files.begin(), it->files.end(),
                                   [](auto& f) { return DecodeWorker::instance().has(workKey(f)); });
        if (waiting) {
            ++it;
            continue;
        }
        if (it->done) callbacks.push_back(std::move(it->done));
        it = jobs_.erase(it);
    }
    for (auto& cb : callbacks) cb();
}

bool TextureCache::preloading() const {
    return !jobs_.empty() || !DecodeWorker::instance().idle();
}

void TextureCache::waitForPreload() {
    DecodeWorker::instance().drain();
    pump();
}

}  // namespace vellum
