#pragma once
#include <vector>

#include "input/EventDispatcher.h"
#include "input/Touch.h"

namespace vellum {

// Told of the input a host hands the game, as it arrives and before the host contract's rules
// judge it, so that a recording (--record) holds what came in, odd input included.
class InputTap {
public:
    virtual ~InputTap() = default;
    virtual void touches(TouchPhase phase, const std::vector<EventDispatcher::TouchPoint>& points) = 0;
    virtual void key(KeyCode code, bool pressed) = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;

    // The tap every host contract tells; null when nothing listens.
    static InputTap* active() { return active_; }
    static void setActive(InputTap* tap) { active_ = tap; }

private:
    static inline InputTap* active_ = nullptr;
};

}  // namespace vellum
