#pragma once
// The few ways every screen builds its nodes and listeners.
#include <functional>
#include <string>

#include "base/Geometry.h"

namespace vellum {
class Node;
class Sprite;
class SkeletonAnimation;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Touch;
class Event;
enum class KeyCode;
}  // namespace vellum

// A picture at a design point (scale 1.0, centre anchor), added at the z-order.
vellum::Sprite* addSprite(vellum::Node* parent, const std::string& file, vellum::Vec2 at, int z = 0);
// A character from "<name>.json" and "<name>.atlas" (skeleton scale 1.0), then given its node scale.
vellum::SkeletonAnimation* addSkeleton(vellum::Node* parent, const std::string& name, vellum::Vec2 at, float sx,
                                       float sy, int z = 0);
// A file name from a pattern with one or two numbers, as "Level_%d.png".
std::string fileName(const char* pattern, int a, int b = 0);

// The back-key listener of a screen, registered with the owner's priority and switched off:
// each screen switches it on by a scheduled call-back.
vellum::EventListenerKeyboard* addKeyListener(vellum::Node* owner, std::function<void(vellum::KeyCode)> onReleased);
// A one-by-one touch listener registered with the owner's priority, on. A cancelled touch (the
// system took it, or its finger went down again before its end came) ends where it last was, so
// whatever the touch started is let go as on a release.
vellum::EventListenerTouchOneByOne* addTouchListener(vellum::Node* owner,
                                                     std::function<bool(vellum::Touch*)> began,
                                                     std::function<void(vellum::Touch*)> moved,
                                                     std::function<void(vellum::Touch*)> ended);
