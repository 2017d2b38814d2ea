/*
 * Turns SDL events into touches, keys and lifecycle calls on the host contract. Finger and mouse
 * events both end in touch(), which gathers points of one phase until flush() hands them over as a
 * single call. Whether a finger is down is asked of the host rather than stored here, so gathered
 * points have to reach it before the question. Holding Ctrl adds a second finger that mirrors the
 * mouse about pivot_. handle() does not end with a flush, so the last points of a run of events
 * stay pending until the next one.
 */
#include "desktop/DesktopInput.h"
#include "desktop/Desktop.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "director/Director.h"

namespace desktop {

using vellum::KeyCode;
using vellum::TouchPhase;
using vellum::Vec2;

namespace {
struct KeyMapping {
    SDL_Keycode sdl;
    KeyCode code;
};
// Several SDL keys may share one code; a key that is neither here, a shortcut nor Ctrl is dropped.
constexpr KeyMapping kKeys[] = {
    {SDLK_ESCAPE, KeyCode::Back}, {SDLK_BACKSPACE, KeyCode::Back}, {SDLK_AC_BACK, KeyCode::Back},
    {SDLK_MENU, KeyCode::Menu},   {SDLK_RETURN, KeyCode::Enter},   {SDLK_KP_ENTER, KeyCode::Enter},
    {SDLK_SPACE, KeyCode::Space},
};

enum class Lifecycle { None, Background, Foreground };
struct WindowMapping {
    Uint8 event;
    Lifecycle lifecycle;
};
constexpr WindowMapping kWindowEvents[] = {
    {SDL_WINDOWEVENT_HIDDEN, Lifecycle::Background},   {SDL_WINDOWEVENT_MINIMIZED, Lifecycle::Background},
    {SDL_WINDOWEVENT_SHOWN, Lifecycle::Foreground},    {SDL_WINDOWEVENT_RESTORED, Lifecycle::Foreground},
    {SDL_WINDOWEVENT_MAXIMIZED, Lifecycle::Foreground},
};

bool isCtrl(SDL_Keycode k) { return k == SDLK_LCTRL || k == SDLK_RCTRL; }

// The closest a second fingertip lands beside the first, in design points.
constexpr float kFingerGap = 40;

// Built on first use, so a shortcut can be registered before any DesktopInput exists; all
// instances share the map.
std::map<SDL_Keycode, std::function<void()>>& shortcuts() {
    static std::map<SDL_Keycode, std::function<void()>> m;
    return m;
}
}  // namespace

// SDL's keycode for a letter key is its lower-case character, so the cast is enough, and 'C' would
// never match. Registering a letter again replaces its action.
void setLetterShortcut(char letter, std::function<void()> action) { shortcuts()[SDL_Keycode(letter)] = std::move(action); }

DesktopInput::DesktopInput(vellum::HostContract& host, SDL_Window* window) : host_(host), window_(window) {}

void DesktopInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_MOUSEBUTTONDOWN: mouseButton(e.button, true); break;
        case SDL_MOUSEBUTTONUP: mouseButton(e.button, false); break;
        case SDL_MOUSEMOTION: mouseMotion(e.motion); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: finger(e.tfinger); break;
        case SDL_KEYDOWN: key(e.key, true); break;
        case SDL_KEYUP: key(e.key, false); break;
        case SDL_WINDOWEVENT: window(e.window); break;
        case SDL_APP_WILLENTERBACKGROUND:
            // Touches made before the switch reach the host ahead of it.
            flush();
            if (!host_.inBackground()) host_.background();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (host_.inBackground()) host_.foreground();
            break;
        default: break;
    }
}

// Pixels per window unit: a 1024 x 768 window backed by 2048 x 1536 pixels gives {2, 2}, which
// takes a mouse at (100, 50) to (200, 100).
Vec2 DesktopInput::pixelRatio() const {
    int w = 0, h = 0, pw = 0, ph = 0;
    if (window_) {
        SDL_GetWindowSize(window_, &w, &h);
        SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    }
    // No window, or one without a size, counts as 1:1 and avoids dividing by zero.
    if (w <= 0 || h <= 0 || pw <= 0 || ph <= 0) return {1, 1};
    return {static_cast<float>(pw) / static_cast<float>(w), static_cast<float>(ph) / static_cast<float>(h)};
}

Vec2 DesktopInput::toPixels(float x, float y) const {
    const Vec2 r = pixelRatio();
    return {x * r.x, y * r.y};
}

// Keeps each id at most once per call: Began 1 then Began 2 go out together, while Moved 1 then
// Moved 1 go out as two calls, so no step of the path is lost.
void DesktopInput::touch(TouchPhase phase, int64_t id, Vec2 at) {
    bool sameEvent = pending_ && pendingPhase_ == phase &&
                     std::none_of(pendingPoints_.begin(), pendingPoints_.end(),
                                  [id](const vellum::HostTouch& p) { return p.id == id; });
    if (!sameEvent) {
        flush();
        pending_ = true;
        pendingPhase_ = phase;
    }
    pendingPoints_.push_back({id, at.x, at.y});
}

void DesktopInput::flush() {
    if (!pending_) return;
    host_.touches(pendingPhase_, pendingPoints_);
    pendingPoints_.clear();
    pending_ = false;
}

bool DesktopInput::down(int64_t id) {
    flush();  // what is gathered is the contract's before it is asked
    return host_.gameIdOf(id).has_value();
}

