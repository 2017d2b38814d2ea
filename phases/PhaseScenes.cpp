/*
 * Maps a level number from 1 to 5 to the factory and the name of its phase scene, and gives null
 * for a number outside that range.
 */
#include "screens/PhaseScenes.h"

#include "phases/phase1/phase1_buildView.h"
#include "phases/phase2/P2_Room_Decoration.h"
#include "phases/phase3/P3_Eating_View.h"
#include "phases/phase4/P4_Star_Puzzel.h"
#include "phases/phase5/phase5_sleepingView.h"

namespace {
struct PhaseScene {
    PhaseSceneFactory make;
    const char* name;
};
// One entry per level button.
const PhaseScene kPhases[6] = {{nullptr, nullptr},
                               {&phase1_buildView::scene, "phase1_buildView"},
                               {&P2_Room_Decoration::scene, "P2_Room_Decoration"},
                               {&P3_Eating_View::scene, "P3_Eating_View"},
                               {&P4_Star_Puzzel::scene, "P4_Star_Puzzel"},
                               {&phase5_sleepingView::scene, "phase5_sleepingView"}};
// Both lookups must pass this check before they index the table. Entry 0 is an empty filler, so
// level 3 reads kPhases[3] with no offset.
bool known(int level) { return level >= 1 && level <= 5; }
}  // namespace

PhaseSceneFactory phaseScene(int level) { return known(level) ? kPhases[level].make : nullptr; }
const char* phaseSceneName(int level) { return known(level) ? kPhases[level].name : nullptr; }
