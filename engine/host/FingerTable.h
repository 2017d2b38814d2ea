#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "base/Geometry.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"

namespace vellum {

// The fingers down, as the host names them (an Android pointer id, a browser pointerId, an SDL
// finger, the simulator's own ids) with the game's id for each and its last design point. What a
// touch event does to the table, and what the game is to be told:
// - a finger down under a host id already down: its end never came, so the old touch is cancelled
//   before the new one begins;
// - a move, end or cancel of a finger that is not down is dropped;
// - cancelAll() lets go of every finger (the app goes to the background).
// Game ids are the host's own where the host chooses them (the simulator), else the smallest free.
class FingerTable {
public:
    enum class Ids { Smallest, AsGiven };
    using Points = std::vector<EventDispatcher::TouchPoint>;

    struct Outcome {
        Points cancelled;  // to deliver first: fingers whose end never came
        Points points;     // the event itself, game ids
        std::vector<int64_t> unknown;  // host ids that were not down
    };
    struct HostPoint {
        int64_t id;
        Vec2 at;  // design point
    };

    Outcome apply(TouchPhase phase, const std::vector<HostPoint>& fingers, Ids ids);
    void cancelAll() { down_.clear(); }
    size_t size() const { return down_.size(); }
    // The game's id of a finger down, if it is.
    std::optional<int> gameId(int64_t hostId) const;

private:
    struct Finger {
        int gameId;
        Vec2 at;
    };
    int smallestFree() const;
    std::map<int64_t, Finger> down_;
};

}  // namespace vellum
