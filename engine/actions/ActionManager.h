#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vellum {

class Action;
class Node;

// Steps every running action of every node in the running scene once per frame. Each node keeps
// its own list; the manager keeps the nodes that have any. An action added during frame N takes
// its first step in frame N + 1.
class ActionManager {
public:
    void addAction(Action* action, Node* target, uint64_t frame);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action, Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActionsInTarget(const Node* target) const;
    void targetDestroyed(Node* target);
    void update(double dt, uint64_t frame);
    void clear();
    size_t targetCount() const { return targets_.size(); }

private:
    void compact();
    void releasePending();
    void prefetchAhead(size_t index) const;
    std::vector<Node*> targets_;
    std::vector<Action*> released_;  // references dropped once the lists are consistent
    bool dirty_ = false;             // something was removed since the last compaction
    bool updating_ = false;
};

}  // namespace vellum
