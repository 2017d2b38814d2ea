#include <cstdlib>
#include <set>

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

}  // namespace
