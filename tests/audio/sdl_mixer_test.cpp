#include <SDL_mixer.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <set>
#include <thread>

#include "AudioFixture.h"
#include "base/Events.h"
#include "media/AudioSdlMixer.h"

using namespace vellum;

namespace {

// The mixer backend on SDL's dummy output device, which plays in real time to nowhere.
class SdlMixerAudio : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio().setBackend(SdlMixerAudioBackend::open());
        ASSERT_STREQ(audio().backend().name(), "sdl-mixer");
    }
};

TEST_F(SdlMixerAudio, EffectsGetChannelsAndIdsThatStopOnlyTheirOwnSound) {
    EventRecorder recorder;
    std::vector<unsigned> ids;
    for (int i = 0; i < 40; ++i)  // more than the first channels: the mixer grows
        ids.push_back(audio().playEffect("knock.wav", true, 1.0f, i % 2 ? -0.5f : 0.5f, 0.8f));
    EXPECT_EQ(audio().playingEffects(), ids);
    EXPECT_EQ(std::set<unsigned>(ids.begin(), ids.end()).size(), ids.size());

    audio().stopEffect(ids[3]);
    EXPECT_FALSE(audio().isEffectPlaying(ids[3]));
    EXPECT_TRUE(audio().isEffectPlaying(ids[4]));
    unsigned reuse = audio().playEffect("knock.wav", true);  // takes the freed channel
    audio().stopEffect(ids[3]);  // a stale id leaves the channel's new sound alone
    EXPECT_TRUE(audio().isEffectPlaying(reuse));

    audio().setEffectsVolume(0.3f);
    audio().pauseAllEffects();
    EXPECT_TRUE(audio().isEffectPlaying(reuse));  // paused counts as playing
    audio().resumeAllEffects();
    audio().stopAllEffects();
    EXPECT_TRUE(audio().playingEffects().empty());

    audio().playBackgroundMusic("music.wav", true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());

    EXPECT_EQ(recorder.count("effect"), 41u);  // the same log as the silent backend
    EXPECT_EQ(recorder.count("effect_stop"), 2u);
    EXPECT_EQ(recorder.count("music"), 1u);
    EXPECT_EQ(recorder.count("volume"), 1u);
}

TEST_F(SdlMixerAudio, MissingSoundIsReportedOnceAndItsIdStopsHarmlessly) {
    EventRecorder recorder;
    unsigned a = audio().playEffect("nowhere.wav");
    unsigned b = audio().playEffect("nowhere.wav");
    EXPECT_NE(a, b);
    EXPECT_FALSE(audio().isEffectPlaying(a));
    audio().stopEffect(a);
    audio().playBackgroundMusic("nowhere either.mp3");
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(recorder.count("missing_asset"), 2u);
    EXPECT_EQ(errors, 2);
}

// The mixer backend on SDL's disk output device, which writes every sample it is sent to a file:
// what an effect really sounded like is read back once the device is closed.
class DiskAudio : public AudioFixture {
protected:
    static constexpr int16_t kAmplitude = 8000;
    static constexpr double kToneSeconds = 0.3;
    static constexpr long kToneFrames = static_cast<long>(kToneSeconds * 44100);

    struct Heard {
        int peak = 0;     // the loudest sample
        long loud = 0;    // stereo frames louder than a quarter of the tone
    };

    void SetUp() override {
        AudioFixture::SetUp();
        soundfiles::write(folder / "tone.wav", soundfiles::squareWav(kToneSeconds, kAmplitude));
        output = folder / "device.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("SDL_DISKAUDIOFILE");
        AudioFixture::TearDown();
    }

    // Opens the device at the given effects volume, runs `play`, lets every effect end and closes
    // the device; then reads what it was sent.
    Heard record(float volume, const std::function<void()>& play) {
        audio().setEffectsVolume(volume);
        audio().setBackend(SdlMixerAudioBackend::open());
        EXPECT_STREQ(audio().backend().name(), "sdl-mixer");
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        EXPECT_EQ(rate, 44100);
        EXPECT_EQ(format, AUDIO_S16SYS);
        EXPECT_EQ(channels, 2);
        play();
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!audio().playingEffects().empty() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(audio().playingEffects().empty());
        audio().setBackend(nullptr);  // closes the device and its file

        std::ifstream in(output, std::ios::binary);
        std::vector<int16_t> samples(std::filesystem::file_size(output) / sizeof(int16_t));
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(int16_t)));
        Heard heard;
        for (size_t i = 0; i + 1 < samples.size(); i += 2) {
            int level = std::max(std::abs(int{samples[i]}), std::abs(int{samples[i + 1]}));
            heard.peak = std::max(heard.peak, level);
            if (level > kAmplitude / 4) ++heard.loud;
        }
        return heard;
    }

    std::filesystem::path output;
};

TEST_F(DiskAudio, AnEffectKeepsTheVolumeItStartedWithAndAChangeIsHeardFromTheNextOne) {
    auto play = [] { audio().playEffect("tone.wav"); };
    auto pauseFor = [](std::chrono::milliseconds ms, float volume) {
        audio().pauseAllEffects();
        std::this_thread::sleep_for(ms);
        audio().setEffectsVolume(volume);
        audio().resumeAllEffects();
    };
    struct Case {
        const char* what;
        float volume;
        std::function<void()> play;
        int peak;  // the whole tone at this level, or nothing
    };
    const std::vector<Case> cases = {
        {"turned off while it plays", 1.0f, [&] { play(); audio().setEffectsVolume(0); }, kAmplitude},
        {"turned on while it plays", 0.0f, [&] { play(); audio().setEffectsVolume(1); }, 0},
        {"turned off while paused", 1.0f, [&] { play(); pauseFor(std::chrono::milliseconds(100), 0); }, kAmplitude},
        {"turned on while paused", 0.0f, [&] { play(); pauseFor(std::chrono::milliseconds(100), 1); }, 0},
        {"changed before it starts", 1.0f, [&] { audio().setEffectsVolume(0.5f); play(); }, kAmplitude / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Heard heard = record(c.volume, c.play);
        // SDL's mixing rounds differently on some processors (ARM's gives one unit less); silence stays exact.
        EXPECT_NEAR(heard.peak, c.peak, c.peak ? 1 : 0);
        EXPECT_NEAR(heard.loud, c.peak ? kToneFrames : 0, 16);
    }
}

}  // namespace
