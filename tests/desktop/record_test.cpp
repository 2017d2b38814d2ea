// A played session in the real window, recorded with --record, replays headless to the same
// event log, line for line.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "DesktopTest.h"
#include "app/AppMain.h"
#include "app/GameApp.h"
#include "app/HostInbound.h"
#include "app/ScriptHostFunctions.h"
#include "desktop/Desktop.h"
#include "media/FileLookup.h"
#include "media/SettingsStore.h"
#include "sim/Simulator.h"
#include "toolkit/Captions.h"

using namespace desktop_test;

namespace {

// Plays a timed plan of SDL events into the windowed game while a host script runs beside it, then
// has a separate headless process play the recording and compares the two event logs. Session
// holds the plan as acts keyed by frame number; runDesktop's frame callback creates it on the
// first call and fires the acts due on each. The session file written by --record is the only link
// between the runs, so input that it misses shows up as a differing log. The windowed run must
// have returned before its recording and log are read.
bool contains(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// What a tester does, frame by frame, as SDL events (design points; the window is 1024 x 768).
class Session {
public:
    // SDL events name their window by id, so it is taken once and put into every event made here.
    explicit Session(SDL_Window* w) : window_(w), id_(SDL_GetWindowID(w)) {}

    // A multimap, so several acts may share a frame; those run in the order they were added.
    void at(long frame, std::function<void()> act) { acts_.emplace(frame, std::move(act)); }
    void run(long frame) {
        // Only acts for exactly this frame run, and they are not removed: a skipped number would
        // lose its acts and a repeated one would play them twice.
        for (auto [a, b] = acts_.equal_range(frame); a != b; ++a) a->second();
    }

    // Any type but motion is filled in as a left-button event. Window y runs down, so design (290,
    // 189) becomes pixel (290, 579).
    void mouse(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = id_;
            e.motion.x = static_cast<int>(x), e.motion.y = static_cast<int>(768 - y);
        } else {
            e.button.windowID = id_;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(x), e.button.y = static_cast<int>(768 - y);
        }
        push(e);
    }
    void click(long frame, float x, float y) {
        // Coordinates are copied because the act runs long after click() has returned. It also
        // keeps this, so the Session must stay at one address.
        at(frame, [=, this] { mouse(SDL_MOUSEBUTTONDOWN, x, y); });
        at(frame + 2, [=, this] { mouse(SDL_MOUSEBUTTONUP, x, y); });
    }
    void key(Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = id_;
        e.key.keysym.sym = sym;
        push(e);
    }
    void finger(Uint32 type, SDL_FingerID f, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.windowID = id_;
        e.tfinger.touchId = 3;
        e.tfinger.fingerId = f;
        // SDL gives touches as fractions of the window with y down: (600, 300) becomes about
        // (0.586, 0.609).
        e.tfinger.x = x / 1024, e.tfinger.y = (768 - y) / 768;
        push(e);
    }
    SDL_Window* window() const { return window_; }

private:
    void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        // SDL copies the event into its queue; the game sees it when the queue is next pumped, not
        // during this call.
        SDL_PushEvent(&e);
    }
    SDL_Window* window_;
    Uint32 id_;
    std::multimap<long, std::function<void()>> acts_;
};

// The game's window, once runDesktop has opened it.
SDL_Window* openWindow() {
    // SDL numbers windows from 1 and does not start again after one closes, so earlier tests in
    // the process may have used up the low ids.
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

}  // namespace

