#pragma once
#include <memory>
#include <string>
#include <vector>

#include "media/AudioBackend.h"
#include "media/AudioDuration.h"

namespace vellum {

// Sound through the browser's Web Audio, driven by the page's audio object (hosts/web/page/
// plumwick-audio.js): sounds decoded by the browser from the asset pack's files, effects as
// buffer sources with their own gain, pitch and pan, one music source. Browsers start sound only
// after a user gesture: until the first touch, effects are dropped and the music waits, and it
// starts then. A file the browser cannot decode is reported as a missing asset once.
class WebAudioBackend : public AudioBackend {
public:
    // Null when the page has no Web Audio (the silent recording backend then stays).
    static std::unique_ptr<AudioBackend> open();

    const char* name() const override { return "web-audio"; }

    void playMusic(const std::string& file, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() override;

    void playEffect(unsigned id, const EffectRequest& request, float effectsVolume) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    bool isEffectPlaying(unsigned id) override;
    std::vector<unsigned> playingEffects() override;
    // The file is there and is MP3 the browser can play (its frames measured as the simulator does;
    // the browser's own decoding comes later, when it plays).
    bool canPlayEffect(const std::string& file) override;
    void preloadSound(const std::string& file, bool music) override;

private:
    WebAudioBackend() = default;
    SoundDurationCache durations_;
};

}  // namespace vellum
