#pragma once
#include <string>

namespace vellum {

// Told of the effect calls the game makes, after the backend has them, whichever backend plays:
// for what follows the sounds without being one (captions). Pausing is not a stop.
class EffectObserver {
public:
    virtual ~EffectObserver() = default;
    virtual void effectStarted(unsigned id, const std::string& file) = 0;
    virtual void effectStopped(unsigned id) = 0;
    virtual void allEffectsStopped() = 0;
};

}  // namespace vellum