// Title screen, level 1 (choose a house, home), level 2 (a touch-screen tap, a Ctrl two-finger
// turn), the window hidden and shown, the back key, and host calls from a script alongside.
TEST(Recording, AWindowedSessionReplaysHeadlessToTheSameEventLog) {
    std::string why;
    ASSERT_TRUE(virtualDisplay(why)) << why;
    std::string dir = scratchDir("record");
    vellum::FileLookup::instance().setSearchPaths({BUILD_DIR "/assets"});
    vellum::SettingsStore::instance().setPath(dir + "/window-store.xml");
    host::registerWithSimulator();
    // The run lasts as long as this script: 0.5 + 0.5 + 31 = 32 s, or 1920 frames at 60 a second.
    // The plan's last act is at frame 1872, so a later act needs a longer wait here too.
    std::ofstream(dir + "/host.play") << "wait 0.5\nhost getMoreAppExtras 5,6,7\nwait 0.5\nhost PauseView\n"
                                         "host ResumeView\nwait 31\n";

    vellum::Options options;
    options.seed = 11;
    options.script = dir + "/host.play";
    options.log = dir + "/window.log";
    options.record = dir + "/session.play";

    std::unique_ptr<Session> session;
    auto plan = [&](Session& s) {
        // Frame 210 is 3.5 s in. The gaps between clicks leave time for scenes to change, so
        // moving one may put it on the wrong screen.
        s.click(210, 290, 189);   // play
        s.click(730, 190, 220);   // level 1
        s.click(1050, 512, 384);  // the first house
        s.click(1240, 840, 695);  // home
        s.click(1450, 270, 450);  // level 2
        s.at(1700, [&s] { s.finger(SDL_FINGERDOWN, 7, 600, 300); });
        s.at(1703, [&s] { s.finger(SDL_FINGERUP, 7, 600, 300); });
        // Ctrl pins the centre at the pointer, so the motion has to come first. Pressing at (540,
        // 400) then puts the second finger opposite, at (460, 400).
        s.at(1720, [&s] {
            s.mouse(SDL_MOUSEMOTION, 500, 400);
            s.key(SDL_KEYDOWN, SDLK_LCTRL);
            s.mouse(SDL_MOUSEBUTTONDOWN, 540, 400);
        });
        // The mirrored finger moves to (500, 360), so the pair makes a quarter turn at the same
        // distance.
        s.at(1722, [&s] { s.mouse(SDL_MOUSEMOTION, 500, 440); });
        s.at(1724, [&s] {
            s.mouse(SDL_MOUSEBUTTONUP, 500, 440);
            s.key(SDL_KEYUP, SDLK_LCTRL);
        });
        // Showing it again at frame 1800 relies on frames being counted while the window is
        // hidden.
        s.at(1760, [&s] { SDL_HideWindow(s.window()); });
        s.at(1800, [&s] { SDL_ShowWindow(s.window()); });
        s.at(1850, [&s] { s.key(SDL_KEYDOWN, SDLK_ESCAPE); });
        s.at(1853, [&s] { s.key(SDL_KEYUP, SDLK_ESCAPE); });
        s.at(1870, [&s] { s.key(SDL_KEYDOWN, SDLK_c); });  // captions on
        s.at(1872, [&s] { s.key(SDL_KEYUP, SDLK_c); });
    };
    // The C key as the program sets it up: the host's caption switch.
    desktop::setLetterShortcut('c', [] {
        std::string refused;
        // Asks for the opposite of the present state through a host call, so that the recording
        // holds a host line the headless run can play without a keyboard.
        vellum::Simulator::callHost("setCaptions", {Captions::instance().enabled() ? "0" : "1"}, refused);
    });
    GameApp& app = applicationMain();
    ASSERT_EQ(desktop::runDesktop(app, options,
                                  [&](long frame) {
                                      if (!session) {
                                          // The window does not exist before runDesktop opens it,
                                          // so the plan cannot be made any earlier than the first
                                          // frame.
                                          session = std::make_unique<Session>(openWindow());
                                          plan(*session);
                                      }
                                      session->run(frame);
                                  }),
              0);
    vellum::Director::getInstance()->reset();

    auto recording = fileLines(options.record);
    ASSERT_FALSE(recording.empty());
    EXPECT_EQ(recording.front(), "# plumwick recording seed=11");
    // Input lost before it reached the game would be absent from both logs and they would still
    // agree, so each kind of input is looked for by itself.
    for (const char* input : {"down 0 ", "down 1 ", "key back down", "key back up", " background", " foreground",
                              "host getMoreAppExtras 5,6,7", "host PauseView", "host setCaptions 1"})
        EXPECT_TRUE(contains(recording, input)) << "the recording lacks \"" << input << "\"";
    auto window = fileLines(options.log);
    // These names show that the clicks got into both levels; two logs of a game stuck at the title
    // would match as well.
    EXPECT_TRUE(contains(window, "\"name\":\"phase1_buildView\""));
    EXPECT_TRUE(contains(window, "\"name\":\"P2_Room_Decoration\""));

    // The replay takes the seed from the recording.
    std::string replay = std::string(BUILD_DIR) + "/plumwick --headless --store '" + dir + "/replay-store.xml' --script '" +
                         options.record + "' --log '" + dir + "/replay.log' > /dev/null";
    // A process of its own with its own store, so nothing in this one's memory or saved settings
    // can help the replay to agree.
    ASSERT_EQ(std::system(replay.c_str()), 0) << replay;
    auto replayed = fileLines(dir + "/replay.log");
    // Equal lengths first, as the loop indexes both logs. The loop stops at the first difference,
    // since one early divergence tends to change everything after it.
    ASSERT_EQ(replayed.size(), window.size());
    for (size_t i = 0; i < window.size(); ++i) ASSERT_EQ(replayed[i], window[i]) << "line " << i + 1;
}
