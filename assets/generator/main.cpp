// The asset-pack generator: makes every file of the inventory into one flat folder.
//
//   assetgen --inventory DIR --out DIR [--art DIR] [--font FILE]... [--jobs N] [--stamp FILE] [--no-contact-sheet]
//
// A file of that name in the --art folder is copied as it is instead of being generated (real
// art replaces the generated pack file by file). Each --font file (the labels' fonts, from
// Debian's font packages) is copied into the pack's fonts/ folder under its own name, unless the
// art folder has fonts/NAME. Files whose bytes did not change are not rewritten. Exit status 0 on
// success, 1 with one line per problem otherwise.

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "ContactSheet.h"
#include "Inventory.h"
#include "Output.h"
#include "Particles.h"
#include "PictureBook.h"
#include "Processes.h"
#include "Puppet.h"
#include "ShapedText.h"
#include "Sounds.h"

namespace fs = std::filesystem;

namespace {

// Only inventory and out are required. An empty art or stamp switches that feature off, and jobs
// at 0 lets generate() choose the number from the processor.
struct Options {
    std::string inventory, out, art, stamp;
    std::vector<std::string> fonts;
    int jobs = 0;
    bool contactSheet = true;
};

bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps past the value it takes, so the loop does not read it as an option. With nothing
        // left it returns false, and an option such as a final "--out" falls through every test to
        // the error message below.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string n;
        if (a == "--inventory" && value(o.inventory)) continue;
        if (a == "--out" && value(o.out)) continue;
        if (a == "--art" && value(o.art)) continue;
        if (a == "--stamp" && value(o.stamp)) continue;
        if (a == "--font" && value(n)) {
            o.fonts.push_back(n);
            continue;
        }
        if (a == "--jobs" && value(n)) {
            // Text that is not a number gives 0, which means the same as leaving the option out.
            o.jobs = std::atoi(n.c_str());
            continue;
        }
        if (a == "--no-contact-sheet") {
            o.contactSheet = false;
            continue;
        }
        std::fprintf(stderr, "assetgen: unknown or incomplete option %s\n", a.c_str());
        return false;
    }
    if (o.inventory.empty() || o.out.empty()) {
        std::fprintf(stderr, "usage: assetgen --inventory DIR --out DIR [--art DIR] [--font FILE]... [--jobs N] [--stamp FILE]\n");
        return false;
    }
    return true;
}

// The external tools and the Debian packages that bring them.
bool toolsPresent() {
    const std::pair<const char*, const char*> tools[] = {{"espeak-ng", "espeak-ng"}, {"sox", "sox"}, {"lame", "lame"}};
    std::string missing, packages;
    // Goes through all the tools before reporting, so one message names everything to install:
    // without sox and lame it reads "sox, lame not found" and lists both packages.
    for (auto [tool, package] : tools) {
        if (!findOnPath(tool).empty()) continue;
        missing += std::string(missing.empty() ? "" : ", ") + tool;
        packages += std::string(" ") + package;
    }
    if (missing.empty()) return true;
    std::fprintf(stderr, "asset pack: %s not found; install the Debian package(s):%s\n", missing.c_str(), packages.c_str());
    return false;
}

// What makes each file of the pack.
enum class Maker { Picture, Sound, Particle, Puppet };

// What generate() knows about each file before it draws anything. A name has one entry in makers,
// and the maker tells which of the other maps holds its content; sounds have none. The pictures
// point at the recipes of the PictureBook, which therefore has to outlive the drawing.
struct Plan {
    std::map<std::string, Maker> makers;
    std::map<std::string, const PictureRecipe*> pictures;
    std::map<std::string, std::string> texts;  // plist and puppet JSON/atlas contents
    std::map<std::string, std::vector<uint8_t>> blobs;  // puppet pages
};

// Gathers problems and counts rewritten files for the whole run. The drawing threads call
// problem() and installed() at the same time, hence the lock and the atomic counter; ok() and
// print() take no lock and are called only while no drawing thread runs.
class Report {
public:
    void problem(const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex_);
        problems_.push_back(line);
    }
    void installed(bool changed) { changed_ += changed ? 1 : 0; }
    bool ok() const { return problems_.empty(); }
    int changed() const { return changed_; }
    void print() const {
        for (const auto& p : problems_) std::fprintf(stderr, "asset pack: %s\n", p.c_str());
    }

private:
    std::mutex mutex_;
    std::vector<std::string> problems_;
    std::atomic<int> changed_{0};
};

