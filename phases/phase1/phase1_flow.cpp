// Phase 1 play flow: the house choice, the build taps, the colour choice and painting taps, the
// replay, the welcome board and the finale. The taps walk the tables of Phase1Tables.h.
#include "actions/Actions.h"
#include "common/Globals.h"
#include "input/EventDispatcher.h"
#include "phases/phase1/Phase1Tables.h"
#include "phases/phase1/phase1_buildView.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "screens/SettingPanel.h"
#include "spine/SkeletonAnimation.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/Nodes.h"
#include "toolkit/SkeletonSprite.h"
#include "toolkit/Sound.h"
#include "toolkit/SoundAction.h"

using namespace vellum;
using phase1::Vec2;

namespace {
// Runs phase 1 as a state machine on buildStep: 0 is the house choice, 1 to 5 the build taps, 6
// the colour choice, 7 painting, 8 the wait for a button and 9 the board choice. onTouchesBegan
// passes a touch to the handler of the present step. Build and paint taps read one table row,
// start its effects and move tapTarget and the hint ring to the row's next place. Reset leads from
// 8 back to 6, Nxt from 8 to 9 and then to the finale. houseNo, colourNo and boardNo carry the
// choices through to the final pictures.
constexpr Vec2 kCentre{512, 384};
// Longer than the delay in afterASecond, so a tapped piece has changed before the next tap is
// taken.
constexpr float kTouchPause = 2.0f;
// From the house choice to the first ring, when building can start.
constexpr float kFirstRingDelay = 2.2f;
// A clap every half second for as long as the scene lives.
constexpr uint32_t kFinaleClaps = 1215752191u;

// The angles are absolute and end at 0, so a wiggle started during another still leaves the node
// upright.
void wiggle(Node* n) {
    n->runAction(Sequence::create(RotateTo::create(0.1f, -5), RotateTo::create(0.1f, 5), RotateTo::create(0.1f, 0)));
}

void afterASecond(Node* n, FiniteTimeAction* a) { n->runAction(Sequence::create(DelayTime::create(1.0f), a)); }

}  // namespace

bool phase1_buildView::onTouchesBegan(Touch* touch, Event*) {
    // Kept in the layer's space; chooseColour and chooseBoard convert it to the space of their
    // sliding panels.
    touchPoint = convertTouchToNodeSpace(touch);
    switch (buildStep) {
        case 0:
            if (houseOnePreview->boundingBox().containsPoint(touchPoint))
                chooseHouse(1);
            else if (houseTwoPreview->boundingBox().containsPoint(touchPoint))
                chooseHouse(2);
            break;
        case 1: case 2: case 3: case 4: case 5:
            // The step is also the row index in buildTap: a hit at step 3 reads row 3, and row 0
            // is not used.
            if (tapTarget->boundingBox().containsPoint(touchPoint)) buildTap();
            break;
        // tapTarget is off-screen during this step; chooseColour tests the swatches itself.
        case 6: chooseColour(); break;
        case 7:
            if (tapTarget->boundingBox().containsPoint(touchPoint)) paintTap();
            break;
        case 9: chooseBoard(); break;
        default: break;
    }
    return true;
}

// ---------------------------------------------------------------- house choice and building

void phase1_buildView::chooseHouse(int house) {
    if (house == 1) create_house_one();
    else create_house_two();
    Sprite* preview = house == 1 ? houseOnePreview : houseTwoPreview;
    preview->runAction(Sequence::create(ScaleTo::create(0.2f, 0.7f), ScaleTo::create(0.2f, 1.0f)));
    // Leaving step 0 at once stops the previews from reacting while the popup is still closing.
    buildStep = 1;
    houseNo = house;
    // The popup shrinks from 1.5 to 2.0 s, the house grows from 2.0 to 2.2 s, and at 2.2 s
    // (kFirstRingDelay) the ring, the voice and the touches follow.
    choicePopup->runAction(Sequence::create(DelayTime::create(1.5f), ScaleTo::create(0.5f, 0),
                                            MoveTo::create(0, {200000000, 2000000})));
    houseLayer()->runAction(Sequence::create(DelayTime::create(2.0f), ScaleTo::create(0.2f, 1.0f)));
    sound::play("Tap Button.mp3");
    phase1_particle->ResetParticle(false, kCentre, 0.01f);
    tapTarget->setPosition(phase1::kFirstPlace);
    phase1_hint->RoundHint(phase1::kFirstPlace, kFirstRingDelay);
    (house == 1 ? previewNextButton : previewPrevButton)->setEnabled(false);
    scheduleOnce(&phase1_buildView::BuildHouseSound, kFirstRingDelay);
    scheduleOnce(&phase1_buildView::showsetting, kFirstRingDelay);
    // The first place lies inside the first house's preview: a second tap of a double tap there
    // must not become the first build tap under the closing popup.
    touchListener->setEnabled(false);
    scheduleOnce(&phase1_buildView::setTouch, kFirstRingDelay);
}

