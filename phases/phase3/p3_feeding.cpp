// Phase 3 requests and feeding: a bubble shows what one diner wants; only that kind can be picked
// up, and it is eaten or drunk when it touches that diner's mouth. Nine requests for cupcakes and
// cups, then the glass.
#include "actions/Actions.h"
#include "common/Globals.h"
#include "base/Events.h"
#include "base/Random.h"
#include "input/Listeners.h"
#include "particles/ParticleSystem.h"
#include "phases/phase3/P3_Eating_View.h"
#include "phases/phase3/Phase3Tables.h"
#include "scene/Sprite.h"
#include "screens/SettingPanel.h"
#include "spine/SkeletonAnimation.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/Layout.h"
#include "toolkit/Nodes.h"
#include "toolkit/SkeletonSprite.h"
#include "toolkit/Sound.h"
#include "toolkit/SoundAction.h"

using namespace vellum;
using namespace phase3;

namespace {
// Runs the meal as a cycle of request, drag and reaction. Random_PopUp() sets askedChar and
// askedItem, and the touch handlers read them to decide which sprites respond and whose mouth
// counts. lift() raises an item's flag in dragging; the drag then ends either in a meal method,
// when onTouchesMoved() finds the item on the mouth, or in putBack(). A meal method clears the
// flag, pauses touches through afterMeal() and flips the diner's marker. Cupcakes and cups then
// schedule the next Random_PopUp(), while the glass sets askedItem to 6 and so hands the touches
// to the napkin.
constexpr int kDrunkCupZ = 2;

Vec2 above(Vec2 p, float dy) { return {p.x, p.y + dy}; }
}  // namespace

// ---------------------------------------------------------------- requests

void P3_Eating_View::Random_PopUp(float) {
    putEverythingBack();
    std::string picture;
    for (;;) {
        askedChar = static_cast<int>(random::next32() % 3) + 1;
        askedItem = static_cast<int>(random::next32() % 4) + 1;
        // This test lets the loop end: while stock remains a redraw can hit it, and with none left
        // the request becomes the glass. After nine requests the tenth call gets here, and the
        // diner just drawn is the one who drinks.
        if (itemsLeft[1] + itemsLeft[2] + itemsLeft[3] + itemsLeft[4] == 0) {
            askedItem = 5;
            picture = "P3_thinking_glass.png";
            break;
        }
        // A used-up kind redraws the diner as well. With only itemsLeft[3] above zero, kinds 1, 2
        // and 4 are refused until a 3 comes up.
        if (itemsLeft[askedItem] == 0) continue;
        play(askedChar, kLooksUp[askedChar]);
        // Stock drops when the item is asked for, not when it is eaten. The two stay in step
        // because the next request is scheduled only by a meal.
        --itemsLeft[askedItem];
        picture = fileName("P3_thinking_cup-cake_%d.png", askedItem);
        break;
    }
    bubble->setPosition(bubblePos[askedChar]);
    // Grows from the 0 that afterMeal() left to 1.1 in half a second, then swings between 0.9 and
    // 1.1, two seconds a round.
    bubble->runAction(Sequence::create(
        ScaleTo::create(0.5f, 1.1f),
        Repeat::create(Sequence::create(ScaleTo::create(1.0f, 0.9f), ScaleTo::create(1.0f, 1.1f)), kPulseForever)));
    bubbleItem->setTexture(picture);
    ++requestsMade;
    Events::instance().emit("request", {{"n", requestsMade},
                                        {"character", askedChar},
                                        {"kind", askedItem},
                                        {"image", picture},
                                        {"x", bubble->getPositionX()},
                                        {"y", bubble->getPositionY()}});
}

// ---------------------------------------------------------------- touches

bool P3_Eating_View::onTouchesBegan(Touch* touch, Event*) {
    touchPoint = convertTouchToNodeSpace(touch);
    moodTouchSteps();
    if (pickUp()) return true;
    if (askedItem == 6) pickUpNapkin();
    else if (askedItem == 5 && glass->boundingBox().containsPoint(touchPoint)) lift(glass, 5, 0);
    return true;
}

// The first item of the asked kind under the finger; eaten cupcakes (scale 0) and drunk cups never are.
bool P3_Eating_View::pickUp() {
    for (int s = 0; s < slotCount(); ++s) {
        if (askedItem >= 1 && askedItem <= 3 && cake[askedItem][s] &&
            cake[askedItem][s]->boundingBox().containsPoint(touchPoint)) {
            lift(cake[askedItem][s], askedItem, s);
            return true;
        }
        // A drunk cup stays on the table at full size, so its z-order is what tells it from a full
        // one. Slots count from 0 but cups from 1, hence s + 1.
        if (askedItem == 4 && cup[s + 1]->boundingBox().containsPoint(touchPoint) &&
            cup[s + 1]->getLocalZOrder() != kDrunkCupZ) {
            lift(cup[s + 1], 4, s);
            return true;
        }
    }
    return false;
}

