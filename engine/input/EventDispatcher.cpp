/*
 * Turns raw touch points and keys into calls on listeners attached to scene nodes. handleTouches
 * keeps one Touch per finger id from down to up and passes the batch to dispatchTouches. There,
 * one-by-one listeners come first and may claim a touch or swallow it; what remains goes to the
 * all-at-once listeners as a group. Both touches and keys walk a copy of the top-most-first order,
 * so handlers may add or remove listeners meanwhile, and the registered_ flag tells the walk which
 * ones have since been removed.
 */
#include "input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "director/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace vellum {

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener is registered at most once; adding it again, even for another node, changes
    // nothing until it is removed.
    if (!listener || !node || listener->registered_) return;
    listener->node_ = node;
    listener->registered_ = true;
    listeners_.emplace_back(listener);
    orderDirty_ = true;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    listener->registered_ = false;
    std::erase_if(listeners_, [&](auto& l) { return l.get() == listener; });
    orderDirty_ = true;
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    bool any = false;
    for (auto& l : listeners_)
        if (l->node_ == node) {
            // A dispatch under way may still hold this listener in its copied order; the cleared
            // flag makes it skip the listener.
            l->registered_ = false;
            any = true;
        }
    if (!any) return;
    std::erase_if(listeners_, [&](auto& l) { return l->node_ == node; });
    orderDirty_ = true;
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& l : listeners_) l->registered_ = false;
    listeners_.clear();
    ordered_.clear();
    touches_.clear();
    orderDirty_ = true;
}

// Listeners of running nodes, top-most first. Rebuilt only when the graph or the set changed.
std::vector<RefPtr<EventListener>> EventDispatcher::orderedListeners() {
    if (!orderDirty_ && orderedGeneration_ == Node::graphGeneration()) return ordered_;
    std::unordered_map<const Node*, size_t> drawIndex;
    size_t counter = 0;
    // Numbers the nodes back to front: children with negative z, the node itself, then the other
    // children. A parent P with children A at z -1 and B at z 0 gives A 0, P 1, B 2, so listeners
    // are called B, P, A. The early stop at z 0 relies on sortedChildren() being in ascending z
    // order.
    auto walk = [&](auto&& self, Node* n) -> void {
        const auto& kids = n->sortedChildren();
        size_t i = 0;
        for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) self(self, kids[i]);
        drawIndex[n] = counter++;
        for (; i < kids.size(); ++i) self(self, kids[i]);
    };
    if (Scene* s = Director::getInstance()->getRunningScene()) walk(walk, s);
    ordered_.clear();
    for (auto& l : listeners_)
        if (drawIndex.count(l->node_)) ordered_.push_back(l);
    // Stable, so listeners on the same node keep the order in which they were added.
    std::stable_sort(ordered_.begin(), ordered_.end(),
                     [&](auto& a, auto& b) { return drawIndex[a->node_] > drawIndex[b->node_]; });
    orderDirty_ = false;
    orderedGeneration_ = Node::graphGeneration();
    return ordered_;
}

void EventDispatcher::handleTouches(TouchPhase phase, const std::vector<TouchPoint>& points) {
    // Owns the touches for the length of the call, since the map may drop its reference before the
    // raw pointers are dispatched.
    std::vector<RefPtr<Touch>> hold;
    std::vector<Touch*> touches, lost;
    for (auto& [id, p] : points) {
        RefPtr<Touch> t;
        if (phase == TouchPhase::Began) {
            // A finger down again under an id that never ended: its old touch ended unseen.
            if (auto old = touches_.find(id); old != touches_.end()) {
                hold.push_back(old->second);
                lost.push_back(old->second.get());
            }
            t = Touch::create(id, p);
            touches_[id] = t;
        } else {
            auto it = touches_.find(id);
            if (it == touches_.end()) continue;  // a finger we never saw go down
            t = it->second;
            t->moveTo(p);
            // An ended or cancelled touch leaves the map before its handlers run, so isTouchDown()
            // is already false inside them.
            if (phase != TouchPhase::Moved) touches_.erase(it);
        }
        hold.push_back(t);
        touches.push_back(t.get());
    }
    if (touches.empty()) return;
    // What claimed the lost touches hears of them as cancelled, so it can let go before the new ones.
    if (!lost.empty() && enabled_) dispatchTouches(TouchPhase::Cancelled, lost);
    if (phase == TouchPhase::Began) {
        // A new finger with a reused id starts clean, even if an old claim was never ended.
        for (auto& l : listeners_)
            if (auto* one = dynamic_cast<EventListenerTouchOneByOne*>(l.get()))
                for (Touch* t : touches) one->claimed_.erase(t->getID());
    }
    // While dispatching is off, fingers are still tracked but no handler hears of them. Claims of
    // lifted fingers are dropped here, as dispatchTouches, which normally does it, is not reached.
    if (!enabled_) {
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
            for (auto& l : listeners_)
                if (auto* one = dynamic_cast<EventListenerTouchOneByOne*>(l.get()))
                    for (Touch* t : touches) one->claimed_.erase(t->getID());
        }
        return;
    }
    dispatchTouches(phase, touches);
}

