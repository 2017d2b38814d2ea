#pragma once
#include <memory>
#include <string>
#include <vector>

#include "media/AudioBackend.h"
#include "media/EffectObserver.h"

namespace vellum {

class RecordingAudioBackend;

// The game's sound: one background-music channel and sound effects addressed by id. Ids start
// at 1 and never repeat within a run, whichever backend plays them. Volumes run from 0 to 1. The music
// volume applies at once; an effect keeps the effects volume it started with (pause and resume
// included), so a change is heard from the next effect on: a click started just before the volume drops
// to 0 still sounds whole, and one started just before it rises stays silent. Every call is written
// to the event log (`music`, `effect`, `volume`, ...) whatever the backend. Until a host sets a
// backend, the silent recording one plays.
class AudioEngine {
public:
    static AudioEngine& instance();

    // Null puts the recording backend back. The current volumes carry over.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // The current backend when it is the recording one, else null.
    RecordingAudioBackend* recording() const { return recording_; }

    void playBackgroundMusic(const std::string& file, bool loop = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    bool isBackgroundMusicPlaying() { return backend_->isMusicPlaying(); }

    // The effect's file in FileLookup's language folder plays when there is one that decodes (the
    // event log's `effect` then has `lang`); otherwise the file itself, as asked for.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }
    void preloadSound(const std::string& file, bool music);
    bool isEffectPlaying(unsigned id) { return backend_->isEffectPlaying(id); }
    std::vector<unsigned> playingEffects() { return backend_->playingEffects(); }
    // One observer of the effect calls (null: none); it outlives reset() and backend changes.
    void setEffectObserver(EffectObserver* observer) { observer_ = observer; }

    // A fresh recording backend at full volume, for the next test; ids go on counting.
    void reset();

private:
    AudioEngine();
    // The file an effect of `file` plays in the current language, and that language ("" for none).
    std::pair<std::string, std::string> effectFileFor(const std::string& file);
    std::unique_ptr<AudioBackend> backend_;
    RecordingAudioBackend* recording_ = nullptr;
    unsigned lastId_ = 0;
    EffectObserver* observer_ = nullptr;
    float musicVolume_ = 1, effectsVolume_ = 1;
};

}  // namespace vellum
