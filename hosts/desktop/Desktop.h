#pragma once
// The desktop host's entry points, called from the program's main() once the options are parsed.
#include <functional>
#include <optional>
#include <string>

#include "sim/Options.h"
#include "sim/Simulator.h"

namespace vellum {
class Application;
}

namespace desktop {

// The game in a resizable window opening at 1024 x 768, with sound, until the window is closed.
// With --script (or --frames) the run ends when the script (or the frame count) does, so a run
// under a virtual display can take its screenshots and exit. Event log, seed, screenshots and
// exit status as in a headless run. `frameInput`, when set, runs after every frame before the
// window's events are read, with the number of frames run so far (tests push SDL events there).
using FrameInput = std::function<void(long frames)>;
int runDesktop(vellum::Application& app, const vellum::Options& options, const FrameInput& frameInput = {});

// A letter key the window keeps for the program itself (lower case, e.g. 'c'): pressing it runs
// `action` instead of reaching the game.
void setLetterShortcut(char letter, std::function<void()> action);

// The language of the user's session, from the locale variables ("de_DE.UTF-8"); nullopt when they
// name none ("C", "POSIX" or unset).
std::optional<std::string> deviceLanguage();

// For `--headless --render`: hooks for vellum::runHeadless that draw every frame off-screen with
// the window's renderer and write screenshots. The surface opens on a thread of its own from this
// call on (the director's frame size is set now); the hooks wait for it. If no surface can be
// made, one log line when it is first needed, no frame is drawn, and every screenshot fails.
vellum::HeadlessHooks offscreenRenderHooks();

}  // namespace desktop
