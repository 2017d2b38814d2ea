#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "input/Touch.h"

namespace vellum {

// One line of a simulator script (see the README's "Scripts").
struct ScriptCommand {
    enum class Kind { Wait, Tap, Drag, Touches, Key, Background, Foreground, Host, Dump, Screenshot };
    struct RawTouch {
        TouchPhase phase;
        int id;
        Vec2 at;
    };
    Kind kind = Kind::Wait;
    int line = 0;
    double seconds = 0;
    Vec2 from, to;
    std::vector<RawTouch> touches;  // Touches: one frame's raw events, in order
    std::string name;               // Host: function; Screenshot: path; Key: key name
    std::vector<std::string> args;  // Host: arguments
};

struct Script {
    // The longest `wait` or `drag` a script may hold: a day. Longer ones are refused.
    static constexpr double kMaxSeconds = 86400;
    // Touch ids run from 0 to this.
    static constexpr int kMaxTouchId = 1000000;

    std::vector<ScriptCommand> commands;

    // On a malformed line: nullopt and "line N: <what is wrong>". `hostFunctions` are the
    // names a `host` line may call.
    static std::optional<Script> parse(const std::string& text, const std::set<std::string>& hostFunctions,
                                       std::string& error);
};

}  // namespace vellum
