#pragma once
// An action that plays a sound effect where it stands in a sequence and cuts it off when its
// time is up (its stop hook). Removing the action with stopAllActions lets the sound play on.
#include <string>

#include "actions/Action.h"

class SoundAction : public vellum::ActionInterval {
public:
    static SoundAction* create(const std::string& fileName, float duration, int loop);
    bool init(const std::string& fileName, float duration, int loop);

    const std::string& getFileName() const { return fileName; }
    unsigned int getID() const { return effectId; }
    int getIDD() const { return loop; }

    void startWithTarget(vellum::Node* target) override;
    void stop() override;
    SoundAction* clone() const override;
    SoundAction* reverse() const override;

private:
    std::string fileName;
    int loop = 0;
    unsigned int effectId = 0;
};
