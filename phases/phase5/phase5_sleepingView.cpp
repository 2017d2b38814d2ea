// Phase 5 set-up: the bedroom in its drawing order, the three on the bed with the kiss pictures on
// their bones, the idle moods, the opening voice, the listeners; and the end of the phase.
#include "phases/phase5/phase5_sleepingView.h"

#include "actions/Actions.h"
#include "common/Globals.h"
#include "common/demoClass.h"
#include "base/Random.h"
#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "particles/ParticleSystem.h"
#include "phases/phase5/Phase5Tables.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "screens/SettingPanel.h"
#include "spine/SkeletonAnimation.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/Nodes.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/ShownWords.h"
#include "toolkit/SkeletonSprite.h"
#include "toolkit/Sound.h"
#include "toolkit/VoiceLanguage.h"

using namespace vellum;
using phase5::Vec2;

namespace {
constexpr Vec2 kCentre{512, 384};
// Shared by the schedule calls in init, restartMoods and keepMoods, so the rhythm stays the same
// whichever of them set it going.
constexpr float kMoodSeconds = 3.0f;

// Returns the node it was given, with its type kept, so a creation call can be wrapped and
// assigned to its member in one expression.
template <class N>
N* hidden(N* node) {
    node->setVisible(false);
    return node;
}

ParticleSystem* addParticles(Node* parent, const char* file, Vec2 at, int z = 0) {
    auto* p = ParticleSystem::create(file);
    p->setPosition(at);
    parent->addChild(p, z);
    return p;
}

ParticleSystem* addSleepParticles(Node* parent, Vec2 at) {
    auto* p = hidden(addParticles(parent, "sleeping.plist", at));
    p->setOpacityModifyRGB(true);
    return p;
}
}  // namespace

Scene* phase5_sleepingView::scene() {
    auto* s = Scene::create();
    s->addChild(create());
    return s;
}

phase5_sleepingView* phase5_sleepingView::create() { return createAutoreleased<phase5_sleepingView>(); }

// The children added here at 100 and 1000 draw above the room, although they come before it.
bool phase5_sleepingView::init() {
    if (!Layer::init()) return false;
    demoClass::ZentPromotion_ShowHomeScreenPopup(false);
    demoClass::ZentPromotion_HideMoreButton();

    hint = HintAnimation::create();
    addChild(hint, 1000);
    phase5_particle = ParticleSetup::create();
    addChild(phase5_particle, 1000);
    phase5_setting = SettingPanel::create();
    addChild(phase5_setting, 100);
    scheduleOnce(&phase5_sleepingView::startSound, 3.0f);

    // Must come before the touch listener: onTouchesBegan reads the ball's box at once, and the
    // transition table reads the blanket and the other sprites set here.
    buildRoom();

    // The hand glides up over the blanket until it is pulled.
    hint->OneWayHintAnimation(0.5f, 521, 300, 521, 400, -1, 1);
    schedule(&phase5_sleepingView::randomAnimation, kMoodSeconds);

    keyListener = addKeyListener(this, [this](KeyCode k) { onKeyReleased(k, nullptr); });
    scheduleOnce(&phase5_sleepingView::EnabledKeyBack, 1.0f);
    // A finger taken away by the system lets go like one lifted, so no drag stays half done.
    touchListener = addTouchListener(
        this, [this](Touch* t) { return onTouchesBegan(t, nullptr); }, [this](Touch* t) { onTouchesMoved(t, nullptr); },
        [this](Touch* t) { onTouchesEnded(t, nullptr); });
    // The dispatcher belongs to the director, not to this layer, so it is switched on here
    // whatever state it was in on entry.
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    return true;
}

