#include "sim/Monkey.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/Events.h"
#include "base/Log.h"
#include "base/Random.h"
#include "director/Director.h"
#include "scene/Scene.h"
#include "sim/MonkeyTargets.h"
#include "sim/Script.h"
#include "sim/Simulator.h"

namespace vellum {

namespace {

constexpr double kSlowFrame = 5.0;      // seconds of real time: a frame longer than this fails the run (a
                                        // near-hang; a loaded machine or the sanitizers slow frames to 1.5 s)
constexpr double kHang = 60.0;          // seconds of real time without a frame: the process is stopped
constexpr double kStuck = 900.0;        // seconds of game time in one scene while trying to leave it
constexpr double kStayMin = 20, kStayMax = 150;  // game seconds in a scene before the monkey leaves
constexpr float kMiss = 40;             // points around a box that still count as aiming at it
const Size kScreen{1024, 768};

// Arguments a host might send by mistake; none holds a blank, so each stays one script word.
const char* const kOddArguments[] = {"-",  "0",   "1",     "-1",  "84",        "1e99", "nan", "abc",
                                     ",",  ",,,", "x,y,z", "%s%n", "2147483648", "-0",  "0x10", "1,2,3,4,5,6,7,8"};

// The kinds of input and how often each comes, out of the sum of the weights.
enum class Gesture { Tap, DoubleTap, Drag, TwoFingers, ThreeFingers, LostTouch, Back, Background, Wait, Host };
struct GestureWeight {
    Gesture gesture;
    int weight;
};
constexpr GestureWeight kGestures[] = {
    {Gesture::Tap, 30},       {Gesture::DoubleTap, 8},  {Gesture::Drag, 12}, {Gesture::TwoFingers, 7},
    {Gesture::ThreeFingers, 3}, {Gesture::LostTouch, 3}, {Gesture::Back, 4}, {Gesture::Background, 3},
    {Gesture::Wait, 22},      {Gesture::Host, 2},
};

std::string num(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// One script line for a command, read back by Script::parse as the same command.
std::string lineOf(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    static const char* const kTouchWords[] = {"down", "move", "up", "cancel"};
    switch (c.kind) {
        case K::Wait: {
            char buf[40];
            std::snprintf(buf, sizeof buf, "wait %.17g", c.seconds);
            return buf;
        }
        case K::Tap: return "tap " + num(c.from.x) + " " + num(c.from.y);
        case K::Drag:
            return "drag " + num(c.from.x) + " " + num(c.from.y) + " " + num(c.to.x) + " " + num(c.to.y) + " " +
                   num(c.seconds);
        case K::Touches: {
            std::string s;
            for (const auto& t : c.touches) {
                if (!s.empty()) s += "; ";
                s += std::string(kTouchWords[static_cast<int>(t.phase)]) + " " + std::to_string(t.id) + " " +
                     num(t.at.x) + " " + num(t.at.y);
            }
            return s;
        }
        case K::Key: return "key back";
        case K::Background: return "background";
        case K::Foreground: return "foreground";
        case K::Host: {
            std::string s = "host " + c.name;
            for (const auto& a : c.args) s += " " + a;
            return s;
        }
        case K::Dump: return "dump";
        case K::Screenshot: return "screenshot " + c.name;
    }
    return "";
}

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Stops the process when no frame ends for kHang seconds of real time: a hang inside a frame.
class Watchdog {
public:
    Watchdog() : last_(Clock::now().time_since_epoch().count()), thread_([this] { watch(); }) {}
    ~Watchdog() {
        done_ = true;
        thread_.join();
    }
    void frameEnded() { last_ = Clock::now().time_since_epoch().count(); }
    void setInput(long n) { input_ = n; }

private:
    void watch() {
        while (!done_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            double idle = std::chrono::duration<double>(Clock::now().time_since_epoch() -
                                                        Clock::duration(last_.load())).count();
            if (idle > kHang) {
                std::fprintf(stderr, "monkey: stall: no frame ended for %.0f s of real time, at input %ld\n", idle,
                             input_.load());
                std::fflush(stderr);
                std::_Exit(1);
            }
        }
    }
    std::atomic<Clock::rep> last_;
    std::atomic<long> input_{0};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

class Storm {
public:
    Storm(Simulator& sim, const MonkeyOptions& options) : sim_(sim), options_(options), rng_(options.seed) {
        for (const auto& g : kGestures) totalWeight_ += g.weight;
    }

    // One input of a kind drawn by weight; once the scene has been shown long enough, half the
    // inputs press one of its menu buttons to leave it.
    void send(bool leaving) {
        if (Director::getInstance()->isPaused() && !inBackground_) {
            // A host call paused the game: a trip to the background and back resumes it.
            backgroundPair();
            return;
        }
        targets_ = monkeyTargets(Director::getInstance()->getRunningScene(), kScreen);
        if (leaving && chance(0.5) && pressAButton()) return;
        long r = integer(0, totalWeight_ - 1);
        Gesture g = kGestures[0].gesture;
        for (const auto& w : kGestures) {
            if (r < w.weight) {
                g = w.gesture;
                break;
            }
            r -= w.weight;
        }
        switch (g) {
            case Gesture::Tap: tap(aim()); break;
            case Gesture::DoubleTap: {
                Vec2 p = aim();
                tap(p);
                wait(integer(3, 15));
                tap(p + offset(4));
                break;
            }
            case Gesture::Drag: drag(); break;
            case Gesture::TwoFingers: twoFingers(); break;
            case Gesture::ThreeFingers: threeFingers(); break;
            case Gesture::LostTouch: lostTouch(); break;
            case Gesture::Back: command(ScriptCommand::Kind::Key); break;
            case Gesture::Background: backgroundPair(); break;
            case Gesture::Wait: wait(integer(0, 180)); break;
            case Gesture::Host: hostCall(); break;
        }
    }

    long rejectedHostCalls() const { return rejected_; }
    const std::string& lastCommand() const { return last_; }  // as a script line

private:
    // The engine's own draws, the same on every standard library; each in a statement of its own,
    // as the order in which a call's arguments are worked out differs between compilers.
    bool chance(double p) { return random::real(rng_, 0, 1) < p; }
    double real(double a, double b) { return random::real(rng_, a, b); }
    long integer(long a, long b) { return static_cast<long>(random::integer(rng_, a, b)); }
    Vec2 pointIn(double minX, double maxX, double minY, double maxY) {
        auto x = static_cast<float>(real(minX, maxX));
        auto y = static_cast<float>(real(minY, maxY));
        return {x, y};
    }
    Vec2 offset(double reach) { return pointIn(-reach, reach, -reach, reach); }

    static Vec2 onScreen(Vec2 p) {
        return {std::round(std::clamp(p.x, 0.0f, kScreen.width)), std::round(std::clamp(p.y, 0.0f, kScreen.height))};
    }

    // A point on a node that shows (mostly inside its box, sometimes just beside it), or anywhere.
    Vec2 aim() {
        if (targets_.empty() || chance(0.2)) return onScreen(pointIn(0, kScreen.width, 0, kScreen.height));
        const Rect& b = targets_[static_cast<size_t>(integer(0, static_cast<long>(targets_.size()) - 1))].box;
        float margin = chance(0.2) ? kMiss : 0;
        return onScreen(pointIn(b.minX() - margin, b.maxX() + margin, b.minY() - margin, b.maxY() + margin));
    }

    // A menu button, or where there is none one of the smaller half of the boxes (buttons drawn
    // as pictures with a listener of their own are small too).
    bool pressAButton() {
        std::vector<const MonkeyTarget*> buttons;
        for (const auto& t : targets_)
            if (t.menuItem) buttons.push_back(&t);
        if (buttons.empty()) {
            for (const auto& t : targets_) buttons.push_back(&t);
            // Stable: boxes of one size keep the tree's order (std::sort leaves ties in whatever
            // order its library's algorithm gives, and libraries differ).
            std::stable_sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) {
                return a->box.size.width * a->box.size.height < b->box.size.width * b->box.size.height;
            });
            buttons.resize((buttons.size() + 1) / 2);
        }
        if (buttons.empty()) return false;
        const Rect& b = buttons[static_cast<size_t>(integer(0, static_cast<long>(buttons.size()) - 1))]->box;
        tap(onScreen({b.midX(), b.midY()}));
        return true;
    }

    void run(ScriptCommand c) {
        c.line = ++lines_;
        last_ = lineOf(c);
        if (options_.script) *options_.script << last_ << '\n';
        std::string why;
        sim_.runCommand(c, why);
    }
    void command(ScriptCommand::Kind kind) {
        ScriptCommand c;
        c.kind = kind;
        run(std::move(c));
    }
    void wait(long frames) {
        ScriptCommand c;
        c.kind = ScriptCommand::Kind::Wait;
        c.seconds = static_cast<double>(frames) / 60.0;
        run(std::move(c));
    }
    void tap(Vec2 p) {
        ScriptCommand c;
        c.kind = ScriptCommand::Kind::Tap;
        c.from = p;
        run(std::move(c));
    }
    void touches(std::vector<ScriptCommand::RawTouch> events) {
        ScriptCommand c;
        c.kind = ScriptCommand::Kind::Touches;
        c.touches = std::move(events);
        run(std::move(c));
    }
    void drag() {
        ScriptCommand c;
        c.kind = ScriptCommand::Kind::Drag;
        c.from = aim();
        c.to = chance(0.5) ? aim() : onScreen(c.from + offset(200));
        c.seconds = static_cast<double>(integer(3, 90)) / 60.0;
        run(std::move(c));
    }

    // Fingers 0 and 1 about a centre: turned by up to 120 degrees and pinched or spread up to twice.
    void twoFingers() {
        Vec2 centre = aim();
        double r0 = real(20, 160);
        double r1 = r0 * real(0.4, 2.0);
        double a0 = real(0, 2 * M_PI);
        double a1 = a0 + real(-2.1, 2.1);
        long steps = integer(5, 60);
        auto at = [&](double r, double a, int finger) {
            double angle = a + finger * M_PI;
            return onScreen(centre + Vec2(static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle))));
        };
        using P = TouchPhase;
        touches({{P::Began, 0, at(r0, a0, 0)}, {P::Began, 1, at(r0, a0, 1)}});
        for (long i = 1; i <= steps; ++i) {
            double f = static_cast<double>(i) / static_cast<double>(steps);
            double r = r0 + (r1 - r0) * f, a = a0 + (a1 - a0) * f;
            touches({{P::Moved, 0, at(r, a, 0)}, {P::Moved, 1, at(r, a, 1)}});
        }
        if (chance(0.3)) {  // one finger lifts first
            touches({{P::Ended, 1, at(r1, a1, 1)}});
            touches({{P::Ended, 0, at(r1, a1, 0)}});
        } else {
            touches({{P::Ended, 0, at(r1, a1, 0)}, {P::Ended, 1, at(r1, a1, 1)}});
        }
    }

