// A video driver without GL (SDL's dummy driver): the window opens without a context, one log line
// says so, nothing is drawn, and the game runs as it does anywhere else.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "DesktopTest.h"

using namespace desktop_test;

namespace {

size_t countContaining(const std::vector<std::string>& lines, const std::string& part) {
    size_t n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
}

// The title screen to the level screen, in the game's own window without a context and headless
// (a windowed run keeps to real time, so it is short): the same event log, but for what each says of
// the screenshot it cannot take.
TEST(NoGlContext, TheWindowedGameRunsOnWithoutDrawingAndLogsAsAHeadlessRunDoes) {
    const std::string dir = scratchDir("no-context");
    std::ofstream(dir + "/play.play") << "wait 3.5\ntap 290 189\nwait 1\n";
    auto run = [&](const std::string& env, const std::string& mode, const std::string& name) {
        const std::string command = env + " " BUILD_DIR "/plumwick " + mode + " --seed 5 --store '" + dir + "/" + name +
                                    ".xml' --script '" + dir + "/play.play' --screenshot 3:'" + dir + "/" + name +
                                    ".png' --log '" + dir + "/" + name + ".log' > /dev/null 2> '" + dir + "/" + name +
                                    ".err'";
        return std::system(command.c_str());
    };
    // The screenshot that cannot be taken ends both the same way.
    const int windowed = run("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", "", "window");
    EXPECT_EQ(windowed, run("", "--headless", "headless"));
    EXPECT_NE(windowed, -1);

    const auto err = fileLines(dir + "/window.err");
    EXPECT_EQ(countContaining(err, "no GL context can be made"), 1u);
    EXPECT_EQ(countContaining(err, "screenshot " + dir + "/window.png: nothing is drawn"), 1u);
    EXPECT_FALSE(std::ifstream(dir + "/window.png").good());

    const auto window = fileLines(dir + "/window.log"), headless = fileLines(dir + "/headless.log");
    EXPECT_EQ(countContaining(window, "\"name\":\"LoadingScene\""), 1u) << "the tap reached the game";
    ASSERT_EQ(window.size(), headless.size());
    for (size_t i = 0; i < window.size(); ++i) {
        if (window[i].find("\"ev\":\"error\"") != std::string::npos) {
            EXPECT_NE(window[i].find("screenshot " + dir + "/window.png failed"), std::string::npos) << window[i];
            EXPECT_NE(headless[i].find("\"ev\":\"error\""), std::string::npos) << "line " << i + 1;
            continue;
        }
        EXPECT_EQ(window[i], headless[i]) << "line " << i + 1;
    }
}

}  // namespace