// Among siblings of equal z the later one covers the earlier, so moving a line here changes what
// hides what. The skeletons must exist before buildFaceLips, which hangs pictures on them.
void phase5_sleepingView::buildRoom() {
    addSprite(this, "phase5_window_night_ part.png", {487, 541});
    cloud = addSprite(this, "phase5_cloud.png", {50, 580});
    // The first crossing runs from 50 to 800, 750 units in 20 s. The instant move then puts the
    // cloud at 200, so each later crossing covers 600 units in the same time and is a little
    // slower.
    cloud->runAction(RepeatForever::create(
        Sequence::create(MoveTo::create(20.0f, {800, 580}), MoveTo::create(0, {200, 580}))));
    addParticles(this, "SkyParticle.plist", kCentre);
    addSprite(this, "phase5_ipad.png", kCentre);
    addSprite(this, "phase5_window.png", {486, 540});
    addSprite(this, "phase5_table.png", {239, 410});
    addSprite(this, "phase5_table2.png", {761, 388});
    addSprite(this, "phase5_bed.png", {502, 330});
    pillowLeft = addSprite(this, "phase5_pillow_girl_character.png", {392, 452});
    pillowLeft->setScale(0.9f);
    // 365 degrees looks the same as 5, the mirror of the right pillow's -5.
    pillowLeft->setRotation(365);
    pillowRight = addSprite(this, "phase5_pillow_girl_character.png", {627, 450});
    pillowRight->setScale(0.9f);
    pillowRight->setRotation(-5);
    pillowRight->setFlippedX(true);
    addSprite(this, "phase5_kitty_pollow.png", {511, 453});

    // The frame hangs from its top middle and swings there.
    frame = addSprite(this, "phase5_frame.png", {265, 620});
    frame->setAnchorPoint({0.5f, 1.0f});
    // The turns add up to zero (5 - 10 + 5), so the frame is back at its start after each 4 s
    // round; any other sum would make it drift further with every repeat.
    frame->runAction(RepeatForever::create(
        Sequence::create(RotateBy::create(1, 5), RotateBy::create(2, -10), RotateBy::create(1, 5))));
    addSprite(this, "phase5_watch.png", {240, 495});
    addSprite(this, "phase5_hour.png", {240, 484})->setAnchorPoint({0.5f, 0});
    secondHand = addSprite(this, "phase5_second.png", {239, 489});
    // The anchor at the bottom middle makes the hand turn about its lower end. One turn takes 60
    // s, 6 degrees a second; the other two hands are not animated.
    secondHand->setAnchorPoint({0.5f, 0});
    addSprite(this, "phase5_minute.png", {239, 489})->setAnchorPoint({0.5f, 0});
    secondHand->runAction(RepeatForever::create(RotateBy::create(60, 360)));

    addSprite(this, "phase5_panel_table.png", {146, 336})->setScale(0.85f);
    addSprite(this, "phase5_panel_table-left.png", {826, 303})->setScale(1.3f, 1.1f);
    heart = addSprite(this, "phase5_heart.png", {139, 436});
    musicNotes = hidden(addParticles(this, "music2.plist", {833, 491}));
    musicToy = addSprite(this, "phase5_music-toy.png", {798, 436});
    sleepingZ[phase5::Girl1] = addSleepParticles(this, {621, 482});
    // Indexed by Face, as landKiss looks them up by the face of the spot. With z 1 they draw over
    // the characters, which are added later.
    heartBurst[phase5::Girl2] = hidden(addParticles(this, "heartsCover.plist", {358, 482}, 1));
    heartBurst[phase5::Girl1] = hidden(addParticles(this, "heartsCover.plist", {621, 482}, 1));
    heartBurst[phase5::Dog] = hidden(addParticles(this, "heartsCover.plist", {504, 415}, 1));

    girl1 = addSkeleton(this, "Girl_1", {643, 209}, 0.5f, 0.5f);
    girl1->setAnimation(1, "Ideal_Happy", true);
    dog = addSkeleton(this, "dog", {507, 342}, 0.3f, 0.3f);
    dog->setAnimation(1, "Idle", true);
    girl2 = addSkeleton(this, "Girl_2", {375, 209}, 0.5f, 0.5f);
    girl2->setAnimation(1, "Ideal_happy_EB", true);
    sleepingZ[phase5::Girl2] = addSleepParticles(this, {358, 482});
    sleepingZ[phase5::Dog] = addSleepParticles(this, {495, 482});

    // Starts with the lowest row of the picture table, the one showBlanketAtTouchHeight picks for
    // touches below 348. Added after the three, so it lies over them.
    blanket = addSprite(this, phase5::kBlanketPictures[0].file, {515, 285});
    addSprite(this, "phase5_bed_front_part.png", {501, 265});
    ballShadow = addSprite(this, "phase5_ballShadow.png", {892, 213});
    ball = addSprite(this, "phase5_ball.png", {892, 225});
    // switchOffLight moves the cord to y 647 and back to 747 in absolute coordinates, so a new
    // position here must be changed there too.
    lightSwitch = addSprite(this, "phase5_on_off-light.png", {74, 747});

    // The index is the spot number, shared by kissTarget, lipsMark, faceLips and kKissSpots. A
    // rotation of 0 means not yet kissed: takeKiss shows just those, and landKiss sets 360.
    for (size_t i = 0; i < kKisses; ++i)
        kissTarget[i] = hidden(addSprite(this, "phase5_heart_ero.png", phase5::kKissSpots[i].at));
    buildFaceLips();

    kiss = hidden(addSprite(this, "phase5_lips.png", {0, 0}));
    thinkingBubble = hidden(addSprite(this, "phase5_thinking.png", {806, 583}));
    thinkingBubble->setScale(1.2f);
    // startMusicToy sets the text again before showing it, so this first wording only fills the
    // label.
    bedTimeLabel = hidden(Label::createWithSystemFont(shownWords(ShownText::BedtimeBubble, VoiceLanguage::instance().current()),
                                                      "Nunito-Regular", 20, TextHAlignment::Left, TextVAlignment::Top));
    bedTimeLabel->setPosition(807, 614);
    bedTimeLabel->setColor(Color3B::black());
    addChild(bedTimeLabel, 0);
    // Comes after the room so that it covers it when switchOffLight shows it.
    darkness = hidden(addSprite(this, "black_part.png", kCentre));
    darkness->setScale(4.0f);
}

