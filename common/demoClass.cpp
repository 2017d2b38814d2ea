/*
 * Turns the game's requests into static Java calls through whichever HostChannel is current.
 * ScaleMyView_Global is the exception: it works on the running scene and records the scale in the
 * settings store.
 */
#include "common/demoClass.h"

#include <cmath>

#include "common/Globals.h"
#include "common/HostChannel.h"
#include "common/HostClasses.h"
#include "base/Log.h"
#include "director/Director.h"
#include "media/SettingsStore.h"
#include "scene/Scene.h"

namespace {
using hostclass::kActivity;
using hostclass::kAdActivity;
using hostclass::kSurfaceView;
// The JNI signature for no arguments and no result, so a flag has to be carried by the choice of
// method name.
constexpr const char* kVoid = "()V";
// The squeeze is always to this height, whatever figure the host sends; the figure only decides
// whether to act.
constexpr float kSqueezedScale = 0.85f;

void call(const char* cls, const char* method) {
    HostChannel::current().callStaticVoid(cls, method, kVoid);
}
}  // namespace

void demoClass::getInstance() { call(kActivity, "getInstance"); }
void demoClass::ZentPromotion_ShowMoreButton() { call(kActivity, "showMore"); }
void demoClass::ZentPromotion_HideMoreButton() { call(kActivity, "hideMore"); }
void demoClass::ZentPromotion_ShowHomeScreenPopup(bool show) {
    call(kActivity, show ? "mainScreenTrue" : "mainScreenFalse");
}
void demoClass::setMultiTouchOn(bool on) { call(kSurfaceView, on ? "multitouchon" : "multitouchoff"); }
void demoClass::ShowFullScreenAd() { call(kAdActivity, "showInterstitialAd"); }

void demoClass::ScaleMyView_Global() {
    auto* scene = vellum::Director::getInstance()->getRunningScene();
    if (!scene) return;
    auto& store = vellum::SettingsStore::instance();
    bool gravityBottom = store.getBool("Ad_Gravity_Bottom");
    // The anchor is the point that scaling holds still, so the freed strip falls at the opposite
    // edge.
    scene->setAnchorPoint(gravityBottom ? vellum::Vec2(0.5f, 1.0f) : vellum::Vec2(0.5f, 0.0f));
    float s = ScalePixels / 100.0f;
    vellum::log::debug("Scale : %f", s);
    // With ScalePixels at 100, s is 1.0 and an unscaled scene is left alone with nothing stored;
    // at 90, s is 0.9, which differs, so the scene goes to 0.85 and 0.85 is stored.
    if (scene->getScaleY() != s) {
        scene->setScaleY(kSqueezedScale);
        store.setFloat("Scale_Ratio", kSqueezedScale);
        store.flush();
    }
}
