/*
 * Carries calls from C++ to the methods of Module.plumwickPage, which must exist before the first
 * call. Calls that send one text and need no answer share page_call, which finds the method by its
 * name; those with a number, no argument or an answer have their own bridge. Text crosses as a
 * pointer and is turned into a JavaScript string during the call, so it need not outlive it.
 */
#include "WebPage.h"

#include <emscripten.h>

namespace {
// clang-format off
EM_JS(void, page_call, (const char* method, const char* text), {
    Module.plumwickPage[UTF8ToString(method)](UTF8ToString(text));
});
EM_JS(void, page_finished, (int status), { Module.plumwickPage.scriptFinished(status); });
EM_JS(void, page_first_frame, (), { Module.plumwickPage.firstFrameDrawn(); });
EM_JS(double, page_scene_files_share, (const char* scene), {
    return Module.plumwickPage.sceneFilesShare(UTF8ToString(scene));
});
// Any truthy answer becomes 1, and a method that returns nothing counts as 0.
EM_JS(int, page_open_url, (const char* url), { return Module.plumwickPage.openUrl(UTF8ToString(url)) ? 1 : 0; });
// clang-format on
}  // namespace

namespace web {

// The name given here is looked up on the page object at run time, so renaming the page's method
// without this string fails only when it is called.
void logLine(const std::string& line) { page_call("logLine", line.c_str()); }
void hostCall(const std::string& method) { page_call("hostCall", method.c_str()); }
void consoleLine(const std::string& line) { page_call("consoleLine", line.c_str()); }
void keepSettings(const std::string& content) { page_call("keepSettings", content.c_str()); }
void scriptFinished(int status) { page_finished(status); }
void firstFrameDrawn() { page_first_frame(); }
void sceneShown(const std::string& name) { page_call("sceneShown", name.c_str()); }
bool openUrl(const std::string& url) { return page_open_url(url.c_str()) != 0; }
float sceneFilesShare(const std::string& scene) { return static_cast<float>(page_scene_files_share(scene.c_str())); }

}  // namespace web