void phase5_sleepingView::buildFaceLips() {
    // The lips mark stands still where its kiss landed, on the face that got it but below every
    // lips that follow the face, so the moving kiss shows over it.
    for (size_t i = 0; i < kKisses; ++i) {
        SkeletonAnimation* face = character(phase5::kKissSpots[i].face);
        lipsMark[i] = hidden(addSprite(face, "phase5_lips.png", face->convertToNodeSpace(phase5::kKissSpots[i].at)));
        // Undoes the character's scale, which the mark inherits as its child: on a face scaled to
        // 0.5 the mark gets 2, and 0.5 x 2 shows it at full size.
        lipsMark[i]->setScale(1 / face->getScaleX(), 1 / face->getScaleY());
    }
    // A separate loop, because in a single one the mark of a later spot would be added after the
    // lips of an earlier spot on the same face and cover them.
    for (size_t i = 0; i < kKisses; ++i) {
        const auto& spot = phase5::kKissSpots[i];
        const auto& face = phase5::kFaces[spot.face];
        SkeletonSprite* lips = SkeletonSprite::create("phase5_lips.png", character(spot.face));
        lips->setVisible(false);
        lips->SetForcedVisibility(true);
        lips->CanUpdateScaling(false);
        lips->setScale(face.lipsScale);
        // Spots of one face share a bone, and the offset alone spreads them: -40, 0 and 40 across
        // for a girl, the middle one 80 higher.
        lips->AttachBone(face.bone, spot.lipsOffset.x, spot.lipsOffset.y);
        faceLips[i] = lips;
    }
}

// Any value other than the two girls gives the dog.
SkeletonAnimation* phase5_sleepingView::character(int face) const {
    switch (face) {
        case phase5::Girl2: return girl2;
        case phase5::Girl1: return girl1;
        default: return dog;
    }
}

