#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/Renderer.h"
#include "scene/Node.h"
#include "spine/AnimationState.h"
#include "spine/Clipper.h"
#include "spine/Skeleton.h"

namespace vellum {

namespace skel {
class Atlas;
}

// A skeletal character in the scene graph, loaded from a JSON skeleton and its atlas. The
// skeleton's origin is the node's origin, so bone positions are in the node's own space and
// children placed at them ride with the bones. It advances itself every frame.
//
// A file that is missing or corrupt is logged once and leaves an empty node that draws nothing;
// an unknown animation, bone or slot name is logged once per name and changes nothing.
//
// Every set, add and clear writes an `anim` event: {"skeleton": json file, "op": "set" | "add",
// "track", "name", "loop", "delay"} (delay 0 for set), or {"skeleton", "op": "clear", "track"}
// with track -1 when all tracks are cleared. The call is recorded even when the name is unknown.
class SkeletonAnimation : public Node {
public:
    static SkeletonAnimation* createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                                 float scale = 1.0f);
    static SkeletonAnimation* create(const std::string& jsonFile, const std::string& atlasFile, float scale = 1.0f) {
        return createWithJsonFile(jsonFile, atlasFile, scale);
    }
    using Node::init;  // the plain init() stays callable beside this one
    bool init(const std::string& jsonFile, const std::string& atlasFile, float scale);
    // Reads and parses a skeleton on the decode worker (its page pictures preloaded first), so
    // that a node made of it later finds it ready; what no node took is let go by releasePreloaded().
    static void preload(const std::string& jsonFile, const std::string& atlasFile, float scale);
    static void releasePreloaded();

    bool isLoaded() const { return skeleton_ != nullptr; }
    const std::string& getJsonFile() const { return jsonFile_; }
    const std::string& getAtlasFile() const { return atlasFile_; }

    // --- animation (see skel::AnimationState for the queue rules); false for an unknown name
    bool setAnimation(int track, const std::string& name, bool loop);
    bool addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    void clearTracks();
    void clearTrack(int track);
    void setMix(const std::string& from, const std::string& to, float duration);
    void setDefaultMix(float duration);
    void setEventListener(std::function<void(int track, const skel::Event&)> listener);

    // --- pose; null for an unknown name
    skel::Bone* findBone(const std::string& name);
    skel::Slot* findSlot(const std::string& name);
    bool setSkin(const std::string& name);
    bool setAttachment(const std::string& slot, const std::string& attachment);
    void setToSetupPose();

    skel::Skeleton* skeleton() { return skeleton_.get(); }
    skel::AnimationState* state() { return state_.get(); }

    // The setup-pose box of the skeleton under the node's transform; empty at scale 0 or when
    // nothing loaded.
    Rect boundingBox() const override;
    // The setup-pose box in the node's own space.
    Rect setupBounds() const { return setupBounds_; }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& toWorld) override;
    void describe(nlohmann::json& record) const override;

private:
    void emit(const char* op, int track, const std::string& name, bool loop, float delay) const;
    void reportUnknown(const char* what, const std::string& name) const;
    void flush(Renderer& renderer);

    std::string jsonFile_, atlasFile_;
    std::shared_ptr<const skel::Atlas> atlas_;
    std::shared_ptr<const skel::SkeletonData> data_;
    std::unique_ptr<skel::Skeleton> skeleton_;
    std::unique_ptr<skel::AnimationState> state_;
    Rect setupBounds_;

    // Reused every frame: world positions of one attachment, and the batch being built.
    std::vector<float> world_;
    std::vector<Vertex> vertices_;
    std::vector<Color4B> darks_;  // per vertex, for a two-colour tinted batch
    std::vector<uint16_t> indices_;
    const Texture* batchTexture_ = nullptr;
    BlendMode batchBlend_ = BlendMode::Alpha;
    bool batchTinted_ = false;
    skel::Clipper clipper_;
};

}  // namespace vellum
