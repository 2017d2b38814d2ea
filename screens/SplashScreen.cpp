#include "screens/SplashScreen.h"

#include "common/demoClass.h"
#include "base/Log.h"
#include "director/Director.h"
#include "scene/Sprite.h"
#include "screens/MainScreen.h"
#include "toolkit/Layout.h"

using namespace vellum;

Scene* SplashScreen::scene() {
    auto* s = Scene::create();
    s->addChild(create());
    return s;
}

SplashScreen* SplashScreen::create() { return createAutoreleased<SplashScreen>(); }

bool SplashScreen::init() {
    if (!Layer::init()) return false;
    demoClass::ZentPromotion_HideMoreButton();
    demoClass::ZentPromotion_ShowHomeScreenPopup(false);
    log::debug("Splash");
    splash = Sprite::create("Splash.png");
    splash->setPosition(layout::win().width / 2, layout::win().height / 2);
    splash->setScale(layout::fx(), layout::fy());
    addChild(splash, 0);
    scheduleOnce(&SplashScreen::RunMyScene, 1.0f);
    return true;
}

// The title screen squeezes the scene it replaces, for the transitions that show it going; the splash
// is cut to without one and is drawn once more before the switch, so it keeps its full height.
void SplashScreen::RunMyScene(float) {
    Director::getInstance()->replaceScene(MainScreen::scene());
    if (Scene* splashScene = Director::getInstance()->getRunningScene()) splashScene->setScaleY(1.0f);
}