// ---------------------------------------------------------------- moods and voices

void phase5_sleepingView::startSound(float) {
    sound::stopAll();
    sound::play("TIME TO SLEEP NOW .mp3");
}

// girl2 changes her look at once; girl1 and the dog when what loops on their track ends.
void phase5_sleepingView::randomAnimation(float) {
    girl2->clearTracks();
    // The mask yields 0 to 3 (14 & 3 is 2), which fits exactly four moods: a fifth row would never
    // be chosen, and with fewer the index could run past the end.
    const auto& mood = phase5::kMoods[random::next32() & 3];
    girl1->addAnimation(1, mood.girl1, false, 0);
    dog->addAnimation(1, mood.dog, false, 0);
    girl2->addAnimation(1, mood.girl2, false, 0);
}

// Queues behind whatever already waits on track 1, so the look may show late; lookNow is the one
// that cuts in.
void phase5_sleepingView::look(int direction) {
    const auto& l = phase5::kLooks[static_cast<size_t>(direction)];
    girl1->addAnimation(1, l.girl1, false, 0);
    dog->addAnimation(1, l.dog, false, 0);
    girl2->addAnimation(1, l.girl2, false, 0);
}

// Replaces the running animation and drops the queue on track 1, so what is added next, the sleep
// in switchOffLight, follows this look directly.
void phase5_sleepingView::lookNow(int direction) {
    const auto& l = phase5::kLooks[static_cast<size_t>(direction)];
    girl1->setAnimation(1, l.girl1, false);
    dog->setAnimation(1, l.dog, false);
    girl2->setAnimation(1, l.girl2, false);
}

// Ends only the timer; moods already queued on the characters still play.
void phase5_sleepingView::stopMoods() { unschedule(&phase5_sleepingView::randomAnimation); }

// Unscheduling first starts the count afresh, so the next mood, which clears girl2's track, comes
// a full 3 s later and leaves a dance just queued that long.
void phase5_sleepingView::restartMoods() {
    unschedule(&phase5_sleepingView::randomAnimation);
    schedule(&phase5_sleepingView::randomAnimation, kMoodSeconds);
}

// Already scheduled: stays so, every 3 s.
void phase5_sleepingView::keepMoods() { schedule(&phase5_sleepingView::randomAnimation, kMoodSeconds); }

void phase5_sleepingView::appreciation(float) {
    sound::play(phase5::kThankYous[random::next32() % phase5::kThankYous.size()]);
}

void phase5_sleepingView::EnabledKeyBack(float) { keyListener->setEnabled(true); }
void phase5_sleepingView::DisableTouch(float) { touchListener->setEnabled(false); }

// The back key does nothing here: the home button is the way out.
void phase5_sleepingView::onKeyReleased(KeyCode, Event*) {}

// ---------------------------------------------------------------- the end

void phase5_sleepingView::goodNiteSound(float) {
    // Stops just the voice asking for the light, by the id askForTheLight kept; stopAll would also
    // silence the sleep music, which has to play on.
    sound::stop(switchVoiceId);
    sound::play("HAVE SWEET DREAMS .mp3");
}

// Repeats every 4 s from the light going off until viewComplete at 10 s, so it is heard at about 4
// and 8 s.
void phase5_sleepingView::snoringSound(float) { sound::play("Snoring.mp3"); }

// Runs 10 s after the light went off. The snoring timer repeats without end and has to be stopped
// here; the panel follows 3 s later, at about 13 s.
void phase5_sleepingView::viewComplete(float) {
    phase5_particle->ResetParticle(true, kCentre, 0.01f);
    touchListener->setEnabled(false);
    unschedule(&phase5_sleepingView::snoringSound);
    scheduleOnce(&phase5_sleepingView::directToLevelScreen, 3.0f);
}

// Opens the setting panel over this scene; no scene is replaced here.
void phase5_sleepingView::directToLevelScreen(float) { phase5_setting->open_setting_penal(); }
