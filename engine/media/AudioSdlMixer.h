#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "media/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace vellum {

// Sound through SDL2_mixer on the default output device: effects on mixer channels (more are
// allocated when all are busy), one music stream. Decoded sounds are kept by file name for the
// life of the backend. Pitch is not supported by the mixer and is ignored.
class SdlMixerAudioBackend : public AudioBackend {
public:
    // Opens the device; if that fails, logs why and returns the silent recording backend instead.
    static std::unique_ptr<AudioBackend> open();
    ~SdlMixerAudioBackend() override;

    const char* name() const override { return "sdl-mixer"; }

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
    void preloadSound(const std::string& file, bool music) override;
    bool canPlayEffect(const std::string& file) override { return chunk(file, false) != nullptr; }

private:
    SdlMixerAudioBackend() = default;
    // `report`: a file that is missing or does not decode is reported as a missing asset.
    Mix_Chunk* chunk(const std::string& file, bool report = true);
    Mix_Music* musicStream(const std::string& file);
    int channelOf(unsigned id) const;  // -1 when the effect is no longer on a channel
    int freeChannel();

    std::unordered_map<std::string, Mix_Chunk*> chunks_;   // null: the file could not be loaded
    std::shared_ptr<int> alive_ = std::make_shared<int>();  // hand-overs outlive no backend
    std::unordered_map<std::string, Mix_Music*> streams_;  // likewise
    std::unordered_map<unsigned, int> channelOfId_;
    std::vector<unsigned> channels_;  // the effect id on each mixer channel; 0: none of ours
};

}  // namespace vellum
