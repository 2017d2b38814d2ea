/*
 * Runs input scripts against a tiny app in the headless runner and checks what comes out: exit
 * status, error text, summary line and the event log. The app's listeners and its host function
 * emit events of their own, so the log shows which inputs reached the game and at what simulated
 * time. A script goes to a temporary file, through runHeadless, and comes back as one JSON record
 * for each line of the log. Director and Events are shared by the whole process, so runs that
 * start the app need a Director reset before the next. The last test covers the command line
 * parser alone.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Events.h"
#include "director/Application.h"
#include "input/EventDispatcher.h"
#include "sim/Script.h"
#include "sim/Simulator.h"
#include "support/EngineTest.h"

using namespace vellum;

namespace {

// A tiny game: a layer that logs touches and keys, and goes to the background like a real app.
class TapLayer : public Layer {
public:
    static TapLayer* create() { return createAutoreleased<TapLayer>(); }
    // The listeners touch no member of the layer; they emit to the shared Events, and the tests
    // later look for those names in the log.
    bool init() override {
        if (!Layer::init()) return false;
        auto* l = EventListenerTouchOneByOne::create();
        // Returning true claims the touch, so that its end is delivered to onTouchEnded as well;
        // the tests count both.
        l->onTouchBegan = [](Touch* t, Event*) {
            Events::instance().emit("test_touch", {{"x", t->getLocation().x}, {"y", t->getLocation().y}});
            return true;
        };
        l->onTouchEnded = [](Touch*, Event*) { Events::instance().emit("test_up"); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, this);
        auto* k = EventListenerKeyboard::create();
        // Listens for the release rather than the press. A plain `key back` sends both, so it
        // gives one test_back, not two.
        k->onKeyReleased = [](KeyCode, Event*) { Events::instance().emit("test_back"); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(k, this);
        return true;
    }
};

// Starts the one scene the scripts play in, and pauses the Director while in the background. It
// holds no state, so a fresh one can be made for each run.
class TinyApp : public Application {
public:
    bool onLaunchFinished() override {
        auto* s = Scene::create();
        s->addChild(TapLayer::create());
        Director::getInstance()->runWithScene(s);
        return true;
    }
    void onEnteredBackground() override { Director::getInstance()->pause(); }
    void onWillEnterForeground() override { Director::getInstance()->resume(); }
};

// Fixture that provides the host function Ping and a way to run a script from its text. A run
// leaves its scene in the Director after its TinyApp is gone, hence the reset in TearDown.
class SimTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A host function works in two stages: it checks its arguments first, then returns the
        // call to make. Returning null with err set refuses the call, and err becomes the text the
        // run reports.
        Simulator::registerHostFunction("Ping", [](const std::vector<std::string>& args, std::string& err) -> Simulator::HostCall {
            if (args.size() != 1) {
                err = "Ping takes one argument";
                return nullptr;
            }
            // The argument is copied into the closure, because the call is made after this
            // function has returned and a reference into args might no longer hold then.
            return [arg = args[0]] { Events::instance().emit("test_ping", {{"arg", arg}}); };
        });
    }
    void TearDown() override { Director::getInstance()->reset(); }

    // Gives back the log's records, and the exit status and error text through the references; the
    // summary line goes to the member below. If the run was refused before it opened a log, the
    // result is empty.
    std::vector<nlohmann::json> runScript(const std::string& text, int& status, std::string& err) {
        std::string path = ::testing::TempDir() + "sim_test.play";
        std::string logPath = ::testing::TempDir() + "sim_test.log";
        {
            // The unnamed stream is destroyed at the end of the statement, which flushes and
            // closes the file before the run reads it.
            std::ofstream(path) << text;
        }
        // Without this, a script refused before it starts would leave the log of an earlier run in
        // place, and the checks for an empty log would read those old records.
        std::remove(logPath.c_str());
        Options o;
        o.headless = true;
        o.script = path;
        o.log = logPath;
        TinyApp app;
        std::ostringstream out, errs;
        status = runHeadless(app, o, out, errs);
        err = errs.str();
        summary = out.str();
        std::ifstream in(logPath);
        std::vector<nlohmann::json> records;
        // Parsing throws on a line that is not JSON, so a malformed log fails the test by itself.
        for (std::string line; std::getline(in, line);) records.push_back(nlohmann::json::parse(line));
        return records;
    }
    std::string summary;
};

// Picks the records of one event and keeps their order. Each record must have an "ev" key, as
// operator[] on a const json may not be given a missing one.
std::vector<nlohmann::json> only(const std::vector<nlohmann::json>& rs, const std::string& ev) {
    std::vector<nlohmann::json> out;
    for (auto& r : rs)
        if (r["ev"] == ev) out.push_back(r);
    return out;
}

}  // namespace

// Times follow from 60 frames a second. `wait 0.5` takes 30 frames, so the tap arrives in the
// 31st, and 31 / 60 is logged as 0.5167. The tap and the two fingers put down together make three
// touches and three releases.
TEST_F(SimTest, ScriptDrivesTheGameAndTheLogTimesEveryEvent) {
    int status = 0;
    std::string err;
    auto log = runScript(
        "# a comment line\n"
        "wait 0.5\n"
        "tap 100 200   # finger 0 down, up one frame later\n"
        "down 0 10 10; down 1 20 20\n"
        "up 0 10 10; up 1 20 20\n"
        "background\n"
        "wait 1\n"
        "foreground\n"
        "key back\n"
        "host Ping 84\n"
        "dump\n",
        status, err);
    EXPECT_EQ(status, 0) << err;
    auto scenes = only(log, "scene");
    ASSERT_EQ(scenes.size(), 1u);
    // The scene is a plain Scene, yet the log names it after the layer it holds.
    EXPECT_EQ(scenes[0]["name"], "TapLayer");
    // The first frame's time, 1 / 60 = 0.01667, rounded to four decimals.
    EXPECT_DOUBLE_EQ(scenes[0]["t"].get<double>(), 0.0167);

    auto touches = only(log, "test_touch");
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0]["x"], 100);
    EXPECT_DOUBLE_EQ(touches[0]["t"].get<double>(), 0.5167);  // delivered in the frame after the wait
    EXPECT_EQ(only(log, "test_up").size(), 3u);
    EXPECT_EQ(only(log, "test_back").size(), 1u);
    auto ping = only(log, "test_ping");
    ASSERT_EQ(ping.size(), 1u);
    EXPECT_EQ(ping[0]["arg"], "84");
    // Simulated time runs on in the background: 0.5 s, 2 + 1 + 1 input frames, 1 s, 1 key frame.
    EXPECT_NEAR(ping[0]["t"].get<double>(), 0.5 + 5.0 / 60 + 1.0, 1e-3);

    auto tree = only(log, "tree");
    ASSERT_EQ(tree.size(), 1u);
    auto nodes = tree[0]["nodes"];
    // The dump lists the scene itself along with its child, and a path joins the names from the
    // scene down.
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[1]["path"], "Scene/TapLayer");
    EXPECT_EQ(nodes[1]["x"], 0);
    // The counts come first, then the memory figures.
    EXPECT_THAT(summary, testing::MatchesRegex("summary: frames=[0-9]+ scenes=1 missing_assets=0 "
                                               "peak_rss_mb=[0-9]+\\.[0-9] textures_mb=[0-9]+\\.[0-9]\n"));
}

// A script and the complete error text expected for it, without the final line end that the loops
// add.
struct BadLine {
    const char* script;
    const char* message;
};

TEST_F(SimTest, MalformedLinesStopTheRunWithTheirLineNumber) {
    const std::vector<BadLine> cases = {
        {"wait 1\nwiat 2\n", "line 2: unknown command \"wiat\""},
        {"tap 10\n", "line 1: tap needs X Y"},
        {"\n\ntap 10 ten\n", "line 3: tap: \"ten\" is not a number"},
        {"wait -1\n", "line 1: wait needs a number of seconds from 0 to 86400, as in: wait 1.5"},
        {"wait 1e16\n", "line 1: wait needs a number of seconds from 0 to 86400, as in: wait 1.5"},
        {"wait 1e300\n", "line 1: wait needs a number of seconds from 0 to 86400, as in: wait 1.5"},
        {"drag 1 1 2 2 1e19\n", "line 1: drag: the duration must be from 0 to 86400 seconds"},
        {"down 1000001 1 2\n", "line 1: touch id 1000001 is too large (at most 1000000)"},
        {"down 1.5 1 2\n", "line 1: touch id \"1.5\" is not a whole number"},
        {"down 0 1 2; lift 0 1 2\n", "line 1: expected down|move|up|cancel ID X Y, got \"lift 0 1 2\""},
        {"host NoSuch 1\n", "line 1: unknown host function \"NoSuch\""},
        {"key home\n", "line 1: key takes one key name: back"},
        {"tap 1e39 5\n", "line 1: tap: \"1e39\" is beyond the range of a coordinate"},
        {"down 0 5 -1e39\n", "line 1: \"-1e39\" is beyond the range of a coordinate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        int status = 0;
        std::string err;
        auto log = runScript(c.script, status, err);
        EXPECT_EQ(status, 2);
        EXPECT_EQ(err, std::string(c.message) + "\n");
        EXPECT_TRUE(log.empty());  // nothing ran
    }
}

// The parser knows the names of host functions but not their arguments, so `host Ping` passes it
// and fails when the run gets there. That is why the status is 1 rather than the 2 of a malformed
// script, and why there is a log to hold the error record.
TEST_F(SimTest, AHostCallThatFailsEndsTheRunWithAnError) {
    int status = 0;
    std::string err;
    auto log = runScript("wait 0.1\nhost Ping\nwait 1\n", status, err);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "line 2: Ping takes one argument\n");
    EXPECT_EQ(only(log, "error").size(), 1u);
}

// --record writes the run's input as `at` lines with its seed; the recording replays to the same log
// and ends after as many frames; `at` lines behind the frames already run, or carrying a command
// that takes time, are refused.
TEST_F(SimTest, ARecordingReplaysToTheSameLogAndAtLinesAreChecked) {
    std::string dir = ::testing::TempDir();
    std::ofstream(dir + "rec_test.play") << "wait 0.2\ntap 10 20\nkey back\nbackground\nforeground\nhost Ping 1\n"
                                            "down 0 5 5; down 1 6 6\nmove 0 7 7\nup 0 7 7; up 1 6 6\nwait 0.3\n";
    // Runs one script with its own log, so that the two logs can be compared afterwards. The
    // status is checked with EXPECT, as ASSERT cannot be used in a function that returns a value.
    auto run = [&](const std::string& script, const std::string& log, const std::string& record) {
        Options o;
        o.headless = true;
        o.script = dir + script;
        o.log = dir + log;
        o.record = record.empty() ? "" : dir + record;
        // Only the recording run is given a seed. The replay gets none, so it has to take 42 from
        // the recording's first line.
        if (record.empty()) o.seed.reset(); else o.seed = 42;
        TinyApp app;
        std::ostringstream out, err;
        int status = runHeadless(app, o, out, err);
        // Both runs happen within one test, before TearDown, so the second would otherwise start
        // with the first one's scene.
        Director::getInstance()->reset();
        EXPECT_EQ(status, 0) << err.str();
        return out.str();
    };
    auto text = [](const std::string& path) {
        std::ifstream in(path);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    std::string recorded = run("rec_test.play", "rec_test.log", "rec_test.rec");
    // `wait 0.2` is 12 frames, so the tap goes down at 12 and up at 13, and both halves of the key
    // fall on 14. Background, foreground and the host call take no frame and share 15 with the
    // touches after them. The closing line keeps the final wait, which has no input to mark it.
    EXPECT_EQ(text(dir + "rec_test.rec"),
              "# plumwick recording seed=42\n"
              "at 12 down 0 10 20\nat 13 up 0 10 20\nat 14 key back down\nat 14 key back up\n"
              "at 15 background\nat 15 foreground\nat 15 host Ping 1\n"
              "at 15 down 0 5 5; down 1 6 6\nat 16 move 0 7 7\nat 17 up 0 7 7; up 1 6 6\n"
              "at 37  # the end of the recorded run\n");
    std::string replayed = run("rec_test.rec", "rec_test.replay.log", "");
    // The same summary up to the memory figures: the process's peak only grows from run to run.
    auto counts = [](const std::string& summary) { return summary.substr(0, summary.find(" peak_rss_mb=")); };
    EXPECT_EQ(counts(replayed), counts(recorded));  // frames, scenes, missing assets
    EXPECT_EQ(text(dir + "rec_test.replay.log"), text(dir + "rec_test.log"));

    // The limit of 5184000 is 86400 seconds at 60 frames each. One frame number is the largest
    // 64-bit integer and the next does not fit in one, yet both must give the same message. The
    // seed lines look like comments but are read as a recording's header; 4294967296 is one more
    // than 32 bits hold.
    const std::vector<BadLine> cases = {
        {"at 5 wait 1\n", "line 1: at takes a touch, key, background, foreground, host, dump or screenshot line"},
        {"at x tap 1 2\n", "line 1: at needs a frame count and an input line, as in: at 120 down 0 512 384"},
        {"key back twice\n", "line 1: key back takes down or up, or neither"},
        {"at -5 tap 1 2\n", "line 1: at: the frame -5 is negative"},
        {"at 9223372036854775807\n", "line 1: at: the frame 9223372036854775807 lies beyond a day of frames (at most 5184000)"},
        {"at 99999999999999999999 key back\n",
         "line 1: at: the frame 99999999999999999999 lies beyond a day of frames (at most 5184000)"},
        {"# plumwick recording seed=4294967296\nat 5 key back\n",
         "line 1: seed=4294967296 is too large for a seed (at most 4294967295)"},
        {"# plumwick recording seed=-1\nat 5 key back\n", "line 1: seed=-1 is not a seed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        int status = 0;
        std::string err;
        runScript(c.script, status, err);
        EXPECT_EQ(status, 2);
        EXPECT_EQ(err, std::string(c.message) + "\n");
    }
    int status = 0;
    std::string err;
    // Both lines are well formed, so this shows up during the run: `wait 1` has used 60 frames by
    // the time frame 30 is asked for. The status is therefore 1, not 2.
    runScript("wait 1\nat 30 key back\n", status, err);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "line 2: at 30 comes after frame 60\n");
}

// Each case makes one change to options that would otherwise run cleanly, so the status and
// message come from that change. /dev/full can be opened but refuses writes, which tests the check
// on writing rather than on opening. /dev/zero has no size to look at and no end, so it must be
// stopped while being read.
TEST_F(SimTest, WhatTheRunCannotDoIsSaidAndFailsIt) {
    const std::string folder = ::testing::TempDir() + "sim_test_folder";
    std::filesystem::create_directories(folder);
    const std::string shot = ::testing::TempDir() + "sim_test_late.png";
    const std::string huge = ::testing::TempDir() + "sim_test_huge.play";
    struct Case {
        const char* what;
        std::function<void(Options&)> change;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"a folder as the script", [&](Options& o) { o.script = folder; }, 2, "it is a folder"},
        {"an event log that cannot be written", [](Options& o) { o.log = "/dev/full"; }, 1,
         "cannot write the event log /dev/full"},
        {"a screenshot after the end", [&](Options& o) { o.screenshots.emplace_back(30.0, shot); }, 1,
         "was not taken: the run ended at"},
        {"a recording that cannot be written", [](Options& o) { o.record = "/dev/full"; }, 1,
         "cannot write the recording /dev/full: No space left on device"},
        {"a script that never ends", [](Options& o) { o.script = "/dev/zero"; }, 2,
         "cannot read script /dev/zero: larger than 256 MB"},
        {"a script of 3 GB (sparse: refused on its size, before a byte is held)",
         [&](Options& o) {
             o.script = huge;
             std::ofstream(huge) << "wait 0.5\n";
             // Extends the file with a hole, so it takes up hardly any disk space. The ull suffix
             // matters: 3 << 30 is 3221225472, more than a 32-bit int holds.
             std::filesystem::resize_file(huge, 3ull << 30);
         },
         2, "larger than 256 MB"},
        {"a monkey script in a folder that is not there",
         [](Options& o) {
             // Clears the script that the loop has set, so that the run is driven by the monkey
             // instead.
             o.script.clear();
             o.monkey = 3;
             o.monkeyScript = "/nonexistent-folder/storm.play";
         },
         1, "cannot write the monkey script /nonexistent-folder/storm.play: No such file or directory"},
        {"a monkey script that cannot be written",
         [](Options& o) {
             o.script.clear();
             o.monkey = 3;
             o.monkeyScript = "/dev/full";
         },
         1, "cannot write the monkey script /dev/full: No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = ::testing::TempDir() + "sim_test.play";
        std::ofstream(path) << "wait 0.5\n";
        Options o;
        o.headless = true;
        o.script = path;
        // Comes after the defaults, so that a case can replace or clear them.
        c.change(o);
        TinyApp app;
        std::ostringstream out, errs;
        EXPECT_EQ(runHeadless(app, o, out, errs), c.status);
        const std::string said = errs.str();
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
        // One line end means the failure is said once, with no second message after it.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        // Several cases get as far as running the app, and TearDown comes only after the last of
        // them.
        Director::getInstance()->reset();
    }
    std::filesystem::remove(folder);
    std::filesystem::remove(huge);
}

TEST_F(SimTest, AByteOrderMarkAtTheStartIsNoCommand) {
    int status = 0;
    std::string err;
    // The bytes are the UTF-8 byte order mark. The escape \xBF ends at the w because that is no
    // hex digit; a script starting with a letter from a to f, such as `down`, would need the
    // literal split in two.
    auto log = runScript("\xEF\xBB\xBFwait 0.5\ntap 100 200\n", status, err);
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(only(log, "test_touch").size(), 1u);
}

TEST(OptionsTest, ParsesTheCommandLine) {
    const char* argv[] = {"plumwick", "--headless", "--seed", "7", "--frames", "120", "--screenshot",
                          "1.5:shot one.png", "--privacy-url", "https://example.org/p", "--captions", "--stats"};
    Options o;
    std::string err;
    // The two lists name the program's own options: the first those that take a value, which land
    // in extra, the second plain switches, which land in flags. The count of 12 must match the
    // number of entries in argv.
    ASSERT_TRUE(Options::parse(12, argv, o, err, {"privacy-url"}, {"captions"})) << err;
    EXPECT_TRUE(o.stats);
    EXPECT_EQ(o.flags, std::set<std::string>{"captions"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.frames, 120);
    ASSERT_EQ(o.screenshots.size(), 1u);
    EXPECT_EQ(o.screenshots[0].second, "shot one.png");
    EXPECT_EQ(o.extra["privacy-url"], "https://example.org/p");

    const char* bad[] = {"plumwick", "--frames", "many"};
    Options o2;
    EXPECT_FALSE(Options::parse(3, bad, o2, err));
    EXPECT_EQ(err, "--frames needs a whole number of frames, not \"many\"");
    // At most a day of frames, as a recording's at lines: a larger count would run until killed.
    for (const char* frames : {"5184001", "9223372036854775807"}) {
        const char* tooLong[] = {"plumwick", "--frames", frames};
        Options o3;
        EXPECT_FALSE(Options::parse(3, tooLong, o3, err)) << frames;
        EXPECT_EQ(err, std::string("--frames ") + frames + " lies beyond a day of frames (at most 5184000)");
    }
    // The limit itself is still accepted; 5184001 above is the first count refused.
    const char* aDay[] = {"plumwick", "--frames", "5184000"};
    Options o4;
    EXPECT_TRUE(Options::parse(3, aDay, o4, err)) << err;
    for (const char* store : {"", "newdir/"}) {
        const char* where[] = {"plumwick", "--store", store};
        Options o3;
        EXPECT_FALSE(Options::parse(3, where, o3, err)) << store;
        // *store is the first character, which is the terminating zero for the empty name, so that
        // case expects the second message.
        EXPECT_EQ(err, *store ? "--store newdir/ names a folder; name the settings file in it, as in --store newdir/settings.xml"
                              : "--store needs a file name, not an empty one");
    }
    const char* unknownFlag[] = {"plumwick", "--captions"};
    EXPECT_FALSE(Options::parse(2, unknownFlag, o2, err));  // only the program's own flags

    // "nan" and "inf" are words that C's number parsing accepts, so reading a number is not enough
    // of a check. NaN also compares false with everything, so a test for values below zero would
    // let it through.
    for (const char* when : {"nan:x.png", "inf:x.png", "-1:x.png"}) {
        const char* shot[] = {"plumwick", "--screenshot", when};
        Options o3;
        EXPECT_FALSE(Options::parse(3, shot, o3, err)) << when;
        EXPECT_EQ(err, std::string("--screenshot needs SECONDS:PATH, not \"") + when + "\"");
    }
}
