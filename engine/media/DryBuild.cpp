/*
 * Collects the names of what a scene build asks for while the event log is muted, then lets
 * preloadLoads() request those files. Dry builds can nest: each remembers the one outside it and
 * the state it found, so they must end in the reverse order of their creation.
 */
#include "media/DryBuild.h"

#include <algorithm>

#include "base/Events.h"
#include "media/AudioEngine.h"
#include "media/Texture.h"

namespace vellum {

namespace {
DryBuild*& current() {
    static DryBuild* d = nullptr;
    return d;
}
void addOnce(std::vector<std::string>& list, const std::string& file) {
    if (std::find(list.begin(), list.end(), file) == list.end()) list.push_back(file);
}
}  // namespace

// The initialisers save the old state before the body changes it. An inner build finds the log
// muted already and so leaves it muted when it ends.
DryBuild::DryBuild()
    : outer_(current()), eventsWereMuted_(Events::instance().muted()), random_(random::save()) {
    current() = this;
    Events::instance().setMuted(true);
}

DryBuild::~DryBuild() {
    random::restore(random_);
    Events::instance().setMuted(eventsWereMuted_);
    current() = outer_;
}

DryBuild* DryBuild::active() { return current(); }

void DryBuild::noteTexture(const std::string& file) { addOnce(loads_.textures, file); }
void DryBuild::noteSound(const std::string& file) { addOnce(loads_.sounds, file); }
void DryBuild::noteMusic(const std::string& file) { addOnce(loads_.music, file); }

// The same files at another scale make a separate entry.
void DryBuild::noteSkeleton(const std::string& json, const std::string& atlas, float scale) {
    for (auto& s : loads_.skeletons)
        if (s.json == json && s.atlas == atlas && s.scale == scale) return;
    loads_.skeletons.push_back({json, atlas, scale});
}

// Entries in loads.skeletons are not requested here.
void preloadLoads(const LoadList& loads) {
    for (const auto& file : loads.textures) TextureCache::instance().preload(file);
    for (const auto& file : loads.sounds) AudioEngine::instance().preloadSound(file, false);
    for (const auto& file : loads.music) AudioEngine::instance().preloadSound(file, true);
}

}  // namespace vellum
