#include "media/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "base/Events.h"
#include "media/AudioRecording.h"

namespace vellum {

namespace {
// Out-of-range numbers from callers are pulled into range; NaN counts as silence / centre.
float clampNumber(float v, float lo, float hi) { return std::isnan(v) ? 0.0f : std::clamp(v, lo, hi); }
float unitRange(float v) { return clampNumber(v, 0.0f, 1.0f); }
}  // namespace

AudioEngine& AudioEngine::instance() {
    static AudioEngine* engine = new AudioEngine();  // outlives the nodes that play at exit
    return *engine;
}

AudioEngine::AudioEngine() { setBackend(nullptr); }

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) {
        auto recording = std::make_unique<RecordingAudioBackend>();
        recording_ = recording.get();
        backend = std::move(recording);
    } else {
        recording_ = dynamic_cast<RecordingAudioBackend*>(backend.get());
    }
    backend_ = std::move(backend);
    backend_->setMusicVolume(musicVolume_);
}

void AudioEngine::reset() {
    musicVolume_ = effectsVolume_ = 1;
    setBackend(nullptr);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    Events::instance().emit("music", {{"file", file}, {"loop", loop}});
    backend_->playMusic(file, loop);
}

void AudioEngine::pauseBackgroundMusic() {
    Events::instance().emit("music_pause");
    backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    Events::instance().emit("music_resume");
    backend_->resumeMusic();
}

void AudioEngine::stopBackgroundMusic() {
    Events::instance().emit("music_stop");
    backend_->stopMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = unitRange(volume);
    Events::instance().emit("volume", {{"channel", "music"}, {"value", musicVolume_}});
    backend_->setMusicVolume(musicVolume_);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    unsigned id = ++lastId_;
    Events::instance().emit("effect", {{"file", file}, {"id", id}, {"loop", loop}});
    EffectRequest request{file, loop, pitch, clampNumber(pan, -1.0f, 1.0f), unitRange(gain)};
    backend_->playEffect(id, request, effectsVolume_);
    if (observer_) observer_->effectStarted(id, file);
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    Events::instance().emit("effect_stop", {{"id", id}});
    backend_->stopEffect(id);
    if (observer_) observer_->effectStopped(id);
}

void AudioEngine::stopAllEffects() {
    Events::instance().emit("effects_stop_all");
    backend_->stopAllEffects();
    if (observer_) observer_->allEffectsStopped();
}

void AudioEngine::pauseAllEffects() {
    Events::instance().emit("effects_pause_all");
    backend_->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    Events::instance().emit("effects_resume_all");
    backend_->resumeAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = unitRange(volume);
    Events::instance().emit("volume", {{"channel", "effects"}, {"value", effectsVolume_}});
}

}  // namespace vellum
