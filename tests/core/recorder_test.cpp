// The recording is on disk line by line: a run killed mid-way leaves a script that parses and
// replays up to its last input.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "sim/InputRecorder.h"
#include "sim/Script.h"

using namespace vellum;

TEST(InputRecorder, EveryLineIsOnDiskAsSoonAsItIsWritten) {
    std::string path = ::testing::TempDir() + "recorder_test.play";
    long frame = 0;
    std::string error;
    auto onDisk = [&] {
        std::ifstream in(path);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    {
        InputRecorder recorder;
        ASSERT_TRUE(recorder.open(path, 99, [&frame] { return frame; }, error)) << error;
        EXPECT_EQ(InputRecorder::active(), &recorder);
        frame = 7;
        recorder.touches(TouchPhase::Began, {{0, {0.1f, 700.5f}}, {3, {1023.75f, 1}}});
        recorder.key(KeyCode::Menu, true);  // the game listens for no key but back
        frame = 9;
        recorder.key(KeyCode::Back, true);
        // Not finished: what a killed run leaves behind.
        EXPECT_EQ(onDisk(), "# plumwick recording seed=99\nat 7 down 0 0.1 700.5; down 3 1023.75 1\nat 9 key back down\n");
    }
    EXPECT_EQ(InputRecorder::active(), nullptr);
    auto script = Script::parse(onDisk(), {}, error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->seed, 99u);
    ASSERT_EQ(script->commands.size(), 2u);
    EXPECT_EQ(script->commands[0].atFrame, 7);
    EXPECT_EQ(script->commands[0].touches.size(), 2u);
    EXPECT_EQ(script->commands[0].touches[0].at.x, 0.1f);
    EXPECT_EQ(script->commands[1].keyPress, 1);
    EXPECT_FALSE(script->endsAtFrame());

    EXPECT_FALSE(InputRecorder().open("/nonexistent-dir/x.play", 1, [] { return 0L; }, error));
    EXPECT_NE(error.find("cannot write the recording /nonexistent-dir/x.play"), std::string::npos) << error;
}
