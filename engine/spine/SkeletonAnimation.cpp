/*
 * Shows an animated skeleton as a scene node, from file loading to batched triangles. A load first
 * looks for parsed data still alive under a key built from both files and the scale, then for a
 * read-ahead job, and parses on the spot when neither has it. Each update advances the animation
 * state, applies it to the skeleton and recomputes world transforms, which draw turns into
 * vertices, merging neighbouring slots that share texture, blend and tinting. When loading fails
 * the node has no skeleton and no animation state, and its methods test for that.
 */
#include "spine/SkeletonAnimation.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "base/Events.h"
#include "base/Log.h"
#include "media/DecodeWorker.h"
#include "media/AssetFile.h"
#include "media/FileLookup.h"
#include "media/Texture.h"
#include "spine/Atlas.h"
#include "spine/SkeletonJson.h"

namespace vellum {

namespace {

BlendMode blendOf(skel::SlotBlend b) {
    // One row per slot blend, in its order.
    static constexpr BlendMode table[] = {BlendMode::Alpha, BlendMode::Additive, BlendMode::Multiply, BlendMode::Screen};
    // The enum value is the row number, so a new slot blend needs its row here in the same
    // position.
    return table[static_cast<size_t>(b)];
}

// Rounded to the nearest step, as lround would, without its library call.
uint8_t channel(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// A batch is sent before it would pass this count, so the start of an attachment plus its own
// indices still fits in 16 bits.
constexpr size_t kMaxBatchVertices = 65535;  // 16-bit indices

// Loaded skeletons shared by every node showing the same files, for as long as one of them lives:
// a screen with three characters parses each file once, and the next screen reuses them. Keyed by
// the files found and their change times, so a file replaced on disk is read again.
struct SharedSkeleton {
    // Weak, so the map keeps nothing alive: once the last owner is gone, lock() gives null and the
    // next load refills the entry.
    std::weak_ptr<const skel::Atlas> atlas;
    std::weak_ptr<const skel::SkeletonData> data;
};

// A found file gives path|size|time; one that is not found gives its name behind a question mark.
// With the error code passed, a file that vanishes between the calls yields fallback numbers
// instead of an exception.
std::string identity(const std::string& file) {
    auto path = FileLookup::instance().fullPath(file);
    if (!path) return "?" + file;
    std::error_code ec;
    auto size = std::filesystem::file_size(*path, ec);
    auto when = std::filesystem::last_write_time(*path, ec).time_since_epoch().count();
    return *path + "|" + std::to_string(size) + "|" + std::to_string(static_cast<long long>(when));
}

std::map<std::string, SharedSkeleton>& sharedSkeletons() {
    static std::map<std::string, SharedSkeleton> m;
    return m;
}

}  // namespace

namespace {

// Skeletons read ahead for a scene on its way, held until a node takes them.
struct Held {
    // Strong pointers, because the shared entry alone would let a skeleton expire before its first
    // node exists.
    std::shared_ptr<const skel::Atlas> atlas;
    std::shared_ptr<const skel::SkeletonData> data;
};
std::map<std::string, Held>& heldForNextScene() {
    static std::map<std::string, Held> m;
    return m;
}

// The scale is part of the key because it goes into the parse: 0.5 and 1 give separate entries. It
// is written with six decimals, so scales that differ only beyond those share one.
std::string sharedKey(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    return identity(jsonFile) + "\n" + identity(atlasFile) + "\n" + std::to_string(scale);
}

std::optional<std::string> readWhole(const std::string& path) {
    std::string why;  // the build on the main thread reports it
    auto bytes = readAssetFile(path, why);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace

void SkeletonAnimation::preload(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    // Built just as in init, which finds the job by this key. A file changed in between gives a
    // different key, and init then parses it afresh.
    std::string key = sharedKey(jsonFile, atlasFile, scale);
    if (sharedSkeletons()[key].data.lock()) return;
    // Paths are resolved before posting, so the job carries plain copies of them and does no
    // lookup itself.
    auto jsonPath = FileLookup::instance().fullPath(jsonFile), atlasPath = FileLookup::instance().fullPath(atlasFile);
    if (!jsonPath || !atlasPath) return;  // the build reports what is missing
    // Parsed on the worker; any fault leaves the files to the build, which reports it as usual.
    DecodeWorker::instance().post("skeleton:" + key, [=]() -> DecodeWorker::HandOver {
        auto atlasText = readWhole(*atlasPath), jsonText = readWhole(*jsonPath);
        if (!atlasText || !jsonText) return {};
        // Pages are attached in the returned function; until then the atlas is parsed text without
        // its textures ready.
        std::shared_ptr<skel::Atlas> atlas = skel::Atlas::parseOffThread(*atlasText, atlasFile);
        if (!atlas) return {};
        std::string error;
        std::shared_ptr<const skel::SkeletonData> data = skel::readSkeletonJson(*jsonText, jsonFile, atlas, scale, error);
        if (!data) return {};
        // The maps have no lock, so the job only reads and parses, and changes to them wait for
        // this function.
        return [=] {
            SharedSkeleton& shared = sharedSkeletons()[key];
            // A node may have loaded the same files while the job ran. Its live pair is kept, so
            // later nodes go on sharing that one.
            if (shared.data.lock() || !atlas->attachPreloadedPages()) return;
            shared = {atlas, data};
            heldForNextScene()[key] = {atlas, data};
        };
    });
}

// Skeletons already taken by a node survive this, since the node has its own pointers; the others
// expire.
void SkeletonAnimation::releasePreloaded() { heldForNextScene().clear(); }

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                                         float scale) {
    return createAutoreleased<SkeletonAnimation>(jsonFile, atlasFile, scale);
}

bool SkeletonAnimation::init(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    jsonFile_ = jsonFile;
    atlasFile_ = atlasFile;
    // Whatever fails below, the node stays: callers place and animate it without checking.
    std::string key = sharedKey(jsonFile, atlasFile, scale);
    // Has to come before the locks below, because the hand-over of the job is what fills the
    // shared entry.
    DecodeWorker::instance().finish("skeleton:" + key);  // read ahead: taken, never parsed again
    SharedSkeleton& shared = sharedSkeletons()[key];
    atlas_ = shared.atlas.lock();
    data_ = shared.data.lock();
    // Erased only after the locks above: the held pair may be the sole owner, and dropping it
    // earlier would expire both weak pointers.
    heldForNextScene().erase(key);
    // The data was parsed against its atlas, so if either has expired both are loaded again as a
    // matching pair.
    if (!atlas_ || !data_) {
        atlas_ = skel::Atlas::load(atlasFile);
        data_ = nullptr;
        auto text = FileLookup::instance().readText(jsonFile);
        if (!text) return true;
        std::string error;
        bool unsupported = false;
        auto data = skel::readSkeletonJson(*text, jsonFile, atlas_, scale, error, &unsupported);
        if (!data) {
            FileLookup::instance().reportMissing(jsonFile, unsupported ? error : "corrupt skeleton, " + error);
            return true;
        }
        data_ = data;
        // Recorded only after a successful parse, so a failed load is tried again by the next
        // node.
        shared = {atlas_, data_};
    }
    // Both are built here or neither is, which is why update can test the skeleton alone.
    skeleton_ = std::make_unique<skel::Skeleton>(data_);
    state_ = std::make_unique<skel::AnimationState>(data_);

    // Taken once at load, so the bounding box does not follow the animation. If nothing is drawn
    // in this pose, the size stored in the data stands in, when it has one.
    setupBounds_ = skeleton_->bounds();
    if (setupBounds_.empty() && data_->width > 0 && data_->height > 0)
        setupBounds_ = Rect(data_->x, data_->y, data_->width, data_->height);

    // Room for the most every slot can show at once, so drawing never allocates.
    std::vector<size_t> slotVerts(data_->slots.size(), 0), slotIdx(data_->slots.size(), 0);
    // A slot shows one attachment at a time, so its largest counts, not the sum: a region of 4
    // vertices and a mesh of 30 in one slot reserve 30.
    for (const auto& skin : data_->skins)
        for (const auto& [s, attachments] : skin->bySlot()) {
            size_t& v = slotVerts[static_cast<size_t>(s)];
            size_t& i = slotIdx[static_cast<size_t>(s)];
            for (const auto& [name, att] : attachments) {
                if (att->type == skel::AttachmentType::Region) {
                    v = std::max<size_t>(v, 4);
                    i = std::max<size_t>(i, 6);
                } else if (att->type == skel::AttachmentType::Mesh) {
                    auto* m = static_cast<const skel::MeshAttachment*>(att.get());
                    v = std::max<size_t>(v, static_cast<size_t>(m->vertexCount));
                    i = std::max(i, m->triangles.size());
                }
            }
        }
    size_t verts = 0, idx = 0, widest = 0;
    for (size_t s = 0; s < slotVerts.size(); ++s) {
        verts += slotVerts[s];
        idx += slotIdx[s];
        widest = std::max(widest, slotVerts[s]);
    }
    vertices_.reserve(std::min(verts, kMaxBatchVertices));
    indices_.reserve(idx);
    // Two floats per vertex, for the widest attachment alone, since the buffer is refilled for
    // each slot.
    world_.reserve(widest * 2);
    scheduleUpdate();
    return true;
}

// ---------------------------------------------------------------- animation calls

void SkeletonAnimation::emit(const char* op, int track, const std::string& name, bool loop, float delay) const {
    nlohmann::json fields = {{"skeleton", jsonFile_}, {"op", op}, {"track", track}};
    // Compared as text, not as pointers. A clear carries only skeleton, op and track, with track
    // -1 standing for all of them.
    if (std::string_view(op) != "clear") {
        fields["name"] = name;
        fields["loop"] = loop;
        fields["delay"] = delay;
    }
    Events::instance().emit("anim", std::move(fields));
}

void SkeletonAnimation::reportUnknown(const char* what, const std::string& name) const {
    // A skeleton that did not load has said so once; its names are not news.
    if (!isLoaded()) return;
    // The key joins file, kind and name, so a call repeated every frame with the same wrong name
    // does not flood the log.
    if (log::once("skeleton " + jsonFile_ + " " + what + " " + name))
        log::error("skeleton \"%s\" has no %s \"%s\"; ignored", jsonFile_.c_str(), what, name.c_str());
}

// The event goes out before the attempt, so it also appears for an unknown name or a skeleton that
// did not load.
bool SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    emit("set", track, name, loop, 0);
    if (state_ && state_->setAnimation(track, name, loop)) return true;
    reportUnknown("animation", name);
    return false;
}

bool SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    emit("add", track, name, loop, delay);
    if (state_ && state_->addAnimation(track, name, loop, delay)) return true;
    reportUnknown("animation", name);
    return false;
}

void SkeletonAnimation::clearTracks() {
    emit("clear", -1, {}, false, 0);
    if (state_) state_->clearTracks();
}

void SkeletonAnimation::clearTrack(int track) {
    emit("clear", track, {}, false, 0);
    if (state_) state_->clearTrack(track);
}

void SkeletonAnimation::setMix(const std::string& from, const std::string& to, float duration) {
    if (state_) state_->setMix(from, to, duration);
}

void SkeletonAnimation::setDefaultMix(float duration) {
    if (state_) state_->setDefaultMix(duration);
}

// Handed straight to the state and not kept here: without a loaded skeleton the listener is
// dropped.
void SkeletonAnimation::setEventListener(std::function<void(int, const skel::Event&)> listener) {
    if (state_) state_->setEventListener(std::move(listener));
}

// ---------------------------------------------------------------- pose

skel::Bone* SkeletonAnimation::findBone(const std::string& name) {
    // Null means either an unknown name or a skeleton that did not load; only the first is
    // reported.
    skel::Bone* b = skeleton_ ? skeleton_->findBone(name) : nullptr;
    if (!b) reportUnknown("bone", name);
    return b;
}

skel::Slot* SkeletonAnimation::findSlot(const std::string& name) {
    skel::Slot* s = skeleton_ ? skeleton_->findSlot(name) : nullptr;
    if (!s) reportUnknown("slot", name);
    return s;
}

bool SkeletonAnimation::setSkin(const std::string& name) {
    if (skeleton_ && skeleton_->setSkin(name)) return true;
    reportUnknown("skin", name);
    return false;
}

bool SkeletonAnimation::setAttachment(const std::string& slot, const std::string& attachment) {
    if (skeleton_ && skeleton_->setAttachment(slot, attachment)) return true;
    // The skeleton answers with a plain false for either fault, so the message names both parts.
    reportUnknown("slot or attachment", slot + "/" + attachment);
    return false;
}

void SkeletonAnimation::setToSetupPose() {
    if (!skeleton_) return;
    skeleton_->setToSetupPose();
    // Recomputed at once so that a draw before the next update shows the setup pose. Tracks are
    // not cleared, and that update applies them again.
    skeleton_->updateWorldTransform();
}

Rect SkeletonAnimation::boundingBox() const {
    Vec2 p = getPosition();
    // Zero scale or empty bounds give a box of no size at the node's position.
    if (getScaleX() == 0 || getScaleY() == 0 || setupBounds_.empty()) return Rect(p.x, p.y, 0, 0);
    return nodeToParentTransform().applyToRect(setupBounds_);
}

void SkeletonAnimation::update(float dt) {
    if (!skeleton_) return;
    // The order matters: time first, then the pose at that time, then the world transforms that
    // draw reads.
    state_->update(dt);
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
}

// ---------------------------------------------------------------- drawing

void SkeletonAnimation::flush(Renderer& renderer) {
    if (!indices_.empty()) {
        // The tinted call takes one dark colour per vertex, so darks_ must be as long as vertices_
        // in a tinted batch.
        if (batchTinted_)
            renderer.drawTintedTriangles(batchTexture_, batchBlend_, vertices_.data(), darks_.data(), vertices_.size(),
                                         indices_.data(), indices_.size());
        else
            renderer.drawTriangles(batchTexture_, batchBlend_, vertices_.data(), vertices_.size(), indices_.data(),
                                   indices_.size());
    }
    // Clearing keeps the capacity, so the room reserved at load serves each following batch.
    vertices_.clear();
    darks_.clear();
    indices_.clear();
}

void SkeletonAnimation::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!skeleton_) return;
    const Color3B tint = getColor();
    const float opacity = getOpacity() / 255.0f;
    const auto& pages = atlas_->pages();
    static const uint16_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    const skel::Bone* bones = skeleton_->bones().data();
    // Starts without a clip, whatever the last draw left.
    clipper_.end();

    for (const skel::Slot* slot : skeleton_->drawOrder()) {
        const skel::Attachment* att = slot->attachment;
        if (!att || !slot->bone->active) {
            // A slot that shows nothing can still be the one where a clip ends, so the clipper is
            // told on each path that skips drawing.
            clipper_.endAt(*slot);
            continue;
        }
        if (att->type == skel::AttachmentType::Clipping) {
            clipper_.start(*slot, static_cast<const skel::ClippingAttachment&>(*att), bones);
            continue;
        }
        const float* uvs = nullptr;
        const uint16_t* tris = nullptr;
        size_t vertexCount = 0, indexCount = 0;
        int page = 0;
        Color4F ac;
        if (att->type == skel::AttachmentType::Region) {
            auto* r = static_cast<const skel::RegionAttachment*>(att);
            // Clipping replaces the contents of world_ and may leave it shorter, so the size is
            // checked for each attachment.
            if (world_.size() < 8) world_.resize(8);
            r->computeWorldVertices(*slot->bone, world_.data());
            uvs = r->uvs;
            tris = kQuad;
            vertexCount = 4;
            indexCount = 6;
            page = r->page;
            ac = r->color;
        } else if (att->type == skel::AttachmentType::Mesh && !static_cast<const skel::MeshAttachment*>(att)->triangles.empty()) {
            auto* m = static_cast<const skel::MeshAttachment*>(att);
            vertexCount = static_cast<size_t>(m->vertexCount);
            if (world_.size() < vertexCount * 2) world_.resize(vertexCount * 2);
            m->computeWorldVertices(*slot, bones, world_.data());
            uvs = m->uvs.data();
            tris = m->triangles.data();
            indexCount = m->triangles.size();
            page = m->page;
            ac = m->color;
        } else {
            clipper_.endAt(*slot);  // hit areas, paths and points are not drawn
            continue;
        }
        const Color4F& sc = slot->color;
        // Slot, attachment and node colours multiply: slot alpha 0.5, attachment alpha 1 and
        // opacity 128 give 64.
        Color4B color{channel(sc.r * ac.r * tint.r / 255.0f), channel(sc.g * ac.g * tint.g / 255.0f),
                      channel(sc.b * ac.b * tint.b / 255.0f), channel(sc.a * ac.a * opacity)};
        // A fully transparent attachment adds no vertices but still reaches endAt below.
        if (color.a != 0) {
            if (clipper_.clipping()) {
                clipper_.clipTriangles(world_.data(), uvs, tris, indexCount);
                // The clipped shape takes the place of the original, so the code below handles
                // both alike. The uvs and indices now point into the clipper's buffers and must be
                // used before its next call. A shape clipped away entirely adds nothing.
                world_.assign(clipper_.vertices().begin(), clipper_.vertices().end());
                uvs = clipper_.uvs().data();
                tris = clipper_.indices().data();
                vertexCount = clipper_.vertices().size() / 2;
                indexCount = clipper_.indices().size();
            }
            const bool tinted = slot->data->hasDarkColor;
            // A page outside the atlas gives a null texture; a negative one becomes a huge number
            // in the cast and fails the same test.
            const Texture* texture =
                static_cast<size_t>(page) < pages.size() ? pages[static_cast<size_t>(page)].texture.get() : nullptr;
            BlendMode blend = blendOf(slot->data->blend);
            if (texture != batchTexture_ || blend != batchBlend_ || tinted != batchTinted_ ||
                vertices_.size() + vertexCount > kMaxBatchVertices) {
                // Flushed before the fields change, because flush draws with them. With 65530
                // vertices waiting, a mesh of 10 would make 65540, so it starts a new batch.
                flush(renderer);
                batchTexture_ = texture;
                batchBlend_ = blend;
                batchTinted_ = tinted;
            }
            // Read after the flush, which may have reset it to 0. With 4 vertices already in the
            // batch, a region's indices become 4 5 6 4 6 7.
            auto base = static_cast<uint16_t>(vertices_.size());
            for (size_t i = 0; i < vertexCount; ++i) {
                // Placed in world space here, so slots from different bones can share one draw
                // call.
                Vec2 p = toWorld.apply({world_[i * 2], world_[i * 2 + 1]});
                vertices_.push_back(Vertex{p.x, p.y, uvs[i * 2], uvs[i * 2 + 1], color});
            }
            if (tinted) {
                const Color4F& dc = slot->darkColor;
                // The dark colour ignores the node's tint and opacity; its alpha is fixed at 255.
                darks_.insert(darks_.end(), vertexCount, Color4B{channel(dc.r), channel(dc.g), channel(dc.b), 255});
            }
            for (size_t i = 0; i < indexCount; ++i) indices_.push_back(static_cast<uint16_t>(base + tris[i]));
        }
        clipper_.endAt(*slot);
    }
    // Ends a clip whose last slot did not come up in the draw order.
    clipper_.end();
    flush(renderer);
}

void SkeletonAnimation::describe(nlohmann::json& record) const { record["skeleton"] = jsonFile_; }

}  // namespace vellum
