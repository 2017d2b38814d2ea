/*
 * Holds the nodes, listeners and small state shared by the title screen's timers, buttons and
 * touch handlers. init fills the pointers, and the nodes live as children of the layer, so the
 * class has no destructor of its own. Methods that take a float are run by the scheduler and must
 * keep that signature.
 */
#pragma once
// The title screen: the finished tree house, a hammering builder, two girls who bounce in and
// blink, the title, and the play, music and sound buttons with a privacy link.
#include <array>

#include "base/Geometry.h"
#include "scene/Scene.h"

namespace vellum {
class Sprite;
class Label;
class Menu;
class MenuItemImage;
class SkeletonAnimation;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Touch;
class Event;
enum class KeyCode;
}  // namespace vellum

class MainScreen : public vellum::Layer {
public:
    static vellum::Scene* scene();
    static MainScreen* create();
    bool init() override;

    // scheduled call-backs
    void IdleAction(float dt);
    void Titlesound(float dt);
    void title_reset(float dt);
    void animBuilder(float dt);
    void Girl1Animation(float dt);
    void Girl2Animation(float dt);
    void ShowMoreButton(float dt);
    void EnabledKeyBack(float dt);

    // buttons, touches, keys
    void play();
    void SoundBg();
    void Sound();
    bool onTouchBegan(vellum::Touch* touch, vellum::Event* event);
    void onTouchMoved(vellum::Touch* touch, vellum::Event* event);
    void onTouchEnded(vellum::Touch* touch, vellum::Event* event);
    void onKeyReleased(vellum::KeyCode key, vellum::Event* event);

    vellum::Sprite* background = nullptr;
    vellum::Sprite* title = nullptr;
    vellum::Sprite* treeHouse = nullptr;
    std::array<vellum::Sprite*, 3> leaves{};
    vellum::Sprite* ladder = nullptr;
    vellum::Sprite* ladderShadow = nullptr;
    vellum::SkeletonAnimation* builder = nullptr;
    vellum::SkeletonAnimation* girl1 = nullptr;
    vellum::SkeletonAnimation* girl2 = nullptr;
    vellum::Sprite* girl1Shadow = nullptr;
    vellum::Sprite* girl2Shadow = nullptr;
    // Not a visible marker in use: its actions time the hammer sounds.
    vellum::Sprite* indicator = nullptr;
    vellum::MenuItemImage* playItem = nullptr;
    vellum::MenuItemImage* musicItem = nullptr;
    vellum::MenuItemImage* effectsItem = nullptr;
    // The menus carry the buttons' positions on the layer; the items carry scale, rotation and
    // busy marks.
    vellum::Menu* playMenu = nullptr;
    vellum::Menu* musicMenu = nullptr;
    vellum::Menu* effectsMenu = nullptr;
    vellum::Label* privacyLabel = nullptr;
    // True from init or a tap on the title until title_reset runs 2 s later.
    bool titleBusy = false;
    vellum::EventListenerKeyboard* keyListener = nullptr;
    vellum::EventListenerTouchOneByOne* touchListener = nullptr;
    // Last touch in layer coordinates, written by storeTouch and read by touchGirl and
    // onTouchBegan.
    vellum::Vec2 touchPoint;

private:
    void storeTouch(vellum::Touch* touch);
    // oddGivesBlink says which parity of the random draw picks the blinking clap; blink is the
    // timer to restart.
    bool touchGirl(vellum::SkeletonAnimation* girl, bool oddGivesBlink, void (MainScreen::*blink)(float));
};
