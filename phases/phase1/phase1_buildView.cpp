// Phase 1 set-up: the scene, the house-choice popup with its arrows, the panels, the buttons and
// the two groups of house pieces.
#include "phases/phase1/phase1_buildView.h"

#include "actions/Actions.h"
#include "common/Globals.h"
#include "common/demoClass.h"
#include "base/Random.h"
#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "particles/ParticleSystem.h"
#include "phases/phase1/Phase1Tables.h"
#include "phases/phase2/DecorationTables.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "screens/SettingPanel.h"
#include "spine/SkeletonAnimation.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/Layout.h"
#include "toolkit/Nodes.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SkeletonSprite.h"
#include "toolkit/Sound.h"

using namespace vellum;

namespace {
// The middle of a 1024 by 768 design space, in which all positions here are given.
constexpr Vec2 kCentre{512, 384};
constexpr Vec2 kTreePoint{512, 430};   // the finished house and its tree share this point
constexpr Vec2 kHousePoint{522, 425};  // the building stages and coloured parts share this one
constexpr uint8_t kDimmed = 100;

Layer* addLayer(Node* parent, int z) {
    auto* l = Layer::create();
    l->setPosition(0, 0);
    parent->addChild(l, z);
    return l;
}

// Makes a piece that is loaded and placed but not visible, so a later step only has to show it.
Sprite* addHidden(Node* parent, const std::string& file, Vec2 at, int z) {
    auto* s = addSprite(parent, file, at, z);
    s->setVisible(false);
    return s;
}
}  // namespace

Scene* phase1_buildView::scene() {
    auto* s = Scene::create();
    s->addChild(create());
    return s;
}

phase1_buildView* phase1_buildView::create() { return createAutoreleased<phase1_buildView>(); }

