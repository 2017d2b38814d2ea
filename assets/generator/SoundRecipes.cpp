/*
 * Holds the table that decides which sounds are synthesised, and turns an entry into a complete
 * sox command line. A name found in the table is an effect or a music loop, and any other name
 * counts as a voice. Short noises are written out as literal effect lists, while music is expanded
 * from note steps by `tune` when the table is first built. The lookups share that one table, so
 * the kind, the list of names and the command cannot disagree.
 */
#include <map>

#include "Sounds.h"

// Noises and tunes, made by sox from nothing (`-n`). Each recipe is the effect list after the
// input and output options; `tones` is the channel count the synth effect fills before the
// recipe mixes them down. Effects stay under 2 s, music loops 10 to 20 s.
namespace {

struct SoxRecipe {
    // Also picks the MP3 bit rate in the encoding step, where music gets a higher one than
    // effects.
    SoundKind kind;
    // Must match the number of generators listed after `synth`, since each fills one channel.
    // "particle 1.mp3" has three plucks and so needs 3, and its `delay` then gives one start time
    // per channel: 0, 0.09 and 0.18 s.
    int tones;
    // One word per element, handed over as separate arguments, so nothing here needs shell
    // quoting.
    std::vector<std::string> effects;
};

using Args = std::vector<std::string>;

// A tune as a list of steps "NOTE[,BASS]:BEATS"; each step is one sox effects chain.
Args tune(const std::vector<std::string>& steps, double beat, const std::string& voice, double gainDb) {
    Args out;
    for (size_t i = 0; i < steps.size(); ++i) {
        const std::string& s = steps[i];
        // For "G5,C3:2" with a beat of 0.4 this gives the notes "G5,C3", 2 beats and a length of
        // 0.8 s. Without a colon, `find` returns npos, `substr` then takes the whole step, and it
        // lasts one beat.
        auto colon = s.find(':');
        std::string notes = s.substr(0, colon);
        double beats = colon == std::string::npos ? 1 : std::stod(s.substr(colon + 1));
        std::string len = std::to_string(beat * beats);
        auto comma = notes.find(',');
        std::string melody = notes.substr(0, comma);
        // A step without a bass note plays its melody note on both channels, so the two-channel
        // layout holds for every step.
        std::string bass = comma == std::string::npos ? melody : notes.substr(comma + 1);
        // A lone ":" ends one sox effects chain and starts the next, which is what makes the steps
        // play one after another. It goes only between steps, so the first has none before it.
        if (i) out.push_back(":");
        // The two voices fill two channels, so a recipe built from a tune must have `tones` 2;
        // `remix -` then mixes them into one. The short fades bring each note up from silence and
        // back to it exactly at its end, which avoids clicks where steps meet.
        out.insert(out.end(), {"synth", len, voice, melody, voice, bass, "remix", "-", "gain",
                               std::to_string(gainDb), "fade", "0.01", len, "0.06"});
    }
    return out;
}

const std::map<std::string, SoxRecipe>& recipes() {
    // Built on the first call and shared from then on, so iterators from separate `recipes()`
    // calls can be compared. When changing a recipe, add up its length: `repeat 5` plays the 0.1 s
    // clap and its 0.14 s gap six times, 1.44 s in all. The first two tunes have 32 beats of 0.4
    // s, or 12.8 s, and the sleep tune has 24 of 0.45 s, or 10.8 s. A `fade` that names a stop
    // time has to cover delayed notes too: 0.7 s of synth plus a 0.18 s delay makes the 0.88 in
    // "particle 1.mp3".
    static const std::map<std::string, SoxRecipe> table = {
        // buttons and taps
        {"Tap Button.mp3", {SoundKind::Effect, 1, {"synth", "0.09", "sine", "900-450", "fade", "0", "0.09", "0.06", "gain", "-3"}}},
        {"tap button1.mp3", {SoundKind::Effect, 1, {"synth", "0.07", "sine", "1300-800", "fade", "0", "0.07", "0.05", "gain", "-3"}}},
        {"Other button.mp3", {SoundKind::Effect, 1, {"synth", "0.08", "square", "620", "lowpass", "2500", "fade", "0", "0.08", "0.06", "gain", "-10"}}},
        {"play button.mp3", {SoundKind::Effect, 1, {"synth", "0.4", "sine", "280-950", "tremolo", "18", "40", "fade", "0", "0.4", "0.15", "gain", "-4"}}},
        // chimes of the celebration bursts
        {"particle 1.mp3", {SoundKind::Effect, 3, {"synth", "0.7", "pluck", "C6", "pluck", "E6", "pluck", "G6", "delay", "0", "0.09", "0.18", "remix", "-", "fade", "0", "0.88", "0.4", "norm", "-3"}}},
        {"particle 2.mp3", {SoundKind::Effect, 4, {"synth", "1.1", "pluck", "G5", "pluck", "C6", "pluck", "E6", "pluck", "G6", "delay", "0", "0.12", "0.24", "0.36", "remix", "-", "reverb", "40", "fade", "0", "1.6", "0.6", "norm", "-3"}}},
        // the builder's hammer: a knock on wood
        {"hammerUI.mp3", {SoundKind::Effect, 2, {"synth", "0.16", "pluck", "110", "brownnoise", "remix", "-", "lowpass", "1400", "overdrive", "10", "fade", "0", "0.16", "0.13", "norm", "-2"}}},
        // claps: one, and a round of applause
        {"CLAP.mp3", {SoundKind::Effect, 1, {"synth", "0.11", "whitenoise", "highpass", "700", "lowpass", "5000", "fade", "0", "0.11", "0.1", "norm", "-3"}}},
        {"clapping_happy.mp3", {SoundKind::Effect, 1, {"synth", "0.1", "whitenoise", "highpass", "700", "lowpass", "5000", "fade", "0", "0.1", "0.09", "pad", "0", "0.14", "repeat", "5", "norm", "-3"}}},
        // cheering and laughing: bright voiced tones with a ha-ha tremolo
        {"two girl cheer.mp3", {SoundKind::Effect, 2, {"synth", "1.6", "sawtooth", "520-760", "sawtooth", "610-860", "remix", "-", "bandpass", "1300", "1.2q", "tremolo", "5", "35", "fade", "0.05", "1.6", "0.5", "norm", "-3"}}},
        {"baby 1 short laugh.mp3", {SoundKind::Effect, 1, {"synth", "0.9", "sawtooth", "700-520", "bandpass", "1200", "1.5q", "tremolo", "7", "100", "fade", "0.02", "0.9", "0.25", "norm", "-3"}}},
        {"baby 1 long laugh.mp3", {SoundKind::Effect, 1, {"synth", "1.8", "sawtooth", "760-480", "bandpass", "1200", "1.5q", "tremolo", "6.5", "100", "fade", "0.02", "1.8", "0.4", "norm", "-3"}}},
        {"baby 2 short laugh.mp3", {SoundKind::Effect, 1, {"synth", "0.9", "sawtooth", "600-440", "bandpass", "1000", "1.5q", "tremolo", "6", "100", "fade", "0.02", "0.9", "0.25", "norm", "-3"}}},
        {"baby 2 long laugh.mp3", {SoundKind::Effect, 1, {"synth", "1.8", "sawtooth", "640-420", "bandpass", "1000", "1.5q", "tremolo", "5.5", "100", "fade", "0.02", "1.8", "0.4", "norm", "-3"}}},
        // the dog: two barks, and a short yelp whose pitch follows its look
        {"dog happy.mp3", {SoundKind::Effect, 1, {"synth", "0.16", "sawtooth", "560-300", "lowpass", "1600", "fade", "0", "0.16", "0.1", "pad", "0", "0.12", "repeat", "1", "norm", "-3"}}},
        {"DOG EYE LEFT.mp3", {SoundKind::Effect, 1, {"synth", "0.35", "sawtooth", "700-520", "lowpass", "1800", "tremolo", "12", "30", "fade", "0.02", "0.35", "0.15", "norm", "-5"}}},
        {"DOG EYE RIGHT.mp3", {SoundKind::Effect, 1, {"synth", "0.35", "sawtooth", "520-700", "lowpass", "1800", "tremolo", "12", "30", "fade", "0.02", "0.35", "0.15", "norm", "-5"}}},
        {"DOG EYE UP.mp3", {SoundKind::Effect, 1, {"synth", "0.4", "sawtooth", "420-900", "lowpass", "1800", "fade", "0.02", "0.4", "0.15", "norm", "-5"}}},
        {"DOG EYE DOWN.mp3", {SoundKind::Effect, 1, {"synth", "0.4", "sawtooth", "900-420", "lowpass", "1800", "fade", "0.02", "0.4", "0.15", "norm", "-5"}}},
        // eating, drinking, wiping
        {"eating.mp3", {SoundKind::Effect, 1, {"synth", "1.4", "brownnoise", "tremolo", "4.5", "100", "lowpass", "1200", "fade", "0.05", "1.4", "0.3", "norm", "-4"}}},
        {"drink.mp3", {SoundKind::Effect, 1, {"synth", "1.2", "sine", "260-120", "tremolo", "3.3", "100", "lowpass", "800", "fade", "0.05", "1.2", "0.2", "norm", "-4"}}},
        {"MOUTH WIPE.mp3", {SoundKind::Effect, 1, {"synth", "0.9", "pinknoise", "tremolo", "7", "80", "bandpass", "2200", "1.2q", "fade", "0.05", "0.9", "0.2", "norm", "-6"}}},
        // bedtime
        {"Kiss.mp3", {SoundKind::Effect, 2, {"synth", "0.3", "sine", "1700-500", "whitenoise", "remix", "1v0.8,2v0.1", "tremolo", "30", "60", "fade", "0.01", "0.3", "0.2", "norm", "-5"}}},
        {"BALL BOUNCE.mp3", {SoundKind::Effect, 1, {"synth", "0.14", "sine", "220-70", "fade", "0", "0.14", "0.12", "pad", "0", "0.12", ":", "synth", "0.1", "sine", "200-80", "fade", "0", "0.1", "0.09", "gain", "-8"}}},
        {"light off.mp3", {SoundKind::Effect, 1, {"synth", "0.03", "whitenoise", "highpass", "1500", "pad", "0", "0.09", ":", "synth", "0.04", "whitenoise", "highpass", "900", "gain", "-4"}}},
        {"Snoring.mp3", {SoundKind::Effect, 2, {"synth", "1.8", "brownnoise", "sine", "70", "remix", "1v0.7,2v0.4", "tremolo", "0.55", "100", "lowpass", "500", "fade", "0.3", "1.8", "0.5", "norm", "-4"}}},
        // the three music loops
        {"main screen music.mp3", {SoundKind::Music, 2, tune({"C5,C3", "E5,C3", "G5,G3", "E5,G3", "F5,F3", "A5,F3", "G5,C3:2",
                                                            "D5,G2", "F5,G2", "E5,C3", "C5,C3", "D5,G2", "E5,G2", "C5,C3:2",
                                                            "E5,C3", "G5,C3", "C6,A3", "A5,A3", "G5,F3", "F5,F3", "E5,G3:2",
                                                            "D5,G2", "E5,G2", "F5,G2", "D5,G2", "C5,C3:4"},
                                                           0.4, "pluck", -6)}},
        {"level  screen music.mp3", {SoundKind::Music, 2, tune({"G4,G2", "B4,G2", "D5,D3", "B4,D3", "C5,C3", "E5,C3", "D5,G2:2",
                                                              "A4,D3", "C5,D3", "B4,G2", "G4,G2", "A4,D3", "B4,D3", "G4,G2:2",
                                                              "B4,G2", "D5,G2", "G5,E3", "E5,E3", "D5,C3", "C5,C3", "B4,D3:2",
                                                              "A4,D3", "B4,D3", "C5,D3", "A4,D3", "G4,G2:4"},
                                                             0.4, "pluck", -6)}},
        {"sleep music.mp3", {SoundKind::Music, 2, tune({"E5,C3:2", "G5,C3", "E5,C3:2", "G5,C3", "E5,G2", "G5,G2", "C6,G2", "B5,G2:2", "A5,G2",
                                                      "A5,F3:2", "G5,F3", "D5,G2:2", "E5,G2", "F5,G2:2", "D5,G2", "C5,C3:3"},
                                                     0.45, "sine", -9)}},
    };
    return table;
}

}  // namespace