    void threeFingers() {
        using P = TouchPhase;
        Vec2 p[3];
        for (auto& q : p) q = aim();
        touches({{P::Began, 0, p[0]}, {P::Began, 1, p[1]}, {P::Began, 2, p[2]}});
        for (long i = integer(0, 20); i > 0; --i) {
            Vec2 d = offset(8);
            for (auto& q : p) q = onScreen(q + d);
            touches({{P::Moved, 0, p[0]}, {P::Moved, 1, p[1]}, {P::Moved, 2, p[2]}});
        }
        P end = chance(0.2) ? P::Cancelled : P::Ended;
        touches({{end, 0, p[0]}, {end, 1, p[1]}, {end, 2, p[2]}});
    }

    // A finger goes down and its end never comes (the next touch with its id starts anew), or it
    // is cancelled as a system gesture would.
    void lostTouch() {
        Vec2 p = aim();
        int id = static_cast<int>(integer(0, 2));
        touches({{TouchPhase::Began, id, p}});
        if (chance(0.5)) touches({{TouchPhase::Cancelled, id, p}});
    }

    void backgroundPair() {
        command(ScriptCommand::Kind::Background);
        inBackground_ = true;
        wait(integer(0, 120));
        command(ScriptCommand::Kind::Foreground);
        inBackground_ = false;
    }

