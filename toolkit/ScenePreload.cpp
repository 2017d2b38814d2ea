#include "toolkit/ScenePreload.h"

#include "app/Globals.h"
#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "media/DryBuild.h"
#include "scene/Scene.h"
#include "spine/SkeletonAnimation.h"

using namespace vellum;

namespace {
// What a scene's init writes outside itself, put back after the dry build: the handles each
// phase keeps to its newest layers (the dry scene's go with it) and the switches it touches.
struct GameState {
    SettingPanel* settings[5] = {phase1_setting, P2_setting, P3_setting, P4_setting, phase5_setting};
    ParticleSetup* particles[5] = {phase1_particle, p2_parti, P3_parti, P4_parti, phase5_particle};
    HintAnimation* hints[7] = {phase1_hint, P2_hint, P3_Hint[0], P3_Hint[1], P3_Hint[2], P3_Hint[3], P3_Hint[4]};
    HintAnimation* p4Hint = P4_hint;
    unsigned vocal = vocal_finish;
    int mainType = main_type_no, lines = no_lines;
    bool dispatching = Director::getInstance()->getEventDispatcher()->isEnabled();

    void restore() const {
        phase1_setting = settings[0], P2_setting = settings[1], P3_setting = settings[2];
        P4_setting = settings[3], phase5_setting = settings[4];
        phase1_particle = particles[0], p2_parti = particles[1], P3_parti = particles[2];
        P4_parti = particles[3], phase5_particle = particles[4];
        phase1_hint = hints[0], P2_hint = hints[1];
        for (int i = 0; i < 5; ++i) P3_Hint[i] = hints[2 + i];
        P4_hint = p4Hint;
        vocal_finish = vocal;
        main_type_no = mainType, no_lines = lines;
        Director::getInstance()->getEventDispatcher()->setEnabled(dispatching);
    }
};
}  // namespace

void preloadNextScene(const std::function<Scene*()>& make) {
    if (!make || DryBuild::active()) return;
    LoadList loads;
    {
        GameState before;
        DryBuild dry;
        make();  // autoreleased: gone with this frame
        loads = dry.loads();
        before.restore();
    }
    SkeletonAnimation::releasePreloaded();  // what the last read-ahead held and no scene took
    preloadLoads(loads);  // the pictures first: a skeleton's pages are among them
    for (const auto& s : loads.skeletons) SkeletonAnimation::preload(s.json, s.atlas, s.scale);
}
