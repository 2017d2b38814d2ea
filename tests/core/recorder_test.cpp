// The recording is on disk line by line: a run killed mid-way leaves a script that parses and
// replays up to its last input.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "sim/InputRecorder.h"
#include "sim/Script.h"
#include "sim/Simulator.h"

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

// What a replay needs beyond the input: the switches the run had, host calls the game refused
// (skipped, as the run skipped them), and a last line cut by a kill or a full disk (left out,
// and said).
TEST(InputRecorder, ARecordingKeepsTheRunsSwitchesSkipsRefusedCallsAndSurvivesACutLastLine) {
    std::string path = ::testing::TempDir() + "recorder_test_switches.play";
    // What the recording holds while the call runs: a kill inside it must not lose the call.
    std::string duringTheCall;
    Simulator::registerHostFunction("Picky", [&](const std::vector<std::string>& args, std::string& err) -> Simulator::HostCall {
        if (args.size() == 1 && args[0] == "1")
            return [&] {
                std::string ignored;
                Script::readFile(path, duringTheCall, ignored);
            };
        err = "Picky takes 1";
        return nullptr;
    });
    std::string error;
    {
        InputRecorder recorder;
        ASSERT_TRUE(recorder.open(path, 5, [] { return 3L; }, error, {"captions"})) << error;
        EXPECT_FALSE(Simulator::callHost("Picky", {"2"}, error));
        EXPECT_TRUE(Simulator::callHost("Picky", {"1"}, error));
        recorder.finish();
        EXPECT_FALSE(recorder.failed());
    }
    std::string text;
    ASSERT_TRUE(Script::readFile(path, text, error)) << error;
    EXPECT_EQ(text, "# plumwick recording seed=5\n# plumwick recording with --captions\n"
                    "# at 3 host Picky 2   (refused: Picky takes 1)\nat 3 host Picky 1\n"
                    "at 3  # the end of the recorded run\n");
    EXPECT_EQ(duringTheCall, text.substr(0, text.find("at 3  #")));
    auto script = Script::parse(text, Simulator::hostFunctionNames(), error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->switches, std::set<std::string>{"captions"});
    ASSERT_EQ(script->commands.size(), 2u);
    EXPECT_EQ(script->commands[0].args, std::vector<std::string>{"1"});
    EXPECT_TRUE(script->note.empty());

    // Cut inside its last line: a point that would land elsewhere, or a word that would not parse.
    for (const char* cut : {"at 9 down 0 51", "at 9 dow", "at 9"}) {
        SCOPED_TRACE(cut);
        auto shortened = Script::parse("# plumwick recording seed=5\nat 3 host Picky 1\n" + std::string(cut),
                                       Simulator::hostFunctionNames(), error);
        ASSERT_TRUE(shortened) << error;
        ASSERT_EQ(shortened->commands.size(), 1u);
        EXPECT_EQ(shortened->note, "line 3 of the recording is cut short; it replays up to line 2");
    }
    // A hand-written script may well end without a line end.
    auto written = Script::parse("wait 1\ntap 5 5", {}, error);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(written->commands.size(), 2u);
}