// The match is exact, including case and double spaces. A name that is no sound at all also comes
// back as Voice, so callers check the extension themselves.
SoundKind soundKindOf(const std::string& name) {
    auto it = recipes().find(name);
    return it == recipes().end() ? SoundKind::Voice : it->second.kind;
}

std::vector<std::string> synthesisedSoundNames() {
    std::vector<std::string> names;
    // The map keeps its keys sorted, so the names come out in the same order on each run.
    for (const auto& [name, recipe] : recipes()) names.push_back(name);
    return names;
}

std::vector<std::string> soxSynthesisArgs(const std::string& name, const std::string& wavPath) {
    // `at` throws for a name without a recipe, so call this only when `soundKindOf` gives
    // something other than Voice, as `soundJob` does.
    const SoxRecipe& r = recipes().at(name);
    // Position matters to sox: the options before `-n` describe the generated input, and those
    // before the path describe the output. Synthesis thus runs at 44100 Hz with one channel per
    // tone and is written as 16-bit mono at 22050 Hz. `-R` seeds the random generators with a
    // fixed number, so noise recipes repeat exactly and an unchanged recipe does not alter the
    // pack.
    std::vector<std::string> argv = {"sox", "-R", "-r", "44100", "-c", std::to_string(r.tones), "-n",
                                     "-r", "22050", "-c", "1", "-b", "16", wavPath};
    // The effects must follow the output path, because sox takes the words after it as the effects
    // chain.
    argv.insert(argv.end(), r.effects.begin(), r.effects.end());
    return argv;
}
