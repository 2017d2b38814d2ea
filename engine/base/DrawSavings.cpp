/*
 * Holds one process-wide switch, read from the environment at first use and changeable afterwards.
 */
#include "base/DrawSavings.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace vellum::drawSavings {

namespace {
// Read on the decode worker too.
std::atomic<bool>& flag() {
    static std::atomic<bool> on{[] {
        const char* v = std::getenv("VELLUM_DRAW_SAVINGS");
        // Only the exact text "0" turns it off; an unset or empty variable leaves it on.
        return !(v && std::strcmp(v, "0") == 0);
    }()};
    return on;
}
}  // namespace

// Relaxed order is enough because the flag publishes no other data.
bool enabled() { return flag().load(std::memory_order_relaxed); }
void setEnabled(bool on) { flag().store(on, std::memory_order_relaxed); }

}  // namespace vellum::drawSavings
