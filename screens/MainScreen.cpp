/*
 * Runs the title screen: a decorated picture with a play button, two sound switches and girls who
 * clap when touched. `init` builds the scene, matches the switches to the stored `music` and
 * `effects` values and schedules the idle animations, which then repeat on timers. Pressing play
 * starts a short button animation that ends in `playHandOver`, while the next scene is read ahead.
 * Buttons and girls are marked busy after a touch, and the title uses its own flag, so repeated
 * touches do not pile up animations and sounds.
 */
#include "screens/MainScreen.h"

#include "actions/Actions.h"
#include "common/GameConfig.h"
#include "common/Globals.h"
#include "common/demoClass.h"
#include "base/Log.h"
#include "base/Random.h"
#include "director/Application.h"
#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "media/SettingsStore.h"
#include "particles/ParticleSystem.h"
#include "phases/phase2/DecorationTables.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "screens/LoadingScene.h"
#include "spine/SkeletonAnimation.h"
#include "toolkit/Busy.h"
#include "toolkit/Layout.h"
#include "toolkit/Nodes.h"
#include "toolkit/Sound.h"
#include "toolkit/SoundAction.h"

using namespace vellum;

namespace {
constexpr float kPlayBusy = 3.0f;
// Must stay longer than the 0.45 s of the switch animation: `Sound` reads the item's scale at the
// start and would otherwise catch it half shrunk.
constexpr float kSwitchBusy = 1.5f;
constexpr float kGirlBusy = 3.0f;
constexpr float kBlinkPeriod = 5.0f;
// Takes the place of `kBlinkPeriod` for a girl from her first touch on, as the timer is scheduled
// anew with it.
constexpr float kBlinkAfterTouch = 3.0f;
constexpr float kTitleRest = 2.0f;

// The position goes to the menu and not to the item, which is why `play` asks `playMenu` where to
// put its burst.
Menu* addButton(Node* parent, MenuItemImage* item, Vec2 at) {
    auto* menu = Menu::createWithItem(item);
    menu->setPosition(at);
    parent->addChild(menu, 0);
    return menu;
}

// Both states get the picture; with only one changed, the old one would show again while the
// button is held or after it is let go.
void setImages(MenuItemImage* item, const char* file) {
    item->setNormalImage(file);
    item->setSelectedImage(file);
}
}  // namespace

Scene* MainScreen::scene() {
    auto* s = Scene::create();
    s->addChild(create());
    return s;
}

MainScreen* MainScreen::create() { return createAutoreleased<MainScreen>(); }

