// SDL events to fingers, keys and lifecycle, fed straight to the host's input handler and from it
// to the host contract.
#include <gtest/gtest.h>

#include "DesktopTest.h"
#include "TouchLog.h"
#include "desktop/Desktop.h"
#include "desktop/DesktopInput.h"
#include "input/Listeners.h"

using namespace desktop_test;
using vellum::Vec2;

namespace {

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
// Only the position is set, so the button held during a drag is known from an earlier mouseButton
// event.
SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
SDL_Event keyEvent(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}
// SDL gives finger positions as fractions of the window, 0 to 1 with y down, unlike the window
// points of the mouse events. All fingers share one touch device and differ by fingerId.
SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// The width and height matter for SDL_WINDOWEVENT_SIZE_CHANGED, which carries the new size in
// data1 and data2.
SDL_Event windowEvent(Uint8 what, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
}

// Drives a DesktopInput without a window: hand-made SDL events go in through send(), and what the
// scene receives is read from `touches` or the counters in `app`. `app` is declared before `host`,
// and `host` before `input`, because each later member refers to the one before it and must be
// destroyed first.
class DesktopInputTest : public DesktopEngineTest {
protected:
    void SetUp() override {
        DesktopEngineTest::SetUp();
        auto* d = vellum::Director::getInstance();
        host.surfaceChanged(1024, 768);
        host.launch();
        scene = vellum::Scene::create();
        d->runWithScene(scene);
        // Makes the new scene the running one now, so the first send() already delivers to the
        // listener added below.
        d->applyPendingScene();
        touches.listenOn(scene);
    }
    void TearDown() override {
        // The director's view is shared by the whole program and some tests resize it, so the 1024
        // x 768 frame is put back for the next test.
        vellum::Director::getInstance()->getView()->setFrameSize({1024, 768});
        DesktopEngineTest::TearDown();
    }
    // One pump of the event loop, then the frame that delivers it.
    void send(std::initializer_list<SDL_Event> events) {
        // All events of one call belong to one pump, so two fingers that go down together arrive
        // as a single "began 0,1". Events that must be seen as separate steps need separate send()
        // calls.
        for (const auto& e : events) input.handle(e);
        input.flush();
        vellum::Director::getInstance()->mainLoop(1.0f / 60);
    }
    TestApp app;
    vellum::HostContract host{[this]() -> vellum::Application& { return app; }};
    desktop::DesktopInput input{host};
    vellum::Scene* scene = nullptr;
    TouchLog touches;
};

TEST_F(DesktopInputTest, LeftMouseButtonIsFingerZeroInDesignPoints) {
    // A window twice the design size: each window point is half a design point.
    host.surfaceChanged(2048, 1536);
    send({mouseMotion(10, 10), mouseButton(SDL_MOUSEBUTTONDOWN, 200, 300, SDL_BUTTON_RIGHT)});
    EXPECT_TRUE(touches.events.empty()) << "moving with no button down, or another button, is no touch";

    send({mouseButton(SDL_MOUSEBUTTONDOWN, 200, 300)});
    send({mouseMotion(400, 300)});
    send({mouseButton(SDL_MOUSEBUTTONUP, 400, 1536)});
    EXPECT_EQ(touches.phases(), (std::vector<std::string>{"began 0", "moved 0", "ended 0"}));
    // Window (200, 300) halves to (100, 150), and y counted from the bottom is 768 - 150 = 618.
    // The release at window y 1536, the bottom edge, gives design y 0.
    EXPECT_EQ(touches.events[0].at[0], Vec2(100, 618));
    EXPECT_EQ(touches.events[1].at[0], Vec2(200, 618));
    EXPECT_EQ(touches.events[2].at[0], Vec2(200, 0));
}

TEST_F(DesktopInputTest, CtrlDrivesASecondFingerMirroredAboutWhereCtrlWentDown) {
    // Ctrl pressed with the pointer at (500, 400): the pivot is design (500, 368).
    send({mouseMotion(500, 400), keyEvent(SDL_KEYDOWN, SDLK_LCTRL)});
    send({mouseButton(SDL_MOUSEBUTTONDOWN, 600, 400)});
    send({mouseMotion(600, 300)});
    send({mouseButton(SDL_MOUSEBUTTONUP, 600, 300), keyEvent(SDL_KEYUP, SDLK_LCTRL)});

    ASSERT_EQ(touches.phases(), (std::vector<std::string>{"began 0,1", "moved 0,1", "ended 0,1"}));
    // The second finger is twice the pivot minus the first: x is 2 * 500 - 600 = 400, and y stays
    // 368. After the move up to design y 468 it is 2 * 368 - 468 = 268.
    EXPECT_EQ(touches.events[0].at, (std::vector<Vec2>{{600, 368}, {400, 368}}));
    EXPECT_EQ(touches.events[1].at, (std::vector<Vec2>{{600, 468}, {400, 268}}));

    // Ctrl pressed and released mid-drag: the second finger lands a fingertip right of the pointer,
    // mirrors about their middle and lifts alone.
    touches.events.clear();
    send({mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100)});
    send({keyEvent(SDL_KEYDOWN, SDLK_RCTRL)});
    send({mouseMotion(150, 100)});
    send({keyEvent(SDL_KEYUP, SDLK_RCTRL)});
    send({mouseButton(SDL_MOUSEBUTTONUP, 150, 100)});
    EXPECT_EQ(touches.phases(),
              (std::vector<std::string>{"began 0", "began 1", "moved 0,1", "ended 1", "ended 0"}));
    // The pointer is at design (100, 668) and the second finger lands 40 points to its right, so
    // their middle is x 120. Moving the pointer to x 150 then puts the second finger at 2 * 120 -
    // 150 = 90.
    EXPECT_EQ(touches.events[1].at[0], Vec2(140, 668));
    EXPECT_EQ(touches.events[2].at[1], Vec2(90, 668));
}

