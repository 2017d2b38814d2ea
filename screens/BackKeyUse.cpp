#include "screens/BackKeyUse.h"

#include "director/Director.h"
#include "input/Listeners.h"
#include "screens/Level_Screen1.h"
#include "screens/MainScreen.h"

namespace {
template <class Screen>
bool listening(vellum::Node* node) {
    auto* screen = dynamic_cast<Screen*>(node);
    return screen && screen->keyListener && screen->keyListener->isEnabled();
}
}  // namespace

bool screenUsesBackKey() {
    auto* director = vellum::Director::getInstance();
    vellum::Scene* scene = director->getRunningScene();
    // A replacement waiting for the next frame or a transition running: the key reaches no screen.
    if (!scene || director->getNextScene() || !director->getEventDispatcher()->isEnabled()) return false;
    for (vellum::Node* child : scene->getChildren())
        if (listening<MainScreen>(child) || listening<Level_Screen1>(child)) return true;
    return false;
}
