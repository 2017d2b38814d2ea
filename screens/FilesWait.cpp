/*
 * Shows the loading picture with a progress bar until the files of one phase are there, then
 * changes to that phase. `update` sets the bar from the share of files present and starts the
 * change once that share reaches 1, while the back key starts a change to level selection instead.
 * Both ways out test and set `leaving_`, so the first one taken is the one that counts.
 */
#include "screens/FilesWait.h"

#include "actions/Actions.h"
#include "director/Director.h"
#include "director/Transition.h"
#include "input/Touch.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"
#include "screens/Level_Screen1.h"
#include "screens/LoadingScene.h"
#include "screens/PhaseScenes.h"
#include "toolkit/Nodes.h"
#include "toolkit/SceneFiles.h"
#include "toolkit/TransitionRoundFade.h"

using namespace vellum;

namespace {
constexpr float kTransition = 1.0f;  // as level selection's into a phase
}

Scene* FilesWait::scene(int level) {
    auto* s = Scene::create();
    s->addChild(create(level));
    return s;
}

FilesWait* FilesWait::create(int level) {
    auto* w = createAutoreleased<FilesWait>();
    // Set only after the object is made: code that runs during the making still sees level 0, so
    // the level is read in `update`.
    w->level = level;
    return w;
}

bool FilesWait::init() {
    if (!Layer::init()) return false;
    addSprite(this, "Loading_BG.png", {512, 384});
    auto* remote = addSprite(this, "Loading_Remote.png", {516, 594});
    addSprite(this, "Loading_Shadow.png", {513, 366});
    addSprite(this, "Loading_ProgressBG.png", {523, 170});
    progressBar = LoadingScene::createProgressBar();
    progressBar->setPercentage(0);
    addChild(progressBar, 3);
    addSprite(this, "Loading_Text.png", {518, 232});
    remote->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(0.5f), ScaleTo::create(0.5f, 1.1f), ScaleTo::create(0.5f, 1.0f, 1.1f),
        ScaleTo::create(0.5f, 1.1f, 1.0f), ScaleTo::create(0.5f, 1.0f, 1.1f), ScaleTo::create(0.5f, 1.0f))));
    auto* keys = addKeyListener(this, [this](KeyCode key) {
        if (key != KeyCode::Back || leaving_) return;
        leaving_ = true;
        Director::getInstance()->replaceScene(TransitionRoundFade::create(kTransition, Level_Screen1::scene()));
    });
    // After the transition in, as on the other screens.
    scheduleOnce([keys](float) { keys->setEnabled(true); }, "keys", kTransition);
    scheduleUpdate();
    return true;
}

void FilesWait::update(float) {
    if (leaving_) return;
    const char* name = phaseSceneName(level);
    // A level without a scene name counts as complete. A share of 0.25 puts the bar at 25.
    float share = name ? sceneFilesShare(name) : 1.0f;
    progressBar->setPercentage(100 * share);
    // When the level has no scene to open, the screen stays with its bar full and the back key is
    // the way out.
    if (share < 1.0f || !phaseScene(level)) return;
    leaving_ = true;
    Director::getInstance()->replaceScene(TransitionRoundFade::create(kTransition, phaseScene(level)()));
}
