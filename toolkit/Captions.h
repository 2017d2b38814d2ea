#pragma once
// Captions: while a voice line plays, its caption stands over the running scene. They follow the
// audio engine's effect calls, so no screen or phase needs to know of them: a voice line shows
// its caption (replacing the one before), and the caption goes when the line ends, is stopped
// (its effect, or all effects) or its scene is replaced. Off until switched on.
#include <string>

#include "base/Ref.h"
#include "media/EffectObserver.h"

#include "toolkit/CaptionNode.h"

namespace vellum {
class Scene;
}

class Captions : public vellum::EffectObserver {
public:
    static Captions& instance();

    // Starts following the audio engine (once per process; later calls do nothing).
    void attach();
    // Off ends the caption on screen.
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }
    // The caption on screen, null when none.
    CaptionNode* current() const { return node_.get(); }

    // The caption is in the language of the file that plays (English when its own file plays).
    void effectStarted(unsigned id, const std::string& file, const std::string& language) override;
    void effectStopped(unsigned id) override;
    void allEffectsStopped() override;

    // From the caption's node: each frame, and when it leaves the scene.
    void frame();
    void nodeLeft(CaptionNode* node);

private:
    Captions() = default;
    // `remove`: take the node out of its scene (not while that scene is leaving).
    void end(bool remove);
    static vellum::Scene* shownScene();

    bool enabled_ = false;
    unsigned effectId_ = 0;
    vellum::RefPtr<CaptionNode> node_;
};
