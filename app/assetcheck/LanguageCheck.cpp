/*
 * Tests, for each language other than English, whether every voice file of the caption table has a
 * playable copy in that language's folder. `checkLanguages` gathers one report per language, and
 * `whyNotPlayable` supplies the reason for each copy that fails. `printLanguages` then turns the
 * finished reports into text without touching the disk again.
 */
#include "app/assetcheck/LanguageCheck.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#include "media/AssetFile.h"
#include "media/AudioDuration.h"
#include "media/SoundProbe.h"
#include "toolkit/CaptionTable.h"
#include "toolkit/Languages.h"

namespace assetcheck {

namespace fs = std::filesystem;

namespace {
// Why the copy at `path` does not play as the game plays an effect; "" when it does.
std::string whyNotPlayable(const fs::path& path, vellum::SoundProbe& probe) {
    // The tests run from cheap to costly and the first failure gives the reason. The error code
    // keeps `is_regular_file` from throwing; a path that cannot be examined counts as missing.
    std::error_code ec;
    if (std::string what = vellum::notAFile(path.string()); !what.empty()) return what + ", not a file";
    if (!fs::is_regular_file(path, ec)) return "missing";
    std::string tooLarge;
    auto bytes = vellum::readAssetFile(path.string(), tooLarge);
    if (!bytes) return tooLarge;
    // Bytes that do not parse as MPEG audio are turned down before the mixer is tried, so its
    // verdict alone is not enough.
    if (!vellum::mp3Duration(bytes->data(), bytes->size())) return "not MPEG audio";
    std::string why;
    if (!probe.seconds(path.string(), false, why)) return "the mixer cannot decode it: " + why;
    return "";
}
}  // namespace

std::vector<LanguageReport> checkLanguages(const std::string& dir) {
    std::vector<LanguageReport> reports;
    vellum::SoundProbe probe;
    // The first entry of the language table is skipped, so English must stay first and the table
    // must not be empty.
    for (const Language& language : languages().subspan(1)) {
        std::error_code ec;
        // A missing folder does not stop the row loop: each voice file then becomes a fallback,
        // while `printLanguages` sums them up in one line.
        LanguageReport report{language.code, 0, fs::is_directory(fs::path(dir) / language.code, ec), {}};
        for (const CaptionRow& row : captionTable()) {
            ++report.voiceFiles;
            std::string why = whyNotPlayable(fs::path(dir) / language.code / row.file, probe);
            if (!why.empty()) report.fallbacks.push_back({row.file, why});
        }
        reports.push_back(std::move(report));
    }
    return reports;
}

void printLanguages(const std::vector<LanguageReport>& reports, std::ostream& out) {
    for (const auto& r : reports) {
        out << "language " << r.language << ": ";
        if (!r.folder) {
            out << "no folder \"" << r.language << "\"; all " << r.voiceFiles << " voice files fall back to English\n";
            continue;
        }
        out << r.voiceFiles << " voice files, ";
        if (r.fallbacks.empty()) {
            out << "none falls back to English\n";
            continue;
        }
        out << r.fallbacks.size() << (r.fallbacks.size() == 1 ? " falls" : " fall") << " back to English:\n";
        for (const auto& f : r.fallbacks) out << "    \"" << f.file << "\": " << f.why << "\n";
    }
}

}  // namespace assetcheck
