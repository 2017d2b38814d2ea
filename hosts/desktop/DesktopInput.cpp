/*
 * Turns SDL events into touches and keys for the director's queue, and into background, foreground
 * and quit changes. handle() picks a handler by event type; the mouse, Ctrl and finger handlers
 * claim ids from one shared set and pass their points to touch(), which gathers them until the
 * phase changes or an id repeats. flush() then gives the batch to the active recorder, if there is
 * one, and to the director. Mapped keys flush first, so they can't overtake gathered touches, and
 * the caller flushes after its last event.
 */
#include "desktop/DesktopInput.h"
#include "desktop/Desktop.h"

#include <algorithm>
#include <functional>
#include <map>

#include "director/Application.h"
#include "director/Director.h"
#include "sim/InputRecorder.h"

namespace desktop {

using vellum::KeyCode;
using vellum::TouchPhase;
using vellum::Vec2;

namespace {
struct KeyMapping {
    SDL_Keycode sdl;
    KeyCode code;
};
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

// One map for the whole process, built at the first call, so a shortcut can be set before a
// DesktopInput exists.
std::map<SDL_Keycode, std::function<void()>>& shortcuts() {
    static std::map<SDL_Keycode, std::function<void()>> m;
    return m;
}
}  // namespace

// SDL's keycode for a letter key is its lower-case character, so 'c' matches and 'C' would not.
// Setting a letter again replaces its action.
void setLetterShortcut(char letter, std::function<void()> action) { shortcuts()[SDL_Keycode(letter)] = std::move(action); }

DesktopInput::DesktopInput(vellum::Application& app) : app_(app) {}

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
        case SDL_APP_WILLENTERBACKGROUND: toBackground(); break;
        case SDL_APP_DIDENTERFOREGROUND: toForeground(); break;
        default: break;
    }
}

Vec2 DesktopInput::toDesign(float x, float y) const {
    return vellum::Director::getInstance()->getView()->windowToDesign({x, y});
}

// Takes the lowest free id: with 0 and 2 in use it returns 1. A released id is handed out again.
int DesktopInput::claimId() {
    int id = 0;
    while (used_.count(id)) ++id;
    used_.insert(id);
    return id;
}

// A batch has one phase and holds an id at most once, so no position is overwritten: Moved for 0,
// 1 and 0 again becomes a batch of 0 and 1, then a second that starts with 0.
void DesktopInput::touch(TouchPhase phase, int id, Vec2 at) {
    bool sameEvent = pending_ && pendingPhase_ == phase &&
                     std::none_of(pendingPoints_.begin(), pendingPoints_.end(), [id](const Point& p) { return p.first == id; });
    if (!sameEvent) {
        flush();
        pending_ = true;
        pendingPhase_ = phase;
    }
    pendingPoints_.emplace_back(id, at);
}

void DesktopInput::flush() {
    if (!pending_) return;
    // The recorder reads the points first because the next call moves them away.
    if (auto* r = vellum::InputRecorder::active()) r->touches(pendingPhase_, pendingPoints_);
    vellum::Director::getInstance()->queueTouches(pendingPhase_, std::move(pendingPoints_));
    pendingPoints_.clear();
    pending_ = false;
}

void DesktopInput::mouseButton(const SDL_MouseButtonEvent& e, bool down) {
    // SDL can also report a screen touch as a mouse event under this id; finger() handles the
    // touch itself, so taking it here would count it twice.
    if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) return;
    pointer_ = toDesign(static_cast<float>(e.x), static_cast<float>(e.y));
    if (down && mouseId_ < 0) {
        mouseId_ = claimId();
        touch(TouchPhase::Began, mouseId_, pointer_);
        if (ctrlHeld_) landSecondFinger();
    } else if (!down && mouseId_ >= 0) {
        // Both Ended points share a phase and have different ids, so letting go with Ctrl held
        // lifts the two fingers in one event.
        touch(TouchPhase::Ended, mouseId_, pointer_);
        releaseId(mouseId_);
        mouseId_ = -1;
        if (secondId_ >= 0) {
            touch(TouchPhase::Ended, secondId_, mirrored());
            releaseId(secondId_);
            secondId_ = -1;
        }
    }
}

// A real second finger never lands on the first, and two on one point would measure no distance
// for a two-finger turn: one mirrored onto the pointer (Ctrl pressed mid-drag, or the button
// pressed where Ctrl went down) lands a fingertip to its right instead and mirrors about their middle.
void DesktopInput::landSecondFinger() {
    // With pivot (100, 100) and pointer (110, 100) the mirror is (90, 100), only 20 away. The
    // pivot moves to (130, 100), which puts the second finger at (150, 100).
    if (mirrored().distance(pointer_) < kFingerGap) pivot_ = pointer_ + Vec2{kFingerGap / 2, 0};
    secondId_ = claimId();
    touch(TouchPhase::Began, secondId_, mirrored());
}