// Z-order 10 carries the item over the table pieces at 1 to 3. With the finger at y 300 it jumps
// to 370, and the first move takes it to 400.
void P3_Eating_View::lift(Sprite* item, int kind, int slot) {
    P3_setting->SettingHide();
    item->setPosition(above(touchPoint, kPickOffset));
    item->setLocalZOrder(10);
    dragging[kind][slot] = true;
    TapButtonSound();
}

void P3_Eating_View::onTouchesMoved(Touch* touch, Event*) {
    touchPoint = convertTouchToNodeSpace(touch);
    if (askedItem == 6) {
        // Two wipe steps per move event.
        for (int pass = 0; pass < 2 && dragging[6][0]; ++pass)
            if (wipeStep()) return;
        return;
    }
    // Null only before the first request; no item can be flagged as dragged then, so overlap() is
    // not reached with it.
    Sprite* mouth = askedChar ? faceMarker[askedChar] : nullptr;
    // x counts from 1 and is what eatCupcake() and drinkCup() take; lift() and putBack() take the
    // slot, x - 1. The first held slot ends the search, so one item follows per event.
    for (int x = 1; x <= slotCount(); ++x) {
        int s = x - 1;
        if (askedItem >= 1 && askedItem <= 3 && dragging[askedItem][s]) {
            Sprite* c = cake[askedItem][s];
            c->setPosition(above(touchPoint, kFollowOffset));
            if (overlap(c, mouth)) eatCupcake(askedItem, x);
            return;
        }
        if (askedItem == 4 && dragging[4][s]) {
            cup[x]->setPosition(above(touchPoint, kFollowOffset));
            // Opacity 255 means still full; drinkCup() lowers it to 254, a change the eye does not
            // see.
            if (overlap(cup[x], mouth) && cup[x]->getOpacity() == 255) drinkCup(x);
            return;
        }
        if (askedItem == 5 && dragging[5][0]) {
            glass->setPosition(above(touchPoint, kFollowOffset));
            if (overlap(glass, mouth)) {
                drinkGlass();
                return;
            }
        }
    }
}

void P3_Eating_View::onTouchesEnded(Touch* touch, Event*) {
    touchPoint = convertTouchToNodeSpace(touch);
    P3_setting->SettingShow();
    for (int n = 1; n <= 3; ++n) P3_Hint[n]->HideRoundHint();
    putBack();
    if (askedItem == 6) releaseNapkin();
}

// An item let go before it reached the mouth jumps home, into its own place in the stack.
void P3_Eating_View::putBack(int kind, int slot) {
    // The flag is tested before any array is touched, so putEverythingBack() may pass slots that
    // have no item, such as cup slot 2, which would index past the end of cup.
    if (!dragging[kind][slot]) return;
    dragging[kind][slot] = false;
    if (kind >= 1 && kind <= 3) {
        cake[kind][slot]->setPosition(cakeHome[kind][slot]);
        cake[kind][slot]->setLocalZOrder(slot + 1);
    } else if (kind == 4) {
        cup[slot + 1]->setPosition(cupHome[slot + 1]);
        // Must differ from kDrunkCupZ, or pickUp() would refuse a cup that is still full.
        cup[slot + 1]->setLocalZOrder(1);
    } else if (kind == 5) {
        glass->setPosition(glassHome);  // it keeps the z-order it was lifted with
    }
}

void P3_Eating_View::putBack() {
    if (askedItem >= 1 && askedItem <= 4)
        for (int s = 0; s < slotCount(); ++s) putBack(askedItem, s);
    putBack(5, 0);
}

// A second finger can hold an item while the first feeds: its lift is lost in the pause that
// follows, so whatever is still held when the pause ends, or a new request comes, goes home.
void P3_Eating_View::putEverythingBack() {
    for (int kind = 1; kind <= 5; ++kind)
        for (int s = 0; s < 3; ++s) putBack(kind, s);
}

// ---------------------------------------------------------------- meals

void P3_Eating_View::runCues(const std::vector<Cue>& cues) {
    std::vector<FiniteTimeAction*> parts;
    for (const Cue& c : cues)
        parts.push_back(c.file ? static_cast<FiniteTimeAction*>(SoundAction::create(c.file, c.seconds, 0))
                               : DelayTime::create(c.seconds));
    if (!parts.empty()) runAction(Sequence::createWithVector(parts));
}

// What every answered request does: the buttons back, touches off a while, the bubble gone.
void P3_Eating_View::afterMeal(float touchesOff) {
    P3_setting->SettingShow();
    touchListener->setEnabled(false);
    scheduleOnce(&P3_Eating_View::touchEnable, touchesOff);
    // The pulse has to stop first, since it would go on setting the scale and bring the bubble
    // back.
    bubble->stopAllActions();
    bubble->setScale(0);
}

