#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace vellum {

enum class LogLevel { Debug, Info, Warning, Error };

// Lines go to stderr unless a sink is set (tests capture them). Debug lines are dropped unless
// the threshold is lowered.
namespace log {
using Sink = std::function<void(LogLevel, std::string_view)>;
void setSink(Sink sink);
void setThreshold(LogLevel level);
void write(LogLevel level, std::string_view text);
// printf-style convenience
void debug(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void info(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void warn(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Logs at most once per key for the life of the process (bad-input lines that would repeat every frame).
bool once(const std::string& key);
void resetOnce();
}  // namespace log

}  // namespace vellum
