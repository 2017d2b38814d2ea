#pragma once
// The application object: display set-up, the settings-store maintenance at launch, the splash,
// and the sound switches across background and foreground.
#include "director/Application.h"

class GameApp : public vellum::Application {
public:
    vellum::SurfaceAttributes surfaceAttributes() override;
    bool onLaunchFinished() override;
    void onEnteredBackground() override;
    void onWillEnterForeground() override;
};
