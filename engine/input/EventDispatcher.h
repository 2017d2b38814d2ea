#pragma once
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Geometry.h"
#include "input/Listeners.h"

namespace vellum {

class Node;

// Delivers touches and keys to listeners in scene-graph priority: the listener of the node drawn
// on top is asked first. One-by-one listeners are served before all-at-once ones; a swallowing
// one-by-one listener that claims a touch hides it from the listeners below. Switched off (as
// transitions do), the dispatcher drops every event. A finger that goes down under an id still
// down (its end was lost) first cancels the old touch for the listeners that claimed it.
class EventDispatcher {
public:
    using TouchPoint = std::pair<int, Vec2>;  // id, design-space location

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    // Raw input: the dispatcher keeps the Touch of each finger by id.
    void handleTouches(TouchPhase phase, const std::vector<TouchPoint>& points);
    void handleKey(KeyCode key, bool pressed);
    // Cancels every finger still down, for the listeners that claimed them.
    void cancelAllTouches();
    size_t activeTouchCount() const { return touches_.size(); }
    // Whether this touch's finger is still down (false once it ended, was cancelled or was lost).
    bool isTouchDown(const Touch* touch) const;
    size_t listenerCount() const { return listeners_.size(); }

private:
    std::vector<RefPtr<EventListener>> orderedListeners();
    void dispatchTouches(TouchPhase phase, const std::vector<Touch*>& touches);

    std::vector<RefPtr<EventListener>> listeners_;
    std::vector<RefPtr<EventListener>> ordered_;
    uint64_t orderedGeneration_ = ~0ull;
    bool orderDirty_ = true;
    std::map<int, RefPtr<Touch>> touches_;
    bool enabled_ = true;
};

}  // namespace vellum
