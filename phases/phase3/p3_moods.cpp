// Phase 3 moods: every few seconds each diner plays a random expression from its table (eaten or
// not, sad or not); 30 s without a touch turn everyone sad until the next touch.
#include "base/Random.h"
#include "phases/phase3/P3_Eating_View.h"
#include "phases/phase3/Phase3Tables.h"
#include "spine/SkeletonAnimation.h"
#include "toolkit/SoundAction.h"

using namespace vellum;
using namespace phase3;

namespace {
constexpr float kIdleBeforeSad = 30.0f;
}

// Clearing first makes the new list cut in at once instead of waiting behind what is still queued;
// its entries then run in order on track 1.
void P3_Eating_View::play(int n, const Play& p) {
    SkeletonAnimation* sk = character(n);
    sk->clearTracks();
    for (const Anim& a : p) sk->addAnimation(1, a.name, a.loop, 0);
}

// A null sound means a silent expression.
void P3_Eating_View::perform(int n, const Expression& e) {
    if (e.sound) runAction(SoundAction::create(e.sound, 1.0f, 0));
    play(n, e.play);
}

// n indexes the tables directly, so the diners are 1 to 3. The chosen table must not be empty,
// because its size is the divisor: with 4 entries, a random 10 picks entry 2.
void P3_Eating_View::express(int n, bool sad) {
    const Moods& m = kMoods[static_cast<size_t>(n)];
    bool fed = hasEaten(n);
    const Expressions& table = *(sad ? (fed ? m.sadFed : m.sadHungry) : (fed ? m.fed : m.hungry));
    perform(n, table[random::next32() % table.size()]);
}

// One callback per diner lets each have its own interval and be unscheduled by name.
void P3_Eating_View::Rand_Expression1(float) { express(1, false); }
void P3_Eating_View::Rand_Expression2(float) { express(2, false); }
void P3_Eating_View::Rand_Expression3(float) { express(3, false); }
void P3_Eating_View::Rand_sad_Expression1(float) { express(1, true); }
void P3_Eating_View::Rand_sad_Expression2(float) { express(2, true); }
void P3_Eating_View::Rand_sad_Expression3(float) { express(3, true); }

// Dropping the old timers first makes each full interval count from this call. The sad timers and
// sadMode are left alone.
void P3_Eating_View::restartMoodTimers() {
    unschedule(&P3_Eating_View::Rand_Expression1);
    unschedule(&P3_Eating_View::Rand_Expression2);
    unschedule(&P3_Eating_View::Rand_Expression3);
    schedule(&P3_Eating_View::Rand_Expression1, 6.0f);
    schedule(&P3_Eating_View::Rand_Expression2, 8.0f);
    schedule(&P3_Eating_View::Rand_Expression3, 7.0f);
}

// Setting sadMode is what makes the next touch call leaveSadMode. The kSadStart animations fill
// the gap until the first sad timer fires, 5 s later.
void P3_Eating_View::sad_expression(float) {
    sadMode = true;
    unschedule(&P3_Eating_View::Rand_Expression1);
    unschedule(&P3_Eating_View::Rand_Expression2);
    unschedule(&P3_Eating_View::Rand_Expression3);
    schedule(&P3_Eating_View::Rand_sad_Expression1, 5.0f);
    schedule(&P3_Eating_View::Rand_sad_Expression2, 7.0f);
    schedule(&P3_Eating_View::Rand_sad_Expression3, 6.0f);
    for (int n : {1, 3, 2}) play(n, kSadStart[static_cast<size_t>(n)]);
}

// Reverses sad_expression: kSadEnd replaces the sad animations at once, and diner 1 is the first
// to get a normal expression, after 6 s.
void P3_Eating_View::leaveSadMode() {
    sadMode = false;
    for (int n : {1, 3, 2}) play(n, kSadEnd[static_cast<size_t>(n)]);
    schedule(&P3_Eating_View::Rand_Expression1, 6.0f);
    schedule(&P3_Eating_View::Rand_Expression2, 8.0f);
    schedule(&P3_Eating_View::Rand_Expression3, 7.0f);
    unschedule(&P3_Eating_View::Rand_sad_Expression1);
    unschedule(&P3_Eating_View::Rand_sad_Expression2);
    unschedule(&P3_Eating_View::Rand_sad_Expression3);
}

// The first steps of every touch: the diners cheer up, and sad mode waits a full 30 s again.
void P3_Eating_View::moodTouchSteps() {
    // Outside sad mode a touch leaves the running mood timers and animations undisturbed.
    if (sadMode) leaveSadMode();
    // The pending countdown is dropped before a new one starts: a touch at 20 s moves the sadness
    // from 30 s to 50 s.
    unschedule(&P3_Eating_View::sad_expression);
    scheduleOnce(&P3_Eating_View::sad_expression, kIdleBeforeSad);
}
