// Skeleton JSON: what the loader accepts can be posed. Each accepted skeleton is set up, shown in
// every skin (its bones and constraints switched on) and played through every animation, its
// constraints applied and its clipping done, so that loaded data the reader let through
// (indices, vertex counts, key lengths) is exercised where it is used.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "spine/Animation.h"
#include "spine/Atlas.h"
#include "spine/Clipper.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonJson.h"

namespace {

// The regions of the test puppet, so that region and mesh attachments are read, not left out.
const char* const kAtlas = R"(
puppet.png
size: 64,32
torso
  xy: 0, 0
  size: 20, 30
  orig: 24, 32
  offset: 2, 1
arm
  rotate: true
  xy: 20, 0
  size: 20, 10
face
  xy: 40, 0
  size: 16, 16

puppet2.png
size: 16,16
food
  xy: 0, 0
  size: 8, 8
glow
  xy: 8, 0
  size: 8, 8
  index: 3
)";

// World transforms (constraints included), bounds, and the clipped triangles a draw would make.
void pose(vellum::skel::Skeleton& skeleton) {
    using namespace vellum::skel;
    skeleton.updateWorldTransform();
    (void)skeleton.bounds();
    static Clipper clipper;
    static std::vector<float> world;
    clipper.end();
    for (const Slot* slot : skeleton.drawOrder()) {
        const Attachment* a = slot->attachment;
        if (a && slot->bone->active && a->type == AttachmentType::Clipping) {
            clipper.start(*slot, static_cast<const ClippingAttachment&>(*a), skeleton.bones().data());
            continue;
        }
        if (a && slot->bone->active && a->type == AttachmentType::Mesh && clipper.clipping()) {
            auto* m = static_cast<const MeshAttachment*>(a);
            world.resize(static_cast<size_t>(m->vertexCount) * 2);
            m->computeWorldVertices(*slot, skeleton.bones().data(), world.data());
            if (m->uvs.size() >= world.size())
                clipper.clipTriangles(world.data(), m->uvs.data(), m->triangles.data(), m->triangles.size());
        }
        clipper.endAt(*slot);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzinput::Scope scope;
    static const std::shared_ptr<const vellum::skel::Atlas> atlas =
        vellum::skel::Atlas::parse(kAtlas, "puppet.atlas", /*loadPages=*/false);
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto skeletonData = vellum::skel::readSkeletonJson(text, "fuzz.json", atlas, 1.0f, error);
    if (!skeletonData) {
        fuzzinput::require(!error.empty());
        return 0;
    }
    static const vellum::skel::EventSink ignoreEvents = [](const vellum::skel::Event&) {};
    vellum::skel::Skeleton skeleton(skeletonData);
    skeleton.setToSetupPose();
    pose(skeleton);
    for (const auto& skin : skeletonData->skins) {
        skeleton.setSkin(skin->name());
        pose(skeleton);
    }
    for (const auto& animation : skeletonData->animations) {
        float end = animation->duration();
        for (float t : {0.0f, end * 0.37f, end, end * 1.5f}) {
            animation->apply(skeleton, 0, t, /*loop=*/t > end, 1.0f, &ignoreEvents);
            pose(skeleton);
        }
        skeleton.setToSetupPose();
    }
    return 0;
}
