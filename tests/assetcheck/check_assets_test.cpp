// --check-assets against the generated pack, and against a copy of it with five faults an artist
// might deliver.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <nlohmann/json.hpp>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "app/AssetInventory.h"
#include "app/assetcheck/AssetCheck.h"
#include "app/assetcheck/LanguageCheck.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are; a file that cannot be opened gives an empty string.
std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, since an empty one matches at every
// position.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
    return s;
}

// A second of silence as 16-bit mono WAV.
std::string wav() {
    // One second at 8000 samples, two bytes each, makes 16000 data bytes.
    const uint32_t rate = 8000, samples = 8000, dataBytes = samples * 2;
    std::string w = "RIFF";
    // The shifts write the low byte first, as WAV wants, whatever the byte order of the machine.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) w += static_cast<char>(v >> (8 * i)); };
    auto u16 = [&](uint16_t v) { w += static_cast<char>(v), w += static_cast<char>(v >> 8); };
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
    // data chunk's header and the samples, here 16036.
    u32(36 + dataBytes);
    w += "WAVEfmt ";
    // Chunk size 16, PCM, one channel, the sample rate, bytes per second, bytes per sample frame,
    // bits per sample.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    w += "data";
    u32(dataBytes);
    w += std::string(dataBytes, '\0');
    return w;
}

using Rows = std::vector<std::vector<std::string>>;
// Turns problems into plain string rows in the order file, what, needs, so that a whole list
// compares, and prints on failure, in one expectation. The order of the problems is kept.
Rows rowsOf(const std::vector<assetcheck::Problem>& problems) {
    Rows rows;
    for (const auto& p : problems) rows.push_back({p.file, p.what, p.needs});
    return rows;
}

}  // namespace

// Compares the complete output, so an extra line, or languages in another order, fails too. The
// file total follows the inventory, but the 66 voice files and 35 pictures are written out here
// and must change with the pack.
TEST(CheckAssets, TheGeneratedPackIsReady) {
    std::ostringstream out, err;
    EXPECT_EQ(assetcheck::runCheck(ASSET_PACK_DIR, out, err), 0) << out.str() << err.str();
    std::string languages;
    for (const char* code : {"es", "fr", "de", "pt-BR", "hi"})
        languages += "language " + std::string(code) + ": 66 voice files, none falls back to English\n" +
                     "language " + code + ": 35 pictures of its own, each the size of the English one\n";
    EXPECT_EQ(out.str(), languages + "summary: files=" + std::to_string(assetInventory().size()) + " problems=0 ready\n");
}

