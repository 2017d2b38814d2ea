/*
 * Examines the per-language subfolders and reports where they differ from what the game can use.
 * checkLanguages makes one report per language after the first, testing each voice file of the
 * caption table and each inventory picture that has a copy in the language's folder.
 * printLanguages turns the reports into text; runCheck also takes the misfits from them as
 * problems. Voice files that cannot play are only listed as fallbacks.
 */
#include "app/assetcheck/LanguageCheck.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#include "media/AssetFile.h"
#include "media/AudioDuration.h"
#include "media/SoundProbe.h"
#include "app/AssetInventory.h"
#include "toolkit/CaptionTable.h"
#include "toolkit/Languages.h"

namespace assetcheck {

namespace fs = std::filesystem;

namespace {
// Why the copy at `path` does not play as the game plays an effect; "" when it does.
std::string whyNotPlayable(const fs::path& path, vellum::SoundProbe& probe) {
    std::error_code ec;
    // The tests run from presence to readability to decoding and stop at the first failure, so the
    // answer names the most basic cause.
    if (std::string what = vellum::notAFile(path.string()); !what.empty()) return what + ", not a file";
    if (!fs::is_regular_file(path, ec)) return "missing";
    std::string tooLarge;
    auto bytes = vellum::readAssetFile(path.string(), tooLarge);
    if (!bytes) return tooLarge;
    if (!vellum::mp3Duration(bytes->data(), bytes->size())) return "not MPEG audio";
    std::string why;
    // The false asks for an effect decoded whole, not a stream.
    if (!probe.seconds(path.string(), false, why)) return "the mixer cannot decode it: " + why;
    return "";
}

// Width and height from a PNG's header; false for what is not a PNG.
bool pngSize(const fs::path& path, uint32_t& w, uint32_t& h) {
    std::ifstream in(path, std::ios::binary);
    // 24 bytes reach just past the size: 8 of signature, 4 of chunk length, 4 of chunk type, then
    // width at 16 and height at 20. A shorter file fails the read.
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(std::begin(kSignature), std::end(kSignature), head) || std::string(head + 12, head + 16) != "IHDR")
        return false;
    // PNG stores numbers with the high byte first: 00 00 04 00 is 4 << 8, or 1024. The casts come
    // before the shifts because a byte of 128 or more shifted by 24 would not fit a signed int.
    auto big = [&](int at) { return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 | head[at + 3]; };
    w = big(16);
    h = big(20);
    return true;
}

std::string sizeText(uint32_t w, uint32_t h) { return std::to_string(w) + " x " + std::to_string(h); }
}  // namespace

std::vector<LanguageReport> checkLanguages(const std::string& dir) {
    std::vector<LanguageReport> reports;
    vellum::SoundProbe probe;
    // Skips the first entry, the language the others are measured against; the list must not be
    // empty.
    for (const Language& language : languages().subspan(1)) {
        std::error_code ec;
        LanguageReport report;
        report.language = language.code;
        report.folder = fs::is_directory(fs::path(dir) / language.code, ec);
        for (const CaptionRow& row : captionTable()) {
            ++report.voiceFiles;
            std::string why = whyNotPlayable(fs::path(dir) / language.code / row.file, probe);
            if (!why.empty()) report.fallbacks.push_back({row.file, why});
        }
        for (const std::string& name : assetInventory()) {
            fs::path copy = fs::path(dir) / language.code / name;
            // A picture without a copy in this language is no fault, so it is passed over and not
            // counted.
            if (copy.extension() != ".png" || !fs::is_regular_file(copy, ec)) continue;
            ++report.pictures;
            uint32_t w = 0, h = 0, ew = 0, eh = 0;
            // Any difference in size counts, without the factor of two allowed to the main
            // pictures. If the English picture has no readable PNG header there is nothing to
            // compare with, and the copy is let through.
            if (!pngSize(copy, w, h))
                report.misfits.push_back({name, "not a PNG"});
            else if (pngSize(fs::path(dir) / name, ew, eh) && (w != ew || h != eh))
                report.misfits.push_back({name, sizeText(w, h) + ", the English picture " + sizeText(ew, eh)});
        }
        reports.push_back(std::move(report));
    }
    return reports;
}

void printLanguages(const std::vector<LanguageReport>& reports, std::ostream& out) {
    for (const auto& r : reports) {
        out << "language " << r.language << ": ";
        // Without the folder each voice file would be listed as missing, so one line stands for
        // them all; there can be no pictures to report either.
        if (!r.folder) {
            out << "no folder \"" << r.language << "\"; all " << r.voiceFiles << " voice files fall back to English\n";
            continue;
        }
        out << r.voiceFiles << " voice files, ";
        if (r.fallbacks.empty()) {
            out << "none falls back to English\n";
        } else {
            out << r.fallbacks.size() << (r.fallbacks.size() == 1 ? " falls" : " fall") << " back to English:\n";
            for (const auto& f : r.fallbacks) out << "    \"" << f.file << "\": " << f.why << "\n";
        }
        if (r.pictures == 0) continue;
        out << "language " << r.language << ": " << r.pictures << " pictures of its own, ";
        if (r.misfits.empty()) {
            out << "each the size of the English one\n";
            continue;
        }
        out << r.misfits.size() << " not the size of the English one:\n";
        for (const auto& f : r.misfits) out << "    \"" << f.file << "\": " << f.why << "\n";
    }
}

}  // namespace assetcheck
