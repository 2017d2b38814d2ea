/*
 * Builds one picture button and a touch listener on a layer, then animates or hides that button on
 * request. init must run first, since the other methods use the button and menu it stores. A tap
 * enters MenuAction, which handles sound, the advertisement and the preload, then swaps the scene
 * from a delayed action.
 */
#include "screens/SettingPanel.h"

#include "actions/Actions.h"
#include "common/demoClass.h"
#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "scene/Menu.h"
#include "screens/Level_Screen1.h"
#include "toolkit/ScenePreload.h"
#include "toolkit/Sound.h"

using namespace vellum;

SettingPanel* SettingPanel::create() { return createAutoreleased<SettingPanel>(); }

bool SettingPanel::init() {
    if (!Layer::init()) return false;
    demoClass::ZentPromotion_HideMoreButton();

    menuButton = MenuItemImage::create("menu.png", "menu.png", [this](Ref*) { MenuAction(); });
    menuButton->setPosition(990, 695);
    menuButton->setScale(0.8f, 1.0f);
    // The menu stands at the origin, so the button's position is also its place in the layer.
    menuContainer = Menu::createWithItem(menuButton);
    menuContainer->setPosition(0, 0);
    addChild(menuContainer, 502);

    // Sees every touch without swallowing, so the phase's own listeners still get them.
    touchListener = EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [](Touch*, Event*) { return true; };
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener, this);
    dispatcher->setEnabled(true);
    return true;
}

void SettingPanel::SettingHide() { menuButton->setVisible(false); }
void SettingPanel::SettingShow() { menuButton->setVisible(true); }

void SettingPanel::startFinishPulse() {
    float sx = menuButton->getScaleX(), sy = menuButton->getScaleY();
    // Each cycle ends at the scale it began with: 0.8 x 1.0 shrinks to 0.7 x 0.9 and returns, one
    // second in all.
    menuButton->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, sx - 0.1f, sy - 0.1f), ScaleTo::create(0.5f, sx, sy))));
}

void SettingPanel::level_finish_action() { startFinishPulse(); }

void SettingPanel::open_setting_penal() {
    // A second pulse started midway would take the shrunken scale for the resting one.
    if (menuButton->getNumberOfRunningActions() > 0) return;
    menuContainer->setEnabled(true);
    startFinishPulse();
}

void SettingPanel::MenuAction() {
    sound::resumeMusic();
    demoClass::ZentPromotion_ShowMoreButton();
    sound::stopAll();
    sound::play("Other button.mp3");
    float sx = menuButton->getScaleX(), sy = menuButton->getScaleY();
    menuButton->runAction(Sequence::create(ScaleTo::create(0.2f, sx - 0.1f, sy - 0.1f), ScaleTo::create(0.2f, sx, sy)));
    demoClass::ShowFullScreenAd();
    preloadNextScene("Level_Screen1");
    // The swap waits 0.1 s, so it happens outside the button's own callback.
    runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([] {
                                   Director::getInstance()->replaceScene(Level_Screen1::scene());
                               })));
}
