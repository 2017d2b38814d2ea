#pragma once
// The bedtime sequence as a state machine: one row per transition of `sleepStep`, walked in this
// order for every touch event (a row sees the step the rows before it left).
//
//   0 waiting for a touch on the blanket      5 waiting for a touch on the music toy
//   1 the blanket is being pulled              6 the music toy was started, touch not yet over
//   2 waiting for a touch on the heart         7 waiting for a touch on the light switch
//   3 a kiss is being dragged                  8 the light is off; touches are switched off
//   4 the seventh kiss landed, touch not yet over
#include <array>

#include "input/Touch.h"
#include "phases/phase5/phase5_sleepingView.h"

namespace phase5 {

struct SleepTransition {
    vellum::TouchPhase touch;
    int before;
    vellum::Sprite* phase5_sleepingView::*on;   // the touch must be on this sprite; null: anywhere
    bool (phase5_sleepingView::*when)() const;  // and this must hold; null: always
    void (phase5_sleepingView::*run)();         // null: nothing to do
    int after;
};

using V = phase5_sleepingView;
constexpr auto Began = vellum::TouchPhase::Began;
constexpr auto Moved = vellum::TouchPhase::Moved;
constexpr auto Ended = vellum::TouchPhase::Ended;

inline const std::array<SleepTransition, 12> kSleepSteps = {{
    {Began, 0, &V::blanket, nullptr, &V::startPullingBlanket, 1},
    {Moved, 1, nullptr, nullptr, &V::showBlanketAtTouchHeight, 1},
    {Moved, 1, nullptr, &V::blanketIsUp, &V::tuckIn, 2},
    {Ended, 1, nullptr, nullptr, &V::letGoOfBlanket, 0},
    {Began, 2, &V::heart, nullptr, &V::takeKiss, 3},
    {Moved, 3, nullptr, nullptr, &V::dragKiss, 3},
    {Moved, 3, nullptr, &V::allKissesGiven, &V::kissesDone, 4},
    {Ended, 3, nullptr, nullptr, &V::returnKiss, 2},
    {Ended, 4, nullptr, nullptr, nullptr, 5},
    {Began, 5, &V::musicToy, nullptr, &V::startMusicToy, 6},
    {Ended, 6, nullptr, nullptr, &V::askForTheLight, 7},
    {Began, 7, &V::lightSwitch, nullptr, &V::switchOffLight, 8},
}};

}  // namespace phase5
