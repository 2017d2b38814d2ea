// The program ended by SIGTERM or SIGINT, headless or drawing off-screen: it stops at the end of
// a frame, finishes the recording and the store, and says which signal with its exit status.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "media/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so the log can be polled before the game has
// created it.
std::string text(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The expected status is 128 plus the signal's number: SIGTERM is 15, giving 143, and SIGINT is 2,
// giving 130.
struct StopCase {
    const char* what;
    bool render;
    int signal;
    int status;
};

TEST(StopSignal, EndsTheRunCleanlyWithTheSignalsStatus) {
    const StopCase cases[] = {
        {"headless, SIGTERM", false, SIGTERM, 143},
        {"headless, SIGINT", false, SIGINT, 130},
        {"drawing off-screen, SIGTERM", true, SIGTERM, 143},
        {"drawing off-screen, SIGINT", true, SIGINT, 130},
    };
    // A cross build's game runs under its emulator (whose words the build gives, split at blanks).
    std::vector<std::string> emulator;
    // With no emulator words the list stays empty and the game itself becomes the first argument.
    std::istringstream words(GAME_EMULATOR);
    for (std::string w; words >> w;) emulator.push_back(w);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.render && !emulator.empty()) continue;  // drawing under an emulator takes minutes
        // The process id keeps test runs side by side apart. All cases of one run share the
        // folder, so it is emptied first.
        fs::path dir = fs::path(::testing::TempDir()) / ("plumwick-stop-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the script is complete
        // before the child starts. The last wait is there for the signal to cut short.
        std::ofstream(dir / "long.play") << "wait 0.5\nhost setLanguage fr\nwait 86400\n";
        const std::string game = BUILD_DIR "/plumwick", script = (dir / "long.play").string(),
                          store = (dir / "settings.xml").string(), log = (dir / "run.log").string(),
                          record = (dir / "run.rec").string(), out = (dir / "out.txt").string();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Standard output goes to a file because the parent looks for the summary in it later.
            freopen(out.c_str(), "w", stdout);
            freopen("/dev/null", "w", stderr);
            std::vector<std::string> args = emulator;
            args.push_back(game);
            args.push_back("--headless");
            if (c.render) args.push_back("--render");
            for (const std::string& a : {std::string("--script"), script, std::string("--store"), store,
                                         std::string("--log"), log, std::string("--record"), record})
                args.push_back(a);
            // These pointers lead into the strings of args, which must not change from here on;
            // execvp needs the closing null.
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            // Reached only if execvp fails. _exit skips the exit handlers and buffered output
            // copied from the test process, and 127 then fails the status check.
            _exit(127);
        }
        // Signalled once the game is in the long wait, after the language is chosen.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (text(log).find("\"key\":\"Language\"") == std::string::npos && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The log line may come slightly before the game settles into its long wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_EQ(kill(child, c.signal), 0);
        int status = 0;
        pid_t done = 0;
        // WNOHANG makes waitpid return 0 while the child still runs, so a game that ignores the
        // signal costs 20 seconds and does not hang the test.
        for (until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
             (done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until;)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // SIGKILL cannot be caught, so the second waitpid is sure to collect the child.
        if (done == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "the run did not end on the signal";
        }
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, not by the game";
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        EXPECT_NE(text(out).find("summary: frames="), std::string::npos);
        const std::string recording = text(record);
        EXPECT_NE(recording.find("host setLanguage fr\n"), std::string::npos) << recording;
        EXPECT_NE(recording.find("# the end of the recorded run\n"), std::string::npos) << recording;
        EXPECT_EQ(vellum::SettingsStore(store).getString("Language"), "fr");
        // A finished store leaves no set-aside journal next to the settings file.
        EXPECT_FALSE(fs::exists(store + ".journal.old"));
        fs::remove_all(dir);
    }
}

}  // namespace
