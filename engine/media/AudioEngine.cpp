/*
 * Logs the play, stop, pause, resume and volume calls as events and passes them to the current
 * backend. The effects volume is the exception: it is kept here and handed over with each effect
 * that starts. Volumes, the last effect id and the observer live in the engine, so they survive a
 * change of backend. Starting and stopping effects goes to the log, then the backend, then the
 * observer.
 */
#include "media/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "base/Events.h"
#include "base/Log.h"
#include "media/AudioRecording.h"
#include "media/FileLookup.h"

namespace vellum {

namespace {
// Out-of-range numbers from callers are pulled into range; NaN counts as silence / centre.
float clampNumber(float v, float lo, float hi) { return std::isnan(v) ? 0.0f : std::clamp(v, lo, hi); }
// A NaN volume becomes 0, as clampNumber tests for it first; std::clamp would hand it back
// unchanged.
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
        // Taken before the move below empties the local pointer. backend_ owns the object, so
        // recording_ has to change whenever backend_ does.
        recording_ = recording.get();
        backend = std::move(recording);
    } else {
        recording_ = dynamic_cast<RecordingAudioBackend*>(backend.get());
    }
    backend_ = std::move(backend);
    backend_->setMusicVolume(musicVolume_);
}

void AudioEngine::reset() {
    // Set before the backend is replaced, because setBackend passes musicVolume_ on to the new
    // one.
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

// Returns the file to play and the language folder it came from. A translation counts only if the
// backend can play it; otherwise the original comes back with an empty language.
std::pair<std::string, std::string> AudioEngine::effectFileFor(const std::string& file) {
    auto& lookup = FileLookup::instance();
    std::optional<std::string> translated = lookup.translatedName(file);
    if (!translated) return {file, ""};
    if (backend_->canPlayEffect(*translated)) return {*translated, lookup.languageFolder()};
    if (log::once("translated " + *translated))
        log::warn("audio: \"%s\" does not play (not a sound the mixer decodes); \"%s\" plays instead",
                  translated->c_str(), file.c_str());
    return {file, ""};
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    unsigned id = ++lastId_;
    auto [played, language] = effectFileFor(file);
    // The log and the observer get the name asked for, while the request carries the translated
    // one.
    nlohmann::json fields = {{"file", file}, {"id", id}, {"loop", loop}};
    if (!language.empty()) fields["lang"] = language;
    Events::instance().emit("effect", std::move(fields));
    // A pan of 1.5 becomes 1 and a gain of -0.2 becomes 0; pitch goes through as given.
    EffectRequest request{played, loop, pitch, clampNumber(pan, -1.0f, 1.0f), unitRange(gain)};
    backend_->playEffect(id, request, effectsVolume_);
    if (observer_) observer_->effectStarted(id, file, language);
    return id;
}

void AudioEngine::preloadSound(const std::string& file, bool music) {
    // Music is not translated, matching playBackgroundMusic, which passes its file on as it is.
    std::optional<std::string> translated = music ? std::nullopt : FileLookup::instance().translatedName(file);
    backend_->preloadSound(translated.value_or(file), music);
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

// The backend is not told, so effects already sounding keep their volume.
void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = unitRange(volume);
    Events::instance().emit("volume", {{"channel", "effects"}, {"value", effectsVolume_}});
}

}  // namespace vellum