    // A host function with odd arguments. One that refuses them is written as a comment, so the
    // script replays the same storm (a refused call changes nothing).
    void hostCall() {
        auto names = Simulator::hostFunctionNames();
        if (names.empty()) return;
        auto it = names.begin();
        std::advance(it, integer(0, static_cast<long>(names.size()) - 1));
        ScriptCommand c;
        c.kind = ScriptCommand::Kind::Host;
        c.name = *it;
        for (long n = integer(0, 2); n > 0; --n) {
            if (chance(0.1))
                c.args.push_back(std::string(static_cast<size_t>(integer(100, 2000)), 'x'));
            else
                c.args.push_back(kOddArguments[integer(0, std::size(kOddArguments) - 1)]);
        }
        std::string why;
        if (sim_.callHost(c.name, c.args, why)) {
            if (options_.script) *options_.script << lineOf(c) << '\n';
        } else {
            ++rejected_;
            if (options_.script) *options_.script << "# " << lineOf(c) << "   (refused: " << why << ")\n";
        }
        ++lines_;
    }

    Simulator& sim_;
    const MonkeyOptions& options_;
    std::mt19937 rng_;
    int totalWeight_ = 0;
    std::vector<MonkeyTarget> targets_;
    bool inBackground_ = false;
    long lines_ = 0;
    long rejected_ = 0;
    std::string last_;
};

}  // namespace

