/*
 * Carries out what the host asks of the game, whether the request comes from Java or from a
 * simulator script. Simple requests set a global or pause and resume the director, list requests
 * replace global vectors, and captions and language go to their singletons. The second half wraps
 * the same functions in handlers that check and convert a script's text arguments, so both routes
 * end in the same code.
 */
#include "app/HostInbound.h"

#include <cstdlib>
#include <sstream>

#include "app/Globals.h"
#include "app/HostChannel.h"
#include "app/demoClass.h"
#include "base/Log.h"
#include "director/Director.h"
#include "media/SettingsStore.h"
#include "sim/Simulator.h"
#include "toolkit/Captions.h"
#include "toolkit/VoiceLanguage.h"

namespace host {

// The leading :: reaches the global flag; without it the name would mean this function itself.
void isshowFullAdAtLevelScreenFromService(bool value) { ::isshowFullAdAtLevelScreenFromService = value; }
void PauseView() { vellum::Director::getInstance()->pause(); }
void ResumeView() { vellum::Director::getInstance()->resume(); }
void FullAdClosedCallback(bool value) { ::FullAdClosed = value; }

namespace {
// Both target lists are emptied before they are refilled, so nothing from an earlier delivery
// remains. The two lengths are not compared: code that pairs a path with a link by index must
// check both sizes.
void replaceLists(const char* what, const std::vector<std::string>& paths, const std::vector<std::string>& urls,
                  std::vector<std::string>& pathList, std::vector<std::string>& urlList) {
    vellum::log::debug("%s: %zu paths", what, paths.size());
    pathList.clear();
    for (auto& p : paths) {
        vellum::log::debug("%s path: %s", what, p.c_str());
        pathList.push_back(p);
    }
    vellum::log::debug("%s: %zu links", what, urls.size());
    urlList.clear();
    for (auto& u : urls) {
        vellum::log::debug("%s link: %s", what, u.c_str());
        urlList.push_back(u);
    }
    vellum::log::debug("%s: done", what);
}
}  // namespace

void getMoreAppImgPath(const std::vector<std::string>& paths, const std::vector<std::string>& urls) {
    replaceLists("MoreAppImg", paths, urls, MoreAppImgPath, MoreAppImgUrl);
}

void getMoreAppBtnImgPath(const std::vector<std::string>& paths, const std::vector<std::string>& urls) {
    replaceLists("MoreAppBtnImg", paths, urls, MoreAppBTNImgPath, MoreAppBTNImgUrl);
}

void getMoreAppExtras(const std::vector<int>& figures) {
    MoreAppExtras.clear();
    for (int f : figures) {
        vellum::log::debug("MoreAppExtras: %d", f);
        MoreAppExtras.push_back(f);
    }
    // Figures the host did not deliver keep their previous values.
    int* targets[] = {&MoreInterstitialDisplayRate, &MoreInterstitialRefreshRate, &MoreBTNRefreshRate};
    // Figures {5, 7} set the display rate to 5 and the interstitial refresh rate to 7, and leave
    // the button rate alone. Figures past the third stay in MoreAppExtras only.
    for (size_t i = 0; i < 3 && i < MoreAppExtras.size(); ++i) *targets[i] = MoreAppExtras[i];
}

void ScaleMyView(const std::optional<std::string>& text) {
    // The integer the text begins with, as the C library reads it; 0 if none (or no text at all).
    long figure = text ? std::strtol(text->c_str(), nullptr, 10) : 0;
    // Added as a float: a figure at the top of the range must not overflow.
    ScalePixels = static_cast<float>(figure) + 1.0f;
    IsScaleWithAnimation = true;
    // "120px" has made ScalePixels 121 by now, and a text without a leading number has made it 1.
    // With no running scene the host's own method is called instead of the scene-side one.
    if (vellum::Director::getInstance()->getRunningScene())
        demoClass::ScaleMyView_Global();
    else
        HostChannel::current().callStaticVoid("com/quillmoor/vellum/jni/AndroidJNI", "taskbarRemoveCallback", "()V");
}

void setCaptions(bool on) {
    Captions::instance().setEnabled(on);
    // Launch reads this same key back; flushing here means the choice does not wait for some later
    // write.
    vellum::SettingsStore::instance().setBool("Captions", on);
    vellum::SettingsStore::instance().flush();
}

void setLanguage(const std::optional<std::string>& code) {
    // No text differs from an empty text: "" goes on to change().
    if (!code) {
        vellum::log::warn("setLanguage: the host sent no text; the language stays %s", VoiceLanguage::instance().code());
        return;
    }
    VoiceLanguage::instance().change(*code);
}

// ---------------------------------------------------------------- simulator scripts

namespace {
using Args = std::vector<std::string>;

// The spellings are case-sensitive, so "True" is refused. On failure out is left unset, which is
// why the callers return before they use their uninitialised variable.
bool parseBool(const Args& a, bool& out, std::string& err) {
    if (a.size() != 1 || (a[0] != "0" && a[0] != "1" && a[0] != "true" && a[0] != "false")) {
        err = "expected one argument: 1, 0, true or false";
        return false;
    }
    out = a[0] == "1" || a[0] == "true";
    return true;
}

// A list argument: comma-separated, "-" for an empty list.
std::vector<std::string> list(const std::string& s) {
    std::vector<std::string> out;
    if (s == "-") return out;
    std::stringstream in(s);
    // "a,,b" gives three items with an empty one in the middle, "a," gives just "a", and an empty
    // text gives no items.
    for (std::string item; std::getline(in, item, ',');) out.push_back(item);
    return out;
}

bool none(const Args& a, std::string& err) {
    if (!a.empty()) err = "takes no arguments";
    return a.empty();
}
}  // namespace

// The handlers return false with a message in err before they call anything, so a refused script
// line changes no game state.
void registerWithSimulator() {
    using vellum::Simulator;
    Simulator::registerHostFunction("isshowFullAdAtLevelScreenFromService", [](const Args& a, std::string& err) {
        bool v;
        if (!parseBool(a, v, err)) return false;
        isshowFullAdAtLevelScreenFromService(v);
        return true;
    });
    Simulator::registerHostFunction("FullAdClosedCallback", [](const Args& a, std::string& err) {
        bool v;
        if (!parseBool(a, v, err)) return false;
        FullAdClosedCallback(v);
        return true;
    });
    Simulator::registerHostFunction("setCaptions", [](const Args& a, std::string& err) {
        bool v;
        if (!parseBool(a, v, err)) return false;
        setCaptions(v);
        return true;
    });
    Simulator::registerHostFunction("setLanguage", [](const Args& a, std::string& err) {
        if (a.size() > 1) {
            err = "takes one language code (none: the host sent no text)";
            return false;
        }
        setLanguage(a.empty() ? std::nullopt : std::optional<std::string>(a[0]));
        return true;
    });
    Simulator::registerHostFunction("PauseView", [](const Args& a, std::string& err) {
        if (!none(a, err)) return false;
        PauseView();
        return true;
    });
    Simulator::registerHostFunction("ResumeView", [](const Args& a, std::string& err) {
        if (!none(a, err)) return false;
        ResumeView();
        return true;
    });
    // fn is captured by value because the returned handler outlives this call.
    auto twoLists = [](void (*fn)(const Args&, const Args&)) {
        return [fn](const Args& a, std::string& err) {
            if (a.size() != 2) {
                err = "expected two comma-separated lists (\"-\" for an empty one)";
                return false;
            }
            fn(list(a[0]), list(a[1]));
            return true;
        };
    };
    Simulator::registerHostFunction("getMoreAppImgPath", twoLists(getMoreAppImgPath));
    Simulator::registerHostFunction("getMoreAppBtnImgPath", twoLists(getMoreAppBtnImgPath));
    Simulator::registerHostFunction("getMoreAppExtras", [](const Args& a, std::string& err) {
        if (a.size() != 1) {
            err = "expected one comma-separated list of whole numbers (\"-\" for an empty one)";
            return false;
        }
        // Figures are gathered first, so one bad item refuses the whole line and the previous
        // figures stay.
        std::vector<int> figures;
        for (auto& s : list(a[0])) {
            char* end = nullptr;
            long v = std::strtol(s.c_str(), &end, 10);
            // "12x" stops at the x and is refused. The empty item in "5,,7" needs its own test,
            // since strtol would read it as 0 with end already on the terminator.
            if (s.empty() || *end) {
                err = "\"" + s + "\" is not a whole number";
                return false;
            }
            figures.push_back(static_cast<int>(v));
        }
        getMoreAppExtras(figures);
        return true;
    });
    Simulator::registerHostFunction("ScaleMyView", [](const Args& a, std::string& err) {
        if (a.size() > 1) {
            err = "takes at most one argument (none: the host sent no text)";
            return false;
        }
        ScaleMyView(a.empty() ? std::nullopt : std::optional<std::string>(a[0]));
        return true;
    });
}

}  // namespace host
