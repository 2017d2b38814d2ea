#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "input/Touch.h"

namespace vellum {

// One line of a simulator script (see docs/scripts.md).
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
    long atFrame = -1;              // `at FRAME ...`: handed over once FRAME frames have run, taking no frame
    int keyPress = 0;               // Key: 0 pressed and released, 1 only pressed, -1 only released
};

// The script words of a touch phase ("down", "move", "up", "cancel") and of the back key.
const char* touchWord(TouchPhase phase);
const char* keyWord(KeyCode code);

struct Script {
    // The longest `wait` or `drag` a script may hold: a day. Longer ones are refused.
    static constexpr double kMaxSeconds = 86400;
    // Touch ids run from 0 to this.
    static constexpr int kMaxTouchId = 1000000;
    // The last frame an `at` line may name: a day of frames, as `wait` is bounded.
    static constexpr long kMaxFrame = static_cast<long>(kMaxSeconds) * 60;

    std::vector<ScriptCommand> commands;
    std::optional<uint32_t> seed;  // from a recording's first line (seedComment)
    std::set<std::string> switches;  // the program's switches the recorded run had (switchesComment)
    // Said to the user but no failure: a recording cut inside its last line replays up to the line before.
    std::string note;

    // The first line of a recording: the seed its run used, which a replay uses unless --seed says otherwise.
    static std::string seedComment(uint32_t seed);
    // The line after it when the run had switches of the program's own (such as --captions),
    // which a replay then has too: "# plumwick recording with --captions".
    static std::string switchesComment(const std::set<std::string>& switches);
    // A recording ends with a bare `at FRAME`: the run ends after exactly that many frames, since
    // nothing is left pending for one more frame to deliver.
    bool endsAtFrame() const {
        return !commands.empty() && commands.back().kind == ScriptCommand::Kind::Wait && commands.back().atFrame >= 0;
    }

    // The largest script file read: far beyond any recording, but a device that never ends
    // (/dev/zero) stops here rather than when memory runs out.
    static constexpr size_t kMaxBytes = size_t{256} << 20;
    // The whole file at `path`; false with the reason ("it is a folder", "larger than 256 MB", ...).
    static bool readFile(const std::string& path, std::string& text, std::string& why);

    // On a malformed line: nullopt and "line N: <what is wrong>". `hostFunctions` are the
    // names a `host` line may call.
    static std::optional<Script> parse(const std::string& text, const std::set<std::string>& hostFunctions,
                                       std::string& error);
};

}  // namespace vellum
