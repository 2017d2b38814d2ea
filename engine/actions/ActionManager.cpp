#include "actions/ActionManager.h"

#include "actions/Action.h"
#include "scene/Node.h"

namespace vellum {

namespace {
// With many animated nodes a frame waits on memory: each node's step chases pointers (node,
// its action, that action's current part). While stepping node i, node
// i + kPrefetchStride * (kPrefetchLevels - level) gets the object of that level fetched; the
// levels above it were fetched on earlier iterations and are in cache by now, so walking down to
// it costs no wait. Fetching only some of what a step touches was measured to be slower than
// fetching nothing: the hardware's own prefetching then misses the rest.
constexpr size_t kPrefetchStride = 8;
constexpr int kPrefetchLevels = 3;  // the node, its first action, and the part inside that

void prefetchObject(const void* p) {
    // The fields a step touches are in an object's first 64 bytes, which may straddle two lines.
    __builtin_prefetch(p, 1);
    __builtin_prefetch(static_cast<const char*>(p) + 63, 1);
}
}  // namespace

void ActionManager::addAction(Action* action, Node* target, uint64_t frame) {
    if (!action || !target) return;
    target->actions_.push_back(action, frame);
    if (target->actionListIndex_ < 0) {
        target->actionListIndex_ = static_cast<int>(targets_.size());
        targets_.push_back(target);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (auto& slot : target->actions_) {
        if (!slot.removed()) {
            slot.markRemoved();
            slot.action->abandon();
            dirty_ = true;
        }
    }
}

void ActionManager::removeAction(Action* action, Node* target) {
    for (auto& slot : target->actions_) {
        if (!slot.removed() && slot.action == action) {
            slot.markRemoved();
            slot.action->abandon();
            dirty_ = true;
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (auto& slot : target->actions_) {
        if (!slot.removed() && slot.action->getTag() == tag) {
            slot.markRemoved();
            slot.action->abandon();
            dirty_ = true;
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (auto& slot : target->actions_)
        if (!slot.removed() && slot.action->getTag() == tag) return slot.action;
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    size_t n = 0;
    for (auto& slot : target->actions_) n += slot.removed() ? 0 : 1;
    return n;
}

void ActionManager::targetDestroyed(Node* target) {
    if (target->actionListIndex_ >= 0) {
        targets_[static_cast<size_t>(target->actionListIndex_)] = nullptr;
        target->actionListIndex_ = -1;
        dirty_ = true;
    }
    for (auto& slot : target->actions_) slot.action->abandon();
    target->actions_.clear(released_);
    if (!updating_) releasePending();
}

void ActionManager::prefetchAhead(size_t index) const {
    for (int level = 0; level < kPrefetchLevels; ++level) {
        size_t ahead = index + kPrefetchStride * static_cast<size_t>(kPrefetchLevels - level);
        if (ahead >= targets_.size()) continue;
        const Node* node = targets_[ahead];
        if (!node) continue;
        if (level == 0) {
            prefetchObject(node);
            continue;
        }
        if (node->actions_.empty()) continue;
        const Action* action = node->actions_[0].action;
        for (int depth = 1; depth < level && action; ++depth) action = action->currentInner();
        if (action) prefetchObject(action);
    }
}

void ActionManager::update(double dt, uint64_t frame) {
    // While stepping, dropped actions are released only at the end, so the action being stepped
    // stays alive without a retain and release of its own each frame.
    updating_ = true;
    // Nodes appended while stepping are visited too; their new actions are skipped by frame.
    for (size_t i = 0; i < targets_.size(); ++i) {
        prefetchAhead(i);
        Node* node = targets_[i];
        if (!node || !node->isRunning()) continue;
        RefPtr<Node> hold(node);  // an action may remove its own node from the scene
        auto& slots = node->actions_;
        for (uint32_t k = 0; k < slots.size(); ++k) {
            if (slots[k].addedFrame >= frame) continue;  // new this frame, or removed
            Action* action = slots[k].action;
            action->step(dt);
            // slots may have grown (moved) or been cleared during the step
            if (k < slots.size() && slots[k].action == action && !slots[k].removed() && action->isDone()) {
                slots[k].markRemoved();
                dirty_ = true;
                action->stop();
            }
            if (!node->isRunning()) break;
        }
    }
    updating_ = false;
    compact();
    releasePending();
}

void ActionManager::compact() {
    if (!dirty_) return;
    dirty_ = false;
    size_t out = 0;
    for (size_t i = 0; i < targets_.size(); ++i) {
        Node* node = targets_[i];
        if (!node) continue;
        node->actions_.eraseRemoved(released_);
        if (node->actions_.empty()) {
            node->actionListIndex_ = -1;
            continue;
        }
        node->actionListIndex_ = static_cast<int>(out);
        targets_[out++] = node;
    }
    targets_.resize(out);
}

void ActionManager::clear() {
    for (Node* node : targets_) {
        if (!node) continue;
        node->actionListIndex_ = -1;
        for (auto& slot : node->actions_) slot.action->abandon();
        node->actions_.clear(released_);
    }
    targets_.clear();
    dirty_ = false;
    if (!updating_) releasePending();
}

void ActionManager::releasePending() {
    // Releasing can destroy nodes, which call back into targetDestroyed: the lists are whole again.
    if (released_.empty()) return;
    std::vector<Action*> batch;
    batch.swap(released_);
    for (Action* a : batch) a->release();
}

}  // namespace vellum
