#include "screens/PhaseScenes.h"

#include "phases/phase1/phase1_buildView.h"
#include "phases/phase5/phase5_sleepingView.h"

// One entry per level button; null until that phase is built.
PhaseSceneFactory phaseScene(int level) {
    static const PhaseSceneFactory kPhases[6] = {nullptr, &phase1_buildView::scene, nullptr, nullptr, nullptr, &phase5_sleepingView::scene};
    return level >= 1 && level <= 5 ? kPhases[level] : nullptr;
}
