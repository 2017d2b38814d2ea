#include "screens/PhaseScenes.h"

#include "phases/phase1/phase1_buildView.h"
#include "phases/phase2/P2_Room_Decoration.h"
#include "phases/phase3/P3_Eating_View.h"
#include "phases/phase4/P4_Star_Puzzel.h"
#include "phases/phase5/phase5_sleepingView.h"

// One entry per level button.
PhaseSceneFactory phaseScene(int level) {
    static const PhaseSceneFactory kPhases[6] = {nullptr,
                                                 &phase1_buildView::scene,
                                                 &P2_Room_Decoration::scene,
                                                 &P3_Eating_View::scene,
                                                 &P4_Star_Puzzel::scene,
                                                 &phase5_sleepingView::scene};
    return level >= 1 && level <= 5 ? kPhases[level] : nullptr;
}
