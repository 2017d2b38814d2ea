/*
 * Walks the scene tree from the top and adds a node's clipped box before those of its children. A
 * hidden node ends its branch, while an empty, transparent or very large one is only left out
 * itself.
 */
#include "sim/MonkeyTargets.h"

#include <algorithm>

#include "director/Transition.h"
#include "scene/Menu.h"
#include "scene/Node.h"

namespace vellum {

namespace {
constexpr float kMostOfTheScreen = 0.6f;  // of its area

Rect worldBox(const Node* n) {
    Size s = n->getContentSize();
    return n->nodeToWorldTransform().applyToRect({0, 0, s.width, s.height});
}

bool isEnabledItem(Node* n) {
    auto* item = dynamic_cast<MenuItem*>(n);
    return item && item->isEnabled();
}

void collect(Node* n, Size screen, std::vector<MonkeyTarget>& out) {
    if (!n->isVisible()) return;  // nor anything under it
    // During a transition only the incoming scene is walked, so the outgoing one gives no targets.
    if (auto* t = dynamic_cast<TransitionScene*>(n)) {
        if (t->getInScene()) collect(t->getInScene(), screen, out);
        return;
    }
    Rect b = worldBox(n);
    float x0 = std::max(b.minX(), 0.0f), y0 = std::max(b.minY(), 0.0f);
    float x1 = std::min(b.maxX(), screen.width), y1 = std::min(b.maxY(), screen.height);
    float area = (x1 - x0) * (y1 - y0);
    // Both sides are tested as well as the area, since two negative sides would multiply to a
    // positive one.
    if (x1 > x0 && y1 > y0 && n->getOpacity() > 0 && area < kMostOfTheScreen * screen.width * screen.height)
        out.push_back({{x0, y0, x1 - x0, y1 - y0}, isEnabledItem(n)});
    for (Node* c : n->sortedChildren()) collect(c, screen, out);
}
}  // namespace

std::vector<MonkeyTarget> monkeyTargets(Node* scene, Size screen) {
    std::vector<MonkeyTarget> out;
    if (scene) collect(scene, screen, out);
    return out;
}

}  // namespace vellum
