#pragma once
#include <vector>

#include "base/Geometry.h"

namespace vellum {

class Node;

// What a child's finger is drawn to: the on-screen box of each node that shows, read from the
// running scene's tree. Boxes that cover most of the screen (backgrounds, layers) are left out;
// a random point anywhere stands in for them.
struct MonkeyTarget {
    Rect box;               // design space, clipped to the screen
    bool menuItem = false;  // a button of a menu: the usual way out of a screen
};

std::vector<MonkeyTarget> monkeyTargets(Node* scene, Size screen);

}  // namespace vellum
