#include "toolkit/ScenePreload.h"

#include "base/Log.h"
#include "media/AudioEngine.h"
#include "media/Texture.h"
#include "particles/ParticleLoader.h"
#include "spine/SkeletonAnimation.h"

using namespace vellum;

namespace {
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void readPicture(const SceneLoad& l) { TextureCache::instance().preload(l.file); }
void readSound(const SceneLoad& l) { AudioEngine::instance().preloadSound(l.file, l.music); }
void readParticles(const SceneLoad& l) { ParticleLoader::instance().preload(l.file); }
// The game builds every puppet from NAME.json with NAME.atlas at scale 1.
void readSkeleton(const SceneLoad& l) {
    std::string name = l.file.substr(0, l.file.size() - 5);
    SkeletonAnimation::preload(l.file, name + ".atlas", 1.0f);
}

// In this order: the pictures first, since skeletons take their pages and particle definitions
// their textures from them. An atlas is read with its skeleton.
struct Reader {
    const char* extension;
    void (*read)(const SceneLoad&);
};
const Reader kReaders[] = {
    {".png", readPicture},     {".mp3", readSound},      {".wav", readSound},
    {".ogg", readSound},       {".plist", readParticles}, {".json", readSkeleton},
};
}  // namespace

void readAhead(const std::vector<SceneLoad>& loads) {
    SkeletonAnimation::releasePreloaded();  // what the last read-ahead held and no scene took
    for (const Reader& reader : kReaders)
        for (const SceneLoad& l : loads)
            if (endsWith(l.file, reader.extension)) reader.read(l);
}

void preloadNextScene(const std::string& scene) {
    auto loads = sceneLoads(scene);
    if (!loads) {
        if (log::once("scene-loads-none:" + scene))
            log::debug("scene %s has no load list: read when it is built", scene.c_str());
        return;
    }
    readAhead(*loads);
}
