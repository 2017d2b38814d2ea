#pragma once
// What the C++ side of the page asks of its JavaScript (hosts/web/page/plumwick-page.js).
#include <string>

namespace web {

// One event-log line: the page writes it to the console prefixed "plumwick-log " and keeps it in
// window.plumwickLog.
void logLine(const std::string& line);
// A line for the console that is no event (errors, the summary).
void consoleLine(const std::string& line);
// A request the game made of its host (a method of the host bridge, "getInstance").
void hostCall(const std::string& method);
// The settings store's new content, for the browser's storage.
void keepSettings(const std::string& content);
// A scripted run is over, with the headless program's exit status.
void scriptFinished(int status);
// The first frame is drawn (the page notes the time, for the benchmark of the start).
void firstFrameDrawn();
// A scene came on screen, by the class of its layer (the page streams the rest of the pack once
// the title screen is up).
void sceneShown(const std::string& name);
// Opens a web address in a new tab (the title screen's privacy link).
bool openUrl(const std::string& url);
// The share 0..1 of a scene's files the page has brought into the file system (the pack comes in
// parts; a scene waits for its own).
float sceneFilesShare(const std::string& scene);

}  // namespace web
