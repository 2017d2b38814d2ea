#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Pack.h"

extern char** environ;

namespace {

struct GeneratorRun {
    int status = -1;
    std::string err;
};

// Runs the generator with `args`, its stderr kept; `path` replaces PATH when given.
GeneratorRun generate(const std::vector<std::string>& args, const std::string& scratch, const char* path = nullptr) {
    std::vector<std::string> argv = {ASSETGEN_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!path || std::string(*e).rfind("PATH=", 0) != 0) env.emplace_back(*e);
    if (path) env.push_back(std::string("PATH=") + path);
    std::vector<char*> cenv;
    for (auto& e : env) cenv.push_back(e.data());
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
// pack rewrites nothing.
TEST_F(AssetGenerator, GeneratesIdenticalBytesAndRewritesNothingUnchanged) {
    std::string out = dir_ + "/pack";
    ASSERT_EQ(generate(into(out), dir_).status, 0);
    auto names = pack::inventory();
    names.push_back("contact-sheet.png");
    std::vector<std::string> differ;
    for (const auto& name : names)
        if (pack::bytes(out + "/" + name) != pack::bytes(pack::path(name))) differ.push_back(name);
    EXPECT_TRUE(differ.empty()) << differ.size() << " files differ, the first: \"" << differ.front() << "\"";

    auto before = std::filesystem::last_write_time(out + "/Splash.png");
    ASSERT_EQ(generate(into(out), dir_).status, 0);
    EXPECT_EQ(std::filesystem::last_write_time(out + "/Splash.png"), before);
}

TEST_F(AssetGenerator, MissingToolStopsWithOneLineNamingThePackage) {
    GeneratorRun run = generate(into(dir_ + "/pack"), dir_, "/nonexistent");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    for (const char* package : {"espeak-ng", "sox", "lame"}) EXPECT_NE(run.err.find(package), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Debian package"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/pack/Splash.png"));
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
