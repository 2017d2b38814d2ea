#pragma once
#include <optional>
#include <string>

namespace vellum {

// Decodes a sound file the way the SDL2_mixer backend does (music as a stream, effects whole) on
// a silent device, to tell whether the game can play it and for how long. Opens the mixer on
// first use and closes it when the probe goes.
class SoundProbe {
public:
    SoundProbe();
    ~SoundProbe();
    SoundProbe(const SoundProbe&) = delete;
    SoundProbe& operator=(const SoundProbe&) = delete;

    // Seconds of sound, or nullopt with the decoder's reason.
    std::optional<double> seconds(const std::string& path, bool music, std::string& why);

private:
    bool open_ = false;
    std::string openError_;
};

}  // namespace vellum