void P3_Eating_View::eatCupcake(int group, int x) {
    int c = askedChar;
    Sprite* item = cake[group][x - 1];
    Vec2 face = faceMarker[c]->getPosition();
    item->setPosition(face);
    // Ending at scale 0 is also what keeps an eaten cupcake from being picked up again.
    item->runAction(Spawn::create(MoveTo::create(0.5f, face), ScaleTo::create(1.5f, 0)));
    dragging[group][x - 1] = false;
    afterMeal(3.1f);
    scheduleOnce(&P3_Eating_View::Random_PopUp, 3.0f);
    auto* crumbs = ParticleSystem::create("eating_particale.plist");
    crumbs->setScale(1.0f);
    crumbs->setPosition(face);
    addChild(crumbs, 100);
    main_type_no = 1;
    // Only the third cupcake of group 3 gets a spoken comment, as x is 1 or 2 in the other groups.
    if (x % 3 == 0) scheduleOnce(&P3_Eating_View::Sound_call, 1.0f);
    faceMarker[c]->setFlippedX(true);
    restartMoodTimers();

    const Reaction& r = kEatsCupcake[c];
    runCues(r.sounds);
    if (c == 2) {
        // The cupcake shrinks in the dog's mouth instead.
        auto* inMouth = SkeletonSprite::create(fileName("P3_use_cup-cake%d.png", group).c_str(), dog);
        inMouth->CanUpdateScaling(false);
        inMouth->setScale(2.0f);
        inMouth->AttachBone("h");
        inMouth->stopAllActions();
        inMouth->runAction(ScaleTo::create(1.5f, 0));
        // Without this stop the ScaleTo started above would keep setting the scale, and a second
        // cupcake would show beside the one on the dog's bone.
        item->stopAllActions();
        item->setScale(0);
    }
    play(c, r.play);
}

void P3_Eating_View::drinkCup(int x) {
    int c = askedChar;
    auto* frames = Animation::create();
    for (int f = 1; f <= 8; ++f) frames->addSpriteFrameWithFile(fileName("P3_use_coffy cup%d.png", f));
    frames->setDelayPerUnit(0.15f);
    Vec2 face = faceMarker[c]->getPosition();
    Vec2 lips{face.x + 10, face.y - 20};
    cup[x]->setPosition(lips);
    // Eight frames of 0.15 s last 1.2 s, the same as the delay, so the cup starts home when the
    // drinking ends and arrives at 1.7 s, well before touches return at 3.1 s.
    cup[x]->runAction(Spawn::create(MoveTo::create(0.5f, lips), Animate::create(frames),
                                    Sequence::create(DelayTime::create(1.2f), MoveTo::create(0.5f, cupHome[x]))));
    cup[x]->setOpacity(254);
    cupSteam[x]->stopSystem();
    cupSteam[x]->setVisible(false);
    cup[x]->setLocalZOrder(kDrunkCupZ);
    dragging[4][x - 1] = false;
    afterMeal(3.1f);
    scheduleOnce(&P3_Eating_View::Random_PopUp, 3.0f);
    sound::play("drink.mp3");
    main_type_no = 2;
    scheduleOnce(&P3_Eating_View::Sound_call, 1.0f);
    faceMarker[c]->setFlippedX(true);
    restartMoodTimers();
    const Reaction& r = kDrinksCup[c];
    runCues(r.sounds);
    play(c, r.play);
}

void P3_Eating_View::drinkGlass() {
    int c = askedChar;
    runCues(kGlassSounds);
    Vec2 face = faceMarker[c]->getPosition();
    glass->setPosition(face.x, face.y - 40);
    glass->runAction(Sequence::create(DelayTime::create(2.0f), MoveTo::create(0.5f, glassHome)));
    auto* frames = Animation::create();
    for (int f = 1; f <= 10; ++f) frames->addSpriteFrameWithFile(fileName("Glass_Drinking_Animation_%d.png", f));
    frames->setDelayPerUnit(0.1f);
    // Runs beside the sequence above: ten frames of 0.1 s play from 0.5 to 1.5 s, then the glass
    // goes home between 2.0 and 2.5 s, keeping the 0.7 scale.
    glass->runAction(Sequence::create(DelayTime::create(0.5f),
                                      Spawn::create(Animate::create(frames), ScaleTo::create(1.0f, 0.7f))));
    dragging[5][0] = false;
    afterMeal(3.0f);
    napkinEntry();
    // From here pickUp() matches nothing and the touch handlers take their napkin branches. No
    // further Random_PopUp() is scheduled, so the value stays.
    askedItem = 6;
    faceMarker[c]->setFlippedX(true);
    restartMoodTimers();
    play(c, kDrinksGlass[c].play);
}

void P3_Eating_View::Sound_call(float) {
    for (;;) {
        const Comment& row = kComments[random::next32() % kComments.size()];
        // Rows marked 0 fit any meal, so the draw is sure to end. After a cupcake 12 of the 15
        // rows qualify: ten marked 0 and two marked 1.
        if (row.after != 0 && row.after != main_type_no) continue;
        sound::play(row.file);
        return;
    }
}
