#pragma once
#include "base/Geometry.h"
#include "base/Ref.h"

namespace vellum {

// One finger: its id and where it is, was, and went down, in design points.
class Touch : public Ref {
public:
    static Touch* create(int id, Vec2 location);
    int getID() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    // How many moves it has made: a finger that has not moved between two looks may be one
    // whose end was lost.
    unsigned long moveCount() const { return moves_; }
    void moveTo(Vec2 p) {
        previous_ = location_;
        location_ = p;
        ++moves_;
    }
    bool init(int id, Vec2 location) {
        id_ = id;
        location_ = previous_ = start_ = location;
        return true;
    }

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
    unsigned long moves_ = 0;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

enum class KeyCode { Unknown = 0, Back, Menu, Enter, Space };

class Event {
public:
    virtual ~Event() = default;
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

}  // namespace vellum
