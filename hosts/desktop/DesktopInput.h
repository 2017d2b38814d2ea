#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "base/Geometry.h"
#include "host/HostContract.h"

namespace desktop {

// SDL events as the game sees them, handed to the host contract (which keeps the fingers):
// - the left mouse button is a finger;
// - touch-screen fingers are fingers, under SDL's ids for them;
// - a second finger on a mouse: hold Ctrl and the pointer drives a second finger mirrored about
//   the point where the pointer was when Ctrl went down (press Ctrl over the middle of a picture,
//   then drag from its edge to turn or resize it with two fingers); a second finger that would
//   land on the pointer lands a fingertip (40 points) to its right instead;
// - Escape, Backspace and the Android back key are the back key;
// - the window hidden or minimised sends the application to the background, shown again brings
//   it back (fingers still down are cancelled on the way out);
// - a resize is the surface's new size in pixels.
// Points go to the contract in pixels (a window's points times its pixel ratio); events of one
// kind and frame travel together as one multi-touch event, so call flush() after each batch.
class DesktopInput {
public:
    // The window's events; its points are scaled to its pixels (more than its points on a
    // high-density screen).
    explicit DesktopInput(vellum::HostContract& host, SDL_Window* window = nullptr);

    void handle(const SDL_Event& event);
    void flush();  // hands the last gathered touch event to the contract

    bool quitRequested() const { return quit_; }
    bool inBackground() const { return host_.inBackground(); }
    size_t fingersDown() const { return host_.fingersDown(); }

    // Host ids of the two fingers the mouse drives (SDL's touch-screen ids are never negative).
    static constexpr int64_t kMouseFinger = -1, kMirroredFinger = -2;

private:
    void mouseButton(const SDL_MouseButtonEvent& e, bool pressed);
    void mouseMotion(const SDL_MouseMotionEvent& e);
    void finger(const SDL_TouchFingerEvent& e);
    void key(const SDL_KeyboardEvent& e, bool pressed);
    void ctrl(bool pressed);
    void landSecondFinger();
    void window(const SDL_WindowEvent& e);

    void touch(vellum::TouchPhase phase, int64_t id, vellum::Vec2 at);
    bool down(int64_t id);  // whether the contract has that finger down
    vellum::Vec2 pixelRatio() const;  // 1 without a window
    vellum::Vec2 toPixels(float windowX, float windowY) const;
    vellum::Vec2 mirrored() const { return pivot_ * 2.0f - pointer_; }

    vellum::HostContract& host_;
    SDL_Window* window_;
    bool quit_ = false;

    vellum::Vec2 pointer_;  // in pixels, as is everything here
    bool ctrlHeld_ = false;
    vellum::Vec2 pivot_;

    bool pending_ = false;
    vellum::TouchPhase pendingPhase_ = vellum::TouchPhase::Began;
    std::vector<vellum::HostTouch> pendingPoints_;
};

}  // namespace desktop
