#pragma once
#include <string>
#include <vector>

// What the game asks of its art beyond the file names (app/AssetInventory.h): the pictures whose
// size the game's own hit tests rely on, the puppets' names, and how long its sounds may last.
namespace assetcheck {

// A picture whose bounding box the game tests touches or drops against, with the size the
// generated pack gives it.
struct PlaySize {
    const char* file;
    const char* role;  // "touch target", "drop zone", "hit square"
    int width, height;
};
const std::vector<PlaySize>& playSizes();
// A picture is fine within this factor of its pack size on each side.
constexpr double kSizeFactor = 2.0;

// Every animation, bone and slot name the game uses on a puppet (its skeleton is PUPPET.json
// with PUPPET.atlas).
struct PuppetNames {
    std::string puppet;
    std::vector<std::string> animations, bones, slots;
};
const std::vector<PuppetNames>& puppetNames();

// How the game plays a sound: music as a stream, the rest as effects decoded whole; a loop
// should be long enough not to tire, an effect short enough to end before the next.
struct SoundUse {
    bool stream;
    bool loops;
};
SoundUse soundUse(const std::string& file);
constexpr double kLoopAtLeast = 5.0;    // seconds
constexpr double kEffectAtMost = 12.0;  // seconds; the longest voice line fits

}  // namespace assetcheck
