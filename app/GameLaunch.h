#pragma once
// What every host that takes a command line does with the game's part of it, and the two
// switches a player reaches from the keyboard (C and L in a window or a page), in one place.
#include <set>
#include <string>

namespace vellum {
struct Options;
}

namespace game {

// The game's options and flags beyond the engine's (for Options::parse): --privacy-url URL,
// --language CODE and --captions.
std::set<std::string> optionNames();
std::set<std::string> flagNames();

// Applies them before the launch, and makes the host's inward calls and the recorded switches
// known to scripts.
void configure(const vellum::Options& options);

// Captions on / off, and the next voice language; each kept in the store and recorded as the host
// call it is, so a replay does it too.
void toggleCaptions();
void nextLanguage();

}  // namespace game