// A language folder that lacks a voice file, holds a copy that does not play, or is not there at
// all: the English file plays, so the check reports the fallbacks and play is not broken.
TEST(CheckAssets, VoiceFilesThatFallBackToEnglishAreReportedPerLanguage) {
    // The process id keeps test runs going on at the same time out of each other's folders; the
    // removal clears what an earlier run with the same id left behind.
    fs::path dir = fs::temp_directory_path() / ("plumwick-check-languages-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(ASSET_PACK_DIR, dir, fs::copy_options::recursive);
    fs::remove(dir / "fr" / "WOW .mp3");
    // Starts like an MP3 with an ID3 tag but holds no audio frame, so a look at the first bytes
    // alone would not catch it.
    write(dir / "de" / "PERFECT .mp3", "ID3 and nothing else");
    // A sound that is whole, but of another format than its name says.
    write(dir / "es" / "THANK YOU .mp3", wav());
    fs::remove_all(dir / "hi");

    auto reports = assetcheck::checkLanguages(dir.string());
    // The language whose folder was removed still gets its report, so the count stays five.
    ASSERT_EQ(reports.size(), 5u);
    // Collects one language's fallbacks as rows of file and reason; a language without any gives
    // an empty list.
    auto fallbacks = [&](const char* code) {
        Rows rows;
        for (const auto& r : reports)
            if (r.language == code)
                for (const auto& f : r.fallbacks) rows.push_back({f.file, f.why});
        return rows;
    };
    EXPECT_EQ(fallbacks("fr"), (Rows{{"WOW .mp3", "missing"}}));
    EXPECT_EQ(fallbacks("de"), (Rows{{"PERFECT .mp3", "not MPEG audio"}}));
    EXPECT_EQ(fallbacks("es"), (Rows{{"THANK YOU .mp3", "not MPEG audio"}}));
    EXPECT_EQ(fallbacks("pt-BR"), Rows{});
    // Without the folder, each voice file counts as a fallback of its own.
    EXPECT_EQ(fallbacks("hi").size(), 66u);

    std::ostringstream out, err;
    // Fallbacks alone leave the exit status at 0 and the problem count at zero.
    EXPECT_EQ(assetcheck::runCheck(dir.string(), out, err), 0) << out.str();
    for (const char* line : {"language fr: 66 voice files, 1 falls back to English:\n    \"WOW .mp3\": missing\n",
                             "language pt-BR: 66 voice files, none falls back to English\n",
                             "language hi: no folder \"hi\"; all 66 voice files fall back to English\n"})
        EXPECT_NE(out.str().find(line), std::string::npos) << line << "\n" << out.str();
    EXPECT_NE(out.str().find(" problems=0 ready"), std::string::npos) << out.str();
    fs::remove_all(dir);
}

// Every language's pictures with words are the size of the English ones in the pack; a copy of
// another size, or one that is not a PNG, is a problem the check names, since the game places it
// where the English picture stands.
TEST(CheckAssets, LanguagePicturesMustHaveTheEnglishSize) {
    for (const auto& r : assetcheck::checkLanguages(ASSET_PACK_DIR)) {
        // A floor rather than an exact count: it catches a check that finds no pictures and so has
        // no misfit to report.
        EXPECT_GT(r.pictures, 30) << r.language << ": the title's, loading screen's, buttons' and boards' words";
        for (const auto& m : r.misfits) ADD_FAILURE() << r.language << "/" << m.file << ": " << m.why;
    }

    fs::path dir = fs::temp_directory_path() / ("plumwick-check-pictures-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(ASSET_PACK_DIR, dir, fs::copy_options::recursive);
    // A picture that decodes but has the wrong size: 320 x 70 under the name of one that is 220 x
    // 130.
    fs::copy_file(dir / "Loading_Text.png", dir / "de" / "Main_play.png", fs::copy_options::overwrite_existing);
    write(dir / "fr" / "phase1_pannel_tag_2.png", "not a picture");
    std::ostringstream out, err;
    EXPECT_EQ(assetcheck::runCheck(dir.string(), out, err), 1) << out.str();
    // Each piece is looked for by itself anywhere in the output, so neither their order nor the
    // text between them is fixed here. The two spoiled pictures make the two problems of the
    // summary.
    for (const char* line : {"de/Main_play.png", "320 x 70, the English picture 220 x 130", "fr/phase1_pannel_tag_2.png",
                             "language es: ", " pictures of its own, each the size of the English one\n",
                             "language de: ", "1 not the size of the English one:\n", " problems=2 would break play"})
        EXPECT_NE(out.str().find(line), std::string::npos) << line << "\n" << out.str();
    fs::remove_all(dir);
}

// Spoils a picture's data, a picture's size, a sound's format, an animation and a bone, one fault
// to a file, and expects one row for each. Only inventory files are copied, so the folder has no
// language folders, and the summary still counts five problems.
TEST(CheckAssets, AFolderWithFiveFaultsGivesExactlyTheirRows) {
    fs::path dir = fs::temp_directory_path() / ("plumwick-check-assets-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& name : assetInventory()) fs::copy_file(fs::path(ASSET_PACK_DIR) / name, dir / name);

    auto girl = nlohmann::json::parse(read(dir / "Girl_1.json"));
    girl["animations"].erase("Clapping_Happy_EB");
    write(dir / "Girl_1.json", girl.dump());
    // With its quotes the search matches the whole name only, not a longer one such as "bone40".
    // Each mention is renamed alike, so the skeleton still agrees with itself, and only the case
    // of one letter tells the bone from the one expected.
    write(dir / "dog.json", replaceAll(read(dir / "dog.json"), "\"bone4\"", "\"Bone4\""));
    std::string splash = read(dir / "Splash.png");
    // The first half keeps the PNG signature, so the fault shows only when the picture is decoded.
    write(dir / "Splash.png", splash.substr(0, splash.size() / 2));
    std::vector<uint8_t> tiny(10 * 10 * 4, 200);
    // The last argument is the length of a row in bytes: 10 pixels of 4 bytes.
    ASSERT_TRUE(stbi_write_png((dir / "menu.png").c_str(), 10, 10, 4, tiny.data(), 40));
    write(dir / "tap button1.mp3", wav());

    auto rows = rowsOf(assetcheck::checkFolder(dir.string()));
    // Must stop the test on another count, since the lines below index the first row.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0][0], "Splash.png");
    EXPECT_EQ(rows[0][2], "a PNG picture");
    // Only the start is compared, because the decoder's own reason follows it. The row is then
    // taken out so that the other four can be compared whole, in the order the check gives them.
    EXPECT_EQ(rows[0][1].rfind("does not decode: ", 0), 0u) << rows[0][1];
    rows.erase(rows.begin());
    EXPECT_EQ(rows, (Rows{
                        {"menu.png", "10 x 10 pixels", "about 100 x 100 (within 2x): a touch target"},
                        {"tap button1.mp3", "a WAV file, not MP3", "an MP3 file"},
                        {"Girl_1.json", "no animation \"Clapping_Happy_EB\"", "every animation the game plays"},
                        {"dog.json", "no bone \"bone4\"", "every bone the game follows"},
                    }));

    std::ostringstream out, err;
    EXPECT_EQ(assetcheck::runCheck(dir.string(), out, err), 1);
    EXPECT_NE(out.str().find("summary: files=" + std::to_string(assetInventory().size()) + " problems=5 would break play"),
              std::string::npos)
        << out.str();
    fs::remove_all(dir);
}

// What stands under an asset's name but is no file is named for what it is, and a file far too
// large for its kind is refused before it is read (a 2 GB skeleton would not fit in memory).
TEST(CheckAssets, NoFileAndFilesTooLargeAreNamedForWhatTheyAre) {
    fs::path dir = fs::temp_directory_path() / ("plumwick-check-odd-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& name : assetInventory()) fs::copy_file(fs::path(ASSET_PACK_DIR) / name, dir / name);
    // Deletes the copied file and returns its path, so that something else can be created under
    // the same name; creating it would fail while the copy is there.
    auto replace = [&](const char* name) {
        fs::remove(dir / name);
        return (dir / name).string();
    };
    // Opening a FIFO to read normally waits for a writer, so a check that opened it before looking
    // at its type would hang here.
    ASSERT_EQ(mkfifo(replace("Main_bg.png").c_str(), 0644), 0);
    fs::create_directory(replace("Glass_Drinking_Animation_10.png"));
    // A relative target is looked up in the link's own folder, so this link points to itself.
    fs::create_symlink("Splash.png", replace("Splash.png"));
    fs::create_symlink("/dev/null", replace("Glass_Drinking_Animation_1.png"));
    fs::create_symlink("gone.png", replace("menu.png"));
    std::ofstream(replace("Builder.json")).close();
    // 2 << 30 is 2147483648 bytes, the 2048 MB in the expected row; the wide type is needed
    // because the value does not fit a 32-bit int.
    fs::resize_file(dir / "Builder.json", uintmax_t{2} << 30);  // sparse: no disk taken

    auto rows = rowsOf(assetcheck::checkFolder(dir.string()));
    // Sorted, so the order of the check does not matter here. The expected rows stand in byte
    // order: "_1.png" before "_10.png", as '.' sorts before '0', and capitals before "menu.png".
    std::sort(rows.begin(), rows.end());
    const std::string notFile = "a file of this exact name";
    EXPECT_EQ(rows, (Rows{
                        {"Builder.json", "2048 MB, more than a skeleton may be (32 MB)", "a file of a sane size"},
                        {"Glass_Drinking_Animation_1.png", "a symbolic link to a device, not a file", notFile},
                        {"Glass_Drinking_Animation_10.png", "a folder, not a file", notFile},
                        {"Main_bg.png", "a FIFO (named pipe), not a file", notFile},
                        {"Splash.png", "a symbolic link that loops, not a file", notFile},
                        {"menu.png", "a symbolic link to nothing, not a file", notFile},
                    }));
    // Removes the links themselves and not what they point to, so the device stays untouched.
    fs::remove_all(dir);
}
