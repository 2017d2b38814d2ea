#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Pack.h"
#include "Processes.h"
#include "Sounds.h"

extern char** environ;

namespace {

struct GeneratorRun {
    int status = -1;
    std::string err;
};

// Runs the generator with `args`, its stderr kept; each "NAME=value" of `env` replaces that
// variable of this process's environment, a bare "NAME" removes it.
GeneratorRun generate(const std::vector<std::string>& args, const std::string& scratch,
                      const std::vector<std::string>& env = {}) {
    std::vector<std::string> argv = {ASSETGEN_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    std::vector<std::string> vars;
    auto nameOf = [](const std::string& e) { return e.substr(0, e.find('=')); };
    auto replaced = [&](const std::string& var) {
        for (const auto& e : env)
            if (nameOf(e) == nameOf(var)) return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!replaced(*e)) vars.emplace_back(*e);
    for (const auto& e : env)
        if (e.find('=') != std::string::npos) vars.push_back(e);
    std::vector<char*> cenv;
    for (auto& e : vars) cenv.push_back(e.data());
    cenv.push_back(nullptr);
    std::string errFile = scratch + "/stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    GeneratorRun run;
    if (posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), cenv.data()) == 0) {
        int st = 0;
        waitpid(pid, &st, 0);
        run.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.err = pack::text(errFile);
    return run;
}

class AssetGenerator : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/plumwick-pack-test-XXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        dir_ = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::vector<std::string> into(const std::string& out) {
        return {"--inventory", ASSET_INVENTORY_DIR, "--art", ASSET_ART_DIR, "--out", out};
    }
    std::string dir_;
};

// A second generation gives the same bytes as the build's, and a generation over an unchanged
// pack rewrites nothing. It runs as a user new to the machine would (an empty home), with the
// tools' option variables and a foreign locale set: none of it may change a byte.
TEST_F(AssetGenerator, GeneratesIdenticalBytesAndRewritesNothingUnchanged) {
    std::string out = dir_ + "/pack", home = dir_ + "/home";
    std::filesystem::create_directories(home);
    ASSERT_EQ(generate(into(out), dir_, {"HOME=" + home, "XDG_RUNTIME_DIR", "SOX_OPTS=--no-dither", "LAMEOPT=-q 0",
                                         "LC_ALL=de_DE.UTF-8"})
                  .status,
              0);
    auto names = pack::inventory();
    names.push_back("contact-sheet.png");
    std::vector<std::string> problems;
    for (const auto& line : translatedLines(names, problems)) names.push_back(line.file);
    EXPECT_GT(names.size(), 700u);
    std::vector<std::string> differ;
    for (const auto& name : names)
        if (pack::bytes(out + "/" + name) != pack::bytes(pack::path(name))) differ.push_back(name);
    EXPECT_TRUE(differ.empty()) << differ.size() << " files differ, the first: \"" << differ.front() << "\"";

    auto before = std::filesystem::last_write_time(out + "/Splash.png");
    ASSERT_EQ(generate(into(out), dir_).status, 0);
    EXPECT_EQ(std::filesystem::last_write_time(out + "/Splash.png"), before);
}

TEST_F(AssetGenerator, MissingToolStopsWithOneLineNamingThePackage) {
    GeneratorRun run = generate(into(dir_ + "/pack"), dir_, {"PATH=/nonexistent"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    for (const char* package : {"espeak-ng", "sox", "lame"}) EXPECT_NE(run.err.find(package), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Debian package"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/pack/Splash.png"));
}

// A tool that fails, is killed or hands over a torn or cut-short file stops the generation with
// the sound and the tool named, and leaves no file of that sound in the pack. Each fake stands
// first on PATH in place of one tool; REAL is the real tool, SOX the real sox.
TEST_F(AssetGenerator, FailingOrCutShortToolStopsTheBuildNamingIt) {
    const struct {
        const char* tool;
        const char* script;
        const char* sound;  // a sound the fake spoils
        const char* says;
    } fakes[] = {
        {"espeak-ng", "echo 'no voice data' >&2; exit 3", "plumwick.mp3", "espeak-ng exited with 3: no voice data"},
        {"espeak-ng", "REAL \"$@\" || exit; while [ \"$1\" != -w ]; do shift; done; truncate -s -1000 \"$2\"",
         "plumwick.mp3", "espeak-ng wrote a cut-short WAV file"},
        {"sox", "kill -9 $$", "Tap Button.mp3", "sox was killed by signal 9"},
        {"lame", "for a; do in=$out; out=$a; done; SOX \"$in\" \"$in.cut.wav\" trim 0 0.1 && REAL --silent \"$in.cut.wav\" \"$out\"",
         "plumwick.mp3", "lame wrote a cut-short MP3"},
        {"lame", "REAL \"$@\" || exit; for out; do :; done; truncate -s -7 \"$out\"", "plumwick.mp3",
         "lame wrote something that is not whole MP3 frames"},
    };
    auto fill = [](std::string text, const std::string& key, const std::string& value) {
        for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
        return text;
    };
    for (const auto& fake : fakes) {
        std::string bin = dir_ + "/bin", out = dir_ + "/pack";
        std::filesystem::remove_all(bin);
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(bin);
        std::string script = fill(fill(fake.script, "REAL", findOnPath(fake.tool)), "SOX", findOnPath("sox"));
        std::ofstream(bin + "/" + fake.tool) << "#!/bin/sh\n" << script << "\n";
        std::filesystem::permissions(bin + "/" + fake.tool, std::filesystem::perms::owner_all);
        GeneratorRun run = generate(into(out), dir_, {"PATH=" + bin + ":" + std::getenv("PATH")});
        EXPECT_EQ(run.status, 1) << fake.says;
        EXPECT_NE(run.err.find("\"" + std::string(fake.sound) + "\": " + fake.says), std::string::npos)
            << fake.says << "\n" << run.err.substr(0, 600);
        EXPECT_FALSE(std::filesystem::exists(out + "/" + fake.sound)) << fake.says;
        EXPECT_TRUE(std::filesystem::exists(out + "/Splash.png")) << "the pictures are still made";
    }
}

TEST_F(AssetGenerator, InventoryNameWithoutRecipeStopsTheBuild) {
    std::string inv = dir_ + "/inventory";
    std::filesystem::create_directories(inv);
    std::ofstream(inv + "/one.txt") << "# a picture nobody draws\nnobody_draws_me.png\n";
    auto args = into(dir_ + "/pack");
    args[1] = inv;
    GeneratorRun run = generate(args, dir_);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no recipe makes \"nobody_draws_me.png\""), std::string::npos) << run.err;
}

}  // namespace
