/*
 * Keeps a pretend audio device up to date on demand: nothing runs between calls, and time is
 * applied when somebody asks or changes something. The music and effects methods first call
 * catchUp(), which hands the clock's progress to advance(), so elapsed time is charged to the
 * state as it was before the change. Effects leave the map as they run out, which makes being in
 * the map the same as playing.
 */
#include "media/AudioRecording.h"

#include "base/Events.h"

namespace vellum {

RecordingAudioBackend::RecordingAudioBackend()
    : RecordingAudioBackend([] { return Events::instance().time(); }) {}

// Members are initialised in the order they are declared, so clock_ is filled before lastClock_
// reads it. The read goes through clock_ because the parameter has been moved from by then.
RecordingAudioBackend::RecordingAudioBackend(Clock clock) : clock_(std::move(clock)), lastClock_(clock_()) {}

void RecordingAudioBackend::catchUp() {
    double now = clock_();
    double dt = now - lastClock_;
    // Stored even when the clock went back: after a jump from 50 to 0, a later reading of 2 counts
    // as 2 seconds.
    lastClock_ = now;
    // A clock that went back (the director was reset) moves nothing.
    if (dt > 0) advance(dt);
}

// Leaves lastClock_ alone, so clock time not yet applied is still added by the next catchUp().
// With a duration of 1.5, steps of 1 and 0.5 reach 1.5 and remove the effect.
void RecordingAudioBackend::advance(double dt) {
    for (auto it = effects_.begin(); it != effects_.end();) {
        Effect& e = it->second;
        if (!e.paused) e.played += dt;
        if (!e.loop && e.played >= e.duration)
            it = effects_.erase(it);
        else
            ++it;
    }
    if (music_.playing && !music_.paused) {
        music_.played += dt;
        if (!music_.loop && music_.played >= music_.duration) music_.playing = false;
    }
}

void RecordingAudioBackend::playMusic(const std::string& file, bool loop) {
    catchUp();
    auto duration = durations_.durationOf(file);
    // A file without a duration still replaces the old music and its name is kept, but playing is
    // false from the start.
    music_ = Music{file, loop, duration.has_value(), false, duration.value_or(0), 0};
}

void RecordingAudioBackend::pauseMusic() {
    catchUp();
    if (music_.playing) music_.paused = true;
}

void RecordingAudioBackend::resumeMusic() {
    catchUp();
    music_.paused = false;
}

void RecordingAudioBackend::stopMusic() {
    catchUp();
    music_.playing = false;
    music_.paused = false;
}

bool RecordingAudioBackend::isMusicPlaying() {
    catchUp();
    return music_.playing;
}

void RecordingAudioBackend::playEffect(unsigned id, const EffectRequest& request, float effectsVolume) {
    catchUp();
    auto duration = durations_.durationOf(request.file);
    // A missing or empty sound never starts; its id stops like any other.
    if (!duration || (*duration <= 0 && !request.loop)) return;
    // The volume is multiplied in once: gain 0.5 at volume 0.5 stays 0.25, whatever the volume
    // does later. An id already in the map is overwritten and starts from 0.
    effects_[id] = Effect{request.file, request.loop, false, request.gain * effectsVolume, *duration, 0};
}

void RecordingAudioBackend::stopEffect(unsigned id) {
    catchUp();
    effects_.erase(id);
}

void RecordingAudioBackend::stopAllEffects() {
    catchUp();
    effects_.clear();
}

void RecordingAudioBackend::pauseAllEffects() {
    catchUp();
    for (auto& [id, e] : effects_) e.paused = true;
}

void RecordingAudioBackend::resumeAllEffects() {
    catchUp();
    for (auto& [id, e] : effects_) e.paused = false;
}

bool RecordingAudioBackend::isEffectPlaying(unsigned id) {
    catchUp();
    // A paused effect is still in the map, so it counts as playing.
    return effects_.count(id) != 0;
}

bool RecordingAudioBackend::isEffectPaused(unsigned id) {
    catchUp();
    auto it = effects_.find(id);
    return it != effects_.end() && it->second.paused;
}

float RecordingAudioBackend::effectLoudness(unsigned id) {
    catchUp();
    auto it = effects_.find(id);
    return it == effects_.end() ? 0.0f : it->second.loudness;
}

bool RecordingAudioBackend::canPlayEffect(const std::string& file) {
    auto duration = durations_.durationOf(file, false);
    return duration && *duration > 0;
}

std::vector<unsigned> RecordingAudioBackend::playingEffects() {
    catchUp();
    std::vector<unsigned> ids;
    for (auto& [id, e] : effects_) ids.push_back(id);
    return ids;
}

}  // namespace vellum