bool MainScreen::init() {
    if (!Layer::init()) return false;
    demoClass::ZentPromotion_ShowHomeScreenPopup(false);
    // Happens each time a main screen is made, so a return to the title also clears these tables.
    wipeDecorationTables();

    background = addSprite(this, "Main_bg.png", {512, 384});
    auto* sky = ParticleSystem::create("SkyParticle.plist");
    sky->setPosition(512, 384);
    addChild(sky, 0);

    title = addSprite(this, "Main_Title.png", {325, 1573}, 1);
    // The title is created 1000 above its place and jumps down in a move of zero duration: 1573 -
    // 1000 = 573.
    title->runAction(MoveTo::create(0, {325, 573}));
    treeHouse = addSprite(this, "Main_tree-house.png", {782, 487});
    leaves[0] = createSprite(this, "Main_leaf1.png", {100000, 100000});
    leaves[0]->setPosition(592, 460);
    leaves[1] = createSprite(this, "Main_leaf2.png", {100000, 100000});
    leaves[1]->setPosition(634, 510);
    leaves[2] = createSprite(this, "Main_leaf1.png", {1016, 550});
    createSprite(this, "main_house_sparcle3.png", {841, 641});
    // Stays far outside the screen, where `animBuilder` uses it as a carrier for timed sounds.
    indicator = addSprite(this, "round indication.png", {100000, 100000}, 1);
    indicator->setScale(2.5f);

    const float sway[3] = {5, -5, -5};
    for (size_t i = 0; i < leaves.size(); ++i) {
        // The turns a, -2a and a add up to 0, so a leaf is back at its starting angle after each
        // round of 10 s.
        float a = sway[i];
        leaves[i]->runAction(RepeatForever::create(Sequence::create(
            RotateBy::create(2.5f, a), RotateBy::create(5.0f, -2 * a), RotateBy::create(2.5f, a))));
    }

    ladderShadow = addSprite(this, "Main_ladder_shadow.png", {690, 308});
    ladder = addSprite(this, "Main_Ladder.png", {668, 341});
    // The negative x scale mirrors the figure.
    builder = addSkeleton(this, "Builder", {633, 248}, -0.9f, 0.9f);
    builder->setAnimation(1, "Hammer_Stair_EB", true);

    girl1Shadow = createSprite(this, "MS_Char_shadow.png", {1122, 155});
    girl1 = addSkeleton(this, "Girl_1", {1122, 150}, 0.5f, 0.5f);
    girl1->setAnimation(1, "Ideal_Normal", false);
    girl2Shadow = createSprite(this, "MS_Char_shadow.png", {-122, 155});
    girl2 = addSkeleton(this, "Girl_2", {-122, 150}, 0.5f, 0.5f);
    girl2->setAnimation(1, "Ideal_Normal", false);
    // A girl and her shadow are separate nodes that stay together only because both get the same
    // delay, duration and distance: 1122 to 900 on the right, -122 to 100 on the left.
    auto bounceIn = [](Node* n, Vec2 to) {
        n->runAction(Sequence::create(DelayTime::create(1.0f), EaseBounceIn::create(MoveTo::create(1.0f, to))));
    };
    bounceIn(girl1Shadow, {900, 155});
    bounceIn(girl1, {900, 150});
    bounceIn(girl2Shadow, {100, 155});
    bounceIn(girl2, {100, 150});

    playItem = MenuItemImage::create("Main_play.png", "Main_play.png", [this](Ref*) { play(); });
    playMenu = addButton(this, playItem, {290, 189});
    musicItem = MenuItemImage::create("Main_sound-on.png", "Main_sound-on.png", [this](Ref*) { SoundBg(); });
    musicMenu = addButton(this, musicItem, {489, 200});
    effectsItem = MenuItemImage::create("sound-on.png", "sound-on.png", [this](Ref*) { Sound(); });
    effectsMenu = addButton(this, effectsItem, {60, 695});
    // The items were created with their "on" pictures, so only a switch at 0 needs a new one. The
    // volumes are set in either case, since the sound settings outlive a single screen.
    if (music == 0) setImages(musicItem, "Main_sound-off.png");
    sound::setMusicVolume(music == 1 ? 1.0f : 0.0f);
    if (effects == 0) setImages(effectsItem, "sound-off.png");
    sound::setEffectsVolume(effects == 1 ? 1.0f : 0.0f);

    scheduleOnce(&MainScreen::IdleAction, 1.3f);
    scheduleOnce(&MainScreen::Titlesound, 1.0f);
    // Holds touches on the title off for its first 2.0 s, because `Titlesound` plays the same
    // sound by itself at 1.0 s.
    titleBusy = true;
    scheduleOnce(&MainScreen::title_reset, kTitleRest);
    schedule(&MainScreen::animBuilder, kBlinkPeriod);
    schedule(&MainScreen::Girl1Animation, kBlinkPeriod);
    schedule(&MainScreen::Girl2Animation, kBlinkPeriod);
    scheduleOnce(&MainScreen::ShowMoreButton, 1.0f);

    privacyLabel = createLabelSystem(this, "Privacy Policy", "Arial Rounded MT Bold", layout::win().width - 20, 50, 40,
                                     Color3B::white(), 1);
    privacyLabel->setAnchorPoint({1, 1});
    privacyLabel->enableBold();
    privacyLabel->setTextColor({255, 255, 255, 255});

    keyListener = addKeyListener(this, [this](KeyCode k) { onKeyReleased(k, nullptr); });
    scheduleOnce(&MainScreen::EnabledKeyBack, 1.0f);

    touchListener = addTouchListener(
        this, [this](Touch* t) { return onTouchBegan(t, nullptr); }, [this](Touch* t) { onTouchMoved(t, nullptr); },
        [this](Touch* t) { onTouchEnded(t, nullptr); });
    touchListener->setEnabled(true);

    if (isIphone5) effectsItem->setScaleX(0.8f);

    // The scene this one is about to replace is squeezed during the change.
    if (Scene* running = Director::getInstance()->getRunningScene()) {
        running->setScaleY(0.85f);
        SettingsStore::instance().setFloat("Scale_Ratio", 0.85f);
        SettingsStore::instance().flush();
    }
    return true;
}

// ---------------------------------------------------------------- idle animation

