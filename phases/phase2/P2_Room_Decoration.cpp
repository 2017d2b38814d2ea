// Phase 2 set-up: the room, the girl at the door, the side panel, the items restored from the
// decoration tables, and the listeners.
#include "phases/phase2/P2_Room_Decoration.h"

#include "actions/Actions.h"
#include "common/Globals.h"
#include "common/demoClass.h"
#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "phases/phase2/Phase2Tables.h"
#include "scene/DrawNode.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "screens/SettingPanel.h"
#include "spine/SkeletonAnimation.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/Layout.h"
#include "toolkit/Nodes.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/Sound.h"
#include "toolkit/SoundAction.h"

using namespace vellum;
using phase2::kCategories;
using phase2::kItems;

namespace {
// Builds the decoration room inside init: first the backdrop, the girl and the dustbin, then for
// each category a panel waiting below the screen, its slot button and its item sprites, and last
// the overlays and listeners. Each item sprite exists from the start at scale 0, and the
// decoration tables decide which ones get their place, size, turn and z-order back. highestZOrder
// and nextTag run on through the restoring loop, so they are set before it. Timed actions then
// play the opening: the girl's visit, the voice and the rising panels.
constexpr Vec2 kDustbinPlace{880, 190};
// The category buttons wait below the screen until they slide up.
constexpr float kBelowScreen = 1500;
// Panels rest at this size and swell to 1.0 for a moment to draw the eye.
constexpr float kRestingScale = 0.8f;
}  // namespace

Scene* P2_Room_Decoration::scene() {
    auto* s = Scene::create();
    s->addChild(create());
    return s;
}

P2_Room_Decoration* P2_Room_Decoration::create() { return createAutoreleased<P2_Room_Decoration>(); }

bool P2_Room_Decoration::init() {
    if (!Layer::init()) return false;
    demoClass::ZentPromotion_ShowHomeScreenPopup(false);
    demoClass::ZentPromotion_HideMoreButton();
    highestZOrder = 1;
    itemTouched = 0;
    touchMode = 1;
    nextTag = 1;
    // Turning and resizing an item takes two fingers at once.
    demoClass::setMultiTouchOn(true);

    buildRoom();
    // Must be filled before the loop, since buildPanel reads its slot from here.
    slotPosition = phase2::kSlotPositions;
    for (int c = 1; c <= kCategories; ++c) {
        buildPanel(c);
        for (int n = 1; n <= kItems; ++n) restoreItem(c, n);
    }

    p2_parti = ParticleSetup::create();
    addChild(p2_parti, 10000);
    P2_hint = HintAnimation::create();
    // The hint lies above the settings panel, which lies above the particles.
    addChild(P2_hint, 10000000);
    P2_setting = SettingPanel::create();
    P2_setting->menuButton->setPositionX(P2_setting->menuButton->getPositionX() - 10);
    addChild(P2_setting, 1000000);
    // The moment the first panel starts to rise: 6.0 + 0.5 x 1 in buildPanel.
    scheduleOnce(&P2_Room_Decoration::start_Sound, 6.5f);

    keyListener = addKeyListener(this, [this](KeyCode k) { onKeyReleased(k, nullptr); });
    scheduleOnce(&P2_Room_Decoration::EnabledKeyBack, 1.0f);

    touchListener = EventListenerTouchAllAtOnce::create();
    touchListener->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
    touchListener->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) { onTouchesMoved(t, e); };
    touchListener->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
    // Fingers cancelled (the app sent to the background) let go of the item as a lifted finger would.
    touchListener->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener, this);
    // The dispatcher belongs to the director, not to this layer, so it is switched on here
    // whatever state it was left in.
    dispatcher->setEnabled(true);
    return true;
}

void P2_Room_Decoration::buildRoom() {
    addSprite(this, "P2_ipad_size.png", {512, 384});
    createSprite(this, "P2_Carpet.png", {517, 162});
    addSprite(this, "P2_doorpart.png", {54, 369});
    addSprite(this, "P2_table2.png", {241, 315});
    addSprite(this, "P2_table.png", {683, 321});
    // Added between the room and the door front, because siblings of equal z-order are drawn in
    // the order they were added.
    buildGirl();
    addSprite(this, "P2_door_02.png", {33, 370});  // the door front, over the girl
    dustbin = addSprite(this, "P2_dustbeen.png", kDustbinPlace);
    dustbin->setVisible(false);
    // The pulse runs on while the dustbin is hidden, so showing it needs only setVisible.
    dustbin->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(1.0f, 0.95f), ScaleTo::create(1.0f, 1.05f))));
    // A small invisible copy: its box is where an item must land to be thrown away.
    dustbinTarget = addSprite(this, "P2_dustbeen.png", kDustbinPlace);
    // Unlike the pulsing dustbin, this copy keeps a steady size, so the drop area does not change
    // with the beat. At a fifth of full size it covers only the middle.
    dustbinTarget->setScale(0.2f);
    dustbinTarget->setVisible(false);
    addSprite(this, "P2_light.png", {515, 707});
    dragArrow = addSprite(this, "indication_ero.png", {520.5703f, 729.1641f}, 10000);
    dragArrow->setVisible(false);
}

