/*
 * Walks the inventory, checks each name in the folder by the kind of file its extension promises,
 * and prints what it finds as a table. runCheck drives it: checkFolder builds one Check, whose
 * file method rules out absent and oversized files before it hands the name to a picture,
 * skeleton, particle or sound check. Each of these appends to the same rows, so one file can have
 * several. The misfitting pictures of the other languages join those rows, and the exit status
 * depends on whether any row exists.
 */
#include "app/assetcheck/AssetCheck.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iterator>
#include <ostream>
#include <sstream>

#include "app/AssetInventory.h"
#include "app/assetcheck/AssetNeeds.h"
#include "app/assetcheck/LanguageCheck.h"
#include "media/AssetFile.h"
#include "media/AudioDuration.h"
#include "media/FileLookup.h"
#include "media/SoundProbe.h"
#include "media/Texture.h"
#include "particles/ParticleLoader.h"
#include "spine/Atlas.h"
#include "spine/SkeletonJson.h"

namespace assetcheck {

namespace fs = std::filesystem;

namespace {

// One decimal, whatever the value: 12.34 becomes "12.3 s".
std::string seconds(double s) {
    std::ostringstream o;
    o << std::fixed << std::setprecision(1) << s << " s";
    return o.str();
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// One folder under check: its files, and the rows found so far.
class Check {
public:
    explicit Check(std::string dir) : dir_(std::move(dir)) {
        std::error_code ec;
        // With the error code a folder that cannot be opened gives an empty list instead of an
        // exception from the constructor.
        for (const auto& e : fs::directory_iterator(dir_, ec)) present_.push_back(e.path().filename().string());
    }

    // The order matters: existence and size are settled first, each with a return, so the checks
    // by kind run on a regular file and an absent file yields one row, not a second one about
    // decoding.
    void file(const std::string& name) {
        std::error_code ec;
        // Asked before the regular-file test, so the row can say what stands at that path instead
        // of calling it missing.
        if (std::string what = vellum::notAFile(path(name)); !what.empty()) {
            add(name, what + ", not a file", "a file of this exact name");
            return;
        }
        if (!fs::is_regular_file(path(name), ec)) {
            missing(name);
            return;
        }
        // If the size cannot be read, ec is set and the name goes on to its own check, which then
        // reports the failed read.
        if (auto size = fs::file_size(path(name), ec); !ec && size > vellum::assetSizeLimit(name).bytes) {
            std::string why;
            vellum::readAssetFile(path(name), why);  // says how large, before reading any of it
            add(name, why, "a file of a sane size");
            return;
        }
        // The extension is compared with its case, at the end of the name. A name that matches no
        // kind, such as an .atlas, needs only to be present here; its content is looked at through
        // its skeleton.
        for (const auto& k : kKinds)
            if (name.size() >= k.extension.size() &&
                name.compare(name.size() - k.extension.size(), k.extension.size(), k.extension) == 0)
                (this->*k.check)(name);
    }

    std::vector<Problem> rows;

private:
    // Ties an extension to the member function that checks such files; a new kind needs one more
    // entry in kKinds.
    struct Kind {
        std::string extension;
        void (Check::*check)(const std::string&);
    };
    static const std::vector<Kind> kKinds;

    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    std::vector<uint8_t> bytes(const std::string& name) const {
        std::string why;  // a file too large or no file at all reads as nothing, and fails its check
        return vellum::readAssetFile(path(name), why).value_or(std::vector<uint8_t>{});
    }
    std::string text(const std::string& name) const {
        auto b = bytes(name);
        return {b.begin(), b.end()};
    }
    void add(const std::string& file, const std::string& what, const std::string& needs) {
        rows.push_back({file, what, needs});
    }

    void missing(const std::string& name) {
        // A name that differs only in case or blanks is the usual slip: say which file is there.
        auto squeeze = [](const std::string& s) {
            std::string out;
            for (char c : lower(s))
                if (c != ' ') out += c;
            return out;
        };
        // Compares both names lowercased and without spaces: "Red Ball.png" and "redball.png" both
        // become "redball.png". The first match in directory order is the one named.
        for (const auto& p : present_)
            if (squeeze(p) == squeeze(name)) {
                add(name, "missing; \"" + p + "\" is there", "this exact name, byte for byte");
                return;
            }
        add(name, "missing", "this exact name, byte for byte");
    }

    void picture(const std::string& name) {
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        std::string why;
        if (!vellum::decodeImage(bytes(name), w, h, rgba, why)) {
            add(name, "does not decode: " + why, "a PNG picture");
            return;
        }
        // Only the pictures listed in playSizes have a size to keep; for the others decoding is
        // enough.
        for (const auto& s : playSizes()) {
            if (name != s.file) continue;
            // Both limits are inclusive. For a wanted width of 100 and a factor of 2, 50 and 200
            // pass, while 49 (98 < 100) and 201 (201 > 200) do not.
            auto off = [](int got, int want) { return got * kSizeFactor < want || got > want * kSizeFactor; };
            if (off(w, s.width) || off(h, s.height))
                add(name, std::to_string(w) + " x " + std::to_string(h) + " pixels",
                    "about " + std::to_string(s.width) + " x " + std::to_string(s.height) + " (within " +
                        std::to_string(static_cast<int>(kSizeFactor)) + "x): a " + s.role);
        }
    }

    void skeleton(const std::string& name) {
        // Cuts off the five characters of ".json". That is sound only because kKinds sends names
        // with this ending here.
        std::string base = name.substr(0, name.size() - 5);
        auto names = std::find_if(puppetNames().begin(), puppetNames().end(),
                                  [&](const PuppetNames& p) { return p.puppet == base; });
        std::string atlasName = base + ".atlas";
        std::error_code ec;
        if (!fs::is_regular_file(path(atlasName), ec)) return;  // reported as missing
        auto atlas = vellum::skel::Atlas::parse(text(atlasName), atlasName, false);
        if (!atlas->ok()) {
            add(atlasName, "does not parse as an atlas", "a libGDX text atlas for " + name);
            return;
        }
        // A missing page adds a row but does not stop the check, so the skeleton's own problems
        // show in the same run.
        for (const auto& page : atlas->pages())
            if (!fs::is_regular_file(path(page.name), ec)) add(atlasName, "its page \"" + page.name + "\" is missing", "every page beside the atlas");
        std::string error;
        auto data = vellum::skel::readSkeletonJson(text(name), name, atlas, 1.0f, error);
        if (!data) {
            add(name, "does not parse: " + error, "a skeleton JSON with " + atlasName);
            return;
        }
        // A skeleton that is not among the puppets has no required names, so parsing with its
        // atlas is all it must do.
        if (names == puppetNames().end()) return;
        for (const auto& a : names->animations)
            if (!data->findAnimation(a)) add(name, "no animation \"" + a + "\"", "every animation the game plays");
        for (const auto& b : names->bones)
            if (!data->findBone(b)) add(name, "no bone \"" + b + "\"", "every bone the game follows");
        for (const auto& s : names->slots)
            if (!data->findSlot(s)) add(name, "no slot \"" + s + "\"", "every slot the game colours");
    }

    void particles(const std::string& name) {
        std::string why;
        auto def = vellum::ParticleLoader::parse(text(name), name, why);
        if (!def) {
            add(name, "does not load: " + why, "a particle definition (property list)");
            return;
        }
        std::error_code ec;
        // Image data embedded in the definition makes the file unnecessary. Otherwise only the
        // last part of the path counts: "art/spark.png" is looked for as "spark.png" in this
        // folder.
        if (!def->textureFile.empty() && def->textureData.empty() &&
            !fs::is_regular_file(path(fs::path(def->textureFile).filename().string()), ec))
            add(name, "its texture \"" + def->textureFile + "\" is missing", "the texture it names, beside it");
    }

    void sound(const std::string& name) {
        auto b = bytes(name);
        // The bytes are examined before the mixer is tried, so a WAV file under an .mp3 name is
        // named as such and not passed because the mixer could play it.
        if (!vellum::mp3Duration(b.data(), b.size())) {
            add(name, vellum::wavDuration(b.data(), b.size()) ? "a WAV file, not MP3" : "not MPEG audio", "an MP3 file");
            return;
        }
        SoundUse use = soundUse(name);
        std::string why;
        // Probes the sound the way the game plays it, as a stream or decoded whole, as soundUse
        // says.
        auto s = probe_.seconds(path(name), use.stream, why);
        if (!s) {
            add(name, "the mixer cannot decode it: " + why, "an MP3 the game's mixer plays");
            return;
        }
        // Loops have only a lower limit and effects only an upper one; a length exactly on the
        // limit passes. A loop of 4.2 seconds gets a row, one of 5.0 does not.
        if (use.loops && *s < kLoopAtLeast)
            add(name, "lasts " + seconds(*s), "a loop of at least " + seconds(kLoopAtLeast));
        if (!use.loops && *s > kEffectAtMost)
            add(name, "lasts " + seconds(*s), "an effect of at most " + seconds(kEffectAtMost));
    }

    std::string dir_;
    // The names found in the folder when the check began; missing searches them for a near match.
    std::vector<std::string> present_;
    vellum::SoundProbe probe_;
};

const std::vector<Check::Kind> Check::kKinds = {
    {".png", &Check::picture},
    {".json", &Check::skeleton},
    {".plist", &Check::particles},
    {".mp3", &Check::sound},
};

}  // namespace

std::vector<Problem> checkFolder(const std::string& dir) {
    // Particle textures and atlas pages are looked up in the folder under check.
    auto& lookup = vellum::FileLookup::instance();
    // The lookup is a shared instance, so its paths are copied here and put back once all the
    // names are checked.
    auto saved = lookup.searchPaths();
    lookup.setSearchPaths({dir});
    Check check(dir);
    for (const auto& name : assetInventory()) check.file(name);
    lookup.setSearchPaths(saved);
    return check.rows;
}

int runCheck(const std::string& dir, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        err << "plumwick: --check-assets: \"" << dir << "\" is not a folder\n";
        return 2;
    }
    auto rows = checkFolder(dir);
    // A language's picture of another size stands where the English one would, misplaced.
    auto languagesReport = checkLanguages(dir);
    for (const auto& r : languagesReport)
        for (const auto& m : r.misfits)
            rows.push_back({r.language + "/" + m.file, m.why, "the size of the English picture"});
    // The titles take part in the width calculation, so a column is never narrower than its
    // heading even when all entries are short. The last column is not padded and needs no width.
    Problem head{"file", "what is wrong", "what the game needs"};
    size_t wf = head.file.size(), ww = head.what.size();
    for (const auto& r : rows) {
        wf = std::max(wf, r.file.size());
        ww = std::max(ww, r.what.size());
    }
    auto row = [&](const Problem& p) {
        out << std::left << std::setw(static_cast<int>(wf)) << p.file << " | " << std::setw(static_cast<int>(ww)) << p.what
            << " | " << p.needs << "\n";
    };
    if (!rows.empty()) {
        row(head);
        out << std::string(wf, '-') << "-+-" << std::string(ww, '-') << "-+-" << std::string(head.needs.size(), '-') << "\n";
        for (const auto& r : rows) row(r);
    }
    printLanguages(languagesReport, out);
    // The problem count includes the language misfits added above but not the voice files that
    // fall back to English.
    out << "summary: files=" << assetInventory().size() << " problems=" << rows.size()
        << (rows.empty() ? " ready" : " would break play") << "\n";
    return rows.empty() ? 0 : 1;
}

}  // namespace assetcheck
