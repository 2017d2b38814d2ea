/*
 * Ties one sound effect to the running time of an action: the start keeps the effect's id, and
 * stop() uses it to end that effect.
 */
#include "toolkit/SoundAction.h"

#include "toolkit/Sound.h"

SoundAction* SoundAction::create(const std::string& fileName, float duration, int loop) {
    return vellum::createAutoreleased<SoundAction>(fileName, duration, loop);
}

bool SoundAction::init(const std::string& file, float duration, int loopValue) {
    if (!initWithDuration(duration)) return false;
    fileName = file;
    loop = loopValue;
    return true;
}

void SoundAction::startWithTarget(vellum::Node* target) {
    vellum::ActionInterval::startWithTarget(target);
    // Any loop value but 0 repeats the sound.
    effectId = sound::play(fileName, loop != 0);
}

void SoundAction::stop() {
    vellum::ActionInterval::stop();
    sound::stop(effectId);
}

// Copies the settings but not effectId, so the copy gets its own id when it starts.
SoundAction* SoundAction::clone() const { return create(fileName, static_cast<float>(duration_), loop); }
SoundAction* SoundAction::reverse() const { return create(fileName, static_cast<float>(duration_), loop); }
