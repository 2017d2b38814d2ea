#include "Sounds.h"

#include <iomanip>
#include <sstream>

#include "Output.h"
#include "SoundFiles.h"

std::vector<std::string> soxSynthesisArgs(const std::string& name, const std::string& wavPath);  // SoundRecipes.cpp

std::string sentenceOf(const std::string& name) {
    std::string s = name;
    if (s.size() >= 4 && s.compare(s.size() - 4, 4, ".mp3") == 0) s.resize(s.size() - 4);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

namespace {

std::string seconds(double s) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(2) << s << " s";
    return out.str();
}

double wavSecondsOf(const std::string& path, std::string& problem) {
    std::vector<uint8_t> bytes;
    readFileBytes(path, bytes);
    return wavSeconds(bytes, problem);
}

// The WAV a voice or noise step writes must be whole.
std::function<std::string()> wholeWav(const std::string& wav) {
    return [wav] {
        std::string problem;
        wavSecondsOf(wav, problem);
        return problem;
    };
}

// The encoder's MP3 must be whole frames and last at least as long as the WAV it was made from
// (the encoder adds a little silence at both ends, never takes any away).
std::function<std::string()> wholeMp3Of(const std::string& wav, const std::string& mp3) {
    return [wav, mp3] {
        std::vector<uint8_t> bytes;
        if (!readFileBytes(mp3, bytes) || bytes.empty()) return std::string("wrote no file");
        int frames = 0;
        double got = mp3Seconds(bytes, frames);
        if (got == 0) return std::string("wrote something that is not whole MP3 frames");
        std::string problem;
        double want = wavSecondsOf(wav, problem);
        if (got < want) return "wrote a cut-short MP3 (" + seconds(got) + " of " + seconds(want) + ")";
        return std::string();
    };
}

}  // namespace

ToolJob soundJob(const std::string& name, const std::string& scratchDir, const std::string& outPath, int index) {
    std::string wav = scratchDir + "/sound-" + std::to_string(index) + ".wav";
    ToolJob job;
    job.what = "\"" + name + "\"";
    SoundKind kind = soundKindOf(name);
    if (kind == SoundKind::Voice) {
        // A bright, friendly voice at a child's pace; espeak-ng writes 22050 Hz mono.
        job.steps.push_back({{"espeak-ng", "-v", "en-us+f3", "-s", "140", "-p", "62", "-a", "160", "-w", wav,
                              sentenceOf(name)},
                             wholeWav(wav)});
    } else {
        job.steps.push_back({soxSynthesisArgs(name, wav), wholeWav(wav)});
    }
    // Mono at a low constant bit rate keeps the pack small; no tags, no replay-gain pass.
    std::string bitrate = kind == SoundKind::Music ? "40" : "32";
    job.steps.push_back({{"lame", "--silent", "--noreplaygain", "-m", "m", "--cbr", "-b", bitrate, wav, outPath},
                         wholeMp3Of(wav, outPath)});
    return job;
}