void phase1_buildView::hammerAnimation() {
    // Without this the hammer blow would queue behind the looping idle animation instead of
    // starting at once.
    builder->clearTracks();
    builder->addAnimation(1, "Hammer_EB", false, 0);
    builder->addAnimation(1, "Idle_EB", true, 0);
}

// Two blows: with 0.2 s for each sound, the sparks are at full size at 0.4 s and again at 1.0 s,
// the moment when afterASecond changes the pieces.
void phase1_buildView::hammerParticleAction() {
    hammerSparks->runAction(Sequence::create(
        DelayTime::create(0.3f), ScaleTo::create(0.1f, 1.0f), SoundAction::create("hammerUI.mp3", 0.2f, 0),
        ScaleTo::create(0.1f, 0), DelayTime::create(0.2f), ScaleTo::create(0.1f, 1.0f),
        SoundAction::create("hammerUI.mp3", 0.2f, 0), ScaleTo::create(0.1f, 0)));
}

// Both moves take no time, so the builder jumps aside, stays there for a second and jumps back,
// within the touch pause that follows a tap.
void phase1_buildView::hop() {
    builder->runAction(Sequence::create(MoveBy::create(0, {100, 1}), DelayTime::create(1.0f), MoveBy::create(0, {-100, 1})));
}

void phase1_buildView::buildTap() {
    const auto& row = (houseNo == 1 ? phase1::kHouseOneBuild : phase1::kHouseTwoBuild)[static_cast<size_t>(buildStep)];
    sound::play("Tap Button.mp3");
    hammerAnimation();
    hammerParticleAction();
    if (row.hops) hop();
    // Zero in the table means that this tap earns no praise.
    if (row.appreciationAfter > 0) scheduleOnce(&phase1_buildView::appreciation, row.appreciationAfter);
    for (int n : row.shapesShown) afterASecond(shape(n), Show::create());
    // Five taps take the step from 1 to 6. The row without a next place must therefore be row 5,
    // or the colour panel would open while the step is not yet 6.
    ++buildStep;
    touchListener->setEnabled(false);
    scheduleOnce(&phase1_buildView::setTouch, kTouchPause);
    phase1_hint->HideRoundHint();
    if (row.nextPlace) {
        tapTarget->setPosition(*row.nextPlace);
        // The ring comes as the touch pause ends, so it marks a place that can already be tapped.
        phase1_hint->RoundHint(*row.nextPlace, 2.0f);
        return;
    }
    // The house is built: on to the colour choice.
    tapTarget->setPosition(phase1::kOffScreen);
    phase1_particle->ResetParticle(false, kCentre, 2.0f);
    // At x 1 the panel is open; chooseColour parks it at x 1000.
    colourPanel->runAction(Sequence::create(DelayTime::create(2.0f),
                                            EaseBackOut::create(MoveTo::create(houseNo == 1 ? 1.0f : 0.2f, {1, 1}))));
    scheduleOnce(&phase1_buildView::chooseColorSound, 2.1f);
    // Both houses' swatches sit in one panel. The hidden set is not needed again, because Reset
    // keeps the house.
    for (Sprite* s : houseNo == 1 ? houseTwoSwatches : houseOneSwatches) s->setScale(0);
}

// ---------------------------------------------------------------- colour choice and painting

void phase1_buildView::chooseColour() {
    // Every swatch is tested; the loop does not stop at a hit.
    for (int i = 0; i < 3; ++i) {
        Sprite* swatch = swatches()[static_cast<size_t>(i)];
        // The point goes through world space into the panel's own space, so the test follows the
        // panel even while it is still sliding.
        if (!swatch->boundingBox().containsPoint(colourPanel->convertToNodeSpace(convertToWorldSpace(touchPoint))))
            continue;
        sound::play("Tap Button.mp3");
        colourNo = i + 1;
        // From here taps go to paintTap, which starts at row 1 of the paint table.
        buildStep = 7;
        colourStep = 1;
        wiggle(swatch);
        phase1_hint->HideRoundHint();
        tapTarget->setPosition(phase1::kFirstPlace);
        phase1_hint->RoundHint(phase1::kFirstPlace, 0.1f);
        colourPanel->runAction(
            Sequence::create(DelayTime::create(1.0f), EaseOut::create(MoveTo::create(0.2f, {1000, 1}), 0.1f)));
    }
}

