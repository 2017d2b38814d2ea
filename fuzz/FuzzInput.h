#pragma once
#include <cstdlib>
#include <string_view>

#include "base/Log.h"
#include "base/Ref.h"
#include "media/FileLookup.h"

// What every harness does around one input. A fuzzer runs millions of inputs in one process, so
// what the engine remembers per name (log-once keys, missing assets, autoreleased objects) is
// forgotten after each one; log lines are dropped unless PLUMWICK_FUZZ_LOG is set.
namespace fuzzinput {

inline void quietLogs() {
    static const bool done = [] {
        if (!std::getenv("PLUMWICK_FUZZ_LOG")) vellum::log::setSink([](vellum::LogLevel, std::string_view) {});
        return true;
    }();
    (void)done;
}

// Aborts, so that the fuzzer and the replay test see a broken promise of the loader as a crash.
inline void require(bool holds) {
    if (!holds) std::abort();
}

class Scope {
public:
    Scope() { quietLogs(); }
    ~Scope() {
        vellum::AutoreleasePool::current().drain();
        vellum::FileLookup::instance().resetMissing();
        vellum::log::resetOnce();
    }
};

}  // namespace fuzzinput
