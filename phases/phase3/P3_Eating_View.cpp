// Phase 3 set-up: the decorated room, the table laid for three, the diners, the bubble, the napkin
// waiting off-screen, and the timers and listeners that start the meal.
#include "phases/phase3/P3_Eating_View.h"

#include "actions/Actions.h"
#include "common/Globals.h"
#include "common/demoClass.h"
#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "input/Listeners.h"
#include "particles/ParticleSystem.h"
#include "phases/phase2/DecorationTables.h"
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

Scene* P3_Eating_View::scene() {
    auto* s = Scene::create();
    s->addChild(create());
    return s;
}

P3_Eating_View* P3_Eating_View::create() { return createAutoreleased<P3_Eating_View>(); }

bool P3_Eating_View::init() {
    if (!Layer::init()) return false;
    demoClass::ZentPromotion_ShowHomeScreenPopup(false);
    demoClass::ZentPromotion_HideMoreButton();
    sound::stop(vocal_finish);  // phase 2's voice-over, if it still plays
    // Indexed by item kind: two cupcakes in groups 1 and 2, three in group 3, two cups. The counts
    // must match the sprites buildTable makes and slotCount().
    itemsLeft = {0, 2, 2, 3, 2};

    // Where z-orders are equal, the order of adding decides the depth: the room lies behind the
    // chairs, the chairs behind the diners, and the table, built later, stands in front of them.
    buildRoom();
    light = addSprite(this, "P3_light.png", {516, 647});
    chair[1] = addSprite(this, "P3_chair1.png", {310.6641f, 258.4141f});
    chair[2] = addSprite(this, "P3_chair2.png", {519.875f, 280.6484f});
    chair[3] = addSprite(this, "P3_chair3.png", {743, 309});
    dog = addSkeleton(this, "dog", {509.8164f, 280.5f}, 0.4f, 0.4f);
    dog->addAnimation(1, "Idle", true, 0);
    girl1 = addSkeleton(this, "Girl_1", {317.9414f, 126.5117f}, 0.7f, 0.7f);
    girl1->addAnimation(1, "Ideal_Normal", true, 0);
    girl2 = addSkeleton(this, "Girl_2", {731.3477f, 119.3633f}, 0.7f, 0.7f);
    girl2->addAnimation(1, "Ideal_Normal", true, 0);

    // The unequal periods keep the diners from acting in step: left running, all three timers fall
    // due together only every 210 s.
    schedule(&P3_Eating_View::Rand_Expression1, 5.0f);
    schedule(&P3_Eating_View::Rand_Expression2, 7.0f);
    schedule(&P3_Eating_View::Rand_Expression3, 6.0f);
    scheduleOnce(&P3_Eating_View::sad_expression, 30.0f);

    buildTable();

    P3_parti = ParticleSetup::create();
    addChild(P3_parti, 10000);
    P3_setting = SettingPanel::create();
    // Far above the hints and particles at 10000, so the panel is not covered by them.
    addChild(P3_setting, 1000000);
    for (int n = 1; n <= 3; ++n) {
        P3_Hint[n] = HintAnimation::create();
        addChild(P3_Hint[n], 10000);
    }

    // Over each mouth: the hit area for food, the eaten flag (its flip) and the dirt left (its opacity).
    const Vec2 mouths[4] = {{}, {317, 438}, {511, 392}, {731, 430}};
    for (int n = 1; n <= 3; ++n) {
        // The marker is never meant to be seen: invisible, it still has a bounding box to test
        // against and a flip that hasEaten reads.
        faceMarker[n] = addSprite(this, "P3_use_face3.png", mouths[n]);
        faceMarker[n]->setScale(0.7f);
        faceMarker[n]->setVisible(false);
    }

    // The first request is due 0.2 s before touches are switched on, so something has been asked
    // for by the time food can be picked up. Both listeners must exist before their timers run,
    // which is why init creates them itself.
    scheduleOnce(&P3_Eating_View::Random_PopUp, 2.0f);
    scheduleOnce(&P3_Eating_View::touchEnable, 2.2f);
    runAction(Sequence::create(DelayTime::create(0.5f), SoundAction::create("TIME TO HAVE SOME FOOD.mp3", 2.5f, 0)));

    keyListener = addKeyListener(this, [this](KeyCode k) { onKeyReleased(k, nullptr); });
    scheduleOnce(&P3_Eating_View::EnabledKeyBack, 1.0f);
    // A finger the system takes away (the app sent to the background) lets go like a lifted one, so
    // nothing is left hanging in the air with the home button hidden.
    touchListener = addTouchListener(
        this, [this](Touch* t) { return onTouchesBegan(t, nullptr); }, [this](Touch* t) { onTouchesMoved(t, nullptr); },
        [this](Touch* t) { onTouchesEnded(t, nullptr); });
    // The dispatcher belongs to the director and outlives a scene. If it were still off from
    // before, neither listener here would hear anything.
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    return true;
}

