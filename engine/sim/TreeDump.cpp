/*
 * Flattens a scene tree into a JSON array with one record per visit, parents before their
 * children. walk passes the same array down and builds slash-joined paths from the labels, so a
 * child B of root A is listed as "A/B". A null root gives an empty array.
 */
#include "sim/TreeDump.h"

#include "base/LogText.h"
#include "director/Transition.h"
#include "scene/Node.h"

namespace vellum {

namespace {
void walk(Node* n, const std::string& parentPath, nlohmann::json& out) {
    std::string path = parentPath.empty() ? n->pathLabel() : parentPath + "/" + n->pathLabel();
    nlohmann::json r = {{"path", path},
                        {"type", n->typeName()},
                        {"x", logNumber(n->getPositionX())},
                        {"y", logNumber(n->getPositionY())},
                        {"sx", logNumber(n->getScaleX())},
                        {"sy", logNumber(n->getScaleY())},
                        {"rot", logNumber(n->getRotation())},
                        {"visible", n->isVisible()},
                        {"opacity", n->getOpacity()},
                        {"z", n->getLocalZOrder()},
                        {"tag", n->getTag()}};
    // Runs after the common fields are in place, so a node type can add to them, and before the
    // record is moved into the array.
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
