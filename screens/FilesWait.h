#pragma once
// Where a play phase waits for its files when the host is still bringing them (the browser page
// streams its pack): the loading screen's look, its bar showing the share of the files there; the
// phase follows once they all are. The back key returns to level selection.
#include "scene/Scene.h"

namespace vellum {
class ProgressTimer;
}

class FilesWait : public vellum::Layer {
public:
    static vellum::Scene* scene(int level);
    static FilesWait* create(int level);
    bool init() override;
    void update(float dt) override;

    int level = 0;
    vellum::ProgressTimer* progressBar = nullptr;

private:
    bool leaving_ = false;
};