void DesktopInput::mouseMotion(const SDL_MouseMotionEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    // Tracked with the button up too, since ctrl() takes the pivot from it.
    pointer_ = toDesign(static_cast<float>(e.x), static_cast<float>(e.y));
    if (mouseId_ < 0) return;
    touch(TouchPhase::Moved, mouseId_, pointer_);
    if (secondId_ >= 0) touch(TouchPhase::Moved, secondId_, mirrored());
}

void DesktopInput::ctrl(bool down) {
    // A held Ctrl repeats its key-down, and key() passes those repeats on; without this check each
    // would move the pivot to the current pointer.
    if (down == ctrlHeld_) return;
    ctrlHeld_ = down;
    if (down) {
        pivot_ = pointer_;
        if (mouseId_ >= 0) landSecondFinger();  // pressed mid-drag
    } else if (secondId_ >= 0) {
        touch(TouchPhase::Ended, secondId_, mirrored());
        releaseId(secondId_);
        secondId_ = -1;
    }
}

void DesktopInput::finger(const SDL_TouchFingerEvent& e) {
    if (e.touchId == SDL_MOUSE_TOUCHID) return;
    Vec2 frame{vellum::Director::getInstance()->getView()->getFrameSize().width,
               vellum::Director::getInstance()->getView()->getFrameSize().height};
    // Finger positions come normalised to the window.
    Vec2 at = toDesign(e.x * frame.x, e.y * frame.y);
    auto key = std::make_pair(e.touchId, e.fingerId);
    auto it = fingers_.find(key);
    if (e.type == SDL_FINGERDOWN) {
        if (it != fingers_.end()) return;  // a repeated down for a finger already down
        int id = claimId();
        fingers_[key] = {id, at};
        touch(TouchPhase::Began, id, at);
        return;
    }
    if (it == fingers_.end()) return;  // went down before we were listening, or was cancelled
    int id = it->second.first;
    it->second.second = at;
    if (e.type == SDL_FINGERMOTION) {
        touch(TouchPhase::Moved, id, at);
    } else {
        touch(TouchPhase::Ended, id, at);
        releaseId(id);
        fingers_.erase(it);
    }
}

void DesktopInput::key(const SDL_KeyboardEvent& e, bool down) {
    if (isCtrl(e.keysym.sym)) {
        ctrl(down);
        return;
    }
    if (e.repeat) return;
    if (auto s = shortcuts().find(e.keysym.sym); s != shortcuts().end()) {
        // The release is swallowed as well, so the game doesn't get a key-up for a press it wasn't
        // shown.
        if (!down) return;
        flush();  // a shortcut may be recorded: after the touches before it
        s->second();
        return;
    }
    for (const auto& k : kKeys) {
        if (k.sdl != e.keysym.sym) continue;
        flush();  // keeps touches and keys in the order they happened
        if (auto* r = vellum::InputRecorder::active()) r->key(k.code, down);
        vellum::Director::getInstance()->queueKey(k.code, down);
        return;
    }
}

void DesktopInput::window(const SDL_WindowEvent& e) {
    if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        vellum::Director::getInstance()->getView()->setFrameSize(
            {static_cast<float>(e.data1), static_cast<float>(e.data2)});
        return;
    }
    if (e.event == SDL_WINDOWEVENT_CLOSE) {
        quit_ = true;
        return;
    }
    for (const auto& w : kWindowEvents) {
        if (w.event != e.event) continue;
        if (w.lifecycle == Lifecycle::Background) toBackground();
        if (w.lifecycle == Lifecycle::Foreground) toForeground();
        return;
    }
}

// Forgets the fingers only after their Cancelled points are flushed. A mouse or finger release
// that arrives later finds no id and is ignored, so a cancelled finger isn't ended as well.
void DesktopInput::cancelAll() {
    if (mouseId_ >= 0) touch(TouchPhase::Cancelled, mouseId_, pointer_);
    if (secondId_ >= 0) touch(TouchPhase::Cancelled, secondId_, mirrored());
    for (auto& [key, f] : fingers_) touch(TouchPhase::Cancelled, f.first, f.second);
    flush();
    mouseId_ = secondId_ = -1;
    fingers_.clear();
    used_.clear();
}

// Hiding and minimising can both be reported for one change; background_ lets only the first
// through. The cancelled touches are queued and recorded before the application hears of the
// change.
void DesktopInput::toBackground() {
    if (background_) return;
    background_ = true;
    cancelAll();
    if (auto* r = vellum::InputRecorder::active()) r->background();
    app_.onEnteredBackground();
}

void DesktopInput::toForeground() {
    if (!background_) return;
    background_ = false;
    if (auto* r = vellum::InputRecorder::active()) r->foreground();
    app_.onWillEnterForeground();
}

}  // namespace desktop
