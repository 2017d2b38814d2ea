/*
 * Measures how long a sound file plays by loading it through SDL_mixer on the dummy audio driver.
 * The constructor opens the device; if that failed, seconds() returns nullopt with the stored
 * error. Music reports its own duration, while effects are measured from their decoded bytes.
 */
#include "media/SoundProbe.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace vellum {

namespace {
constexpr int kRate = 44100, kChannels = 2;
}

SoundProbe::SoundProbe() {
    // The dummy driver decodes without a sound card; the format is the backend's.
    const char* driver = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    // Copied because setting the hint below can free the string driver points to.
    std::string before = driver ? driver : "";
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    int status = SDL_InitSubSystem(SDL_INIT_AUDIO);
    // Put back before the status check, so a failed init restores it too; null stands for a hint
    // that was unset.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, driver ? before.c_str() : nullptr);
    if (status != 0) {
        openError_ = SDL_GetError();
        return;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, kChannels, 1024) != 0) {
        openError_ = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
}

SoundProbe::~SoundProbe() {
    if (!open_) return;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<double> SoundProbe::seconds(const std::string& path, bool music, std::string& why) {
    if (!open_) {
        why = "no decoder: " + openError_;
        return std::nullopt;
    }
    if (music) {
        Mix_Music* m = Mix_LoadMUS(path.c_str());
        if (!m) {
            why = Mix_GetError();
            return std::nullopt;
        }
        double s = Mix_MusicDuration(m);
        Mix_FreeMusic(m);
        if (s < 0) {
            why = "no duration";
            return std::nullopt;
        }
        return s;
    }
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
        why = Mix_GetError();
        return std::nullopt;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    // Mix_LoadWAV converts to the device's format, so its spec gives the divisor: 16-bit stereo
    // has 4 bytes per frame, and 176400 bytes at 44100 Hz last 1 second.
    int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    double s = frameBytes > 0 && rate > 0 ? static_cast<double>(c->alen) / frameBytes / rate : 0;
    Mix_FreeChunk(c);
    return s;
}

}  // namespace vellum