void MainScreen::IdleAction(float) {
    // The turns cancel out over a round of 8 s, and opposite signs make the play button lean
    // against the two sound buttons.
    auto sway = [](Node* n, float a) {
        n->runAction(RepeatForever::create(
            Sequence::create(RotateBy::create(2, a), RotateBy::create(4, -2 * a), RotateBy::create(2, a))));
    };
    sway(playItem, 5);
    sway(musicItem, -5);
    sway(effectsItem, -5);
    title->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(2, 1.05f), ScaleTo::create(2, 1.0f))));
}

void MainScreen::Titlesound(float) {
    sound::play("plumwick.mp3");
    sound::playMusic("main screen music.mp3", true);
}

void MainScreen::title_reset(float) { titleBusy = false; }

void MainScreen::animBuilder(float) {
    if (effects == 1) {
        // The sequence serves as a clock for two hammer blows, the first after 0.3 + 0.1 = 0.4 s.
        // The scaling is not seen, since the sprite is outside the screen; apart from the first
        // run, which starts at 2.5, it only passes time.
        indicator->runAction(Sequence::create(
            DelayTime::create(0.3f), ScaleTo::create(0.1f, 1.0f), SoundAction::create("hammerUI.mp3", 0.1f, 0),
            ScaleTo::create(0.1f, 1.0f), DelayTime::create(0.2f), ScaleTo::create(0.1f, 1.0f),
            SoundAction::create("hammerUI.mp3", 0.1f, 0), ScaleTo::create(0.1f, 1.0f)));
    }
    bool odd = random::next32() % 2 == 1;
    // Queued behind what is playing, so the hammering changes at the end of a round and not in the
    // middle of a blow.
    builder->addAnimation(1, odd ? "Hammer_Stair" : "Hammer_Stair_EB", false, 0);
}

void MainScreen::Girl1Animation(float) {
    girl1->addAnimation(1, "Ideal_Normal_EB", false, 0);
    girl1->addAnimation(1, "Ideal_Normal", false, 0);
}

void MainScreen::Girl2Animation(float) {
    uint32_t r = random::next32();
    // Two of the four remainders pass, so this girl does it in about half of her turns: 9 leaves 1
    // and queues the pair, 6 leaves 2 and queues nothing.
    if (r % 4 == 0 || r % 4 == 1) {
        girl2->addAnimation(1, "Ideal_Normal_EB", false, 0);
        girl2->addAnimation(1, "Ideal_Normal", false, 0);
    }
}

void MainScreen::ShowMoreButton(float) {
    demoClass::ZentPromotion_ShowHomeScreenPopup(true);
    scheduleOnce(&MainScreen::EnabledKeyBack, 0);
}

void MainScreen::EnabledKeyBack(float) { keyListener->setEnabled(true); }

// ---------------------------------------------------------------- buttons

void MainScreen::play() {
    if (!isReady(playItem)) return;
    // Pressed within the first second, play must also cancel the popup that is still due, or it
    // would appear during the hand-over.
    unschedule(&MainScreen::ShowMoreButton);
    keyListener->setEnabled(false);
    sound::play("particle 1.mp3");
    auto* burst = ParticleSystem::create("ToolCompleteParticle.plist");
    burst->setScale(1.0f);
    burst->setPosition(playMenu->getPosition());
    addChild(burst);
    // The 3.0 s outlast the 0.65 s until the hand-over, so a second press cannot start another
    // one.
    markBusy(playItem, kPlayBusy);
    float sx = playItem->getScaleX(), sy = playItem->getScaleY();
    // The hand-over starts 0.65 s after the press.
    playItem->runAction(Sequence::create(DelayTime::create(0), ScaleTo::create(0.2f, 0.8f, 1.0f),
                                         ScaleTo::create(0.2f, 1.0f, 0.8f), ScaleTo::create(0.25f, sx, sy),
                                         CallFunc::create([] { playHandOver(); })));
    sound::play("play button.mp3");
    // The sequence above has only been started; `playHandOver` comes 0.65 s later, so the
    // advertisement flag still has the value that decides what to read ahead.
    preloadPlayHandOver();
}

