#include "sim/InputRecorder.h"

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
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (static_cast<float>(std::strtod(buf, nullptr)) == v) break;
    }
    return buf;
}
}  // namespace

InputRecorder::~InputRecorder() {
    if (active_ == this) active_ = nullptr;
    if (file_) std::fclose(file_);
}

bool InputRecorder::open(const std::string& path, uint32_t seed, FrameClock clock, std::string& error) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    clock_ = std::move(clock);
    std::fprintf(file_, "%s\n", Script::seedComment(seed).c_str());
    std::fflush(file_);
    active_ = this;
    return true;
}

void InputRecorder::line(const std::string& command) {
    if (!file_) return;
    std::fprintf(file_, "at %ld %s\n", clock_(), command.c_str());
    std::fflush(file_);
}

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

void InputRecorder::finish() {
    if (!file_) return;
    std::fprintf(file_, "at %ld  # the end of the recorded run\n", clock_());
    std::fclose(file_);
    file_ = nullptr;
    if (active_ == this) active_ = nullptr;
}

}  // namespace vellum