void EventDispatcher::cancelAllTouches() {
    if (touches_.empty()) return;
    std::vector<RefPtr<Touch>> hold;
    std::vector<Touch*> down;
    for (auto& [id, t] : touches_) {
        hold.push_back(t);
        down.push_back(t.get());
    }
    touches_.clear();
    if (enabled_) dispatchTouches(TouchPhase::Cancelled, down);
    // The dispatch reaches only listeners in the running scene, and none when dispatching is off;
    // this clears the claims held by the rest.
    for (auto& l : listeners_)
        if (auto* one = dynamic_cast<EventListenerTouchOneByOne*>(l.get()))
            for (Touch* t : down) one->claimed_.erase(t->getID());
}

void EventDispatcher::dispatchTouches(TouchPhase phase, const std::vector<Touch*>& touches) {
    auto order = orderedListeners();
    std::vector<Touch*> unswallowed;
    Event event;
    for (Touch* touch : touches) {
        bool swallowed = false;
        int id = touch->getID();
        for (auto& l : order) {
            auto* one = dynamic_cast<EventListenerTouchOneByOne*>(l.get());
            if (!one || !one->registered_) continue;
            bool usable = one->isEnabled() && one->node_->isRunning();
            if (phase == TouchPhase::Began) {
                if (!usable || !one->onTouchBegan) continue;
                if (one->onTouchBegan(touch, &event)) {
                    // Later phases reach a one-by-one listener only through this claim, so
                    // returning false from onTouchBegan gives up the whole touch.
                    one->claimed_.insert(id);
                    if (one->isSwallowTouches()) swallowed = true;
                }
            } else if (one->claimed_.count(id)) {
                // Dropped before the handler runs, and even if the listener is disabled or its
                // node has stopped, so no claim outlives its finger.
                if (phase != TouchPhase::Moved) one->claimed_.erase(id);
                if (usable) {
                    auto& handler = phase == TouchPhase::Moved   ? one->onTouchMoved
                                    : phase == TouchPhase::Ended ? one->onTouchEnded
                                                                 : one->onTouchCancelled;
                    if (handler) handler(touch, &event);
                }
                // A claimed touch stays swallowed even while its listener is unusable, and does
                // not fall through to listeners below.
                if (one->isSwallowTouches()) swallowed = true;
            }
            // A handler may have turned dispatching off, which also ends the walk for this touch.
            if (swallowed || !enabled_) break;
        }
        // If touches 1 and 2 arrive together and a swallowing listener claims 1, the all-at-once
        // listeners receive only 2.
        if (!swallowed) unswallowed.push_back(touch);
    }
    if (unswallowed.empty() || !enabled_) return;
    for (auto& l : order) {
        auto* all = dynamic_cast<EventListenerTouchAllAtOnce*>(l.get());
        if (!all || !all->registered_ || !all->isEnabled() || !all->node_->isRunning()) continue;
        auto& handler = phase == TouchPhase::Began   ? all->onTouchesBegan
                        : phase == TouchPhase::Moved ? all->onTouchesMoved
                        : phase == TouchPhase::Ended ? all->onTouchesEnded
                                                     : all->onTouchesCancelled;
        if (handler) handler(unswallowed, &event);
        if (!enabled_) break;
    }
}

bool EventDispatcher::isTouchDown(const Touch* touch) const {
    auto it = touches_.find(touch->getID());
    // The id alone is not enough: a newer finger may have reused it, so the object must match too.
    return it != touches_.end() && it->second.get() == touch;
}

void EventDispatcher::handleKey(KeyCode key, bool pressed) {
    if (!enabled_) return;
    auto order = orderedListeners();
    Event event;
    for (auto& l : order) {
        auto* kb = dynamic_cast<EventListenerKeyboard*>(l.get());
        if (!kb || !kb->registered_ || !kb->isEnabled() || !kb->node_->isRunning()) continue;
        auto& handler = pressed ? kb->onKeyPressed : kb->onKeyReleased;
        if (handler) handler(key, &event);
        // A handler that stops the event keeps the key from the listeners beneath it.
        if (event.isStopped()) break;
    }
}

}  // namespace vellum
