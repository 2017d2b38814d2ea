#pragma once
// The game's few ways of using the audio engine: an effect once (pitch 1, pan 0, gain 1) unless
// said otherwise, and the one music channel.
#include <string>

namespace sound {
unsigned play(const std::string& file, bool loop = false);
void stop(unsigned id);
void stopAll();
void pauseAll();
void resumeAll();
void setEffectsVolume(float v);
void playMusic(const std::string& file, bool loop = true);
void pauseMusic();
void resumeMusic();
void setMusicVolume(float v);
}  // namespace sound
