#include "media/web/AudioWebAudio.h"

#include <emscripten.h>

#include <filesystem>

#include "media/FileLookup.h"

namespace vellum {

namespace {

// clang-format off
EM_JS(int, web_audio_available, (), { return Module.plumwickAudio && Module.plumwickAudio.available() ? 1 : 0; });
EM_JS(void, web_audio_call, (const char* method, const char* path, double a, double b, double c, double d, double e), {
    Module.plumwickAudio[UTF8ToString(method)](path ? UTF8ToString(path) : null, a, b, c, d, e);
});
EM_JS(int, web_audio_query, (const char* method, double id), {
    return Module.plumwickAudio[UTF8ToString(method)](id) ? 1 : 0;
});
// The ids of the effects sounding or paused, written to `out` (at most `max`); returns their count.
EM_JS(int, web_audio_playing, (unsigned* out, int max), {
    const ids = Module.plumwickAudio.playingEffects();
    const n = Math.min(ids.length, max);
    for (let i = 0; i < n; ++i) HEAPU32[(out >> 2) + i] = ids[i];
    return ids.length;
});
// clang-format on

void call(const char* method, const char* path = nullptr, double a = 0, double b = 0, double c = 0, double d = 0,
          double e = 0) {
    web_audio_call(method, path, a, b, c, d, e);
}

// The file's path in the page's file system, or null after reporting it missing.
std::optional<std::string> pathOf(const std::string& file) {
    auto path = FileLookup::instance().fullPath(file);
    if (!path) FileLookup::instance().reportMissing(file);
    return path;
}

}  // namespace

// The page reports a sound it cannot decode by its path (asynchronously: by then the sound is
// long asked for); the pack is one flat folder, so the name is the path's last part.
extern "C" EMSCRIPTEN_KEEPALIVE void plumwick_audio_undecodable(const char* path) {
    FileLookup::instance().reportMissing(std::filesystem::path(path).filename().string(), "the browser cannot decode it");
}

std::unique_ptr<AudioBackend> WebAudioBackend::open() {
    if (!web_audio_available()) return nullptr;
    return std::unique_ptr<AudioBackend>(new WebAudioBackend());
}

void WebAudioBackend::playMusic(const std::string& file, bool loop) {
    if (auto path = pathOf(file)) web_audio_call("playMusic", path->c_str(), loop, 0, 0, 0, 0);
    else call("stopMusic");
}
void WebAudioBackend::pauseMusic() { call("pauseMusic"); }
void WebAudioBackend::resumeMusic() { call("resumeMusic"); }
void WebAudioBackend::stopMusic() { call("stopMusic"); }
void WebAudioBackend::setMusicVolume(float volume) { call("setMusicVolume", nullptr, volume); }
bool WebAudioBackend::isMusicPlaying() { return web_audio_query("isMusicPlaying", 0); }

void WebAudioBackend::playEffect(unsigned id, const EffectRequest& r, float effectsVolume) {
    if (auto path = pathOf(r.file))
        web_audio_call("playEffect", path->c_str(), id, r.loop, r.pitch, r.pan, r.gain * effectsVolume);
}
void WebAudioBackend::stopEffect(unsigned id) { call("stopEffect", nullptr, id); }
void WebAudioBackend::stopAllEffects() { call("stopAllEffects"); }
void WebAudioBackend::pauseAllEffects() { call("pauseAllEffects"); }
void WebAudioBackend::resumeAllEffects() { call("resumeAllEffects"); }
bool WebAudioBackend::isEffectPlaying(unsigned id) { return web_audio_query("isEffectPlaying", id); }

std::vector<unsigned> WebAudioBackend::playingEffects() {
    std::vector<unsigned> ids(16);
    int n = web_audio_playing(ids.data(), static_cast<int>(ids.size()));
    if (n > static_cast<int>(ids.size())) {
        ids.resize(static_cast<size_t>(n));
        n = web_audio_playing(ids.data(), n);
    }
    ids.resize(static_cast<size_t>(n));
    return ids;
}

bool WebAudioBackend::canPlayEffect(const std::string& file) {
    auto seconds = durations_.durationOf(file, false);
    return seconds && *seconds > 0;
}

void WebAudioBackend::preloadSound(const std::string& file, bool) {
    // Only decoding ahead; a missing file is reported when the scene asks for it.
    if (auto path = FileLookup::instance().fullPath(file)) call("preload", path->c_str());
}

}  // namespace vellum
