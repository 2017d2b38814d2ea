/*
 * Forwards calls straight to the one engine instance and keeps no state of its own. An effect is
 * stopped by the id play() returned; music needs no id.
 */
#include "toolkit/Sound.h"

#include "media/AudioEngine.h"

namespace sound {
namespace {
vellum::AudioEngine& audio() { return vellum::AudioEngine::instance(); }
}  // namespace

unsigned play(const std::string& file, bool loop) { return audio().playEffect(file, loop, 1.0f, 0.0f, 1.0f); }
void stop(unsigned id) { audio().stopEffect(id); }
// The three "All" calls go to effects only; music is paused and resumed separately.
void stopAll() { audio().stopAllEffects(); }
void pauseAll() { audio().pauseAllEffects(); }
void resumeAll() { audio().resumeAllEffects(); }
void setEffectsVolume(float v) { audio().setEffectsVolume(v); }
void playMusic(const std::string& file, bool loop) { audio().playBackgroundMusic(file, loop); }
void pauseMusic() { audio().pauseBackgroundMusic(); }
void resumeMusic() { audio().resumeBackgroundMusic(); }
void setMusicVolume(float v) { audio().setBackgroundMusicVolume(v); }
}  // namespace sound
