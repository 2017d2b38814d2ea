#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <sstream>

#include "Inventory.h"
#include "Output.h"
#include "SoundFiles.h"
#include "toolkit/CaptionTable.h"

std::vector<std::string> soxSynthesisArgs(const std::string& name, const std::string& wavPath);  // SoundRecipes.cpp

std::string sentenceOf(const std::string& name) {
    std::string s = name;
    if (s.size() >= 4 && s.compare(s.size() - 4, 4, ".mp3") == 0) s.resize(s.size() - 4);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string spokenTextOf(const CaptionRow& row, int language) {
    if (row.spoken[language]) return row.spoken[language];
    return row.text[language] ? row.text[language] : "";
}

std::string spokenEnglishOf(const std::string& name) {
    for (const CaptionRow& row : captionTable())
        if (name == row.file) return spokenTextOf(row, kEnglish);
    return sentenceOf(name);
}

namespace {

// The espeak-ng voice of each language: the same bright, friendly variant in each.
struct Voice {
    const char* language;
    const char* espeak;
};
constexpr Voice kVoices[] = {
    {"en", "en-us+f3"}, {"es", "es-419+f3"}, {"fr", "fr-fr+f3"}, {"de", "de+f3"}, {"pt-BR", "pt-br+f3"}, {"hi", "hi+f3"},
};

}  // namespace

const char* espeakVoiceOf(const std::string& language) {
    for (const Voice& v : kVoices)
        if (language == v.language) return v.espeak;
    return nullptr;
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

// A bright, friendly voice at a child's pace (words a minute); espeak-ng writes 22050 Hz mono.
constexpr int kPace = 140;
ToolStep speak(const char* voice, const std::string& sentence, const std::string& wav, int pace = kPace) {
    return {{"espeak-ng", "-v", voice, "-s", std::to_string(pace), "-p", "62", "-a", "160", "-w", wav, sentence},
            wholeWav(wav)};
}

// The screens give each line about as long as it takes in English (a sound action may cut it, the
// next line may follow): a translation that runs much longer is spoken again a little faster.
constexpr double kLongerThanEnglish = 1.2;
constexpr int kFastestPace = 185;

// Mono at a low constant bit rate keeps the pack small; no tags, no replay-gain pass.
ToolStep encode(SoundKind kind, const std::string& wav, const std::string& outPath) {
    std::string bitrate = kind == SoundKind::Music ? "40" : "32";
    return {{"lame", "--silent", "--noreplaygain", "-m", "m", "--cbr", "-b", bitrate, wav, outPath},
            wholeMp3Of(wav, outPath)};
}

std::string wavOf(const std::string& scratchDir, int index) {
    return scratchDir + "/sound-" + std::to_string(index) + ".wav";
}

}  // namespace

ToolJob soundJob(const std::string& name, const std::string& scratchDir, const std::string& outPath, int index) {
    std::string wav = wavOf(scratchDir, index);
    ToolJob job;
    job.what = "\"" + name + "\"";
    SoundKind kind = soundKindOf(name);
    if (kind == SoundKind::Voice)
        job.steps.push_back(speak(espeakVoiceOf("en"), spokenEnglishOf(name), wav));
    else
        job.steps.push_back({soxSynthesisArgs(name, wav), wholeWav(wav)});
    job.steps.push_back(encode(kind, wav, outPath));
    return job;
}

std::vector<std::string> translatedLanguages() {
    std::vector<std::string> codes;
    for (const Language& l : languages().subspan(1)) codes.push_back(l.code);
    return codes;
}

std::vector<TranslatedLine> translatedLines(const std::vector<std::string>& names, std::vector<std::string>& problems) {
    std::vector<TranslatedLine> lines;
    for (const std::string& code : translatedLanguages()) {
        if (!espeakVoiceOf(code)) {
            problems.push_back("no espeak-ng voice is set for the language \"" + code + "\"");
            continue;
        }
        int language = *languageIndex(code);
        for (const auto& name : names) {
            if (extensionOf(name) != ".mp3" || soundKindOf(name) != SoundKind::Voice) continue;
            for (const CaptionRow& row : captionTable())
                if (name == row.file && row.text[language])
                    lines.push_back({code + "/" + name, code, spokenTextOf(row, language)});
        }
    }
    return lines;
}

ToolJob translatedJob(const TranslatedLine& line, const std::string& scratchDir, const std::string& outPath, int index) {
    std::string wav = wavOf(scratchDir, index), english = scratchDir + "/english-" + std::to_string(index) + ".wav";
    const char* voice = espeakVoiceOf(line.language);
    ToolJob job;
    job.what = "\"" + line.file + "\"";
    // The English line, spoken as the pack speaks it, is the measure of the time the line has.
    std::string name = line.file.substr(line.file.find('/') + 1);
    job.steps.push_back(speak(espeakVoiceOf("en"), spokenEnglishOf(name), english));
    job.steps.push_back(speak(voice, line.sentence, wav));
    ToolStep faster = speak(voice, line.sentence, wav);
    faster.adjust = [english, wav, voice, sentence = line.sentence](std::vector<std::string>& argv) {
        std::string problem;
        double allowed = wavSecondsOf(english, problem) * kLongerThanEnglish, took = wavSecondsOf(wav, problem);
        if (took <= allowed || allowed <= 0) {
            argv.clear();
            return;
        }
        int pace = std::min(kFastestPace, static_cast<int>(std::ceil(kPace * took / allowed)));
        argv = speak(voice, sentence, wav, pace).argv;
    };
    job.steps.push_back(faster);
    job.steps.push_back(encode(SoundKind::Voice, wav, outPath));
    return job;
}

std::string voiceSizes(const std::vector<std::string>& names, const std::vector<TranslatedLine>& translated,
                       const std::string& out) {
    struct Tally {
        int files = 0;
        uintmax_t bytes = 0;
    };
    std::vector<std::pair<std::string, Tally>> tallies = {{"en", {}}};
    for (const auto& code : translatedLanguages()) tallies.push_back({code, {}});
    auto add = [&](const std::string& language, const std::string& file) {
        std::error_code ec;
        uintmax_t size = std::filesystem::file_size(std::filesystem::path(out) / file, ec);
        for (auto& [code, t] : tallies)
            if (code == language && !ec) t.files += 1, t.bytes += size;
    };
    for (const auto& name : names)
        if (extensionOf(name) == ".mp3" && soundKindOf(name) == SoundKind::Voice) add("en", name);
    for (const auto& line : translated) add(line.language, line.file);
    std::string text;
    for (const auto& [code, t] : tallies)
        text += (text.empty() ? "" : ", ") + code + " " + std::to_string(t.files) + " files " +
                std::to_string((t.bytes + 512) / 1024) + " KB";
    return text;
}
