// Phase 2 touches: the side panel (open, close, take an item), dragging with one finger, turning
// and resizing with two, the dustbin, and writing each moved item into the decoration tables.
#include <cmath>

#include "actions/Actions.h"
#include "common/Globals.h"
#include "base/Random.h"
#include "input/Listeners.h"
#include "phases/phase2/P2_Room_Decoration.h"
#include "phases/phase2/Phase2Tables.h"
#include "phases/phase2/TwoFingerTurn.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "screens/SettingPanel.h"
#include "toolkit/Layout.h"
#include "toolkit/Nodes.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/Sound.h"

using namespace vellum;
using phase2::kCategories;
using phase2::kItems;
using phase2::kPanelTop;

namespace {
// Outlasts closeCategory's longest trip: a wait of 1.0 s plus a move of 1.0 s makes 2.0 s, so no
// button is tapped in flight while closing.
constexpr float kPanelPause = 2.01f;
constexpr float kTakePause = 0.5f;
// Just longer than the 1.0 s jump into the dustbin. An item taken again before the jump ends would
// still be shrunk to nothing by the running actions.
constexpr float kDropPause = 1.01f;
// The buttons stand this much lower after their first trip.
constexpr Vec2 kSlotDrop{0, 20};
// The opacity of an item button is also its state: onTouchesBegan takes an item only from a button
// at exactly 255, so one at 150 cannot give its item twice. Any other opacity refuses the tap as
// well.
constexpr uint8_t kInRoom = 150;
constexpr uint8_t kOffered = 255;
// An item button pulses every five seconds for as long as its category stays open.
constexpr uint32_t kSlotPulses = 1215752191u;
// A taken item is drawn this far right of the finger until the finger moves.
constexpr Vec2 kTakenOffset{170, 0};

// Visits the 25 items in rising order of index and cannot stop early, so callers that look for
// something keep their own result. dropInDustbin splits an index with / 10 and % 10, so it must
// stay category times 10 plus item: 11 is the lowest, and 0 is free to mean no item.
template <class F>
void forEachItem(F&& f) {
    for (int c = 1; c <= kCategories; ++c)
        for (int n = 1; n <= kItems; ++n) f(decorationIndex(c, n));
}

// The icon is a sprite of its own and has to dim with its button; the touch test reads the
// button's opacity alone.
void setOpacityWithIcon(Sprite* button, Sprite* icon, uint8_t opacity) {
    button->setOpacity(opacity);
    icon->setOpacity(opacity);
}

Vec2 midpoint(Vec2 a, Vec2 b) { return (a + b) / 2; }
}  // namespace

// While the listener is off, the end of the running gesture may go unheard. A caller that finishes
// a gesture must therefore reset itemTouched and touchMode itself, as dropInDustbin does.
void P2_Room_Decoration::pauseTouches(float seconds) {
    touchListener->setEnabled(false);
    scheduleOnce(&P2_Room_Decoration::EnableTouch, seconds);
}

bool P2_Room_Decoration::roomHasItems() const {
    bool any = false;
    forEachItem([&](int d) { any = any || set_object[d]; });
    return any;
}

// ---------------------------------------------------------------- touch began

void P2_Room_Decoration::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    touchPoint = convertTouchToNodeSpace(touches[0]);
    // Two passes pick the item. The first finds the highest z-order under the finger, the second
    // grabs the item that has it: with items at 103 and 107 under the finger, topZOrder ends at
    // 107 and the lower one stays put. Each lift uses a new highestZOrder, which keeps lifted
    // items from sharing a value and being grabbed together.
    topZOrder = 0;
    auto under = [this](int d) { return itemSprite[static_cast<size_t>(d)]->boundingBox().containsPoint(touchPoint); };
    forEachItem([&](int d) {
        int z = itemSprite[static_cast<size_t>(d)]->getLocalZOrder();
        if (under(d) && z >= topZOrder) {
            P2_setting->SettingHide();
            topZOrder = z;
        }
    });
    forEachItem([&](int d) {
        if (under(d) && itemSprite[static_cast<size_t>(d)]->getLocalZOrder() == topZOrder) grabItem(d, touches);
    });
    // Items win over the panel buttons beneath them. The flag stays 1 until the gesture ends, so a
    // further finger put down during a drag cannot press a button either.
    if (itemTouched == 1) return;

    for (int i = 1; i <= kCategories; ++i) {
        Sprite* panel = categoryPanel[static_cast<size_t>(i)];
        bool onPanel = panel->boundingBox().containsPoint(touchPoint);
        // The scale tells a category button's state. closeCategory leaves the buttons at 0.8,
        // which means closed, and openCategoryAt brings the chosen one to exactly 1.0, which means
        // open. Changing either scale changes what a tap does.
        if (onPanel && panel->getScaleX() < 1.0f) {
            openCategoryAt(i);
            TapSound();
        } else if (onPanel && panel->getScaleX() == 1.0f) {
            closeCategory();
            TapSound();
        } else if (itemSlot[static_cast<size_t>(i)]->boundingBox().containsPoint(touchPoint) &&
                   itemSlot[static_cast<size_t>(i)]->getOpacity() == kOffered) {
            takeItem(i);
            return;
        }
    }
}

