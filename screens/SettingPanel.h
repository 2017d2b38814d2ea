#pragma once
// The home button every phase carries, in the upper right corner: back to level selection behind
// an advertisement request. Also hides/shows the button and pulses it when a phase is finished.
#include "scene/Scene.h"

namespace vellum {
class Menu;
class MenuItemImage;
class EventListenerTouchOneByOne;
}  // namespace vellum

class SettingPanel : public vellum::Layer {
public:
    static SettingPanel* create();
    bool init() override;

    void SettingHide();
    void SettingShow();
    void level_finish_action();
    void open_setting_penal();
    void MenuAction();

    vellum::MenuItemImage* menuButton = nullptr;
    vellum::Menu* menuContainer = nullptr;
    vellum::EventListenerTouchOneByOne* touchListener = nullptr;

private:
    void startFinishPulse();
};
