#include <chrono>
#include <fstream>
#include <future>
#include <iostream>
#include <optional>
#include <sstream>

#include <SDL.h>

#include "base/Events.h"
#include "base/LogText.h"
#include "base/Log.h"
#include "base/Random.h"
#include "desktop/Desktop.h"
#include "desktop/DesktopWindow.h"
#include "desktop/FramePacer.h"
#include "director/Application.h"
#include "director/Director.h"
#include "sim/StopSignals.h"
#include "media/AudioEngine.h"
#include "media/AudioSdlMixer.h"
#include "media/FileLookup.h"
#include "render/FrameStats.h"
#include "sim/InputRecorder.h"
#include "sim/Script.h"
#include "sim/Simulator.h"

namespace desktop {

namespace {

// Thrown by the frame hook when the window closes, to leave the run wherever it is.
struct WindowClosed {};

// The event log file or stdout for the length of a run.
class EventLogSink {
public:
    bool open(const std::string& target, std::string& error) {
        if (target.empty()) return true;
        std::ostream* out = &std::cout;
        if (target != "-") {
            file_.open(target, std::ios::trunc);
            if (!file_) {
                error = "cannot write the event log " + target;
                return false;
            }
            out = &file_;
        }
        handle_ = vellum::Events::instance().addSink([out](const nlohmann::json& r) {
            *out << vellum::logLine(r) << '\n';
            out->flush();
        });
        return true;
    }
    ~EventLogSink() {
        if (handle_ >= 0) vellum::Events::instance().removeSink(handle_);
    }

private:
    std::ofstream file_;
    int handle_ = -1;
};

// The device opened for the run, and the silent backend put back after it. Opening takes about
// 100 ms when no sound device answers, so it runs on a thread of its own (the video subsystem is
// up by then, so SDL's start-up is not entered twice at once) and the first frame does not wait
// for it; until it is open the silent backend keeps track of what would be sounding, and the
// device takes that over.
class SoundDevice {
public:
    SoundDevice()
        : opening_(std::async(std::launch::async, [] {
              auto backend = vellum::SdlMixerAudioBackend::open();
              SDL_TLSCleanup();  // SDL frees a thread's error text itself only on threads it made
              return backend;
          })) {}
    // Called every frame: the device goes in once it is open.
    void poll() {
        if (opening_.valid() && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            vellum::AudioEngine::instance().takeOverBackend(opening_.get());
    }
    ~SoundDevice() {
        if (opening_.valid()) opening_.wait();  // a device still opening closes when its backend goes
        vellum::AudioEngine::instance().setBackend(nullptr);
    }

private:
    std::future<std::unique_ptr<vellum::AudioBackend>> opening_;
};

std::optional<vellum::Script> loadScript(const std::string& path, std::string& error) {
    std::string text, why;
    if (!vellum::Script::readFile(path, text, why)) {
        error = "cannot read script " + path + ": " + why;
        return std::nullopt;
    }
    return vellum::Script::parse(text, vellum::Simulator::hostFunctionNames(), error);
}

uint32_t seedOf(const vellum::Options& options, const std::optional<vellum::Script>& script) {
    if (options.seed) return *options.seed;
    if (script && script->seed) return *script->seed;  // a recording replays with its own seed
    // A scripted run repeats like a headless one; a child playing gets a new game each time.
    if (!options.script.empty()) return 1;
    return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

int runDesktop(vellum::Application& app, const vellum::Options& options, const FrameInput& frameInput) {
    std::optional<vellum::Script> script;
    if (!options.script.empty()) {
        std::string error;
        script = loadScript(options.script, error);
        if (!script) {
            std::cerr << error << "\n";
            return 2;
        }
        if (!script->note.empty()) std::cerr << options.script << ": " << script->note << "\n";
        vellum::Simulator::applyRecordedSwitches(*script);
    }
    EventLogSink log;
    std::string error;
    if (!log.open(options.log, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    uint32_t seed = seedOf(options, script);
    vellum::random::seed(seed);
    if (!options.assets.empty()) vellum::FileLookup::instance().setSearchPaths({options.assets});

    vellum::Simulator sim(app);
    VideoOptions video;
    video.attributes = app.surfaceAttributes();
    auto window = DesktopWindow::open(&sim.contract(), video, error);
    if (!window) {
        std::cerr << "plumwick: " << error << "\n";
        return 1;
    }
    SoundDevice sound;
    // A person playing gets the browser; a scripted run only logs the address.
    if (!script) vellum::Application::setURLOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });

    vellum::InputRecorder recorder;
    if (!options.record.empty() && !recorder.open(options.record, seed, [&sim] { return sim.frames(); }, error, options.flags)) {
        std::cerr << error << "\n";
        return 1;
    }
    FramePacer pacer(vellum::Simulator::kFrame);
    sim.setFrameHook([&] {
        sound.poll();
        if (frameInput) frameInput(sim.frames());
        window->pumpEvents();
        if (window->quitRequested()) throw WindowClosed{};
        // The contract drew the frame, unless the window is hidden or minimised: the game runs
        // on (its own background handling decides what stops), but nobody sees the frames.
        if (!window->inBackground()) window->present();
        pacer.wait();
    });
    sim.setScreenshotHook([&](const std::string& path) { return window->screenshot(path); });
    for (auto& [t, path] : options.screenshots) sim.scheduleScreenshot(t, path);

    int status = 0;
    long limit = options.frames.value_or(-1);
    bool closed = false;
    try {
        sim.launch();
        // As in a headless run: the script, then one frame for what it left pending, then the
        // rest of --frames; with neither, until the window closes.
        if (script) {
            if (!sim.run(*script, error, limit)) {
                std::cerr << error << "\n";
                vellum::Events::instance().emit("error", {{"message", error}});
                status = 1;
            }
            if (status == 0 && (limit < 0 || sim.frames() < limit) && !script->endsAtFrame()) sim.step(1);
        }
        if (limit >= 0 && sim.frames() < limit) sim.step(limit - sim.frames());
        // Played for real: each frame at its time on the real clock, the pacer holding it to the
        // display's rate.
        if (!script && limit < 0)
            for (;;) sim.stepAt(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count());
    } catch (const WindowClosed&) {
        closed = true;
    } catch (const vellum::stopSignals::Stopped&) {
        status = vellum::stopSignals::exitStatus(vellum::stopSignals::received());
    }
    recorder.finish();
    if (recorder.failed()) {
        std::cerr << recorder.failure() << "\n";
        status = 1;
    }
    // Scripted runs end with the headless run's summary line, for whatever reads it.
    std::ostream& summary = options.log == "-" ? std::cerr : std::cout;
    if ((script || limit >= 0) && !closed) summary << vellum::summaryLine(sim.frames()) << "\n";
    if (options.stats) summary << vellum::FrameStats::instance().line() << "\n";
    return status;
}

}  // namespace desktop
