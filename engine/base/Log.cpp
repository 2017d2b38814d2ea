/*
 * Turns printf-style calls into finished text and hands each line to one destination: the sink if
 * one is set, otherwise logcat on Android or stderr elsewhere. The level functions format through
 * vwrite, which ends in write, where one mutex keeps lines from different threads apart. The same
 * mutex guards the set of keys behind once.
 */
#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <unordered_set>
#include <vector>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace vellum::log {
namespace {
// Function-local statics are built on first use, so logging works even from another file's static
// initialiser.
Sink& sink() { static Sink s; return s; }
LogLevel& threshold() { static LogLevel l = LogLevel::Info; return l; }
std::unordered_set<std::string>& seen() { static std::unordered_set<std::string> s; return s; }
std::mutex& guard() { static std::mutex m; return m; }  // the decode worker logs too

#ifndef __ANDROID__
const char* levelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
#else
// On the phone every line goes to logcat under the game's tag, at its own priority.
int androidPriority(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return ANDROID_LOG_DEBUG;
        case LogLevel::Info: return ANDROID_LOG_INFO;
        case LogLevel::Warning: return ANDROID_LOG_WARN;
        case LogLevel::Error: return ANDROID_LOG_ERROR;
    }
    return ANDROID_LOG_INFO;
}
#endif

void vwrite(LogLevel level, const char* fmt, va_list ap) {
    // Tested before formatting so that a dropped line costs no allocation; write tests again for
    // its direct callers.
    if (level < threshold()) return;
    va_list copy;
    // Measuring consumes a va_list, so it runs on a copy: "%d items" with 12 gives 8, hence a
    // 9-byte buffer with the terminator.
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) return;
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, ap);
    write(level, std::string_view(buf.data(), static_cast<size_t>(n)));
}
}  // namespace

void setSink(Sink s) { sink() = std::move(s); }
void setThreshold(LogLevel level) { threshold() = level; }

void write(LogLevel level, std::string_view text) {
    if (level < threshold()) return;
    std::lock_guard<std::mutex> lock(guard());
    if (sink()) {
        // Runs with the mutex held, so a sink must not call write or once itself.
        sink()(level, text);
        return;
    }
#ifdef __ANDROID__
    // A string_view need not end in a zero byte, hence the copy.
    __android_log_write(androidPriority(level), "plumwick", std::string(text).c_str());
#else
    std::fprintf(stderr, "vellum %s: %.*s\n", levelName(level), static_cast<int>(text.size()), text.data());
#endif
}

#define VELLUM_LOG_FN(name, level)        \
    void name(const char* fmt, ...) {     \
        va_list ap;                       \
        va_start(ap, fmt);                \
        vwrite(level, fmt, ap);           \
        va_end(ap);                       \
    }
VELLUM_LOG_FN(debug, LogLevel::Debug)
VELLUM_LOG_FN(info, LogLevel::Info)
VELLUM_LOG_FN(warn, LogLevel::Warning)
VELLUM_LOG_FN(error, LogLevel::Error)
#undef VELLUM_LOG_FN

bool once(const std::string& key) {
    std::lock_guard<std::mutex> lock(guard());
    // True only on a key's first insertion since the last reset; the caller does the logging.
    return seen().insert(key).second;
}
void resetOnce() {
    std::lock_guard<std::mutex> lock(guard());
    seen().clear();
}

}  // namespace vellum::log