TEST_F(DesktopInputTest, TouchScreenFingersAreFingersWithTheirOwnIds) {
    send({fingerEvent(SDL_FINGERDOWN, 1000, 0.5f, 0.5f), fingerEvent(SDL_FINGERDOWN, 2000, 0.25f, 0.75f)});
    send({fingerEvent(SDL_FINGERMOTION, 1000, 0.5f, 0.25f), fingerEvent(SDL_FINGERMOTION, 2000, 0.25f, 0.5f)});
    send({fingerEvent(SDL_FINGERUP, 1000, 0.5f, 0.25f)});
    // Finger 3000 takes id 0, freed by finger 1000, while finger 2000 keeps id 1. The two phases
    // in this pump come out as two events, the began first.
    send({fingerEvent(SDL_FINGERDOWN, 3000, 0.75f, 0.5f), fingerEvent(SDL_FINGERMOTION, 2000, 0.5f, 0.5f)});
    send({fingerEvent(SDL_FINGERUP, 4000, 0.1f, 0.1f)});  // never went down: ignored

    EXPECT_EQ(touches.phases(),
              (std::vector<std::string>{"began 0,1", "moved 0,1", "ended 0", "began 0", "moved 1"}));
    // Fractions scale to 1024 x 768 with y flipped: (0.25, 0.75) becomes x 256 and y (1 - 0.75) *
    // 768 = 192.
    EXPECT_EQ(touches.events[0].at, (std::vector<Vec2>{{512, 384}, {256, 192}}));
    EXPECT_EQ(touches.events[1].at, (std::vector<Vec2>{{512, 576}, {256, 384}}));
    // Fingers 2000 and 3000 are still down; the stray release of 4000 must not change the count.
    EXPECT_EQ(input.fingersDown(), 2u);
}

TEST_F(DesktopInputTest, EscapeBackspaceAndAndroidBackAreTheBackKey) {
    std::vector<std::pair<vellum::KeyCode, bool>> keys;
    auto* l = vellum::EventListenerKeyboard::create();
    l->onKeyPressed = [&](vellum::KeyCode k, vellum::Event*) { keys.emplace_back(k, true); };
    l->onKeyReleased = [&](vellum::KeyCode k, vellum::Event*) { keys.emplace_back(k, false); };
    vellum::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);

    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
        keys.clear();
        // A held key makes SDL send further key-downs with `repeat` set; the game must still see
        // one press and one release.
        SDL_Event repeat = keyEvent(SDL_KEYDOWN, k);
        repeat.key.repeat = 1;
        send({keyEvent(SDL_KEYDOWN, k), repeat, keyEvent(SDL_KEYUP, k)});
        EXPECT_EQ(keys, (std::vector<std::pair<vellum::KeyCode, bool>>{{vellum::KeyCode::Back, true},
                                                                        {vellum::KeyCode::Back, false}}))
            << SDL_GetKeyName(k);
    }
    // A letter with no meaning to the host must not reach the game as a key press.
    keys.clear();
    send({keyEvent(SDL_KEYDOWN, SDLK_a)});
    EXPECT_TRUE(keys.empty());
}