// A failed write becomes a problem line instead of ending the run, so one run can name several bad
// files.
void install(const std::string& path, const std::vector<uint8_t>& bytes, Report& report) {
    bool changed = false;
    std::string why;
    if (!installBytes(path, bytes, changed, why)) report.problem(why);
    report.installed(changed);
}

}  // namespace

static int generate(int argc, char** argv);

int main(int argc, char** argv) {
    // generate() has returned, and its canvases and other locals are gone, before the libraries'
    // shared data is dropped; cairo must have no live objects when its static data is reset.
    int status = generate(argc, argv);
    // Drop cairo's and fontconfig's caches, so that a leak checker (the sanitizer build) sees a
    // clean exit.
    releaseShapedText();
    // Before FcFini(), because cairo's font caches hold fontconfig objects.
    cairo_debug_reset_static_data();
    FcFini();
    return status;
}

// Works in stages: check options, tools and inventory; match recipes against the inventory and
// stop on any mismatch; run the sound tools beside the drawing threads; then, with all threads
// joined, install sounds, fonts and the contact sheet. The stamp comes last, so it is touched only
// when no problem was reported.
static int generate(int argc, char** argv) {
    auto started = std::chrono::steady_clock::now();
    Options opt;
    if (!parseOptions(argc, argv, opt)) return 1;
    if (!toolsPresent()) return 1;

    Inventory inventory;
    std::string why;
    if (!readInventory(opt.inventory, inventory, why)) {
        std::fprintf(stderr, "asset pack: %s\n", why.c_str());
        return 1;
    }
    std::error_code ec;
    fs::create_directories(opt.out, ec);
    if (ec) {
        std::fprintf(stderr, "asset pack: cannot create %s: %s\n", opt.out.c_str(), ec.message().c_str());
        return 1;
    }

    // Gather every recipe under the name it makes.
    PictureBook book;
    addAllPictures(book);
    Plan plan;
    Report report;
    // emplace() leaves an existing entry alone, so a second recipe for a name is reported and the
    // first stays as its maker.
    auto claim = [&](const std::string& name, Maker m) {
        if (!plan.makers.emplace(name, m).second) report.problem("two recipes make \"" + name + "\"");
    };
    for (const auto& r : book.recipes()) {
        claim(r.name, Maker::Picture);
        plan.pictures[r.name] = &r;
    }
    for (const auto& d : particleDefinitions()) {
        claim(d.name, Maker::Particle);
        plan.texts[d.name] = d.plist;
    }
    // Each puppet claims three files: its JSON, its atlas and the page picture, whose name
    // writePuppet() chooses.
    for (const Puppet& p : {makeBuilder(), makeGirl(1), makeGirl(2), makeDog()}) {
        PuppetFiles files = writePuppet(p);
        claim(p.name + ".json", Maker::Puppet);
        claim(p.name + ".atlas", Maker::Puppet);
        claim(files.pageName, Maker::Puppet);
        plan.texts[p.name + ".json"] = files.json;
        plan.texts[p.name + ".atlas"] = files.atlas;
        plan.blobs[files.pageName] = files.page;
    }
    std::set<std::string> listed(inventory.names.begin(), inventory.names.end());
    for (const auto& name : inventory.names) {
        if (plan.makers.count(name)) continue;
        // Any .mp3 is accepted without a recipe, since soundJob() speaks those that are not music
        // or noises. Other names need a maker from the loops above.
        if (extensionOf(name) == ".mp3") {
            plan.makers[name] = Maker::Sound;
            continue;
        }
        report.problem("no recipe makes \"" + name + "\" (listed in the inventory)");
    }
    // The opposite check: a recipe for an unlisted file would never be drawn, because the workers
    // go through the inventory.
    for (const auto& [name, maker] : plan.makers)
        if (!listed.count(name)) report.problem("\"" + name + "\" has a recipe but is not in the inventory");
    // Sound entries in the plan were taken from the inventory itself, so the check above cannot
    // catch a sox recipe with an unlisted name.
    for (const auto& name : synthesisedSoundNames())
        if (!listed.count(name)) report.problem("the sound recipe \"" + name + "\" is not in the inventory");
    std::vector<std::string> voiceProblems;
    std::vector<TranslatedLine> translated = translatedLines(inventory.names, voiceProblems);
    for (const auto& p : voiceProblems) report.problem(p);
    // All mismatches are printed together, before any tool is started or any pack file written.
    if (!report.ok()) {
        report.print();
        return 1;
    }

    // An empty result means "generate it": there is no art folder, or it has no regular file of
    // that name. Names may carry a folder, as in "es/WOW .mp3".
    auto artFor = [&](const std::string& name) -> std::string {
        if (opt.art.empty()) return "";
        fs::path p = fs::path(opt.art) / name;
        return fs::is_regular_file(p) ? p.string() : "";
    };

    // mkdtemp() writes the final name into this array, so it must be writable, and scratch points
    // into it.
    char scratchTemplate[] = "/tmp/plumwick-assets-XXXXXX";
    const char* scratch = mkdtemp(scratchTemplate);
    if (!scratch) {
        std::fprintf(stderr, "asset pack: cannot make a scratch folder in /tmp\n");
        return 1;
    }
    // hardware_concurrency() may return 0, which becomes 1; 16 processors give 6. A number from
    // --jobs is used as it is, even above 6.
    int jobs = opt.jobs > 0 ? opt.jobs : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 6);

    // Sounds run as external tools on their own threads while the pictures are drawn here.
    std::vector<ToolJob> soundJobs;
    // Entry i belongs to soundJobs[i], and later to soundFailures[i], so the lists must grow
    // together.
    std::vector<std::pair<std::string, std::string>> soundOutputs;  // scratch mp3 -> pack path
    for (const auto& name : inventory.names) {
        if (plan.makers[name] != Maker::Sound || !artFor(name).empty()) continue;
        // The job's index keeps scratch names apart. English and translated lines share one count:
        // after 40 English jobs, numbered 0 to 39, the first translation writes out-40.mp3.
        std::string tmp = std::string(scratch) + "/out-" + std::to_string(soundJobs.size()) + ".mp3";
        soundJobs.push_back(soundJob(name, scratch, tmp, static_cast<int>(soundJobs.size())));
        soundOutputs.push_back({tmp, (fs::path(opt.out) / name).string()});
    }
    // The other languages' voice lines, each language in its own folder beside the English files.
    std::vector<std::string> translatedArt;
    // Made before the drawing threads start, because the translated copies of pictures go into
    // these folders too.
    for (const std::string& code : translatedLanguages()) {
        fs::create_directories(fs::path(opt.out) / code, ec);
        if (ec) report.problem("cannot create " + (fs::path(opt.out) / code).string() + ": " + ec.message());
    }
    for (const TranslatedLine& line : translated) {
        if (!artFor(line.file).empty()) {
            translatedArt.push_back(line.file);
            continue;
        }
        std::string tmp = std::string(scratch) + "/out-" + std::to_string(soundJobs.size()) + ".mp3";
        soundJobs.push_back(translatedJob(line, scratch, tmp, static_cast<int>(soundJobs.size())));
        soundOutputs.push_back({tmp, (fs::path(opt.out) / line.file).string()});
    }
    std::vector<std::string> soundFailures;
    // The thread works on these variables by reference, so neither the jobs nor the failures may
    // be touched until it is joined.
    std::thread soundThread([&] { soundFailures = runToolJobs(soundJobs, jobs, scratch); });

    ContactSheet sheet;
    std::mutex sheetMutex;
    std::vector<std::string> order = inventory.names;
    std::atomic<size_t> next{0};
    auto drawWorker = [&] {
        // The atomic counter gives each index to one worker. With three names and two workers, 0,
        // 1 and 2 are drawn, and 3 and 4 end the loops.
        for (size_t i = next++; i < order.size(); i = next++) {
            const std::string& name = order[i];
            std::string outPath = (fs::path(opt.out) / name).string();
            std::string art = artFor(name);
            // The name must already be a key, as the checks before drawing ensure: [] would insert
            // a missing one into a map that the threads share. The same holds for the other maps
            // of the plan.
            Maker maker = plan.makers[name];
            if (maker == Maker::Sound) continue;
            std::vector<uint8_t> bytes;
            if (!art.empty()) {
                if (!readFileBytes(art, bytes)) report.problem("cannot read " + art);
            } else if (maker == Maker::Picture) {
                // Reached only without art for the plain name; when there is art, no language
                // copies are made here. The recipe is painted first in English, since the canvas
                // can tell whether it has words only after painting.
                const PictureRecipe& r = *plan.pictures[name];
                Canvas c(r.width, r.height);
                r.paint(c);
                bytes = c.png();
                // A picture with words: each language's copy in its folder, the same size.
                if (c.hasWords())
                    for (size_t i = 0; i < translatedLanguages().size(); ++i) {
                        std::string copy = translatedLanguages()[i] + "/" + name;
                        std::vector<uint8_t> copyBytes;
                        if (std::string copyArt = artFor(copy); !copyArt.empty()) {
                            if (!readFileBytes(copyArt, copyBytes)) report.problem("cannot read " + copyArt);
                        } else {
                            Canvas translated(r.width, r.height);
                            translated.setLanguage(static_cast<int>(i) + 1);  // English is the first
                            r.paint(translated);
                            // Goes on to the next language and writes no copy for this one.
                            if (!translated.hasOwnWords()) continue;  // the English picture says it
                            copyBytes = translated.png();
                        }
                        install((fs::path(opt.out) / copy).string(), copyBytes, report);
                    }
            } else if (plan.blobs.count(name)) {
                bytes = plan.blobs[name];
            } else {
                const std::string& t = plan.texts[name];
                bytes.assign(t.begin(), t.end());
            }
            install(outPath, bytes, report);
            if (opt.contactSheet && extensionOf(name) == ".png") {
                // Workers finish pictures at the same time, and the sheet is shared. It gets the
                // pictures under their inventory names, not the language copies.
                std::lock_guard<std::mutex> lock(sheetMutex);
                sheet.add(name, bytes);
            }
        }
    };
    std::vector<std::thread> drawers;
    // One of the jobs is left to the sound tools: 6 gives five drawing threads, while 1 still
    // gives one. This thread only waits for them.
    for (int t = 0; t < std::max(1, jobs - 1); ++t) drawers.emplace_back(drawWorker);
    for (auto& t : drawers) t.join();
    soundThread.join();

    // A sound whose tool failed or was cut short leaves the pack's file as it was.
    for (size_t i = 0; i < soundOutputs.size(); ++i) {
        std::vector<uint8_t> bytes;
        // An empty string at the job's index means its tools succeeded; only then is the scratch
        // MP3 read and moved into the pack.
        if (!soundFailures[i].empty())
            report.problem(soundFailures[i]);
        else if (!readFileBytes(soundOutputs[i].first, bytes))
            report.problem("cannot read " + soundOutputs[i].first);
        else
            install(soundOutputs[i].second, bytes, report);
    }
    // Recordings from the art folder had no job above, so English and translated ones are copied
    // here together.
    std::vector<std::string> artSounds = translatedArt;
    for (const auto& name : inventory.names)
        if (plan.makers[name] == Maker::Sound && !artFor(name).empty()) artSounds.push_back(name);
    for (const auto& name : artSounds) {
        std::string art = artFor(name);
        std::vector<uint8_t> bytes;
        if (!readFileBytes(art, bytes)) report.problem("cannot read " + art);
        install((fs::path(opt.out) / name).string(), bytes, report);
    }
    // The labels' fonts, which the game reads from the pack like any asset.
    if (!opt.fonts.empty()) {
        fs::create_directories(fs::path(opt.out) / "fonts", ec);
        if (ec) report.problem("cannot create " + (fs::path(opt.out) / "fonts").string() + ": " + ec.message());
    }
    for (const auto& font : opt.fonts) {
        // Only the file name is kept, so "some/folder/Label.ttf" becomes "fonts/Label.ttf"; two
        // fonts with the same file name would land on the same path.
        std::string name = "fonts/" + fs::path(font).filename().string();
        std::string from = artFor(name).empty() ? font : artFor(name);
        std::vector<uint8_t> bytes;
        if (!readFileBytes(from, bytes)) report.problem("cannot read the font " + from);
        else install((fs::path(opt.out) / name).string(), bytes, report);
    }
    // Rendered after the workers are joined, when every picture has been added. It counts as a
    // rewritten file if its bytes changed.
    if (opt.contactSheet) install((fs::path(opt.out) / "contact-sheet.png").string(), sheet.render(), report);
    // By now the finished MP3s have been read. The error is ignored, so a scratch folder left
    // behind does not fail the run.
    fs::remove_all(scratch, ec);

    if (!report.ok()) {
        report.print();
        return 1;
    }
    if (!opt.stamp.empty()) {
        bool changed = false;
        if (!installText(opt.stamp, "plumwick asset pack\n", changed, why)) {
            std::fprintf(stderr, "asset pack: %s\n", why.c_str());
            return 1;
        }
        // The stamp's text is the same each time and an unchanged file is not rewritten, so its
        // time is set by hand to show that this run succeeded.
        fs::last_write_time(opt.stamp, fs::file_time_type::clock::now(), ec);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("asset pack: %zu files, %zu voice lines in %zu more languages and %zu fonts in %s (%d rewritten) in %.1f s\n",
                inventory.names.size(), translated.size(), translatedLanguages().size(), opt.fonts.size(), opt.out.c_str(),
                report.changed(), seconds);
    // Reads the sizes from the output folder, so it has to follow the installs; files copied from
    // the art folder are counted too.
    std::printf("asset pack: voice lines by language: %s\n", voiceSizes(inventory.names, translated, opt.out).c_str());
    return 0;
}
