/*
 * Fills the time between the main screen and level selection with a short animation, and decides
 * where the play button leads. `playHandOver` looks at the advertisement flag and opens either
 * level selection or this loading screen. In the loading screen `init` starts the bar, the remote
 * and the letters, begins reading level selection ahead, and schedules `Redirect` for the moment
 * the bar is full.
 */
#include "screens/LoadingScene.h"

#include "actions/Actions.h"
#include "common/Globals.h"
#include "common/demoClass.h"
#include "base/Random.h"
#include "director/Director.h"
#include "director/Transition.h"
#include "input/EventDispatcher.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"
#include "screens/Level_Screen1.h"
#include "toolkit/Nodes.h"
#include "toolkit/ScenePreload.h"

using namespace vellum;

namespace {
constexpr float kLetterX[9] = {263, 322, 397, 468, 511, 569, 644, 710, 762};
constexpr float kLetterY = 433;
}  // namespace

Scene* LoadingScene::createScene() {
    auto* s = Scene::create();
    s->addChild(create());
    return s;
}

LoadingScene* LoadingScene::create() { return createAutoreleased<LoadingScene>(); }

void Show_Loading() {
    Director::getInstance()->replaceScene(TransitionFade::create(1.0f, LoadingScene::createScene()));
}

// Must run before `playHandOver`, which clears the flag; asked afterwards, it would name the
// loading screen although level selection is being shown.
void preloadPlayHandOver() {
    preloadNextScene(isshowFullAdAtLevelScreenFromService ? "Level_Screen1" : "LoadingScene");
}

void playHandOver() {
    if (isshowFullAdAtLevelScreenFromService) {
        // Cleared before leaving, so the next press of play takes the ordinary way unless the flag
        // is set again.
        isshowFullAdAtLevelScreenFromService = false;
        demoClass::ShowFullScreenAd();
        Director::getInstance()->replaceScene(TransitionFade::create(0.1f, Level_Screen1::scene()));
        return;
    }
    Show_Loading();
}

ProgressTimer* LoadingScene::createProgressBar() {
    auto* bar = ProgressTimer::create(Sprite::create("Loading_Progress.png"));
    bar->setType(ProgressTimer::Type::Bar);
    // A midpoint x of 0 makes the bar grow from its left edge, and the change rate of 1 and 0 ties
    // only its width to the percentage.
    bar->setMidpoint({0, 1});
    bar->setBarChangeRate({1, 0});
    bar->setAnchorPoint({0.5f, 0});
    bar->setPosition(523, 148);
    return bar;
}

bool LoadingScene::init() {
    if (!Layer::init()) return false;
    demoClass::ZentPromotion_ShowHomeScreenPopup(false);
    demoClass::ZentPromotion_HideMoreButton();

    auto place = [this](const std::string& file, Vec2 at) { return addSprite(this, file, at); };
    background = place("Loading_BG.png", {512, 384});
    remote = place("Loading_Remote.png", {516, 594});
    shadow = place("Loading_Shadow.png", {513, 366});
    for (int i = 0; i < 9; ++i) {
        letterPositions[static_cast<size_t>(i)] = {kLetterX[i], kLetterY};
        // The picture names count from 1 and the arrays from 0: letter 0 shows Loading_Text_1.png
        // at x 263.
        letters[static_cast<size_t>(i)] = place(fileName("Loading_Text_%d.png", i + 1), letterPositions[static_cast<size_t>(i)]);
    }
    progressBack = place("Loading_ProgressBG.png", {523, 170});
    progressBar = createProgressBar();
    addChild(progressBar, 3);
    loadingText = place("Loading_Text.png", {518, 232});

    // One bounce cycle lasts 3.0 s.
    remote->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(0.5f), ScaleTo::create(0.5f, 1.1f), ScaleTo::create(0.5f, 1.0f, 1.1f),
        ScaleTo::create(0.5f, 1.1f, 1.0f), ScaleTo::create(0.5f, 1.0f, 1.1f), ScaleTo::create(0.5f, 1.0f))));

    progressBar->setPercentage(0);
    // 0.2 s of rest and 2.0 s of filling end at 2.2 s, exactly when `Redirect` is due. Change the
    // two together.
    progressBar->runAction(Sequence::create(DelayTime::create(0.2f), ProgressTo::create(2.0f, 100)));

    scheduleOnce(&LoadingScene::Redirect, 2.2f);
    preloadNextScene("Level_Screen1");

    // Each letter keeps its own period, drawn once: they drift out of step.
    for (Sprite* letter : letters) {
        // A round lasts this pause plus 0.4 s, so between 1.6 and 2.4 s.
        float d = random::real(1.2f, 2.0f);
        // The hop ends 10 higher than it began and the last step, of zero duration, takes the 10
        // back and restores the scale. Without it the letter would climb with every round.
        letter->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(d),
            Spawn::create(ScaleTo::create(0.4f, 1.0f, 1.3f), JumpBy::create(0.4f, {0, 10}, 25, 1)),
            Spawn::create(JumpBy::create(0, {0, -10}, 10, 1), ScaleTo::create(0, 1.0f, 1.0f)))));
    }

    // The empty handler means that the back key does nothing here, even after `EnabledKeyBack` has
    // switched the listener on.
    keyListener = addKeyListener(this, [](KeyCode) {});
    scheduleOnce(&LoadingScene::EnabledKeyBack, 1.0f);

    auto store = [this](Touch* t) { touchPoint = convertTouchToNodeSpace(t); };
    touchListener = addTouchListener(
        this,
        [store](Touch* t) {
            store(t);
            return true;
        },
        store, store);
    // Switches event handling on for the whole game, while the two listeners of this screen are
    // put off just below.
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    touchListener->setEnabled(false);
    keyListener->setEnabled(false);
    return true;
}

void LoadingScene::Redirect(float) {
    Director::getInstance()->replaceScene(TransitionFade::create(1.0f, Level_Screen1::scene()));
}

void LoadingScene::EnabledKeyBack(float) { keyListener->setEnabled(true); }