TEST_F(DesktopInputTest, ALetterShortcutRunsOncePerPressAndNeverReachesTheGame) {
    int runs = 0;
    // The handler captures the local `runs` by reference, so it must not stay registered once this
    // test returns.
    desktop::setLetterShortcut('c', [&] { ++runs; });
    std::vector<vellum::KeyCode> keys;
    auto* l = vellum::EventListenerKeyboard::create();
    l->onKeyPressed = [&](vellum::KeyCode k, vellum::Event*) { keys.push_back(k); };
    vellum::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
    SDL_Event repeat = keyEvent(SDL_KEYDOWN, SDLK_c);
    repeat.key.repeat = 1;
    send({keyEvent(SDL_KEYDOWN, SDLK_c), repeat, keyEvent(SDL_KEYUP, SDLK_c)});
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(keys.empty());
    // Shortcuts are registered outside the fixture and outlast it; an empty handler replaces the
    // one that refers to `runs`.
    desktop::setLetterShortcut('c', [] {});
}

TEST_F(DesktopInputTest, HiddenOrMinimisedIsBackgroundAndFingersDownAreCancelled) {
    send({mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10)});
    // Minimising and hiding both mean background, but the second finds the host already there, so
    // onEnteredBackground runs once. The finger still down is cancelled on the way.
    send({windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_HIDDEN)});
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_TRUE(input.inBackground());
    EXPECT_EQ(touches.phases(), (std::vector<std::string>{"began 0", "cancelled 0"}));
    send({mouseButton(SDL_MOUSEBUTTONUP, 10, 10)});
    EXPECT_EQ(touches.events.size(), 2u) << "the cancelled finger's release is not delivered";

    // Likewise two signs of return count as one foreground.
    send({windowEvent(SDL_WINDOWEVENT_SHOWN), windowEvent(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_EQ(app.foregrounds, 1);
    // A full round trip inside one pump is not collapsed: both callbacks run once more, taking
    // each counter to 2.
    send({windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_EQ(app.backgrounds, 2);
    EXPECT_EQ(app.foregrounds, 2);
}

TEST_F(DesktopInputTest, ResizeKeepsTheWholeDesignSpaceUnderThePointer) {
    // 1280 x 720 is wider than the 4:3 design space. ExactFit stretches each axis on its own,
    // leaving no border, so the window's corners remain the design space's corners.
    send({windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1280, 720)});
    EXPECT_EQ(vellum::Director::getInstance()->getView()->getFrameSize(), vellum::Size(1280, 720));
    send({mouseButton(SDL_MOUSEBUTTONDOWN, 640, 360), mouseButton(SDL_MOUSEBUTTONUP, 1280, 0)});
    ASSERT_EQ(touches.phases(), (std::vector<std::string>{"began 0", "ended 0"}));
    // The window's middle maps to the design middle: 640 * 1024 / 1280 = 512 and 768 - 360 * 768 /
    // 720 = 384. The top right corner (1280, 0) gives (1024, 768).
    EXPECT_EQ(touches.events[0].at[0], Vec2(512, 384));
    EXPECT_EQ(touches.events[1].at[0], Vec2(1024, 768));
}

// Closing only raises a flag that the owner of the input has to poll; the close event is handled
// like the others and the frame after it still runs.
TEST_F(DesktopInputTest, ClosingTheWindowAsksToQuit) {
    EXPECT_FALSE(input.quitRequested());
    send({windowEvent(SDL_WINDOWEVENT_CLOSE)});
    EXPECT_TRUE(input.quitRequested());
}

}  // namespace
