/*
 * Drives the audio engine through its public calls while a silent backend keeps track of what
 * would be heard. The tests then read that state back, either from the engine or from the backend,
 * and compare the events each call leaves in an EventRecorder. Sounds end as frames are run, so
 * durations are checked without waiting in real time. Ids and volumes belong to the engine and
 * outlive a backend, which several tests show by replacing it midway.
 */
#include <functional>
#include <set>

#include "AudioFixture.h"
#include "base/Events.h"
#include "media/AudioRecording.h"

using namespace vellum;

namespace {

class RecordingAudio : public AudioFixture {
protected:
    // Looked up on each use, because tests replace the backend and a reference kept across that
    // would still mean the old one.
    RecordingAudioBackend& rec() { return *audio().recording(); }
};

// The first id is only checked to be at least 1: the engine is shared by the tests of a process
// and reset() does not restart the count, so earlier tests may have used some. A missing file uses
// up an id too, which gives seven rising ids here.
TEST_F(RecordingAudio, IdsStartAtOneAndNeverRepeatInARun) {
    std::vector<unsigned> ids;
    for (int round = 0; round < 3; ++round) {
        ids.push_back(audio().playEffect("knock.wav"));
        ids.push_back(audio().playEffect("missing.wav"));
        audio().stopAllEffects();
        audio().setBackend(nullptr);  // a new backend does not restart the count
    }
    audio().reset();
    ids.push_back(audio().playEffect("knock.wav"));
    EXPECT_GE(ids.front(), 1u);
    for (size_t i = 1; i < ids.size(); ++i) EXPECT_GT(ids[i], ids[i - 1]);
}

TEST_F(RecordingAudio, EveryCallIsWrittenToTheEventLog) {
    EventRecorder recorder;
    unsigned id = 0;
    using json = nlohmann::json;
    // The steps share one engine and run in order: effect_stop needs the id left by the effect
    // before it. That id is unknown while the table is built, so the expected events leave it out.
    const std::vector<std::pair<std::function<void()>, json>> steps = {
        {[] { audio().playBackgroundMusic("music.wav", true); }, {{"ev", "music"}, {"file", "music.wav"}, {"loop", true}}},
        {[] { audio().pauseBackgroundMusic(); }, {{"ev", "music_pause"}}},
        {[] { audio().resumeBackgroundMusic(); }, {{"ev", "music_resume"}}},
        {[] { audio().setBackgroundMusicVolume(0); }, {{"ev", "volume"}, {"channel", "music"}, {"value", 0.0}}},
        {[] { audio().stopBackgroundMusic(); }, {{"ev", "music_stop"}}},
        {[&] { id = audio().playEffect("HELLO THERE .mp3"); }, {{"ev", "effect"}, {"file", "HELLO THERE .mp3"}, {"loop", false}}},
        {[&] { audio().stopEffect(id); }, {{"ev", "effect_stop"}}},
        {[&] { id = audio().playEffect("knock.wav", true, 1.0f, 0.0f, 1.0f); }, {{"ev", "effect"}, {"file", "knock.wav"}, {"loop", true}}},
        {[] { audio().pauseAllEffects(); }, {{"ev", "effects_pause_all"}}},
        {[] { audio().resumeAllEffects(); }, {{"ev", "effects_resume_all"}}},
        {[] { audio().stopAllEffects(); }, {{"ev", "effects_stop_all"}}},
        {[] { audio().setEffectsVolume(0.5f); }, {{"ev", "volume"}, {"channel", "effects"}, {"value", 0.5}}},
    };
    for (const auto& [call, expected] : steps) {
        recorder.clear();
        call();
        SCOPED_TRACE(expected.dump());
        // Exactly one event per call; stopping here also keeps the [0] below from reading an empty
        // list.
        ASSERT_EQ(recorder.all().size(), 1u);
        json got = recorder.all()[0];
        // The expected events carry no "t", so it is dropped before comparing.
        got.erase("t");
        json want = expected;
        if (want["ev"] == "effect" || want["ev"] == "effect_stop") want["id"] = id;  // the id the call returned
        EXPECT_EQ(got, want);
    }
}

// Checks that an effect ends after its own file's length, that a loop does not end, and that
// pausing holds the remaining time.
TEST_F(RecordingAudio, EffectsSoundForTheirFilesDurationOnTheDirectorsClock) {
    unsigned voice = audio().playEffect("HELLO THERE .mp3");  // a little over 0.5 s
    unsigned knock = audio().playEffect("knock.wav");         // 0.5 s
    unsigned loop = audio().playEffect("knock.wav", true);
    seconds(0.3);
    EXPECT_EQ(audio().playingEffects(), (std::vector<unsigned>{voice, knock, loop}));

    audio().pauseAllEffects();
    seconds(1.0);  // paused time does not count
    EXPECT_TRUE(rec().isEffectPaused(knock));
    EXPECT_EQ(audio().playingEffects().size(), 3u);
    audio().resumeAllEffects();

    // 0.3 s is 18 frames and 0.21 s is 13, so 31 frames or about 0.517 s have been played: past
    // knock's 0.5 s but short of the voice's 0.522 s. The further 0.02 s below ends the voice as
    // well.
    seconds(0.21);
    EXPECT_FALSE(audio().isEffectPlaying(knock));
    EXPECT_TRUE(audio().isEffectPlaying(voice));
    rec().advance(0.02);  // time can also be moved on by hand
    EXPECT_EQ(audio().playingEffects(), std::vector<unsigned>{loop});

    seconds(10);
    EXPECT_TRUE(audio().isEffectPlaying(loop));
    audio().stopEffect(loop);
    EXPECT_TRUE(audio().playingEffects().empty());

    audio().playBackgroundMusic("music.wav", false);  // 2 s
    seconds(1.9);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    seconds(0.2);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().playBackgroundMusic("music.wav", true);
    seconds(5);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(rec().musicFile(), "music.wav");
}

// Loudness is fixed at the start as the effect's own gain times the effects volume of that moment.
// Here quiet gets 0.5 * 1 = 0.5 and full gets 1 * 0.2 = 0.2, and later changes touch neither.
TEST_F(RecordingAudio, AnEffectKeepsTheVolumeItStartedWithAndAChangeIsHeardFromTheNextOne) {
    unsigned quiet = audio().playEffect("knock.wav", true, 1.0f, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(rec().effectLoudness(quiet), 0.5f);
    audio().setEffectsVolume(0.2f);
    EXPECT_FLOAT_EQ(rec().effectLoudness(quiet), 0.5f);  // started before the change
    unsigned full = audio().playEffect("knock.wav", true);
    EXPECT_FLOAT_EQ(rec().effectLoudness(full), 0.2f);

    audio().pauseAllEffects();  // pause and resume keep each effect's volume
    audio().setEffectsVolume(1);
    audio().resumeAllEffects();
    EXPECT_FLOAT_EQ(rec().effectLoudness(quiet), 0.5f);
    EXPECT_FLOAT_EQ(rec().effectLoudness(full), 0.2f);

    audio().setBackgroundMusicVolume(0);  // the music's volume is its own
    // The effects volume was put back to 1 above, so a new effect plays at full loudness although
    // the music is at 0.
    EXPECT_FLOAT_EQ(rec().effectLoudness(audio().playEffect("knock.wav", true)), 1.0f);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.0f);

    audio().setEffectsVolume(3);  // out of range: held to 0..1
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 1.0f);
    audio().setEffectsVolume(-1);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.0f);
    unsigned silent = audio().playEffect("knock.wav", true);
    EXPECT_FLOAT_EQ(rec().effectLoudness(silent), 0.0f);
    EXPECT_TRUE(audio().isEffectPlaying(silent));  // silent, not stopped

    // The music volume is still 0 from above and the effects volume was held to 0 when -1 was set;
    // the engine hands both on.
    audio().setBackend(nullptr);  // a new backend starts at the current volumes
    EXPECT_FLOAT_EQ(rec().musicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(rec().effectLoudness(audio().playEffect("knock.wav", true)), 0.0f);
}

