#pragma once
// The scene a button leads to is built once quietly when the button is pressed, to learn what it
// loads; its pictures and sounds then decode on the worker during the wait before the switch, so
// the real build finds them ready.
#include <functional>

namespace vellum {
class Scene;
}

void preloadNextScene(const std::function<vellum::Scene*()>& make);