void P2_Room_Decoration::buildGirl() {
    // setAnimation starts track 1 and the two calls after it queue behind it; the last one loops.
    girl = SkeletonAnimation::createWithJsonFile("Girl_1.json", "Girl_1.atlas", 1.0f);
    girl->setAnimation(1, "Idel_near Door_normal_EB", false);
    girl->addAnimation(1, "Idel_near Door_Happy_EB", false, 0);
    girl->addAnimation(1, "Ideal_Normal", true, 0);
    sound::stopAll();
    // She stands at the door from 1 to 5 s, so the laugh at 3 s falls in the middle of her stay.
    runAction(Sequence::create(DelayTime::create(3.0f), SoundAction::create("baby 1 long laugh.mp3", 2.0f, 0)));
    girl->setScale(0.6f);
    girl->setPosition(-100, 250);
    addChild(girl, 0);
    // In from the left, four seconds at the door, out again.
    girl->runAction(Sequence::create(Spawn::create(MoveTo::create(1.0f, {50, 150}), ScaleTo::create(1.0f, 0.75f)),
                                     DelayTime::create(4.0f),
                                     Spawn::create(MoveTo::create(2.0f, {-100, 250}), ScaleTo::create(2.0f, 0.6f))));
}

void P2_Room_Decoration::buildPanel(int c) {
    const Vec2 slot = slotPosition[static_cast<size_t>(c)];
    auto* panel = addSprite(this, "P2_big_size.png", {slot.x, slot.y - kBelowScreen}, 100);
    panel->setScale(kRestingScale);
    // The panels rise one after another: category 1 starts at 6.5 s and category 5 at 8.5 s. A
    // pulse round takes 5.4 s, so 99999 of them last about six days.
    panel->runAction(Sequence::create(
        DelayTime::create(6.0f + 0.5f * static_cast<float>(c)), MoveTo::create(0.5f, slot),
        Repeat::create(Sequence::create(DelayTime::create(5.0f), ScaleTo::create(0.2f, 1.0f),
                                        ScaleTo::create(0.2f, kRestingScale)),
                       99999)));
    // Starts at scale 0, so it is not seen yet, and lies one step below the panel in z-order.
    auto* slotButton = addSprite(this, "P2_small_size.png", {0, 0}, 99);
    slotButton->setScale(0);
    // Children are placed in the parent's own unscaled space, so the centre holds even though the
    // panel is at 0.8 and the slot button at 0.
    auto centreOf = [](Sprite* s) { return Vec2{s->getContentSize().width / 2, s->getContentSize().height / 2}; };
    categoryPanel[static_cast<size_t>(c)] = panel;
    itemSlot[static_cast<size_t>(c)] = slotButton;
    categoryIcon[static_cast<size_t>(c)] =
        addSprite(panel, phase2::kCategoryTable[static_cast<size_t>(c)].icon, centreOf(panel));
    itemSlotIcon[static_cast<size_t>(c)] = addSprite(slotButton, fileName(phase2::kFirstItemButton, c), centreOf(slotButton));
    closeCue[static_cast<size_t>(c)] = addCloseCue(panel);
}

// A red round badge with a white cross at the tile's upper right corner, shown while its category is
// open: the open tile is the way to close it.
Node* P2_Room_Decoration::addCloseCue(Sprite* tile) {
    const Size s = tile->getContentSize();
    const Vec2 at{s.width - 16, s.height - 16};
    constexpr float kArm = 7;
    auto* cue = DrawNode::create();
    // A segment with equal ends draws a round dot. Later dots cover earlier ones: red of radius 14
    // over white of radius 17 leaves a white rim 3 wide.
    cue->drawSegment(at + Vec2{0, -2}, at + Vec2{0, -2}, 17, {0, 0, 0, 0.25f});  // its shadow
    cue->drawSegment(at, at, 17, {1, 1, 1, 1});
    cue->drawSegment(at, at, 14, {0.87f, 0.25f, 0.25f, 1});
    // The arm tips lie about 9.9 from the centre, 12.4 with the line's own radius, so the cross
    // stays inside the red dot.
    cue->drawSegment(at + Vec2{-kArm, -kArm}, at + Vec2{kArm, kArm}, 2.5f, {1, 1, 1, 1});
    cue->drawSegment(at + Vec2{-kArm, kArm}, at + Vec2{kArm, -kArm}, 2.5f, {1, 1, 1, 1});
    cue->setVisible(false);
    // As a child of the tile, the badge moves and swells with it.
    tile->addChild(cue, 1);
    return cue;
}

void P2_Room_Decoration::restoreItem(int c, int n) {
    // Category 3, item 4 gives entry 34.
    const int d = decorationIndex(c, n);
    auto* item = Sprite::create(decorationPicture(c, n));
    itemSprite[static_cast<size_t>(d)] = item;
    // Scale 0 marks an item that is not in the room; it stays so unless its table entry is set.
    item->setScale(0);
    // Tags follow the order of creation: with five items a category, item 1 of category 2 gets tag
    // 6.
    item->setTag(nextTag++);
    addChild(item, 1);
    if (set_object[d]) {
        dustbin->setVisible(false);
        item->setScale(scale_obj[d]);
        item->setPosition(loc_Move[d]);
        // Must follow addChild, which has just given the item z-order 1.
        item->setLocalZOrder(obj_zorder[d]);
        item->setRotation(rot_obj[d]);
    }
    // After the loop this is the highest z-order in use: items at 1, 7 and 4 leave 7.
    if (item->getLocalZOrder() >= highestZOrder) highestZOrder = item->getLocalZOrder();
}

void P2_Room_Decoration::start_Sound(float) {
    // Cuts off what is left of the girl's laugh before the voice starts.
    sound::stopAll();
    vocal_finish = sound::play("TIME TO DECORATE THE ROOM.mp3");
}

void P2_Room_Decoration::EnabledKeyBack(float) { keyListener->setEnabled(true); }
void P2_Room_Decoration::EnableTouch(float) { touchListener->setEnabled(true); }
// Hides the dustbin, despite its name; as a scheduled call-back it can do so after a delay.
void P2_Room_Decoration::dustbin_visble(float) { dustbin->setVisible(false); }

// The back key has no effect in the room.
void P2_Room_Decoration::onKeyReleased(KeyCode, Event*) {}
