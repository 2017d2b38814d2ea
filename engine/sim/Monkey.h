#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>

namespace vellum {

class Simulator;

// The monkey: a storm of random input such as a child's fingers make, sent to the running game
// through the simulator. It knows nothing of the game; it reads the running scene's tree and
// aims at the boxes of the nodes that show (with misses around them): taps, double taps, drags,
// two-finger turns and pinches, three fingers, touches whose end never comes, back keys,
// background/foreground pairs, waits of 0 to 3 s and now and then a host call with odd
// arguments. After a while in one scene it presses the scene's menu buttons to leave it, so
// it goes through every screen the buttons lead to.
//
// The same seed makes the same storm. `script`, when given, receives the storm as a simulator
// script that replays it (`--headless --seed S --script FILE`). Prints the summary line and
// every error; returns 1 when a frame took more than a second of real time or the game
// stalled, else 0. A frame that never ends stops the process after a minute.
struct MonkeyOptions {
    long inputs = 0;
    uint32_t seed = 1;
    std::ostream* script = nullptr;
    std::function<void()> frame;  // the renderer's hook after each frame, if any
};

int runMonkey(Simulator& sim, const MonkeyOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vellum
