#pragma once
#include <functional>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "host/HostContract.h"
#include "input/EventDispatcher.h"
#include "sim/Options.h"
#include "sim/Script.h"

namespace vellum {

class Application;

// Drives an Application through a host contract in virtual time: exactly 1/60 s per frame, input
// injected between frames and delivered at the start of the next one. Used in-process by tests
// and by the headless program; a window or a page that plays for real runs frames on its clock
// with stepAt() and still has the scripts, the recording and the screenshots.
class Simulator {
public:
    static constexpr float kFrame = 1.0f / 60;
    // A host function checks its arguments first and returns what the call then does, or null
    // (with why) when it refuses them: the recording holds the call before it runs.
    using HostCall = std::function<void()>;
    using HostFunction = std::function<HostCall(const std::vector<std::string>& args, std::string& error)>;

    // `pixels`: how a surface given to the contract keeps its pictures (a browser's can be lost).
    explicit Simulator(Application& app, gles2::PixelPolicy pixels = gles2::PixelPolicy::ReleaseWhenCached);

    // What the hosts drive; a host with a surface gives it to the contract.
    HostContract& contract() { return contract_; }

    // Asks for the surface attributes, then finishes the launch (at 1024 x 768 unless a surface
    // has a size).
    void launch();
    void step(long frames = 1);
    // One frame at `nowNanos` on a real clock (the contract's frame-time rule).
    void stepAt(int64_t nowNanos);
    // Which frames of a step() the contract draws, where it has a surface: every one, only the
    // last (a page that shows only that one), or none (a scripted run that draws its screenshots).
    enum class FrameDrawing { Every, LastOfStep, None };
    void setFrameDrawing(FrameDrawing drawing) { drawing_ = drawing; }
    void advance(double seconds);  // the nearest whole number of frames
    long frames() const { return frames_; }
    double time() const;

    // Each input command is delivered in the frame it runs: tap = down, frame, up, frame.
    void touches(const std::vector<ScriptCommand::RawTouch>& events);
    // The same input handed over without a frame passing (an `at` line); the next frame delivers it.
    void queueTouches(const std::vector<ScriptCommand::RawTouch>& events);
    void queueKey(KeyCode code, bool pressed);
    void tap(Vec2 at);
    void drag(Vec2 from, Vec2 to, double seconds);
    void key(KeyCode code);
    void background();
    void foreground();
    // Calls a registered host function (and records it, as refused if it refuses its arguments).
    // The desktop's own shortcuts call it too.
    static bool callHost(const std::string& name, const std::vector<std::string>& args, std::string& error);
    void dump();
    bool screenshot(const std::string& path);
    // Runs a parsed script; false (with "line N: ...") if a command fails at run time.
    bool run(const Script& script, std::string& error, long frameLimit = -1);
    bool runCommand(const ScriptCommand& command, std::string& error);

    // The inward functions a host can call (`host NAME ARGS` in scripts). The program registers them.
    static void registerHostFunction(const std::string& name, HostFunction fn);
    static std::set<std::string> hostFunctionNames();
    // The program's switches a recording can carry (Script::switches): what turns each on before launch.
    static void registerSwitch(const std::string& name, std::function<void()> turnOn);
    static void applyRecordedSwitches(const Script& script);

    // A renderer hook run after every frame, and one that writes the current frame as PNG.
    void setFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }
    void setScreenshotHook(std::function<bool(const std::string&)> hook) { screenshotHook_ = std::move(hook); }
    // Screenshots at given times (--screenshot T:PATH), taken by the frame loop.
    void scheduleScreenshot(double at, const std::string& path) { pendingShots_.emplace(at, path); }
    // Those not taken yet (their time lies after the last frame run), by time.
    const std::multimap<double, std::string>& pendingScreenshots() const { return pendingShots_; }

private:
    void afterFrame();
    void takeDueScreenshots();
    bool atInput(const ScriptCommand& c, std::string& error);
    HostContract contract_;
    FrameDrawing drawing_ = FrameDrawing::Every;
    long frames_ = 0;
    std::function<void()> frameHook_;
    std::function<bool(const std::string&)> screenshotHook_;
    std::multimap<double, std::string> pendingShots_;
    static std::map<std::string, HostFunction>& hostFunctions();
    static std::map<std::string, std::function<void()>>& switches();
};

// The headless program: options already parsed, the application created. Writes the event log,
// runs the script or the frame count, prints the summary line. Returns the exit status
// (0, 1 on a run-time failure, 2 on a malformed script).
struct HeadlessHooks {
    std::function<void(HostContract&)> launched;         // after the launch, before the first frame
    std::function<void()> frame;                         // after each frame (--render: shows it)
    std::function<bool(const std::string&)> screenshot;  // write the current frame
    std::function<void(HostContract&)> finished;         // after the last frame
    Simulator::FrameDrawing drawing = Simulator::FrameDrawing::Every;
};
// The line a scripted run ends with: "summary: frames=N scenes=M missing_assets=K" and then the
// process's peak resident memory and the texture cache's pixels, in megabytes.
std::string summaryLine(long frames);
int runHeadless(Application& app, const Options& options, std::ostream& out, std::ostream& err,
                const HeadlessHooks& hooks = {});

}  // namespace vellum