// One file does not exist and the other exists but holds no audio; both must behave alike. Three
// calls use each file, two effects and one music, yet they give one missing_asset event and one
// error line between them.
TEST_F(RecordingAudio, MissingOrUndecodableSoundIsReportedOnceAndItsIdStopsHarmlessly) {
    soundfiles::write(folder / "words.mp3", {'n', 'o', 't', ' ', 's', 'o', 'u', 'n', 'd'});
    EventRecorder recorder;
    for (const char* file : {"nowhere.mp3", "words.mp3"}) {
        SCOPED_TRACE(file);
        // The error count belongs to the fixture, so it is cleared for each file.
        errors = 0;
        recorder.clear();
        unsigned first = audio().playEffect(file);
        unsigned second = audio().playEffect(file, true);
        EXPECT_NE(first, 0u);
        EXPECT_NE(first, second);
        EXPECT_FALSE(audio().isEffectPlaying(first));
        EXPECT_FALSE(audio().isEffectPlaying(second));
        audio().stopEffect(first);
        audio().stopEffect(second);
        audio().playBackgroundMusic(file, true);
        EXPECT_FALSE(audio().isBackgroundMusicPlaying());
        EXPECT_EQ(recorder.count("missing_asset"), 1u);
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(recorder.count("effect"), 2u);  // the calls are still on record
    }
}

}  // namespace

namespace {
TEST_F(RecordingAudio, ADeviceOpenedLateTakesOverWhatIsSounding) {
    audio().setBackgroundMusicVolume(0.4f);
    audio().playBackgroundMusic("music.wav", true);
    unsigned loop = audio().playEffect("knock.wav", true, 1.0f, 0.0f, 0.5f);
    unsigned done = audio().playEffect("knock.wav");
    seconds(0.6);  // the short knock is over
    // Changed after the loop began, so a takeover that worked out loudness afresh would give 0.5 *
    // 0.2 = 0.1 instead of 0.5.
    audio().setEffectsVolume(0.2f);

    auto next = std::make_unique<RecordingAudioBackend>();
    // Taken before the move, which leaves next empty; the engine owns the backend from then on.
    RecordingAudioBackend* device = next.get();
    audio().takeOverBackend(std::move(next));
    EXPECT_EQ(audio().recording(), device);
    EXPECT_EQ(device->musicFile(), "music.wav");
    EXPECT_TRUE(device->isMusicPlaying());
    EXPECT_FLOAT_EQ(device->musicVolume(), 0.4f);
    // The looping effect goes on with its id and the volume it started with.
    EXPECT_EQ(device->playingEffects(), std::vector<unsigned>{loop});
    EXPECT_FLOAT_EQ(device->effectLoudness(loop), 0.5f);
    EXPECT_FALSE(device->isEffectPlaying(done));

    // Paused, they go over paused.
    audio().pauseBackgroundMusic();
    audio().pauseAllEffects();
    // A second takeover, this time from a backend whose music and effect are both paused.
    auto after = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend* third = after.get();
    audio().takeOverBackend(std::move(after));
    EXPECT_TRUE(third->isMusicPaused());
    EXPECT_TRUE(third->isEffectPaused(loop));
}
}  // namespace