int runMonkey(Simulator& sim, const MonkeyOptions& options, std::ostream& out, std::ostream& err) {
    // What the game does is read from its event log and its error lines.
    std::map<std::string, long> scenes;
    std::map<std::string, long> errors;
    std::string scene = "?";
    double sceneSince = sim.time();
    int sink = Events::instance().addSink([&](const nlohmann::json& r) {
        const std::string ev = r.value("ev", "");
        if (ev == "scene") {
            scene = r.value("name", "?");
            ++scenes[scene];
            sceneSince = sim.time();
        } else if (ev == "error") {
            ++errors[r.value("message", "")];
        }
    });
    log::setSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) ++errors[std::string(text)];
        if (level >= LogLevel::Warning)
            err << "vellum " << (level == LogLevel::Error ? "error" : "warning") << ": " << text << '\n';
    });
    if (auto* running = Director::getInstance()->getRunningScene()) {
        scene = running->sceneName();
        ++scenes[scene];
    }

    if (options.script)
        *options.script << "# monkey storm: --monkey " << options.inputs << " --seed " << options.seed
                        << "; replays with --headless --seed " << options.seed << " --script <this file>\n";

    Storm storm(sim, options);
    Watchdog watchdog;
    double slowest = 0;
    long slowFrames = 0, input = 0;
    std::string firstSlow;  // where the first slow frame came
    auto frameStart = Clock::now();
    sim.setFrameHook([&] {
        if (options.frame) options.frame();
        double took = secondsSince(frameStart);
        slowest = std::max(slowest, took);
        if (took > kSlowFrame && slowFrames++ == 0)
            firstSlow = "input " + std::to_string(input) + " (" + storm.lastCommand() + ") in " + scene + ", " +
                        std::to_string(std::lround(took * 1000)) + " ms";
        watchdog.frameEnded();
        frameStart = Clock::now();
    });

    std::mt19937 stayRng(options.seed ^ 0x5eedu);
    auto stayFor = [&] { return random::real(stayRng, kStayMin, kStayMax); };
    double stay = stayFor();
    std::string stayScene = scene;
    std::string stuck;
    auto started = Clock::now();
    for (input = 1; input <= options.inputs; ++input) {
        watchdog.setInput(input);
        if (scene != stayScene) stay = stayFor(), stayScene = scene;
        double shown = sim.time() - sceneSince;
        if (shown > kStuck) {
            stuck = scene;
            break;
        }
        frameStart = Clock::now();
        storm.send(shown > stay);
    }
    double wall = secondsSince(started);
    sim.setFrameHook(options.frame);
    log::setSink(nullptr);
    Events::instance().removeSink(sink);

    long sent = std::min(input, options.inputs);
    out << "monkey: inputs=" << sent << " seed=" << options.seed << " frames=" << sim.frames()
        << " wall=" << std::lround(wall) << "s slowest_frame=" << std::lround(slowest * 1000) << "ms scenes=";
    bool firstScene = true;
    for (const auto& [name, count] : scenes) out << (firstScene ? "" : ",") << name << ":" << count, firstScene = false;
    long errorCount = 0;
    for (const auto& [message, count] : errors) errorCount += count;
    out << " host_refused=" << storm.rejectedHostCalls() << " errors=" << errorCount << "\n";
    for (const auto& [message, count] : errors) err << "monkey error (x" << count << "): " << message << "\n";

    int status = 0;
    if (slowFrames > 0) {
        err << "monkey: " << slowFrames << " frame(s) took more than " << kSlowFrame
            << " s of real time, the first at " << firstSlow << "\n";
        status = 1;
    }
    if (!stuck.empty()) {
        err << "monkey: stall: " << stuck << " still running after " << kStuck << " s of game time, at input " << input
            << "\n";
        status = 1;
    }
    return status;
}

}  // namespace vellum
