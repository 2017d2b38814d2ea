#pragma once
// Settings of this build of the game that are not the player's (command-line options).
#include <string>

// Opened by the title screen's "Privacy Policy" link (--privacy-url).
extern std::string privacyPolicyUrl;
// Captions on for this run whatever the store says (--captions).
extern bool captionsOnCommandLine;
