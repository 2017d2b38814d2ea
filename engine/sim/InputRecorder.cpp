/*
 * Turns incoming input into lines of a replay script. After open() has written the header and
 * registered the recorder, each event becomes text, gets the current frame from the clock in
 * line() and goes out through write(), which flushes it and keeps the first failure. finish() adds
 * the closing frame line, closes the file and unregisters.
 */
#include "sim/InputRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sim/Script.h"

namespace vellum {

InputRecorder* InputRecorder::active_ = nullptr;

namespace {

// Shortest text that reads back as the same float the way the script parser reads it (as a
// double, then narrowed), so a replayed touch lands on the same point.
std::string coordinate(float v) {
    char buf[32];
    // Nine significant digits identify any finite float. One third fails at 6 and 7 digits, as
    // 0.3333333 reads back as the neighbouring float, and stops at 8 with 0.33333334.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (static_cast<float>(std::strtod(buf, nullptr)) == v) break;
    }
    return buf;
}
}  // namespace

// Closes a file that finish() has not closed, without an end line. Each pointer is cleared only if
// it still names this object, so another recorder that took over stays registered.
InputRecorder::~InputRecorder() {
    if (active_ == this) active_ = nullptr;
    if (InputTap::active() == this) InputTap::setActive(nullptr);
    if (file_) std::fclose(file_);
}

bool InputRecorder::open(const std::string& path, uint32_t seed, FrameClock clock, std::string& error,
                         const std::set<std::string>& switches) {
    path_ = path;
    failure_.clear();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    clock_ = std::move(clock);
    write(Script::seedComment(seed) + "\n");
    if (!switches.empty()) write(Script::switchesComment(switches) + "\n");
    if (failed()) {
        error = failure_;
        // Closed and nulled here so that the destructor does not close it again.
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    // Registered only once the header is written, so a failed open() receives no input.
    active_ = this;
    InputTap::setActive(this);
    return true;
}

void InputRecorder::write(const std::string& text) {
    // After one failure nothing more is written, so the script has no gap in its middle and
    // failure_ keeps the first cause.
    if (!file_ || failed()) return;
    if (std::fputs(text.c_str(), file_) < 0 || std::fflush(file_) != 0)
        failure_ = "cannot write the recording " + path_ + ": " + std::strerror(errno);
}

void InputRecorder::line(const std::string& command) { write("at " + std::to_string(clock_()) + " " + command + "\n"); }

// All points of one event share a line, joined by "; ", so they keep the same frame; an empty list
// writes nothing.
void InputRecorder::touches(TouchPhase phase, const std::vector<EventDispatcher::TouchPoint>& points) {
    std::string text;
    for (const auto& [id, at] : points) {
        if (!text.empty()) text += "; ";
        text += std::string(touchWord(phase)) + " " + std::to_string(id) + " " + coordinate(at.x) + " " +
                coordinate(at.y);
    }
    if (!text.empty()) line(text);
}

void InputRecorder::key(KeyCode code, bool pressed) {
    if (code != KeyCode::Back) return;  // the only key the game listens for
    line(std::string("key ") + keyWord(code) + (pressed ? " down" : " up"));
}

void InputRecorder::host(const std::string& name, const std::vector<std::string>& args) {
    std::string text = "host " + name;
    for (const auto& a : args) text += " " + a;
    line(text);
}

void InputRecorder::refusedHost(const std::string& name, const std::vector<std::string>& args, const std::string& why) {
    std::string text = "# at " + std::to_string(clock_()) + " host " + name;
    for (const auto& a : args) text += " " + a;
    // One line whatever the reason says.
    std::string reason = why;
    // A newline left in would end the comment, and the rest of the reason would stand as a script
    // line of its own.
    std::replace(reason.begin(), reason.end(), '\n', ' ');
    write(text + "   (refused: " + reason + ")\n");
}

void InputRecorder::finish() {
    if (!file_) return;
    write("at " + std::to_string(clock_()) + "  # the end of the recorded run\n");
    // Closing can fail too; an earlier failure keeps its message.
    if (std::fclose(file_) != 0 && !failed()) failure_ = "cannot write the recording " + path_ + ": " + std::strerror(errno);
    file_ = nullptr;
    if (active_ == this) active_ = nullptr;
    if (InputTap::active() == this) InputTap::setActive(nullptr);
}

}  // namespace vellum