// The topmost item under the finger starts to follow it, lifted above every other item.
void P2_Room_Decoration::grabItem(int d, const std::vector<Touch*>& touches) {
    Sprite* item = itemSprite[static_cast<size_t>(d)];
    dragArrow->setVisible(true);
    TapButtonSound();
    P2_setting->SettingHide();
    // This flag ties the item to the finger: onTouchesMoved moves the flagged item, and recordItem
    // stores it and clears the flag.
    movingFlag[static_cast<size_t>(d)] = 1;
    set_object[d] = true;
    itemTouched = 1;
    item->setPosition(touchPoint);
    // The counter only goes up here, so the item held last stays on top after it is let go.
    // recordItem saves the value, and the meal scene stacks the decorations by it.
    ++highestZOrder;
    item->setLocalZOrder(highestZOrder + 100);
    // Two fingers that land together start in mode 2 at once, so the next move does not pull the
    // item to the first finger.
    if (touches.size() == 2) {
        touchMode = 2;
        Vec2 p1 = touches[0]->getLocation(), p2 = touches[1]->getLocation();
        item->setPosition(midpoint(p1, p2));
        item->setRotation(phase2::fingerLineRotation(p1, p2));
    }
}

// ---------------------------------------------------------------- the side panel

void P2_Room_Decoration::openCategoryAt(int c) {
    // All category buttons fly to the top; the chosen one then grows to 1.0 while the others
    // shrink to 0. The item buttons follow one by one from below.
    openCategory = c;
    pauseTouches(kPanelPause);
    for (int k = 1; k <= kCategories; ++k) {
        const auto kk = static_cast<size_t>(k);
        Sprite* panel = categoryPanel[kk];
        // Ends a trip still under way, which would otherwise pull the button to its old goal
        // alongside the new one.
        panel->stopAllActions();
        closeCue[kk]->setVisible(k == c);
        if (k != c)
            panel->runAction(
                Sequence::create(EaseBackIn::create(MoveTo::create(1.0f, kPanelTop)), ScaleTo::create(0.1f, 0)));
        // Here k is an item of category c, while above it was a category. One loop can serve both
        // only because kCategories and kItems are equal.
        setOpacityWithIcon(itemSlot[kk], itemSlotIcon[kk], set_object[decorationIndex(c, k)] ? kInRoom : kOffered);
        Sprite* slot = itemSlot[kk];
        slot->stopAllActions();
        slot->setPosition(60, 580);
        // Button k waits 0.5 + 0.5k seconds, pops to full size and slides into place: button 1
        // shows at 1.0 s, button 5 at 3.0 s and arrives at 3.5 s. Touches return after 2.01 s, so
        // an item can be taken while later buttons are still waiting; takeItem allows for that. A
        // slotPosition of (60, 490) gives a resting place of (60, 470).
        slot->runAction(Sequence::create(
            DelayTime::create(0.5f + 0.5f * static_cast<float>(k)), ScaleTo::create(0, 1.0f),
            MoveTo::create(0.5f, slotPosition[kk] - kSlotDrop),
            Repeat::create(Sequence::create(DelayTime::create(5.0f), ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 1.0f)),
                           kSlotPulses)));
        // Category 2 and k = 3 give "P2_frame1_3.png".
        itemSlotIcon[kk]->setTexture(fileName(phase2::kCategoryTable[static_cast<size_t>(c)].itemButton, k));
    }
    // Started after the loop, because the loop stops the actions of every category button, this
    // one included.
    categoryPanel[static_cast<size_t>(c)]->runAction(
        Sequence::create(EaseBackIn::create(MoveTo::create(1.0f, kPanelTop)), ScaleTo::create(0.1f, 1.0f)));
}

void P2_Room_Decoration::closeCategory() {
    // With 0 here takeItem refuses every tap, and dropInDustbin finds no button to offer again,
    // since no item index divided by 10 gives 0.
    openCategory = 0;
    pauseTouches(kPanelPause);
    for (int k = 1; k <= kCategories; ++k) {
        const auto kk = static_cast<size_t>(k);
        categoryPanel[kk]->stopAllActions();
        closeCue[kk]->setVisible(false);
        // The wait lets the item buttons clear the column first. The scale of 0.8 marks the button
        // as closed for the next tap.
        categoryPanel[kk]->runAction(Sequence::create(DelayTime::create(1.0f), ScaleTo::create(0, 0.8f),
                                                      EaseBackOut::create(MoveTo::create(1.0f, slotPosition[kk] - kSlotDrop))));
        itemSlot[kk]->stopAllActions();
        itemSlot[kk]->runAction(
            Sequence::create(EaseBackIn::create(MoveTo::create(1.0f, kPanelTop)), ScaleTo::create(0.1f, 0)));
    }
}

