#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "host/InputTap.h"
#include "input/EventDispatcher.h"

namespace vellum {

// Writes every input the game receives as a script (`--record FILE`): each line an `at FRAME`
// line naming the frame count when the input arrived, so a replay hands it over at the same
// moment. The first line is a comment with the run's seed, the next one the program's switches
// the run had (such as --captions). A host call the game refused is written as a comment, so
// the replay skips it as the run did; one it takes is written before it runs. Every line is flushed as it is written, so a run that
// crashes or is killed leaves a script that replays up to its last frame; a line that cannot be
// written (a full disk) fails the recording, which the run then reports.
//
// Input reaches it through the host contract every host drives (it is the contract's InputTap
// while it records); host calls, dumps and screenshots come from the simulator.
class InputRecorder : public InputTap {
public:
    using FrameClock = std::function<long()>;

    // The recorder every host reports to while it exists; null when nothing records.
    static InputRecorder* active() { return active_; }

    InputRecorder() = default;
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Opens FILE (truncating it), writes the seed and switches lines and becomes the active recorder.
    bool open(const std::string& path, uint32_t seed, FrameClock clock, std::string& error,
              const std::set<std::string>& switches = {});
    // Once a line could not be written: what went wrong ("cannot write the recording ...").
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }

    void touches(TouchPhase phase, const std::vector<EventDispatcher::TouchPoint>& points) override;
    void key(KeyCode code, bool pressed) override;
    void background() override { line("background"); }
    void foreground() override { line("foreground"); }
    // Not input, but a replay should log the same lines.
    void dump() { line("dump"); }
    void screenshot(const std::string& path) { line("screenshot " + path); }
    void host(const std::string& name, const std::vector<std::string>& args);
    void refusedHost(const std::string& name, const std::vector<std::string>& args, const std::string& why);
    // Ends the recording with a bare `at FRAME`, so a replay runs exactly as many frames.
    void finish();

private:
    void line(const std::string& command);
    void write(const std::string& text);
    std::FILE* file_ = nullptr;
    std::string path_, failure_;
    FrameClock clock_;
    static InputRecorder* active_;
};

}  // namespace vellum
