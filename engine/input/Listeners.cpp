/*
 * Builds touches and the three kinds of listener through createAutoreleased; callers get a raw
 * pointer and keep the object by a reference, as the dispatcher's RefPtr does.
 */
#include "input/Listeners.h"

namespace vellum {

Touch* Touch::create(int id, Vec2 location) { return createAutoreleased<Touch>(id, location); }

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAutoreleased<EventListenerTouchOneByOne>();
}
EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return createAutoreleased<EventListenerTouchAllAtOnce>();
}
EventListenerKeyboard* EventListenerKeyboard::create() { return createAutoreleased<EventListenerKeyboard>(); }

}  // namespace vellum
