/*
 * Runs an application frame by frame in virtual time, driven by a script, a monkey storm or a
 * plain frame count. Input goes to the host contract between frames and waits for the next one.
 * Both step() and stepAt() pass through afterFrame(), which counts the frame, takes due
 * screenshots and throws Stopped once a signal was noted. run() turns script commands into such
 * inputs and steps; runHeadless() sets up log, seed and recorder before launch(), then settles the
 * exit status after the last frame.
 */
#include "sim/Simulator.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "base/Events.h"
#include "base/LogText.h"
#include "base/Log.h"
#include "base/ProcessMemory.h"
#include "base/Random.h"
#include "director/Application.h"
#include "director/Director.h"
#include "sim/StopSignals.h"
#include "media/FileLookup.h"
#include "media/Texture.h"
#include "render/FrameStats.h"
#include "scene/Scene.h"
#include "sim/InputRecorder.h"
#include "sim/OutputFile.h"
#include "sim/Monkey.h"
#include "sim/TreeDump.h"

namespace vellum {

Simulator::Simulator(Application& app, gles2::PixelPolicy pixels)
    : contract_([&app]() -> Application& { return app; }, pixels) {}

// Built on first use, so a registration from another file's static initializer finds the map
// constructed whatever the initialization order.
std::map<std::string, Simulator::HostFunction>& Simulator::hostFunctions() {
    static std::map<std::string, HostFunction> m;
    return m;
}

void Simulator::registerHostFunction(const std::string& name, HostFunction fn) { hostFunctions()[name] = std::move(fn); }

std::map<std::string, std::function<void()>>& Simulator::switches() {
    static std::map<std::string, std::function<void()>> m;
    return m;
}

void Simulator::registerSwitch(const std::string& name, std::function<void()> turnOn) { switches()[name] = std::move(turnOn); }

void Simulator::applyRecordedSwitches(const Script& script) {
    for (const auto& name : script.switches)
        if (auto it = switches().find(name); it != switches().end()) it->second();
}

std::set<std::string> Simulator::hostFunctionNames() {
    std::set<std::string> names;
    for (auto& [k, v] : hostFunctions()) names.insert(k);
    return names;
}

double Simulator::time() const { return Director::getInstance()->time(); }

void Simulator::launch() {
    if (contract_.width() <= 0) Director::getInstance()->getView()->setFrameSize({1024, 768});
    contract_.launch();
}

void Simulator::step(long n) {
    for (long i = 0; i < n; ++i) {
        // LastOfStep goes by position within one call: step(3) draws only i == 2, while drag(),
        // which steps one frame at a time, has each of its frames drawn.
        const bool draw = drawing_ == FrameDrawing::Every || (drawing_ == FrameDrawing::LastOfStep && i == n - 1);
        contract_.step(kFrame, draw ? HostContract::Draw::Yes : HostContract::Draw::No);
        afterFrame();
    }
}

void Simulator::stepAt(int64_t nowNanos) {
    if (contract_.frame(nowNanos)) afterFrame();
}

// The count goes up first, so the hook and the recorder's frame callback already see this frame
// included. The throw comes last, once hook and screenshots are done with the frame.
void Simulator::afterFrame() {
    ++frames_;
    if (frameHook_) frameHook_();
    takeDueScreenshots();
    if (stopSignals::received()) throw stopSignals::Stopped{};  // the frame is whole; the run ends here
}

// lround gives 30 frames for 0.5 s, one for 0.01 s (0.6) and none for 0.008 s (0.48).
void Simulator::advance(double seconds) { step(std::lround(seconds * 60.0)); }

void Simulator::takeDueScreenshots() {
    // The small margin lets a shot at time t fire on the frame whose time falls a rounding error
    // short of t.
    while (!pendingShots_.empty() && pendingShots_.begin()->first <= time() + 1e-9) {
        // Copied out before erase() destroys the entry. Erasing before the shot also means that
        // one that fails is not tried again or listed as pending at the end.
        std::string path = pendingShots_.begin()->second;
        pendingShots_.erase(pendingShots_.begin());
        screenshot(path);
    }
}

void Simulator::queueTouches(const std::vector<ScriptCommand::RawTouch>& events) {
    // Consecutive events of one kind travel as one multi-touch event.
    for (size_t i = 0; i < events.size();) {
        std::vector<EventDispatcher::TouchPoint> points;
        TouchPhase phase = events[i].phase;
        // Takes at least one event, since the phase came from events[i], so the outer loop needs
        // no increment. Down 0, down 1, move 0 becomes a Began with two points and then a Moved
        // with one.
        for (; i < events.size() && events[i].phase == phase; ++i) points.emplace_back(events[i].id, events[i].at);
        contract_.designTouches(phase, points);
    }
}

void Simulator::touches(const std::vector<ScriptCommand::RawTouch>& events) {
    queueTouches(events);
    step(1);
}

void Simulator::queueKey(KeyCode code, bool pressed) { contract_.key(code, pressed); }

void Simulator::tap(Vec2 at) {
    touches({{TouchPhase::Began, 0, at}});
    touches({{TouchPhase::Ended, 0, at}});
}

void Simulator::drag(Vec2 from, Vec2 to, double seconds) {
    touches({{TouchPhase::Began, 0, from}});
    // A drag takes n + 2 frames: 0.5 s gives 30 moves plus the down and the up. With n at 0 the
    // loop is skipped, so there is no division by zero. At i == n the factor is 1, which puts the
    // last move on `to`.
    long n = std::lround(seconds * 60.0);
    for (long i = 1; i <= n; ++i) {
        float f = static_cast<float>(i) / static_cast<float>(n);
        touches({{TouchPhase::Moved, 0, from + (to - from) * f}});
    }
    touches({{TouchPhase::Ended, 0, to}});
}

void Simulator::key(KeyCode code) {
    queueKey(code, true);
    queueKey(code, false);
    step(1);
}

void Simulator::background() { contract_.background(); }

void Simulator::foreground() { contract_.foreground(); }

// An unknown name returns before the recorder is asked, so a recording holds refusals only from
// registered functions, with the error text they gave.
bool Simulator::callHost(const std::string& name, const std::vector<std::string>& args, std::string& error) {
    auto it = hostFunctions().find(name);
    if (it == hostFunctions().end()) {
        error = "unknown host function \"" + name + "\"";
        return false;
    }
    HostCall call = it->second(args, error);
    auto* recorder = InputRecorder::active();
    if (!call) {
        if (recorder) recorder->refusedHost(name, args, error);
        return false;
    }
    // On disk before it runs, as every other input: a kill inside the call keeps it.
    if (recorder) recorder->host(name, args);
    call();
    return true;
}

void Simulator::dump() {
    if (auto* r = InputRecorder::active()) r->dump();
    Events::instance().emit("tree", {{"nodes", dumpTree(Director::getInstance()->getRunningScene())}});
}

bool Simulator::screenshot(const std::string& path) {
    if (auto* r = InputRecorder::active()) r->screenshot(path);
    if (!screenshotHook_) {
        Events::instance().emit("error", {{"message", "screenshot " + path + ": this run does not draw (use --render)"}});
        log::error("screenshot %s: this run does not draw (use --render)", path.c_str());
        return false;
    }
    bool ok = screenshotHook_(path);
    if (!ok) Events::instance().emit("error", {{"message", "screenshot " + path + " failed"}});
    return ok;
}

// `frameLimit` is compared with frames_, the total since construction, not with the frames of this
// call; a negative value means no limit. Reaching it ends the run early but still returns true.
bool Simulator::run(const Script& script, std::string& error, long frameLimit) {
    using K = ScriptCommand::Kind;
    for (const auto& c : script.commands) {
        if (frameLimit >= 0 && frames_ >= frameLimit) return true;
        if (c.atFrame >= 0) {
            if (c.atFrame < frames_) {
                error = "line " + std::to_string(c.line) + ": at " + std::to_string(c.atFrame) + " comes after frame " +
                        std::to_string(frames_);
                return false;
            }
            // With 7 frames run, `at 10` steps 3 and then hands its input over, for the frame
            // after to deliver. Further lines naming the same frame get n == 0 and so share that
            // next frame. Under a limit of 9, n is 2 and run() returns before the input is handed
            // over.
            long n = c.atFrame - frames_;
            if (frameLimit >= 0) n = std::min(n, frameLimit - frames_);
            step(n);
            if (frames_ < c.atFrame) return true;  // cut by --frames
            if (!atInput(c, error)) return false;
            continue;
        }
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
            case K::Key:
                // The result can be ignored here because atInput() returns false only for Host.
                atInput(c, error);  // pressed and released, or only one of them
                step(1);
                break;
            case K::Background:
            case K::Foreground:
            case K::Host:
            case K::Dump:
            case K::Screenshot:
                // None of these takes a frame; what they leave waiting goes out with the next
                // command's step or the extra frame runHeadless() adds.
                if (!atInput(c, error)) return false;
                break;
        }
    }
    return true;
}

