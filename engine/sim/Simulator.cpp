#include "sim/Simulator.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "base/Events.h"
#include "base/LogText.h"
#include "base/Log.h"
#include "base/Random.h"
#include "director/Application.h"
#include "director/Director.h"
#include "media/FileLookup.h"
#include "scene/Scene.h"
#include "sim/TreeDump.h"

namespace vellum {

Simulator::Simulator(Application& app) : app_(app) {}

std::map<std::string, Simulator::HostFunction>& Simulator::hostFunctions() {
    static std::map<std::string, HostFunction> m;
    return m;
}

void Simulator::registerHostFunction(const std::string& name, HostFunction fn) { hostFunctions()[name] = std::move(fn); }

std::set<std::string> Simulator::hostFunctionNames() {
    std::set<std::string> names;
    for (auto& [k, v] : hostFunctions()) names.insert(k);
    return names;
}

double Simulator::time() const { return Director::getInstance()->time(); }

void Simulator::launch() {
    Director::getInstance()->getView()->setFrameSize({1024, 768});
    app_.surfaceAttributes();
    app_.onLaunchFinished();
}

void Simulator::step(long n) {
    auto* d = Director::getInstance();
    for (long i = 0; i < n; ++i) {
        d->mainLoop(kFrame);
        ++frames_;
        if (frameHook_) frameHook_();
        takeDueScreenshots();
    }
}

void Simulator::advance(double seconds) { step(std::lround(seconds * 60.0)); }

void Simulator::takeDueScreenshots() {
    while (!pendingShots_.empty() && pendingShots_.begin()->first <= time() + 1e-9) {
        std::string path = pendingShots_.begin()->second;
        pendingShots_.erase(pendingShots_.begin());
        screenshot(path);
    }
}

void Simulator::touches(const std::vector<ScriptCommand::RawTouch>& events) {
    auto* d = Director::getInstance();
    // Consecutive events of one kind travel as one multi-touch event.
    for (size_t i = 0; i < events.size();) {
        std::vector<EventDispatcher::TouchPoint> points;
        TouchPhase phase = events[i].phase;
        for (; i < events.size() && events[i].phase == phase; ++i) points.emplace_back(events[i].id, events[i].at);
        d->queueTouches(phase, std::move(points));
    }
    step(1);
}

void Simulator::tap(Vec2 at) {
    touches({{TouchPhase::Began, 0, at}});
    touches({{TouchPhase::Ended, 0, at}});
}

void Simulator::drag(Vec2 from, Vec2 to, double seconds) {
    touches({{TouchPhase::Began, 0, from}});
    long n = std::lround(seconds * 60.0);
    for (long i = 1; i <= n; ++i) {
        float f = static_cast<float>(i) / static_cast<float>(n);
        touches({{TouchPhase::Moved, 0, from + (to - from) * f}});
    }
    touches({{TouchPhase::Ended, 0, to}});
}

void Simulator::key(KeyCode code) {
    auto* d = Director::getInstance();
    d->queueKey(code, true);
    d->queueKey(code, false);
    step(1);
}

void Simulator::background() { app_.onEnteredBackground(); }
void Simulator::foreground() { app_.onWillEnterForeground(); }

bool Simulator::callHost(const std::string& name, const std::vector<std::string>& args, std::string& error) {
    auto it = hostFunctions().find(name);
    if (it == hostFunctions().end()) {
        error = "unknown host function \"" + name + "\"";
        return false;
    }
    return it->second(args, error);
}

void Simulator::dump() {
    Events::instance().emit("tree", {{"nodes", dumpTree(Director::getInstance()->getRunningScene())}});
}

bool Simulator::screenshot(const std::string& path) {
    if (!screenshotHook_) {
        Events::instance().emit("error", {{"message", "screenshot " + path + ": this run does not draw (use --render)"}});
        log::error("screenshot %s: this run does not draw (use --render)", path.c_str());
        return false;
    }
    bool ok = screenshotHook_(path);
    if (!ok) Events::instance().emit("error", {{"message", "screenshot " + path + " failed"}});
    return ok;
}

bool Simulator::run(const Script& script, std::string& error, long frameLimit) {
    using K = ScriptCommand::Kind;
    for (const auto& c : script.commands) {
        if (frameLimit >= 0 && frames_ >= frameLimit) return true;
        switch (c.kind) {
            case K::Wait: {
                long n = std::lround(c.seconds * 60.0);
                if (frameLimit >= 0) n = std::min(n, frameLimit - frames_);
                step(n);
                break;
            }
            case K::Tap: tap(c.from); break;
            case K::Drag: drag(c.from, c.to, c.seconds); break;
            case K::Touches: touches(c.touches); break;
            case K::Key: key(KeyCode::Back); break;
            case K::Background: background(); break;
            case K::Foreground: foreground(); break;
            case K::Host: {
                std::string why;
                if (!callHost(c.name, c.args, why)) {
                    error = "line " + std::to_string(c.line) + ": " + why;
                    return false;
                }
                break;
            }
            case K::Dump: dump(); break;
            case K::Screenshot: screenshot(c.name); break;
        }
    }
    return true;
}

// ---------------------------------------------------------------- the headless program

namespace {
std::string readFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

int runHeadless(Application& app, const Options& options, std::ostream& out, std::ostream& err,
                const HeadlessHooks& hooks) {
    std::optional<Script> script;
    if (!options.script.empty()) {
        bool ok = false;
        std::string text = readFile(options.script, ok);
        if (!ok) {
            err << "cannot read script " << options.script << "\n";
            return 2;
        }
        std::string error;
        script = Script::parse(text, Simulator::hostFunctionNames(), error);
        if (!script) {
            err << error << "\n";
            return 2;
        }
    }

    std::ofstream logFile;
    std::ostream* logStream = nullptr;
    if (options.log == "-") {
        logStream = &out;
    } else if (!options.log.empty()) {
        logFile.open(options.log, std::ios::trunc);
        if (!logFile) {
            err << "cannot write the event log " << options.log << "\n";
            return 1;
        }
        logStream = &logFile;
    }
    int sink = -1;
    if (logStream)
        sink = Events::instance().addSink([logStream](const nlohmann::json& r) {
            // A replacement character keeps an odd byte in a file name from ending the run.
            *logStream << logLine(r) << '\n';
            logStream->flush();
        });

    random::seed(options.seed.value_or(1));
    if (!options.assets.empty()) FileLookup::instance().setSearchPaths({options.assets});

    Simulator sim(app);
    if (hooks.frame) sim.setFrameHook(hooks.frame);
    if (hooks.screenshot) sim.setScreenshotHook(hooks.screenshot);
    for (auto& [t, path] : options.screenshots) sim.scheduleScreenshot(t, path);

    sim.launch();
    int status = 0;
    long limit = options.frames.value_or(-1);
    if (script) {
        std::string error;
        if (!sim.run(*script, error, limit)) {
            err << error << "\n";
            Events::instance().emit("error", {{"message", error}});
            status = 1;
        }
        // One more frame delivers what the last command left pending.
        if (status == 0 && (limit < 0 || sim.frames() < limit)) sim.step(1);
    }
    if (limit >= 0 && sim.frames() < limit) sim.step(limit - sim.frames());
    if (!script && limit < 0) sim.step(600);  // neither a script nor a length: ten seconds

    std::ostream& summary = logStream == &out ? err : out;
    summary << "summary: frames=" << sim.frames() << " scenes=" << Director::getInstance()->scenesEntered()
            << " missing_assets=" << FileLookup::instance().missingCount() << "\n";
    if (sink >= 0) Events::instance().removeSink(sink);
    return status;
}

}  // namespace vellum
