#pragma once
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "device/JavaCalls.h"
#include "media/AudioBackend.h"
#include "media/AudioDuration.h"

namespace device {

// Sound through the phone's Java side: static methods of one class (a sound pool for effects, a
// media player for music), the class path given. The Java side hands out its own ids for effects;
// this backend maps the engine's to them, and knows how long an effect sounds from its file (read
// through the asset lookup), since the Java side reports nothing back but the music's state.
//
//   effects: preloadEffect(String) · playEffect(String file, boolean loop, float volume) -> int
//            stopEffect(int) · pauseAllEffects() · resumeAllEffects() · stopAllEffects()
//   music:   playMusic(String file, boolean loop) · pauseMusic() · resumeMusic() · stopMusic()
//            setMusicVolume(float) · isMusicPlaying() -> boolean
class JavaSoundBackend : public vellum::AudioBackend {
public:
    static constexpr const char* kClass = "org/vellum/lib/VellumSound";
    // Without the class every call does nothing.
    explicit JavaSoundBackend(const char* classPath = kClass);

    const char* name() const override { return "java"; }
    void playMusic(const std::string& file, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() override;

    void playEffect(unsigned id, const vellum::EffectRequest& request, float effectsVolume) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    bool isEffectPlaying(unsigned id) override;
    std::vector<unsigned> playingEffects() override;
    bool canPlayEffect(const std::string& file) override;
    void preloadSound(const std::string& file, bool music) override;

private:
    using Clock = std::chrono::steady_clock;
    struct Effect {
        jint javaId = 0;
        bool loop = false;
        bool paused = false;
        double duration = 0;
        double played = 0;  // seconds sounded before the last resume
        Clock::time_point since;
    };
    void callVoid(const char* method, const char* signature, ...);
    bool sounding(const Effect& e) const;

    java::StaticClass class_;
    std::map<unsigned, Effect> effects_;
    vellum::SoundDurationCache durations_;
};

}  // namespace device
