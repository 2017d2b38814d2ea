#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "media/AudioBackend.h"
#include "media/AudioDuration.h"

namespace vellum {

// The silent backend of the simulator and the tests. It makes no sound, but knows what would
// be sounding: each effect lasts as long as its file (a looping one until stopped) and time runs
// with the event log's clock, which the director advances every frame, plus any advance(dt).
class RecordingAudioBackend : public AudioBackend {
public:
    using Clock = std::function<double()>;
    RecordingAudioBackend();
    explicit RecordingAudioBackend(Clock clock);

    const char* name() const override { return "recording"; }

    void playMusic(const std::string& file, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float volume) override { musicVolume_ = volume; }
    bool isMusicPlaying() override;

    void playEffect(unsigned id, const EffectRequest& request, float effectsVolume) override;
    void preloadSound(const std::string& file, bool) override { durations_.preload(file); }
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    bool isEffectPlaying(unsigned id) override;
    std::vector<unsigned> playingEffects() override;
    bool canPlayEffect(const std::string& file) override;

    // Moves this backend's time on by dt seconds, besides the clock.
    void advance(double dt);

    // What a real device would be doing; for tests.
    const std::string& musicFile() const { return music_.file; }
    bool isMusicPaused() const { return music_.paused; }
    float musicVolume() const { return musicVolume_; }
    bool isEffectPaused(unsigned id);
    // The effect's loudness: its gain times the effects volume it started with; 0 when it is not
    // playing.
    float effectLoudness(unsigned id);

private:
    struct Effect {
        std::string file;
        bool loop = false;
        bool paused = false;
        float loudness = 1;
        double duration = 0;
        double played = 0;
    };
    struct Music {
        std::string file;
        bool loop = false;
        bool playing = false;
        bool paused = false;
        double duration = 0;
        double played = 0;
    };
    void catchUp();  // applies the time the clock moved since the last call

    Clock clock_;
    double lastClock_ = 0;
    SoundDurationCache durations_;
    std::map<unsigned, Effect> effects_;  // only those still sounding or paused
    Music music_;
    float musicVolume_ = 1;
};

}  // namespace vellum