void P2_Room_Decoration::takeItem(int i) {
    const int c = openCategory;
    if (c < 1) return;  // the item buttons are out only while a category is open
    const int d = decorationIndex(c, i);
    P2_setting->SettingHide();
    dragArrow->setVisible(true);
    // Puts all five buttons in their final places at once, as some may still be waiting or sliding
    // in when an item is taken early. Stopping their actions also ends their pulsing.
    for (int k = 1; k <= kItems; ++k) {
        Sprite* slot = itemSlot[static_cast<size_t>(k)];
        slot->stopAllActions();
        slot->setPosition(slotPosition[static_cast<size_t>(k)] - kSlotDrop);
        slot->setScale(1.0f);
    }
    ++highestZOrder;
    TapButtonSound();
    // Category 5, item 1 plays the lamp voice; category 2, item 4 draws a compliment from row 2;
    // category 2, item 1 says nothing.
    switch (phase2::kTakeVoices[static_cast<size_t>(c)][static_cast<size_t>(i)]) {
        case phase2::TakeVoice::Lamp: sound::play(phase2::kLampVoice); break;
        case phase2::TakeVoice::Compliment: Sound_call(c); break;
        case phase2::TakeVoice::None: break;
    }
    // Stays set even if the item later goes into the dustbin. Once all five are set,
    // onTouchesEnded starts the finish signal.
    categoryUsed[static_cast<size_t>(c)] = 1;
    movingFlag[static_cast<size_t>(d)] = 1;
    set_object[d] = true;
    Sprite* item = itemSprite[static_cast<size_t>(d)];
    item->setPosition(touchPoint + kTakenOffset);
    // An item that went into the dustbin was shrunk to 0, so its size has to be restored. Its
    // angle comes from rot_obj, which the dustbin reset to 0.
    item->setScale(1.0f);
    item->setRotation(rot_obj[d]);
    item->setLocalZOrder(highestZOrder + 100);
    setOpacityWithIcon(itemSlot[static_cast<size_t>(i)], itemSlotIcon[static_cast<size_t>(i)], kInRoom);
    pauseTouches(kTakePause);
}

void P2_Room_Decoration::Sound_call(int category) {
    sound::stopAll();
    // The remainder, 0 to 4, always fits a row of five: category 3 and a random 13 give 13 % 5 =
    // 3, "IT'S SO BEAUTIFUL.mp3". The button sound starts after stopAll, so it is heard along with
    // the compliment.
    uint32_t r = random::next32() % 5;
    if (category >= 1 && category <= kCategories)
        sound::play(phase2::kCompliments[static_cast<size_t>(category)][r]);
    sound::play("Other button.mp3");
}

// ---------------------------------------------------------------- touch moved

void P2_Room_Decoration::onTouchesMoved(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    touchPoint = convertTouchToNodeSpace(touches[0]);
    // Takes the first flagged item in index order; 0 means that none is held and the move is
    // ignored.
    int d = 0;
    forEachItem([&](int e) {
        if (d == 0 && movingFlag[static_cast<size_t>(e)]) d = e;
    });
    if (d == 0) return;
    Sprite* item = itemSprite[static_cast<size_t>(d)];
    // In mode 2 the item belongs between the two fingers, so a move that reports only one of them
    // must not pull it there.
    if (touchMode == 1) {
        item->setPosition(touchPoint);
        dragArrow->setVisible(true);
        dragArrow->setPosition(touchPoint + Vec2{100, 100});
    }
    if (touches.size() >= 3) return;
    if (touches.size() == 2) turnAndResize(item, touches);
    dropInDustbin(d);
}

void P2_Room_Decoration::turnAndResize(Sprite* item, const std::vector<Touch*>& touches) {
    itemTouched = 1;
    touchMode = 2;
    Vec2 p1 = touches[0]->getLocation(), p2 = touches[1]->getLocation();
    Vec2 q1 = touches[0]->getPreviousLocation(), q2 = touches[1]->getPreviousLocation();
    // The scale builds up from move to move: at 0.5, fingers going from 200 to 240 points apart
    // give 0.5 * 240 / 200 = 0.6. The rotation is not added up: the item takes the angle of the
    // finger line itself.
    item->setScale(phase2::pinchScale(item->getScaleX(), p1, p2, q1, q2));
    item->setRotation(phase2::fingerLineRotation(p1, p2));
    item->setPosition(midpoint(p1, p2));
}