// Builds everything the phase needs except the two houses' pieces, which create_house_one() and
// create_house_two() add. What is not needed yet is kept out of sight by scale 0, by a place off
// the screen or by visibility, so later steps only reveal or move it. If the base layer fails,
// nothing is built.
bool phase1_buildView::init() {
    if (!Layer::init()) return false;
    demoClass::ZentPromotion_HideMoreButton();
    demoClass::ZentPromotion_ShowHomeScreenPopup(false);
    demoClass::ZentPromotion_HideMoreButton();
    wipeDecorationTables();

    phase1_setting = SettingPanel::create();
    addChild(phase1_setting, 100000);
    phase1_setting->setVisible(false);
    // Moves the menu button 150 to the left of where the panel put it, in this scene's panel only.
    phase1_setting->menuButton->setPositionX(phase1_setting->menuButton->getPositionX() - 150);
    phase1_hint = HintAnimation::create();
    addChild(phase1_hint, 1000);
    phase1_particle = ParticleSetup::create();
    addChild(phase1_particle, 100000);
    // The spoken invitation starts after three seconds, by way of startSound() and
    // selectHouseSound(), which stays silent if building has begun by then.
    scheduleOnce(&phase1_buildView::startSound, 3.0f);

    background = addSprite(this, "phase1_BG.png", kCentre);
    skyParticles = ParticleSystem::create("SkyParticle.plist");
    skyParticles->setPosition(kCentre);
    addChild(skyParticles, 0);
    tapTarget = addSprite(this, "Indication2.png", phase1::kFirstPlace, -1);
    // The builder waits far outside the screen until BuildHouseSound() puts him at builderHome.
    builder = addSkeleton(this, "Builder", phase1::kOffScreen, -1.2f, 1.2f, 10);
    builder->setAnimation(1, "Idle", true);
    builderHome = {150, 140};
    hammerSparks = SkeletonSprite::create("Hammer_Particals.png", builder);
    hammerSparks->AttachBone("R_Hand_3", -50, 70);
    hammerSparks->CanUpdateScaling(false);
    // Scale 0 keeps the sparks attached to the hand but unseen.
    hammerSparks->setScale(0);
    hammerSparks->setLocalZOrder(-1);

    finalLayer = addLayer(this, 0);
    treeBack = addSprite(finalLayer, "phase1_Tree_Back_Part.png", kTreePoint);
    finalHouse = addSprite(finalLayer, "House_2_Color_1.png", kTreePoint);
    treeFront = addSprite(finalLayer, "phase1_Tree_Front_Part.png", kTreePoint);
    stairs = addSprite(finalLayer, "phase1_Stairs.png", kTreePoint);
    girl1Shadow = createSprite(finalLayer, "MS_Char_shadow.png", {900, 100});
    girl1 = addSkeleton(finalLayer, "Girl_1", {899, 96}, 0.4f, 0.4f);
    girl2Shadow = createSprite(finalLayer, "MS_Char_shadow.png", {770, 100});
    girl2 = addSkeleton(finalLayer, "Girl_2", {772, 96}, 0.4f, 0.4f);
    finalBoard = addSprite(finalLayer, "house2_tag_1.png", kTreePoint);
    // One scale on the parent hides the house, tree, girls and board together, so they can also be
    // revealed together.
    finalLayer->setScale(0);

    choicePopup = addLayer(this, 100);
    popupBack = addSprite(choicePopup, "PopUp_Bg.png", kCentre);
    popupFrame = addSprite(choicePopup, "phase1_Pop_Up.png", kCentre);
    houseOnePreview = addSprite(choicePopup, "phase1_House_1.png", kCentre);
    houseTwoPreview = addSprite(choicePopup, "phase1_House_2.png", kCentre);
    // Only one preview has a size at a time; Next() and Pre() swap the two scales.
    houseTwoPreview->setScale(0);

    colourPanel = addLayer(this, 11);
    // The contents have their final coordinates, and the layer's offset alone hides them: the
    // panel at 942 is drawn at 1942, beyond the 1024 wide screen. Moving the layer to x 0 brings
    // everything into place.
    colourPanel->setPosition(1000, 0);
    colourPanelBack = addSprite(colourPanel, "phase1_House_Color_Choose_Panel.png", {942, 384});
    const Vec2 houseOneSwatchAt[3] = {{939, 540}, {939, 385}, {939, 215}};
    const Vec2 houseTwoSwatchAt[3] = {{942, 547}, {942, 381}, {942, 218}};
    // Slots count from 0 and files from 1, so slot 0 holds the thumbnail of colour 1.
    for (int i = 0; i < 3; ++i)
        houseOneSwatches[static_cast<size_t>(i)] =
            addSprite(colourPanel, fileName("phase1_House_1_Thumb_%d.png", i + 1), houseOneSwatchAt[i]);
    for (int i = 0; i < 3; ++i)
        houseTwoSwatches[static_cast<size_t>(i)] =
            addSprite(colourPanel, fileName("phase1_House_2_Thumb_%d.png", i + 1), houseTwoSwatchAt[i]);

    boardPanel = addLayer(this, 11);
    boardPanel->setPosition(1000, 0);
    boardPanelBack = addSprite(boardPanel, "House_Name_Tag-Panel.png", {944, 430});
    // The boards are unevenly spaced, so each height is listed; the first, 676, belongs to board
    // 1.
    const float boardY[6] = {676, 593, 493, 387, 252, 152};
    for (int i = 0; i < 6; ++i)
        boardThumbs[static_cast<size_t>(i)] =
            addSprite(boardPanel, fileName("phase1_pannel_tag_%d.png", i + 1), {944, boardY[i]});

    // Returns the item, for opacity, scale and enabling, and hands out its menu through menuOut.
    // The position is set on the menu, so a button is moved by moving its menu, not its item. One
    // picture serves both the normal and the pressed state.
    auto addButton = [](Node* parent, const char* file, std::function<void()> cb, Vec2 at, int z, Menu*& menuOut) {
        auto* item = MenuItemImage::create(file, file, [cb](Ref*) { cb(); });
        menuOut = Menu::createWithItem(item);
        menuOut->setPosition(at);
        parent->addChild(menuOut, z);
        return item;
    };
    // Only receives the arrows' menus, the second replacing the first; both stay alive as children
    // of the popup.
    Menu* arrowMenu = nullptr;
    previewNextButton = addButton(choicePopup, "phase1_Next.png", [this] { Next(); }, {810, 384}, 0, arrowMenu);
    previewPrevButton = addButton(choicePopup, "phase1_Preview.png", [this] { Pre(); }, {210, 384}, 0, arrowMenu);
    // Opacity is also the arrow's state: Next() and Pre() act only at 255. The popup opens on
    // house one, so there is nothing to go back to yet.
    previewPrevButton->setOpacity(kDimmed);
    nextStepButton = addButton(this, "phase1_Next_Buttons.png", [this] { Nxt(); }, phase1::kOffScreen, 10, nextStepMenu);
    replayButton = addButton(this, "phase1_Replay-Button.png", [this] { Reset(); }, phase1::kOffScreen, 10, replayMenu);

    // Both buttons start off the screen, invisible and disabled, so bringing one into use takes a
    // new menu position as well as both flags.
    for (MenuItemImage* b : {nextStepButton, replayButton}) {
        b->setVisible(false);
        b->setEnabled(false);
        b->setScaleX(0.9f);
    }
    // An endless pulse of one second: half a second down to 0.8 by 0.9, half a second up to 0.9 by
    // 1.0.
    nextStepButton->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 0.8f, 0.9f), ScaleTo::create(0.5f, 0.9f, 1.0f))));

    keyListener = addKeyListener(this, [](KeyCode) {});
    scheduleOnce(&phase1_buildView::EnabledKeyBack, 1.0f);

    // Moves and ends share this handler, which only records the point in this layer's coordinates;
    // the steps of the game are driven from the start of a touch.
    auto store = [this](Touch* t) { touchPoint = convertTouchToNodeSpace(t); };
    touchListener = addTouchListener(this, [this](Touch* t) { return onTouchesBegan(t, nullptr); }, store, store);
    // The dispatcher belongs to the director and outlives scenes, so if it had been left disabled,
    // this scene's listeners would hear nothing.
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    return true;
}

