#pragma once
#include "scene/Node.h"

namespace vellum {

// The root of what the director runs: a full-window node placed by its lower-left corner that
// scales around its anchor (the centre unless set).
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    // The class of the scene's first layer: what the event log calls this scene.
    std::string sceneName() const;
};

// A full-window node for a screen's content.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

}  // namespace vellum
