#pragma once
// What the host's calls into the library do, in plain C++: the JNI exports and the simulator's
// `host` script lines (app/ScriptHostFunctions.h) both come here. A missing string or list from the host counts as "no number"
// or an empty list.
#include <optional>
#include <string>
#include <vector>

namespace host {
void isshowFullAdAtLevelScreenFromService(bool value);
void PauseView();
void ResumeView();
void FullAdClosedCallback(bool value);
void getMoreAppImgPath(const std::vector<std::string>& paths, const std::vector<std::string>& urls);
void getMoreAppBtnImgPath(const std::vector<std::string>& paths, const std::vector<std::string>& urls);
void getMoreAppExtras(const std::vector<int>& figures);
void ScaleMyView(const std::optional<std::string>& text);
// Captions on or off, kept in the store ("Captions") for the next launch.
void setCaptions(bool on);
// The voice lines' language from the next line on ("es", "pt-BR", ...), kept in the store
// ("Language"); a code the game does not speak gives English. No text at all changes nothing.
void setLanguage(const std::optional<std::string>& code);
}  // namespace host
