#pragma once
// Settings of this build of the game that are not the player's (command-line options).
#include <functional>
#include <optional>
#include <string>

// Opened by the title screen's "Privacy Policy" link (--privacy-url).
extern std::string privacyPolicyUrl;
// Captions on for this run whatever the store says (--captions).
extern bool captionsOnCommandLine;
// The voice lines' language for this run whatever the store says (--language CODE).
extern std::optional<std::string> languageOnCommandLine;
// The device's language as the host reports it ("de-DE", "pt_BR.UTF-8"), asked at launch when the
// store names none; unset or nullopt: the host knows none.
extern std::function<std::optional<std::string>()> deviceLanguage;
