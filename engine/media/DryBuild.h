#pragma once
#include <string>
#include <vector>

#include "base/Random.h"

namespace vellum {

// What building a scene loads: its pictures, skeletons and sounds, each once, in the order asked.
struct LoadList {
    struct Skeleton {
        std::string json, atlas;
        float scale = 1;
    };
    std::vector<std::string> textures;
    std::vector<Skeleton> skeletons;
    std::vector<std::string> sounds;  // effects
    std::vector<std::string> music;
};

// While one lives (main thread), a scene can be built only to learn what it loads: pictures,
// skeletons and sounds not in memory yet are noted instead of read, and the build leaves no trace
// outside itself: the event log and the audio are silent, the store is not written, missing files
// are not reported (the real build reports them), and the random sources are put back as they were.
class DryBuild {
public:
    DryBuild();
    ~DryBuild();
    DryBuild(const DryBuild&) = delete;
    DryBuild& operator=(const DryBuild&) = delete;

    static DryBuild* active();

    void noteTexture(const std::string& file);
    void noteSkeleton(const std::string& json, const std::string& atlas, float scale);
    void noteSound(const std::string& file);
    void noteMusic(const std::string& file);
    const LoadList& loads() const { return loads_; }

private:
    DryBuild* outer_;
    bool eventsWereMuted_;
    random::State random_;
    LoadList loads_;
};

// Starts reading and decoding what a dry build noted, on the decode worker: the pictures (a
// skeleton's pages among them) and the sounds. Main thread.
void preloadLoads(const LoadList& loads);

}  // namespace vellum
