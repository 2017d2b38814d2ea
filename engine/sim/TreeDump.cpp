#include "sim/TreeDump.h"

#include <cmath>

#include "director/Transition.h"
#include "scene/Node.h"

namespace vellum {

namespace {
double tidy(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

void walk(Node* n, const std::string& parentPath, nlohmann::json& out) {
    std::string path = parentPath.empty() ? n->pathLabel() : parentPath + "/" + n->pathLabel();
    nlohmann::json r = {{"path", path},
                        {"type", n->typeName()},
                        {"x", tidy(n->getPositionX())},
                        {"y", tidy(n->getPositionY())},
                        {"sx", tidy(n->getScaleX())},
                        {"sy", tidy(n->getScaleY())},
                        {"rot", tidy(n->getRotation())},
                        {"visible", n->isVisible()},
                        {"opacity", n->getOpacity()},
                        {"z", n->getLocalZOrder()},
                        {"tag", n->getTag()}};
    n->describe(r);
    out.push_back(std::move(r));
    if (auto* t = dynamic_cast<TransitionScene*>(n)) {
        // A transition shows both scenes; list them under it.
        if (t->getOutScene()) walk(t->getOutScene(), path, out);
        if (t->getInScene()) walk(t->getInScene(), path, out);
    }
    for (Node* c : n->sortedChildren()) walk(c, path, out);
}
}  // namespace

nlohmann::json dumpTree(Node* root) {
    nlohmann::json nodes = nlohmann::json::array();
    if (root) walk(root, "", nodes);
    return nodes;
}

}  // namespace vellum
