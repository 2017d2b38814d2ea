#pragma once
// Phase 2: the room of the tree house. A girl looks in through the door, five category buttons
// slide up along the left edge, and the child drags their items into the room, turns and resizes
// them with two fingers or throws them into the dustbin. The room is kept in the decoration tables.
#include <array>
#include <cstdint>
#include <vector>

#include "base/Geometry.h"
#include "phases/phase2/DecorationTables.h"
#include "scene/Scene.h"

namespace vellum {
class Sprite;
class SkeletonAnimation;
class EventListenerKeyboard;
class EventListenerTouchAllAtOnce;
class Touch;
class Event;
enum class KeyCode;
}  // namespace vellum

class P2_Room_Decoration : public vellum::Layer {
public:
    static vellum::Scene* scene();
    static P2_Room_Decoration* create();
    bool init() override;

    // scheduled call-backs
    void start_Sound(float dt);
    void EnabledKeyBack(float dt);
    void EnableTouch(float dt);
    void dustbin_visble(float dt);

    void onKeyReleased(vellum::KeyCode key, vellum::Event* event);
    void onTouchesBegan(const std::vector<vellum::Touch*>& touches, vellum::Event* event);
    void onTouchesMoved(const std::vector<vellum::Touch*>& touches, vellum::Event* event);
    void onTouchesEnded(const std::vector<vellum::Touch*>& touches, vellum::Event* event);
    void Sound_call(int category);

    // nodes; index 0 unused where the numbers are categories or items
    vellum::SkeletonAnimation* girl = nullptr;
    vellum::Sprite* dustbin = nullptr;
    vellum::Sprite* dustbinTarget = nullptr;
    vellum::Sprite* dragArrow = nullptr;
    std::array<vellum::Vec2, 6> slotPosition{};
    std::array<vellum::Sprite*, 6> categoryPanel{};
    std::array<vellum::Sprite*, 6> categoryIcon{};
    std::array<vellum::Node*, 6> closeCue{};  // on the open category's tile: touching it closes
    std::array<vellum::Sprite*, 6> itemSlot{};
    std::array<vellum::Sprite*, 6> itemSlotIcon{};
    std::array<vellum::Sprite*, kDecorationEntries> itemSprite{};  // by decoration index
    vellum::EventListenerKeyboard* keyListener = nullptr;
    vellum::EventListenerTouchAllAtOnce* touchListener = nullptr;

    // state
    vellum::Vec2 touchPoint;
    int openCategory = 0;
    std::array<uint8_t, kDecorationEntries> movingFlag{};  // 1 while the item follows the fingers
    std::array<uint8_t, 6> categoryUsed{};                  // 1 once an item of it was taken
    int topZOrder = 0;
    int highestZOrder = 1;
    int nextTag = 1;
    int itemTouched = 0;
    int touchMode = 1;  // 1: one finger drags, 2: two fingers turn and resize

private:
    void buildRoom();
    void buildGirl();
    void buildPanel(int c);
    vellum::Node* addCloseCue(vellum::Sprite* tile);
    void restoreItem(int category, int item);

    void grabItem(int d, const std::vector<vellum::Touch*>& touches);
    void openCategoryAt(int c);
    void closeCategory();
    void takeItem(int item);
    void turnAndResize(vellum::Sprite* item, const std::vector<vellum::Touch*>& touches);
    bool dropInDustbin(int d);
    void recordItem(int d);
    void pauseTouches(float seconds);
    bool roomHasItems() const;
};