// Hands one command over without running a frame, shared by `at` lines and several plain commands
// in run(). A failed host call stops the script; a failed screenshot does not, since its result is
// dropped.
bool Simulator::atInput(const ScriptCommand& c, std::string& error) {
    using K = ScriptCommand::Kind;
    switch (c.kind) {
        case K::Touches: queueTouches(c.touches); break;
        case K::Key:
            // keyPress 0 passes both tests, 1 only this one and -1 only the next.
            if (c.keyPress >= 0) queueKey(KeyCode::Back, true);
            if (c.keyPress <= 0) queueKey(KeyCode::Back, false);
            break;
        case K::Background: background(); break;
        case K::Foreground: foreground(); break;
        case K::Dump: dump(); break;
        case K::Screenshot: screenshot(c.name); break;
        case K::Host: {
            std::string why;
            if (!callHost(c.name, c.args, why)) {
                error = "line " + std::to_string(c.line) + ": " + why;
                return false;
            }
            break;
        }
        default: break;  // a bare `at FRAME`: only the frames up to it
    }
    return true;
}

bool Simulator::runCommand(const ScriptCommand& command, std::string& error) {
    Script one;
    one.commands.push_back(command);
    return run(one, error);
}

// ---------------------------------------------------------------- the headless program


std::string summaryLine(long frames) {
    char memory[96];
    std::snprintf(memory, sizeof memory, " peak_rss_mb=%.1f textures_mb=%.1f", peakResidentMegabytes(),
                  static_cast<double>(TextureCache::instance().memoryUsage()) / (1024.0 * 1024.0));
    return "summary: frames=" + std::to_string(frames) + " scenes=" +
           std::to_string(Director::getInstance()->scenesEntered()) +
           " missing_assets=" + std::to_string(FileLookup::instance().missingCount()) + memory;
}