void phase1_buildView::paintTap() {
    const auto& table = houseNo == 1 ? phase1::kHouseOnePaint : phase1::kHouseTwoPaint;
    const auto& row = table[static_cast<size_t>(colourStep)];
    // Colours 1 to 3 become columns 0 to 2. Hops, hidden shapes and next places differ by colour;
    // the part numbers, the praise and the ring delay are shared.
    size_t c = static_cast<size_t>(colourNo - 1);
    sound::play("Tap Button.mp3");
    hammerAnimation();
    hammerParticleAction();
    if (row.hops[c]) hop();
    if (row.appreciationAfter > 0) scheduleOnce(&phase1_buildView::appreciation, row.appreciationAfter);
    for (int n : row.partsShown) afterASecond(part(colourNo, n), Show::create());
    // Same delay as the painted parts above, so a bare shape goes at the moment its painted part
    // appears.
    for (int n : row.shapesHidden[c]) afterASecond(shape(n), Hide::create());
    ++colourStep;
    touchListener->setEnabled(false);
    scheduleOnce(&phase1_buildView::setTouch, kTouchPause);
    phase1_hint->HideRoundHint();
    // The next place is looked up by colour, so the colours may finish painting after different
    // numbers of taps.
    if (row.nextPlace[c]) {
        tapTarget->setPosition(*row.nextPlace[c]);
        phase1_hint->RoundHint(*row.nextPlace[c], row.ringDelay);
        return;
    }
    // Fully painted: the next-step and replay buttons come in.
    buildStep = 8;
    phase1_particle->ResetParticle(false, kCentre, 2.0f);
    tapTarget->setPosition(phase1::kOffScreen);
    scheduleOnce(&phase1_buildView::setPositionOUTOFSCREEN, 2.0f);
}

// Brings the two button menus in at the left and sends the builder away. The buttons show two
// seconds later, four seconds after the last paint tap.
void phase1_buildView::setPositionOUTOFSCREEN(float) {
    nextStepMenu->setPosition(70, 250);
    replayMenu->setPosition(70, 360);
    for (MenuItemImage* b : {nextStepButton, replayButton}) {
        b->runAction(Sequence::create(DelayTime::create(2.0f), Show::create()));
        b->setEnabled(true);
    }
    // This move takes one second and is over before the buttons show, so it cannot pull the
    // builder away again after Reset has put it back.
    builder->runAction(EaseOut::create(MoveTo::create(1.0f, {-1000, 1}), 0.1f));
}

void phase1_buildView::Reset() {
    // Lets a replay start only from the fully painted house; a second tap finds step 6 and does
    // nothing.
    if (buildStep != 8) return;
    nextStepButton->setVisible(false);
    replayButton->setVisible(false);
    sound::play("Other button.mp3");
    // The counts must match the chosen house: house one has 5 shapes and 8 parts in each colour,
    // house two 6 and 9.
    int shapes = houseNo == 1 ? 5 : 6;
    int parts = houseNo == 1 ? 8 : 9;
    for (int n = 1; n <= shapes; ++n) shape(n)->setVisible(true);
    for (int colour = 1; colour <= 3; ++colour)
        for (int n = 1; n <= parts; ++n) part(colour, n)->setVisible(false);
    // Back to the colour choice, not to the house choice: the house stays built and only the
    // painting is repeated.
    buildStep = 6;
    builder->setPosition(builderHome);
    colourPanel->runAction(
        Sequence::create(DelayTime::create(1.0f), EaseBackOut::create(MoveTo::create(0.2f, {1, 1}))));
}

// ---------------------------------------------------------------- welcome board and finale

void phase1_buildView::Nxt() {
    // One button serves two steps; in any other step the tap is ignored.
    if (buildStep == 8) openBoardChoice();
    else if (buildStep == 9) showFinale();
}