// The room pieces and, above them, every decoration the child placed in phase 2.
void P3_Eating_View::buildRoom() {
    background = addSprite(this, "P3_ipad_size.png", {512, 384});
    carpet = createSprite(this, "P2_Carpet.png", {525, 180});
    doorPart = addSprite(this, "P2_doorpart.png", {54, 369});
    door = addSprite(this, "P2_door_02.png", {33, 370});
    roomTable2 = addSprite(this, "P2_table2.png", {220, 293});
    roomTable = addSprite(this, "P2_table.png", {691, 333});

    // At (0, 0) the layer shares its parent's coordinates, so the positions saved in phase 2 can
    // be used unchanged.
    decorLayer = Layer::create();
    decorLayer->setPosition(0, 0);
    addChild(decorLayer, 0);
    for (int c = 1; c <= 5; ++c)
        for (int i = 1; i <= 5; ++i) {
            // All 25 sprites are made, placed or not, so decorSprite has no null entries for 1 to
            // 5. Those not placed stay at scale 0.
            Sprite* s = addSprite(decorLayer, decorationPicture(c, i), {0, 0}, 1);
            s->setScale(0);
            decorSprite[c][i] = s;
            int k = decorationIndex(c, i);
            if (!set_object[k]) continue;
            s->setScale(scale_obj[k]);
            s->setRotation(rot_obj[k]);
            s->setPosition(loc_Move[k]);
            // The saved values, above 100 for items moved in phase 2, rank the decorations only
            // among themselves. Their layer stands at 0 as a whole, so even the highest does not
            // rise above the diners.
            s->setLocalZOrder(obj_zorder[k]);
        }
}

// The dining table with its plates, cupcakes, steaming cups and the glass; the bubble and the napkin.
void P3_Eating_View::buildTable() {
    eatingTable = addSprite(this, "P3_table.png", {555, 197});
    const Vec2 plates[4] = {{}, {341, 283}, {544, 319}, {732, 278}};
    for (int p = 1; p <= 3; ++p) plate[p] = addSprite(this, "P3_use_plate.png", plates[p]);

    // Groups count from 1 but slots from 0. Group 3 alone has a third slot, filled after the loop;
    // the unused entries stay at (0, 0) without a sprite.
    cakeHome[1] = {Vec2{525, 320}, Vec2{563, 342}};
    cakeHome[2] = {Vec2{712, 279}, Vec2{748, 291}};
    cakeHome[3] = {Vec2{311, 291}, Vec2{360, 298}, Vec2{345, 272}};
    // The z-order s + 1 draws each later cupcake of a group over the one before.
    for (int g = 1; g <= 3; ++g)
        for (int s = 0; s < 2; ++s) cake[g][s] = addSprite(this, fileName("P3_use_cup-cake%d.png", g), cakeHome[g][s], s + 1);
    cake[3][2] = addSprite(this, fileName("P3_use_cup-cake%d.png", 3), cakeHome[3][2], 3);

    cupHome = {Vec2{}, Vec2{435, 328}, Vec2{661, 335}};
    for (int x = 1; x <= 2; ++x) {
        cup[x] = addSprite(this, "P3_use_coffy cup1.png", cupHome[x]);
        cupSteam[x] = ParticleSystem::create("Coffy_Particle_kvrt.plist");
        Size cs = cup[x]->getContentSize();
        // Counted in the cup's own coordinates: a cup of 90 by 60 gets its steam at (30, 40). As a
        // child of the cup, the steam travels along when the cup is dragged.
        cupSteam[x]->setPosition(cs.width / 3, cs.height / 1.5f);
        cupSteam[x]->setScale(0.6f);
        cup[x]->addChild(cupSteam[x], 0);
    }

    glassHome = {484, 290};
    glass = addSprite(this, "P3_use_glass_blank-water.png", glassHome, 3);

    // Indexed by the character who asks, 1 to 3.
    bubblePos = {Vec2{}, Vec2{374, 610}, Vec2{574, 550}, Vec2{814, 600}};
    bubble = addSprite(this, "P3_thinking_thinking.png", bubblePos[1]);
    // Hidden by scale, which also hides bubbleItem, its child; the picture's place (80, 100) is
    // measured inside the bubble.
    bubble->setScale(0);
    bubbleItem = addSprite(bubble, "P3_thinking_cup-cake_4.png", {80, 100});

    napkinRest = {607.25f, 266.1523f};
    // Starts 800 points to the right of napkinRest at the same height, so the way in is level.
    napkin = addSprite(this, "P3_use_napkin.png", {1407.25f, 266.1523f}, 3);
}

// n must be 1 to 3, as faceMarker[0] is null.
bool P3_Eating_View::hasEaten(int n) const { return faceMarker[n]->isFlippedX(); }

// Each box is in its parent's coordinates, so both nodes need the same parent. A child such as
// bubbleItem cannot be compared with the table's items.
bool P3_Eating_View::overlap(Node* a, Node* b) { return a->boundingBox().intersectsRect(b->boundingBox()); }

// Anything other than 1 or 2 gives girl2, so a wrong number goes unnoticed here.
SkeletonAnimation* P3_Eating_View::character(int n) const { return n == 1 ? girl1 : n == 2 ? dog : girl2; }

void P3_Eating_View::onKeyReleased(KeyCode, Event*) {}  // the back key does nothing in the meal
void P3_Eating_View::touchEnable(float) {
    // Everything returns to its place before touches come back, so no new drag starts with an item
    // left over from an earlier one.
    putEverythingBack();
    touchListener->setEnabled(true);
}
void P3_Eating_View::EnabledKeyBack(float) { keyListener->setEnabled(true); }
