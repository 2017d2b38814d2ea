#pragma once
#include <string>
#include <vector>

namespace vellum {

// What one effect is asked to do. pan runs from -1 (left) to 1 (right); gain from 0 to 1 and is
// multiplied by the effects volume.
struct EffectRequest {
    std::string file;
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
};

// The device side of AudioEngine. The engine hands out effect ids, keeps the volumes and writes
// the event log; a backend only makes (or pretends to make) the sound. An effect keeps the
// effects volume it started with, through pause and resume, so a backend learns that volume only
// from playEffect. A missing file is the backend's to report (FileLookup::reportMissing); its id
// must still stop harmlessly.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual bool isMusicPlaying() = 0;  // started and not stopped or finished; paused counts

    // `effectsVolume` is the current effects volume, the effect's for as long as it sounds.
    virtual void playEffect(unsigned id, const EffectRequest& request, float effectsVolume) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual bool isEffectPlaying(unsigned id) = 0;  // paused effects count as playing
    virtual std::vector<unsigned> playingEffects() = 0;
    // Whether an effect of this file would sound: it is there and decodes (read now if need be, and
    // kept for playing). Says nothing when it does not: the caller has another file to play.
    virtual bool canPlayEffect(const std::string& file) = 0;
    // A sound (an effect, or the music) a scene on its way will play: read it ahead if the backend
    // gains by that. Main thread; any work off it goes through the DecodeWorker.
    virtual void preloadSound(const std::string& /*file*/, bool /*music*/) {}
};

}  // namespace vellum