void phase1_buildView::openBoardChoice() {
    colourPanel->runAction(
        Sequence::create(DelayTime::create(1.5f), EaseOut::create(MoveTo::create(0.2f, {1000, 1}), 0.1f)));
    boardPanel->runAction(Sequence::create(DelayTime::create(2.0f), EaseBackOut::create(MoveTo::create(0.2f, {1, 1}))));
    buildStep = 9;
    nextStepMenu->setPosition(phase1::kOffScreen);
    replayMenu->setPosition(phase1::kOffScreen);
    // The next-step button stays hidden until chooseBoard shows it again, so the finale is not
    // reached without a board.
    for (MenuItemImage* b : {replayButton, nextStepButton}) {
        b->setVisible(false);
        b->setEnabled(false);
    }
    sound::play("Other button.mp3");
    scheduleOnce(&phase1_buildView::selectSignSound, 2.2f);
}

void phase1_buildView::chooseBoard() {
    Vec2 inPanel = boardPanel->convertToNodeSpace(convertToWorldSpace(touchPoint));
    for (int b = 1; b <= 6; ++b) {
        // Thumbs count from 0 but boards from 1: board 3 is boardThumbs[2], row kBoards[3] and a
        // picture ending in tag_3. The step stays 9, so the child can tap again to swap boards.
        Sprite* thumb = boardThumbs[static_cast<size_t>(b - 1)];
        if (!thumb->boundingBox().containsPoint(inPanel)) continue;
        const auto& row = phase1::kBoards[static_cast<size_t>(b)];
        wiggle(thumb);
        bool earnsLine = houseNo == 1 ? row.houseOneAppreciation : row.houseTwoAppreciation;
        // The flag keeps quick taps on several boards from starting one line of praise over
        // another.
        if (earnsLine && appreciationBusy == 0) {
            appreciationBusy = 1;
            scheduleOnce(&phase1_buildView::appreciation, 0);
            scheduleOnce(&phase1_buildView::resetSound, 2.0f);
        }
        sound::play("Tap Button.mp3");
        nextStepMenu->setPosition(70, 250);
        nextStepButton->setVisible(true);
        nextStepButton->setEnabled(true);
        boardNo = b;
        Sprite* board = houseBoard();
        board->setVisible(true);
        board->setTexture(fileName(houseNo == 1 ? "phase1_house1_tag_%d.png" : "phase1_house2_tag_%d.png", b));
        // Only house two moves its board to suit the picture. This must come before the particles,
        // which start at the board's position.
        if (houseNo == 2) board->setPosition(row.houseTwoPlace);
        phase1_particle->ResetParticle(false, board->getPosition(), 0.01f);
    }
}

void phase1_buildView::showFinale() {
    houseLayer()->setScale(0);
    boardPanel->setScale(0);
    finalLayer->setScale(1.0f);
    // buildStep is still 9, so another tap on this button would run the finale again; it is
    // therefore moved away, hidden, disabled and shrunk.
    nextStepMenu->setPosition(phase1::kOffScreen);
    nextStepButton->setVisible(false);
    nextStepButton->setEnabled(false);
    nextStepButton->stopAllActions();
    nextStepButton->setScale(0);
    touchListener->setEnabled(false);
    // Must come before the plays below, or it would silence them too.
    sound::stopAll();
    sound::play("LOOK YOUR HOUSE IS READY NOW.mp3");
    // House 2 in colour 3 with board 5 gives House_2_Color_3.png and house2_tag_5.png.
    finalHouse->setTexture(fileName("House_%d_Color_%d.png", houseNo, colourNo));
    finalBoard->setTexture(fileName("house%d_tag_%d.png", houseNo, boardNo));
    sound::play("Other button.mp3");
    // The finale lasts five seconds: three until viewComplete, then two more until
    // directToLevelScreen.
    scheduleOnce(&phase1_buildView::viewComplete, 3.0f);
    if (houseNo == 1) finalBoard->setPosition(512, 430);
    else finalBoard->setPosition(boardNo == 5 ? Vec2{641, 429} : Vec2{524, 426});
    girl1->addAnimation(1, "Clapping_Happy_EB", true, 0);
    girl2->addAnimation(1, "Clapping_Happy_EB", true, 0);
    // At half a second each, the count lasts about 19 years.
    runAction(Sequence::create(Repeat::create(SoundAction::create("CLAP.mp3", 0.5f, 0), kFinaleClaps)));
    sound::play("two girl cheer.mp3", true);
}

void phase1_buildView::viewComplete(float) {
    phase1_particle->ResetParticle(true, kCentre, 0.01f);
    touchListener->setEnabled(false);
    scheduleOnce(&phase1_buildView::directToLevelScreen, 2.0f);
}

void phase1_buildView::directToLevelScreen(float) { phase1_setting->level_finish_action(); }