// Adds every piece of house one, hidden one by one, under a layer that is itself at scale 0; both
// the layer's scale and a piece's visibility must change before it is seen. Pieces are stored
// under their file numbers, from 1, to match the numbers in the tap tables.
void phase1_buildView::create_house_one() {
    houseOneLayer = addLayer(this, 0);
    for (int n = 1; n <= 5; ++n)
        houseOneShapes[static_cast<size_t>(n)] =
            addHidden(houseOneLayer, fileName("phase1_House_1_Shape_%d.png", n), kHousePoint, 2);
    // Three colours of eight parts make 24 sprites, all at one point because each picture carries
    // its own offset. Parts lie at 1, below the plain shapes at 2, so painting shows a part and
    // hides the shape covering it. Part 5 goes to 0, behind the other parts.
    for (int c = 1; c <= 3; ++c)
        for (int n = 1; n <= 8; ++n)
            houseOneParts[static_cast<size_t>(c)][static_cast<size_t>(n)] = addHidden(
                houseOneLayer, fileName("phase1_House_1_color_%d_part_%d.png", c, n), kHousePoint, n == 5 ? 0 : 1);
    houseOneBoard = addHidden(houseOneLayer, "phase1_house1_tag_1.png", {589, 540}, 5);
    houseOneLayer->setScale(0);
}

// Like house one, but with six shapes and three colours of nine parts, 27 sprites in all, every
// part at the same depth.
void phase1_buildView::create_house_two() {
    houseTwoLayer = addLayer(this, 0);
    for (int n = 1; n <= 6; ++n)
        houseTwoShapes[static_cast<size_t>(n)] =
            addHidden(houseTwoLayer, fileName("phase1_House_2_Shape_%d.png", n), kHousePoint, 2);
    houseTwoLayer->setScale(0);
    for (int c = 1; c <= 3; ++c)
        for (int n = 1; n <= 9; ++n)
            houseTwoParts[static_cast<size_t>(c)][static_cast<size_t>(n)] =
                addHidden(houseTwoLayer, fileName("phase1_House_2_color_%d_part_%d.png", c, n), kHousePoint, 1);
    houseTwoBoard = addHidden(houseTwoLayer, "phase1_house2_tag_1.png", {342, 425}, 5);
}

