#pragma once
#include <string>

namespace vellum {

// Told of the effect calls the game makes, after the backend has them, whichever backend plays:
// for what follows the sounds without being one (captions). Pausing is not a stop.
class EffectObserver {
public:
    virtual ~EffectObserver() = default;
    // `language`: the language folder whose copy of the file plays, "" when the file itself does.
    virtual void effectStarted(unsigned id, const std::string& file, const std::string& language) = 0;
    virtual void effectStopped(unsigned id) = 0;
    virtual void allEffectsStopped() = 0;
};

}  // namespace vellum
