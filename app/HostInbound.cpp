/*
 * Carries out the host's calls by writing globals, pausing or resuming the director, or passing
 * the value to the captions and the voice language. Nothing is queued here: each function has done
 * its work, on the caller's thread, when it returns.
 */
#include "app/HostInbound.h"

#include <cstdlib>

#include "common/Globals.h"
#include "common/HostChannel.h"
#include "common/HostClasses.h"
#include "common/demoClass.h"
#include "base/Log.h"
#include "director/Director.h"
#include "media/SettingsStore.h"
#include "toolkit/Captions.h"
#include "toolkit/VoiceLanguage.h"

namespace host {

// The leading :: is needed: inside this namespace the plain name means the function itself, not
// the global flag.
void isshowFullAdAtLevelScreenFromService(bool value) { ::isshowFullAdAtLevelScreenFromService = value; }
void PauseView() { vellum::Director::getInstance()->pause(); }
void ResumeView() { vellum::Director::getInstance()->resume(); }
void FullAdClosedCallback(bool value) { ::FullAdClosed = value; }

namespace {
void replaceLists(const char* what, const std::vector<std::string>& paths, const std::vector<std::string>& urls,
                  std::vector<std::string>& pathList, std::vector<std::string>& urlList) {
    vellum::log::debug("%s: %zu paths", what, paths.size());
    // The old entries go first, so a repeated delivery replaces the lists and does not append to
    // them. The sources must not be the target lists themselves, or this would empty them before
    // the copy.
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
    // Stops at the shorter of the two, so with figures 30, 60 the display rate becomes 30, the
    // interstitial refresh rate 60, and the button refresh rate stays as it was. Figures past the
    // third are only kept in MoreAppExtras.
    for (size_t i = 0; i < 3 && i < MoreAppExtras.size(); ++i) *targets[i] = MoreAppExtras[i];
}

void ScaleMyView(const std::optional<std::string>& text) {
    // The integer the text begins with, as the C library reads it; 0 if none (or no text at all).
    long figure = text ? std::strtol(text->c_str(), nullptr, 10) : 0;
    // Added as a float: a figure at the top of the range must not overflow.
    ScalePixels = static_cast<float>(figure) + 1.0f;
    // Set before the branch, so the flag and ScalePixels are both in place whichever call follows.
    IsScaleWithAnimation = true;
    if (vellum::Director::getInstance()->getRunningScene())
        demoClass::ScaleMyView_Global();
    else
        HostChannel::current().callStaticVoid(hostclass::kBridge, "taskbarRemoveCallback", "()V");
}

void setCaptions(bool on) {
    Captions::instance().setEnabled(on);
    vellum::SettingsStore::instance().setBool("Captions", on);
    vellum::SettingsStore::instance().flush();
}

void setLanguage(const std::optional<std::string>& code) {
    if (!code) {
        vellum::log::warn("setLanguage: the host sent no text; the language stays %s", VoiceLanguage::instance().code());
        return;
    }
    // Only an absent string is turned away above; an empty one still counts as text and reaches
    // change.
    VoiceLanguage::instance().change(*code);
}

}  // namespace host