// Failures before the launch return at once, 2 for the script and 1 for the log or the recording;
// later ones set `status` and let the run finish its clean-up.
int runHeadless(Application& app, const Options& options, std::ostream& out, std::ostream& err,
                const HeadlessHooks& hooks) {
    std::optional<Script> script;
    if (!options.script.empty()) {
        std::string text, why;
        if (!Script::readFile(options.script, text, why)) {
            err << "cannot read script " << options.script << ": " << why << "\n";
            return 2;
        }
        std::string error;
        script = Script::parse(text, Simulator::hostFunctionNames(), error);
        if (!script) {
            err << error << "\n";
            return 2;
        }
        if (!script->note.empty()) err << options.script << ": " << script->note << "\n";
        Simulator::applyRecordedSwitches(*script);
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
    bool logFailed = false;
    // The sink refers to locals of this function, so each return after this point has to remove it
    // first.
    if (logStream)
        sink = Events::instance().addSink([&, logStream](const nlohmann::json& r) {
            if (logFailed) return;
            // A replacement character keeps an odd byte in a file name from ending the run.
            *logStream << logLine(r) << '\n';
            logStream->flush();
            if (!*logStream) {  // a full disk or a failing device: said once, and the run fails
                logFailed = true;
                err << "cannot write the event log " << options.log << ": " << std::strerror(errno) << "\n";
            }
        });

    // The option wins over the script's seed, and 1 is the fallback: `--seed 7` with a recording
    // of seed 42 runs with 7. Set before launch() so that start-up is seeded as well.
    uint32_t seed = options.seed.value_or(script && script->seed ? *script->seed : 1);
    random::seed(seed);
    if (!options.assets.empty()) FileLookup::instance().setSearchPaths({options.assets});

    Simulator sim(app);
    InputRecorder recorder;
    if (!options.record.empty()) {
        std::string error;
        // The callback refers to `sim`, which is declared before the recorder and so outlives it.
        if (!recorder.open(options.record, seed, [&sim] { return sim.frames(); }, error, options.flags)) {
            err << error << "\n";
            if (sink >= 0) Events::instance().removeSink(sink);
            return 1;
        }
    }
    if (hooks.frame) sim.setFrameHook(hooks.frame);
    sim.setFrameDrawing(hooks.drawing);
    if (hooks.screenshot) sim.setScreenshotHook(hooks.screenshot);
    for (auto& [t, path] : options.screenshots) sim.scheduleScreenshot(t, path);

    sim.launch();
    if (hooks.launched) hooks.launched(sim.contract());
    int status = 0;
    long limit = options.frames.value_or(-1);
    bool stopped = false;
    try {
        if (options.monkey) {
            OutputFile stormFile;
            std::ostream storm(&stormFile);
            if (!options.monkeyScript.empty() && !stormFile.open(options.monkeyScript)) {
                err << "cannot write the monkey script " << options.monkeyScript << ": " << stormFile.error() << "\n";
                status = 1;
            } else {
                status = runMonkey(sim, {*options.monkey, options.seed.value_or(1), stormFile.isOpen() ? &storm : nullptr,
                                         hooks.frame},
                                   logStream == &out ? err : out, err);
                // A full disk: said with the reason of the write that failed, and the run fails.
                if (stormFile.isOpen() && !stormFile.close()) {
                    err << "cannot write the monkey script " << options.monkeyScript << ": " << stormFile.error() << "\n";
                    status = 1;
                }
            }
            // With the limit at the current count, the script, top-up and default-length steps
            // below find nothing left to run.
            limit = sim.frames();  // no idle frames after the storm
        }
        if (script) {
            std::string error;
            if (!sim.run(*script, error, limit)) {
                err << error << "\n";
                Events::instance().emit("error", {{"message", error}});
                status = 1;
            }
            // One more frame delivers what the last command left pending.
            if (status == 0 && (limit < 0 || sim.frames() < limit) && !script->endsAtFrame()) sim.step(1);
        }
        // Tops up to the limit: 600 asked with a script that ended at 200 runs 400 more, also
        // after a failed command.
        if (limit >= 0 && sim.frames() < limit) sim.step(limit - sim.frames());
        if (!script && limit < 0 && !options.monkey) sim.step(600);  // neither a script nor a length: ten seconds
    } catch (const stopSignals::Stopped&) {
        stopped = true;
    }
    recorder.finish();
    if (recorder.failed()) {
        err << recorder.failure() << "\n";
        status = 1;
    }
    if (hooks.finished) hooks.finished(sim.contract());

    for (auto& [t, path] : sim.pendingScreenshots()) {
        err << "screenshot " << path << " at " << t << " s was not taken: the run ended at " << sim.time() << " s\n";
        status = 1;
    }
    if (logFailed) status = 1;

    // When the event log goes to `out`, the summary moves to `err`, so that it does not mix with
    // the log records.
    std::ostream& summary = logStream == &out ? err : out;
    summary << summaryLine(sim.frames()) << "\n";
    if (options.stats) summary << FrameStats::instance().line() << "\n";
    if (sink >= 0) Events::instance().removeSink(sink);
    // A stop signal decides the exit status even if something above set it to 1.
    return stopped ? stopSignals::exitStatus(stopSignals::received()) : status;
}

}  // namespace vellum