// An item over the visible dustbin jumps in, spinning and shrinking, and leaves the room.
bool P2_Room_Decoration::dropInDustbin(int d) {
    Sprite* item = itemSprite[static_cast<size_t>(d)];
    if (!item->boundingBox().intersectsRect(dustbinTarget->boundingBox()) || !dustbin->isVisible()) return false;
    // Scale 0 keeps the arrow out of sight even when a later grab makes it visible again.
    dragArrow->setScale(0);
    dragArrow->setVisible(false);
    sound::stopAll();
    Rect bin = dustbin->boundingBox();
    // The jump ends 20 points below the bin's top edge, and 720 degrees are two full turns.
    item->runAction(Spawn::create(JumpTo::create(1.0f, {bin.midX(), bin.maxY() - 20}, 50, 1), ScaleTo::create(1.0f, 0),
                                  RotateBy::create(1.0f, 720)));
    dustbin->runAction(Sequence::create(ScaleTo::create(0.4f, 0.9f, 1.1f), ScaleTo::create(0.4f, 1.1f, 0.9f),
                                        ScaleTo::create(0.4f, 1.0f)));
    p2_parti->ResetParticle(false, dustbin->getPosition(), 0);
    // Without this, onTouchesEnded would record the item in mid-jump and write its place back into
    // the tables.
    movingFlag[static_cast<size_t>(d)] = 0;
    set_object[d] = false;
    rot_obj[d] = 0;
    scale_obj[d] = 0;
    // Its button is offered again, if it is on show.
    const int item1to5 = d % 10;
    // Index 34 is category 3, item 4. The button changes only if category 3 is open, as the five
    // buttons are shared by all categories.
    if (d / 10 == openCategory)
        setOpacityWithIcon(itemSlot[static_cast<size_t>(item1to5)], itemSlotIcon[static_cast<size_t>(item1to5)], kOffered);
    // The finger's end may come while touches are off: the gesture is over now.
    itemTouched = 0;
    touchMode = 1;
    pauseTouches(kDropPause);
    P2_setting->SettingShow();
    // Due after both the 1.0 s jump and the 1.2 s wobble of the bin. It is cancelled while other
    // items remain, so it must be scheduled before that check.
    scheduleOnce(&P2_Room_Decoration::dustbin_visble, 2.0f);
    if (roomHasItems()) {
        unschedule(&P2_Room_Decoration::dustbin_visble);
        dustbin->setVisible(true);
    }
    return true;
}

// ---------------------------------------------------------------- touch ended

void P2_Room_Decoration::onTouchesEnded(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    touchPoint = convertTouchToNodeSpace(touches[0]);
    P2_setting->SettingShow();
    bool allUsed = true;
    for (int c = 1; c <= kCategories; ++c) allUsed = allUsed && categoryUsed[static_cast<size_t>(c)];
    // The finish signal: the home button pulses (one pulse, however many touches end later).
    MenuItemImage* home = P2_setting->menuButton;
    if (allUsed && home->getNumberOfRunningActions() == 0)
        home->runAction(
            RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 0.7f, 0.9f), ScaleTo::create(0.5f, 0.8f, 1.0f))));
    // Scheduled first, then cancelled by any item in the room; the other way round the cancel
    // would come too early.
    scheduleOnce(&P2_Room_Decoration::dustbin_visble, 0.1f);
    forEachItem([this](int d) {
        if (set_object[d]) {
            unschedule(&P2_Room_Decoration::dustbin_visble);
            dustbin->setVisible(true);
        }
        if (movingFlag[static_cast<size_t>(d)]) recordItem(d);
    });
    // Any lifted finger ends the whole gesture: the item is already recorded and unflagged, so a
    // finger still down no longer moves it.
    itemTouched = 0;
    touchMode = 1;
}

// The item goes into the tables as it stands: where it is drawn, turned and sized.
void P2_Room_Decoration::recordItem(int d) {
    Sprite* item = itemSprite[static_cast<size_t>(d)];
    // These tables are all that the meal scene gets: buildRoom sets position, angle, size and
    // stacking from them.
    loc_Move[d] = item->getPosition();
    // Opacity 255 means the arrow's farewell has not started. The step to 254 cannot be seen but
    // keeps later items from starting it again.
    if (dragArrow->getOpacity() == 255) {
        // The arrow goes for good three seconds after the first item is let go.
        dragArrow->setOpacity(254);
        dragArrow->runAction(Sequence::create(DelayTime::create(3.0f), ScaleTo::create(0, 0)));
    }
    rot_obj[d] = item->getRotation();
    // One number is enough, as items are scaled evenly in both directions.
    scale_obj[d] = item->getScaleX();
    obj_zorder[d] = item->getLocalZOrder();
    movingFlag[static_cast<size_t>(d)] = 0;
}
