#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "base/Geometry.h"
#include "input/EventDispatcher.h"

namespace vellum {
class Application;
}

namespace desktop {

// SDL events as the game sees them:
// - the left mouse button is a finger (id 0 unless a touch-screen finger holds it);
// - touch-screen fingers are fingers, each with its own id for as long as it is down;
// - a second finger on a mouse: hold Ctrl and the pointer drives a second finger mirrored about
//   the point where the pointer was when Ctrl went down (press Ctrl over the middle of a picture,
//   then drag from its edge to turn or resize it with two fingers); a second finger that would
//   land on the pointer lands a fingertip (40 points) to its right instead;
// - Escape, Backspace and the Android back key are the back key;
// - the window hidden or minimised sends the application to the background, shown again brings
//   it back (fingers still down are cancelled on the way out);
// - a resize sets the view's frame size, which maps window points to design points.
// Touches reach the director's input queue; events of one kind and frame travel together as one
// multi-touch event, so call flush() after each batch of events.
class DesktopInput {
public:
    explicit DesktopInput(vellum::Application& app);

    void handle(const SDL_Event& event);
    void flush();  // hands the last gathered touch event to the director

    bool quitRequested() const { return quit_; }
    bool inBackground() const { return background_; }
    size_t fingersDown() const { return used_.size(); }

private:
    using Point = vellum::EventDispatcher::TouchPoint;
    void mouseButton(const SDL_MouseButtonEvent& e, bool down);
    void mouseMotion(const SDL_MouseMotionEvent& e);
    void finger(const SDL_TouchFingerEvent& e);
    void key(const SDL_KeyboardEvent& e, bool down);
    void ctrl(bool down);
    void landSecondFinger();
    void window(const SDL_WindowEvent& e);
    void toBackground();
    void toForeground();

    void touch(vellum::TouchPhase phase, int id, vellum::Vec2 at);
    void cancelAll();
    int claimId();
    void releaseId(int id) { used_.erase(id); }
    vellum::Vec2 toDesign(float windowX, float windowY) const;
    vellum::Vec2 mirrored() const { return pivot_ * 2.0f - pointer_; }

    vellum::Application& app_;
    bool quit_ = false;
    bool background_ = false;

    std::set<int> used_;
    vellum::Vec2 pointer_;
    int mouseId_ = -1;   // -1: button up
    bool ctrlHeld_ = false;
    vellum::Vec2 pivot_;
    int secondId_ = -1;  // the mirrored finger, -1 when not down
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, std::pair<int, vellum::Vec2>> fingers_;

    bool pending_ = false;
    vellum::TouchPhase pendingPhase_ = vellum::TouchPhase::Began;
    std::vector<Point> pendingPoints_;
};

}  // namespace desktop
