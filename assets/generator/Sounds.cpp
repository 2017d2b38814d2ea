#include "Sounds.h"

std::vector<std::string> soxSynthesisArgs(const std::string& name, const std::string& wavPath);  // SoundRecipes.cpp

std::string sentenceOf(const std::string& name) {
    std::string s = name;
    if (s.size() >= 4 && s.compare(s.size() - 4, 4, ".mp3") == 0) s.resize(s.size() - 4);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

ToolJob soundJob(const std::string& name, const std::string& scratchDir, const std::string& outPath, int index) {
    std::string wav = scratchDir + "/sound-" + std::to_string(index) + ".wav";
    ToolJob job;
    job.what = "\"" + name + "\"";
    SoundKind kind = soundKindOf(name);
    if (kind == SoundKind::Voice) {
        // A bright, friendly voice at a child's pace; espeak-ng writes 22050 Hz mono.
        job.steps.push_back({{"espeak-ng", "-v", "en-us+f3", "-s", "140", "-p", "62", "-a", "160", "-w", wav,
                              sentenceOf(name)}});
    } else {
        job.steps.push_back({soxSynthesisArgs(name, wav)});
    }
    // Mono at a low constant bit rate keeps the pack small; no tags, no replay-gain pass.
    std::string bitrate = kind == SoundKind::Music ? "40" : "32";
    job.steps.push_back({{"lame", "--silent", "--noreplaygain", "-m", "m", "--cbr", "-b", bitrate, wav, outPath}});
    return job;
}