// Looks the shape up in the chosen house; any houseNo but 1 means house two. That house's pieces
// must have been created, and n runs from 1 to 5 for house one and to 6 for house two.
Sprite* phase1_buildView::shape(int n) const {
    return houseNo == 1 ? houseOneShapes[static_cast<size_t>(n)] : houseTwoShapes[static_cast<size_t>(n)];
}

// The same choice for coloured parts: colour is 1 to 3, and n is 1 to 8 for house one or 1 to 9
// for house two.
Sprite* phase1_buildView::part(int colour, int n) const {
    return houseNo == 1 ? houseOneParts[static_cast<size_t>(colour)][static_cast<size_t>(n)]
                        : houseTwoParts[static_cast<size_t>(colour)][static_cast<size_t>(n)];
}

// ---------------------------------------------------------------- popup arrows

void phase1_buildView::Next() {
    // A dimmed arrow ignores taps. After one tap this arrow is at 100, so a second does nothing
    // until Pre() sets it back to 255.
    if (previewNextButton->getOpacity() != 255) return;
    previewPrevButton->setOpacity(255);
    previewNextButton->setOpacity(kDimmed);
    houseOnePreview->setScale(0);
    houseTwoPreview->setScale(1.0f);
    sound::play("Other button.mp3");
    // Shrinks and regrows the arrow over 0.4 s as an answer to the tap; the previews have already
    // been swapped.
    previewNextButton->runAction(Sequence::create(ScaleTo::create(0.2f, 0.7f), ScaleTo::create(0.2f, 1.0f)));
}

void phase1_buildView::Pre() {
    if (previewPrevButton->getOpacity() != 255) return;
    previewPrevButton->setOpacity(kDimmed);
    previewNextButton->setOpacity(255);
    houseOnePreview->setScale(1.0f);
    houseTwoPreview->setScale(0);
    sound::play("Other button.mp3");
    previewPrevButton->runAction(Sequence::create(ScaleTo::create(0.2f, 0.7f), ScaleTo::create(0.2f, 1.0f)));
}

// ---------------------------------------------------------------- scheduled call-backs

void phase1_buildView::startSound(float) { scheduleOnce(&phase1_buildView::selectHouseSound, 0); }

void phase1_buildView::selectHouseSound(float) {
    if (buildStep != 0) return;  // a house is chosen already: no call to choose one
    // An even random number picks the first line and an odd one the second.
    sound::play(random::next32() % 2 == 0 ? "SELECT A HOUSE .mp3" : "SELECT A HOUSE OF YOUR CHOICE .mp3");
}

// Besides speaking, this brings the builder in from off the screen. Other sounds are stopped
// first, so a house-choice line still playing does not run into this one.
void phase1_buildView::BuildHouseSound(float) {
    builder->setPosition(builderHome);
    sound::stopAll();
    sound::play("LET'S DESIGN A NICE TREE HOUSE .mp3");
}

void phase1_buildView::showsetting(float) { phase1_setting->setVisible(true); }

void phase1_buildView::appreciation(float) {
    sound::play(phase1::kAppreciationLines[random::next32() % phase1::kAppreciationLines.size()]);
}

void phase1_buildView::chooseColorSound(float) { sound::play("choose the color of your house.mp3"); }
void phase1_buildView::selectSignSound(float) { sound::play("SELECT A WELLCOME BOARD .mp3"); }
// The remaining call-backs each do one thing after a delay; the float is the scheduler's elapsed
// time, which none of them uses.
void phase1_buildView::setTouch(float) { touchListener->setEnabled(true); }
void phase1_buildView::resetSound(float) { appreciationBusy = 0; }
void phase1_buildView::EnabledKeyBack(float) { keyListener->setEnabled(true); }
