/*
 * Plays effects and music through the mixer, loading each file at first use or, for effects, ahead
 * of time on the decode worker. An effect goes from its file name to a decoded chunk, then to a
 * free channel, and two tables link its id and that channel in both directions. The tables are not
 * told when a sound ends: entries stay until the channel is reused, so queries also ask the mixer.
 * open() has to succeed before the other methods can work, and the destructor undoes it in
 * reverse.
 */
#include "media/AudioSdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "media/AudioRecording.h"
#include "media/DecodeWorker.h"
#include "media/FileLookup.h"

namespace vellum {

namespace {
constexpr int kFirstChannels = 16;

// Maps 0 to 1 onto the mixer's 0 to 128, so 0.5 gives 64. The clamp matters below 0 too, where the
// mixer would take a negative volume as a question and change nothing.
int mixerVolume(float unit) { return static_cast<int>(std::lround(std::clamp(unit, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Full on the side panned to, fading out on the other.
void applyPan(int channel, float pan) {
    // Pan 0 gives 255 on both sides; pan 0.5 gives 128 left and 255 right, as 1.5 is clamped to 1;
    // pan -1 gives 255 left and 0 right.
    auto side = [](float v) { return static_cast<Uint8>(std::lround(255 * std::clamp(v, 0.0f, 1.0f))); };
    Mix_SetPanning(channel, side(1 - pan), side(1 + pan));
}
}  // namespace

std::unique_ptr<AudioBackend> SdlMixerAudioBackend::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::error("audio: no sound device (%s); playing silently", SDL_GetError());
        return std::make_unique<RecordingAudioBackend>();
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);  // a decoder that is missing shows when its file fails to load
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log::error("audio: cannot open the sound device (%s); playing silently", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<RecordingAudioBackend>();
    }
    std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend());
    // Sized by what the mixer really allocated, so that an index into channels_ is a valid channel
    // number. New slots start at 0.
    backend->channels_.resize(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)));
    return backend;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    DecodeWorker::instance().drain();  // no decode may run on a closed mixer
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    // Comes after the drain, whose hand-overs can still add chunks. Null entries stand for files
    // that failed to load.
    for (auto& [file, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    for (auto& [file, m] : streams_)
        if (m) Mix_FreeMusic(m);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A name already in chunks_ is skipped even when its entry is null, so a failed file is not tried
// again. The path is looked up here, before posting, and the worker gets its own copy.
void SdlMixerAudioBackend::preloadSound(const std::string& file, bool music) {
    if (music || chunks_.count(file)) return;  // music streams from its file as it plays
    std::optional<std::string> path = FileLookup::instance().fullPath(file);
    if (!path) return;  // reported when it is played
    std::weak_ptr<int> alive = alive_;
    DecodeWorker::instance().post("effect:" + file, [this, alive, file, path = *path]() -> DecodeWorker::HandOver {
        Mix_Chunk* c = Mix_LoadWAV(path.c_str());
        if (!c) return {};  // left to chunk(), which reports it
        return [this, alive, file, c] {
            if (alive.expired()) return;  // cannot be: the backend drains the worker as it closes
            // With an entry already there, emplace would keep the old chunk and leak this one.
            if (chunks_.count(file))
                Mix_FreeChunk(c);
            else
                chunks_.emplace(file, c);
        };
    });
}

// Takes over a pending read-ahead first, under the same key preloadSound() posts, so the file is
// not decoded twice. The result is cached even when null, which spares later calls another
// attempt.
Mix_Chunk* SdlMixerAudioBackend::chunk(const std::string& file, bool report) {
    DecodeWorker::instance().finish("effect:" + file);
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    auto& lookup = FileLookup::instance();
    if (auto path = lookup.fullPath(file)) {
        // The mixer does not close the file itself on every failure (files under 12 bytes), so it
        // is opened and closed here; a sound is decoded whole, so nothing reads it afterwards.
        if (SDL_RWops* rw = SDL_RWFromFile(path->c_str(), "rb")) {
            c = Mix_LoadWAV_RW(rw, 0);
            SDL_RWclose(rw);
        }
        if (!c && report) lookup.reportMissing(file, std::string("cannot decode: ") + Mix_GetError());
    } else if (report) {
        lookup.reportMissing(file);
    }
    chunks_.emplace(file, c);
    return c;
}

// The stream reads its file while it plays, so it stays open in streams_ until the backend closes.
// Failures are cached as null, as in chunk().
Mix_Music* SdlMixerAudioBackend::musicStream(const std::string& file) {
    auto it = streams_.find(file);
    if (it != streams_.end()) return it->second;
    Mix_Music* m = nullptr;
    auto& lookup = FileLookup::instance();
    if (auto path = lookup.fullPath(file)) {
        m = Mix_LoadMUS(path->c_str());
        if (!m) lookup.reportMissing(file, std::string("cannot decode: ") + Mix_GetError());
    } else {
        lookup.reportMissing(file);
    }
    streams_.emplace(file, m);
    return m;
}

// The old music is halted first, so a file that cannot be loaded leaves silence and not the
// previous track.
void SdlMixerAudioBackend::playMusic(const std::string& file, bool loop) {
    Mix_HaltMusic();
    if (Mix_Music* m = musicStream(file)) {
        // This count is of plays, so 1 means a single pass; Mix_PlayChannel counts repeats, which
        // is why playEffect() passes 0 for the same thing.
        if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) log::warn("audio: cannot play \"%s\": %s", file.c_str(), Mix_GetError());
    }
}

void SdlMixerAudioBackend::pauseMusic() { Mix_PauseMusic(); }
void SdlMixerAudioBackend::resumeMusic() { Mix_ResumeMusic(); }
void SdlMixerAudioBackend::stopMusic() { Mix_HaltMusic(); }
void SdlMixerAudioBackend::setMusicVolume(float volume) { Mix_VolumeMusic(mixerVolume(volume)); }
bool SdlMixerAudioBackend::isMusicPlaying() { return Mix_PlayingMusic() != 0; }

// A paused channel counts as playing to the mixer, so it is not taken. When all are busy the
// number doubles: with 16 in use it asks for 32 and returns 16, the first new one. If the mixer
// gives no more, the result is -1.
int SdlMixerAudioBackend::freeChannel() {
    for (size_t ch = 0; ch < channels_.size(); ++ch)
        if (!Mix_Playing(static_cast<int>(ch))) return static_cast<int>(ch);
    int first = static_cast<int>(channels_.size());
    channels_.resize(static_cast<size_t>(Mix_AllocateChannels(std::max(kFirstChannels, first * 2))));
    return first < static_cast<int>(channels_.size()) ? first : -1;
}

void SdlMixerAudioBackend::playEffect(unsigned id, const EffectRequest& request, float effectsVolume) {
    Mix_Chunk* c = chunk(request.file);
    if (!c) return;
    int ch = freeChannel();
    if (ch < 0) {
        log::warn("audio: no free mixer channel for \"%s\"", request.file.c_str());
        return;
    }
    // Bound only after freeChannel(), whose resize can move the vector. The slot may still hold
    // the id of a sound that has ended, and that id's map entry goes as the channel changes hands.
    unsigned& slot = channels_[static_cast<size_t>(ch)];
    if (slot) channelOfId_.erase(slot);
    slot = id;
    channelOfId_[id] = ch;
    // Set once: the channel keeps it through pause and resume, whatever the volume does later.
    Mix_Volume(ch, mixerVolume(request.gain * effectsVolume));
    applyPan(ch, request.pan);
    // If the start fails, both table entries are taken back, so channelOf() gives -1 for this id.
    if (Mix_PlayChannel(ch, c, request.loop ? -1 : 0) < 0) {
        log::warn("audio: cannot play \"%s\": %s", request.file.c_str(), Mix_GetError());
        channelOfId_.erase(id);
        slot = 0;
    }
}

// The slot must still name this id, so stopEffect() cannot halt a sound that belongs to another.
// An effect that has ended keeps its channel here until reuse, hence the extra Mix_Playing() in
// isEffectPlaying().
int SdlMixerAudioBackend::channelOf(unsigned id) const {
    auto it = channelOfId_.find(id);
    if (it == channelOfId_.end()) return -1;
    return channels_[static_cast<size_t>(it->second)] == id ? it->second : -1;
}

void SdlMixerAudioBackend::stopEffect(unsigned id) {
    int ch = channelOf(id);
    if (ch >= 0) Mix_HaltChannel(ch);
}

void SdlMixerAudioBackend::stopAllEffects() { Mix_HaltChannel(-1); }
void SdlMixerAudioBackend::pauseAllEffects() { Mix_Pause(-1); }
void SdlMixerAudioBackend::resumeAllEffects() { Mix_Resume(-1); }

bool SdlMixerAudioBackend::isEffectPlaying(unsigned id) {
    int ch = channelOf(id);
    return ch >= 0 && Mix_Playing(ch);
}

std::vector<unsigned> SdlMixerAudioBackend::playingEffects() {
    std::vector<unsigned> ids;
    for (size_t ch = 0; ch < channels_.size(); ++ch)
        if (channels_[ch] && Mix_Playing(static_cast<int>(ch))) ids.push_back(channels_[ch]);
    // Channel order depends on which were free, so the ids are sorted, giving the same ascending
    // order as the recording backend.
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace vellum
