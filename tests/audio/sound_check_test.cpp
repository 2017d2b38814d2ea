#include <cstdlib>
#include <memory>

#include "AudioFixture.h"
#include "base/Events.h"
#include "media/AudioRecording.h"
#include "media/AudioSdlMixer.h"

using namespace vellum;

namespace {

using SoundCheck = AudioFixture;

// Whether the backend takes the sound as a playable effect: no missing_asset for it.
bool playable(std::unique_ptr<AudioBackend> backend, const std::string& file) {
    auto& audio = AudioEngine::instance();
    audio.setBackend(std::move(backend));
    FileLookup::instance().resetMissing();
    EventRecorder recorder;
    audio.playEffect(file);
    audio.stopAllEffects();
    audio.reset();
    return recorder.count("missing_asset") == 0;
}

// The silent backend of headless runs calls a damaged sound missing exactly when the desktop's
// decoder does, so that scripts checking for missing assets see it; short files load without a leak.
TEST_F(SoundCheck, TheHeadlessCheckIsAsStrictAsTheDesktopDecoder) {
    using soundfiles::mp3;
    auto cut = [](std::vector<uint8_t> bytes, size_t n) {
        bytes.resize(n);
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"4 bytes: a frame header", cut(mp3(1), 4)},
        {"7 bytes", cut(mp3(1), 7)},
        {"10 bytes", cut(mp3(1), 10)},
        {"11 bytes", cut(mp3(1), 11)},
        {"one frame, cut short", cut(mp3(1), 300)},
        {"one whole frame", mp3(1)},
        {"three frames, the last cut short", cut(mp3(3), 1000)},
        {"two whole frames", mp3(2)},
        {"a frame and a header", cut(mp3(2), 421)},
        {"a frame and a bit", cut(mp3(2), 430)},
        {"two frames and a header", cut(mp3(3), 838)},
        {"a few frames", mp3(8)},
        {"a wave header only", cut(soundfiles::wav(0.5), 12)},
        {"a wave cut in its format chunk", cut(soundfiles::wav(0.5), 30)},
        {"a whole wave", soundfiles::wav(0.5)},
    };
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        soundfiles::write(folder / "damaged.mp3", c.bytes);
        bool desktop = playable(SdlMixerAudioBackend::open(), "damaged.mp3");
        bool headless = playable(std::make_unique<RecordingAudioBackend>(), "damaged.mp3");
        EXPECT_EQ(headless, desktop);
    }
}

}  // namespace
