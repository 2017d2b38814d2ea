#include "actions/ActionManager.h"

#include "actions/Action.h"
#include "scene/Node.h"

namespace vellum {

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
    std::vector<Action*> released;
    target->actions_.clear(released);
    for (Action* a : released) a->release();
}

void ActionManager::update(double dt, uint64_t frame) {
    // Nodes appended while stepping are visited too; their new actions are skipped by frame.
    for (size_t i = 0; i < targets_.size(); ++i) {
        Node* node = targets_[i];
        if (!node || !node->isRunning()) continue;
        RefPtr<Node> hold(node);  // an action may remove its own node from the scene
        auto& slots = node->actions_;
        for (uint32_t k = 0; k < slots.size(); ++k) {
            if (slots[k].addedFrame >= frame) continue;  // new this frame, or removed
            RefPtr<Action> action = slots[k].action;
            action->step(dt);
            // slots may have grown (moved) or been cleared during the step
            if (k < slots.size() && slots[k].action == action.get() && !slots[k].removed() && action->isDone()) {
                slots[k].markRemoved();
                dirty_ = true;
                action->stop();
            }
            if (!node->isRunning()) break;
        }
    }
    compact();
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
    releasePending();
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
    releasePending();
}

void ActionManager::releasePending() {
    // Releasing can destroy nodes, which call back into targetDestroyed: the lists are whole again.
    std::vector<Action*> batch;
    batch.swap(released_);
    for (Action* a : batch) a->release();
}

}  // namespace vellum