void DesktopInput::mouseButton(const SDL_MouseButtonEvent& e, bool pressed) {
    // SDL also makes mouse events out of touches; finger() already handles those, and taking both
    // would double the finger.
    if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) return;
    pointer_ = toPixels(static_cast<float>(e.x), static_cast<float>(e.y));
    // Both are asked before anything is queued: down() flushes, so asking in between would split
    // the two fingers' points into separate calls.
    const bool mouse = down(kMouseFinger), second = down(kMirroredFinger);
    if (pressed && !mouse) {
        touch(TouchPhase::Began, kMouseFinger, pointer_);
        if (ctrlHeld_) landSecondFinger();
    } else if (!pressed && mouse) {
        touch(TouchPhase::Ended, kMouseFinger, pointer_);
        if (second) touch(TouchPhase::Ended, kMirroredFinger, mirrored());
    }
}

// A real second finger never lands on the first, and two on one point would measure no distance
// for a two-finger turn: one mirrored onto the pointer (Ctrl pressed mid-drag, or the button
// pressed where Ctrl went down) lands a fingertip to its right instead and mirrors about their middle.
void DesktopInput::landSecondFinger() {
    // Design points to pixels: at a view scale of 1.5 the gap is 60.
    const float gap = kFingerGap * vellum::Director::getInstance()->getView()->scaleX();
    // With a gap of 60 and the pointer on the pivot at x = 200, the pivot moves to 230 and the
    // second finger lands at 260.
    if (mirrored().distance(pointer_) < gap) pivot_ = pointer_ + Vec2{gap / 2, 0};
    touch(TouchPhase::Began, kMirroredFinger, mirrored());
}

void DesktopInput::mouseMotion(const SDL_MouseMotionEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    // Tracked with no button down too, since ctrl() takes its pivot from here.
    pointer_ = toPixels(static_cast<float>(e.x), static_cast<float>(e.y));
    const bool mouse = down(kMouseFinger), second = down(kMirroredFinger);
    if (!mouse) return;
    touch(TouchPhase::Moved, kMouseFinger, pointer_);
    if (second) touch(TouchPhase::Moved, kMirroredFinger, mirrored());
}

void DesktopInput::ctrl(bool pressed) {
    // A held Ctrl repeats its key-down; without this the pivot would follow the pointer during a
    // drag.
    if (pressed == ctrlHeld_) return;
    ctrlHeld_ = pressed;
    if (pressed) {
        pivot_ = pointer_;
        if (down(kMouseFinger)) landSecondFinger();  // pressed mid-drag
    } else if (down(kMirroredFinger)) {
        touch(TouchPhase::Ended, kMirroredFinger, mirrored());
    }
}

void DesktopInput::finger(const SDL_TouchFingerEvent& e) {
    if (e.touchId == SDL_MOUSE_TOUCHID) return;
    // Finger positions come normalised to the window, whose pixels are the view's.
    const vellum::Size view = vellum::Director::getInstance()->getView()->getFrameSize();
    // Already in pixels, so toPixels() is not applied: (0.5, 0.25) in a 2048 x 1536 frame is
    // (1024, 384).
    const Vec2 at{e.x * view.width, e.y * view.height};
    const int64_t id = static_cast<int64_t>(e.fingerId);
    const TouchPhase phase = e.type == SDL_FINGERDOWN     ? TouchPhase::Began
                             : e.type == SDL_FINGERMOTION ? TouchPhase::Moved
                                                          : TouchPhase::Ended;
    touch(phase, id, at);
}

void DesktopInput::key(const SDL_KeyboardEvent& e, bool pressed) {
    if (isCtrl(e.keysym.sym)) {
        ctrl(pressed);
        return;
    }
    if (e.repeat) return;
    if (auto s = shortcuts().find(e.keysym.sym); s != shortcuts().end()) {
        // The release is swallowed as well, so the game never sees half of a key press.
        if (!pressed) return;
        flush();  // a shortcut may be recorded: after the touches before it
        s->second();
        return;
    }
    for (const auto& k : kKeys) {
        if (k.sdl != e.keysym.sym) continue;
        flush();  // keeps touches and keys in the order they happened
        host_.key(k.code, pressed);
        return;
    }
}

void DesktopInput::window(const SDL_WindowEvent& e) {
    if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // The event carries window units, and a fractional ratio needs rounding: 1023 at 1.5 is
        // 1534.5, passed on as 1535.
        const Vec2 pixels = toPixels(static_cast<float>(e.data1), static_cast<float>(e.data2));
        host_.surfaceChanged(static_cast<int>(std::lround(pixels.x)), static_cast<int>(std::lround(pixels.y)));
        return;
    }
    if (e.event == SDL_WINDOWEVENT_CLOSE) {
        quit_ = true;
        return;
    }
    for (const auto& w : kWindowEvents) {
        if (w.event != e.event) continue;
        flush();
        // Hidden and minimised both come when a window goes; the first one is the trip away.
        if (w.lifecycle == Lifecycle::Background && !host_.inBackground()) host_.background();
        // Maximising a window that never went away, or its first showing, finds the host in the
        // foreground and calls nothing.
        if (w.lifecycle == Lifecycle::Foreground && host_.inBackground()) host_.foreground();
        return;
    }
}

}  // namespace desktop