// Flips `music` between 0 and 1 and brings volume and picture into line with it. The three must
// change together, because `init` rebuilds the button from the value alone.
void MainScreen::SoundBg() {
    if (!isReady(musicItem)) return;
    markBusy(musicItem, kSwitchBusy);
    musicItem->runAction(
        Sequence::create(DelayTime::create(0), ScaleTo::create(0.2f, 0.8f), ScaleTo::create(0.25f, 1.0f)));
    sound::play("Other button.mp3");
    if (music != 0) {
        music = 0;
        sound::setMusicVolume(0);
        setImages(musicItem, "Main_sound-off.png");
    } else {
        music = 1;
        sound::setMusicVolume(1.0f);
        setImages(musicItem, "Main_sound-on.png");
    }
}

void MainScreen::Sound() {
    if (!isReady(effectsItem)) return;
    markBusy(effectsItem, kSwitchBusy);
    // Reads the scale instead of assuming 1.0, because `init` may have narrowed this item: 0.8
    // then shrinks to 0.7 and returns to 0.8.
    float sx = effectsItem->getScaleX(), sy = effectsItem->getScaleY();
    effectsItem->runAction(Sequence::create(DelayTime::create(0), ScaleTo::create(0.2f, sx - 0.1f, sy - 0.1f),
                                            ScaleTo::create(0.25f, sx, sy)));
    sound::play("Other button.mp3");
    if (effects != 0) {
        effects = 0;
        sound::setEffectsVolume(0);
        setImages(effectsItem, "sound-off.png");
    } else {
        effects = 1;
        sound::setEffectsVolume(1.0f);
        setImages(effectsItem, "sound-on.png");
    }
}

// ---------------------------------------------------------------- touches and keys

void MainScreen::storeTouch(Touch* touch) { touchPoint = convertTouchToNodeSpace(touch); }

// Returns true only when the touch started a clap; on a miss, or while the girl is busy, the
// caller goes on testing other targets. `blink` is the girl's own timer method, which is restarted
// to run every 3.0 s from this touch.
bool MainScreen::touchGirl(SkeletonAnimation* girl, bool oddGivesBlink, void (MainScreen::*blink)(float)) {
    if (!girl->boundingBox().containsPoint(touchPoint) || !isReady(girl)) return false;
    markBusy(girl, kGirlBusy);
    // Removes the idle animations that the timer has queued, so the clap starts from an empty
    // track.
    girl->clearTracks();
    uint32_t r = random::next32();
    sound::play("clapping_happy.mp3");
    // `oddGivesBlink` turns the choice round. With r = 7 a girl passed true gets the EB clap and
    // one passed false the plain clap.
    bool withBlink = (r % 2 == 1) == oddGivesBlink;
    girl->setAnimation(1, withBlink ? "Clapping_Happy_EB" : "Clapping_Happy", false);
    // Loops until the restarted timer queues the next idle pair.
    girl->addAnimation(1, withBlink ? "Ideal_Normal_EB" : "Ideal_Normal", true, 0);
    unschedule(blink);
    schedule(blink, kBlinkAfterTouch);
    return true;
}

bool MainScreen::onTouchBegan(Touch* touch, Event*) {
    storeTouch(touch);
    // Does not end the method: the same touch is still tested against the girls and the title.
    if (privacyLabel->boundingBox().containsPoint(touchPoint)) Application::openURL(privacyPolicyUrl);
    if (touchGirl(girl1, true, &MainScreen::Girl1Animation)) return true;
    if (touchGirl(girl2, false, &MainScreen::Girl2Animation)) return true;
    if (title->boundingBox().containsPoint(touchPoint) && !titleBusy) {
        sound::play("plumwick.mp3");
        // Set before the flip and cleared by `title_reset` after 2.0 s, well past the 0.9 s that
        // the flip takes.
        titleBusy = true;
        // Flattens the title to no height, opens it mirrored through the negative width, and turns
        // it back to its normal size.
        title->runAction(Sequence::create(ScaleTo::create(0.3f, 1.1f, 0), ScaleTo::create(0.3f, -1.0f, 0.8f),
                                          ScaleTo::create(0.3f, 1.0f, 1.0f)));
        scheduleOnce(&MainScreen::title_reset, kTitleRest);
    }
    return true;
}

void MainScreen::onTouchMoved(Touch* touch, Event*) { storeTouch(touch); }
void MainScreen::onTouchEnded(Touch* touch, Event*) { storeTouch(touch); }

void MainScreen::onKeyReleased(KeyCode key, Event*) {
    if (key != KeyCode::Back) return;
    log::debug("demoClass::getInstance()");
    demoClass::getInstance();
}
