// A real window on a private X server: pixel probes, resize, lifecycle, input through SDL's event
// queue, and a scripted windowed run against the same run drawn off-screen.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "DesktopTest.h"
#include "ProbeScenes.h"
#include "TouchLog.h"
#include "actions/Actions.h"
#include "base/Random.h"
#include "desktop/Desktop.h"
#include "desktop/DesktopWindow.h"
#include "director/Transition.h"
#include "media/FileLookup.h"
#include "phases/phase2/DecorationTables.h"
#include "phases/phase2/P2_Room_Decoration.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "sim/Simulator.h"

using namespace desktop_test;
using vellum::Vec2;

namespace {

// Sprites placed from the seeded random source, moving, with a label: what a game frame holds.
void busyScene(vellum::Scene* scene) {
    scene->addChild(vellum::LayerColor::create({40, 60, 90, 255}));
    for (int i = 0; i < 40; ++i) {
        auto c = [] { return static_cast<uint8_t>(vellum::random::next32() & 255); };
        // Three statements, not three arguments: C++ leaves the order in which arguments are
        // evaluated open, and the colours must come off the random source in one fixed order for a
        // seed to give the same scene everywhere.
        uint8_t red = c();
        uint8_t green = c();
        uint8_t blue = c();
        auto* s = vellum::Sprite::createWithTexture(solidTexture({red, green, blue, 255}, 32, 32));
        // Drawn one by one for the same reason as the colours.
        float x = vellum::random::real(0, 1024);
        float y = vellum::random::real(0, 768);
        s->setPosition(x, y);
        s->setRotation(vellum::random::real(0, 360));
        s->runAction(vellum::MoveBy::create(1.0f, {vellum::random::real(-100, 100), 0}));
        scene->addChild(s);
    }
    auto* label = vellum::Label::createWithSystemFont("same frame", "Arial", 40);
    label->setPosition(300, 400);
    scene->addChild(label);
}

// A test sets app.build first and then calls open(), which connects the window to the simulator's
// contract and launches the app. The window is a local of the test, so it closes before the
// simulator it was opened on is destroyed.
class WindowTest : public DesktopEngineTest {
protected:
    void SetUp() override {
        DesktopEngineTest::SetUp();
        std::string why;
        // A fatal failure in SetUp keeps the test body from running, so no test tries to open a
        // window without a display.
        ASSERT_TRUE(virtualDisplay(why)) << why;
    }
    // Like any helper with a return value it can only EXPECT, so a null result reaches the caller,
    // who must check it. It also fails the test if the kind of context is not the one asked for.
    std::unique_ptr<desktop::DesktopWindow> open(desktop::GlContext kind = desktop::VideoOptions{}.context) {
        desktop::VideoOptions options;
        options.context = kind;
        std::string error;
        auto w = desktop::DesktopWindow::open(&sim.contract(), options, error);
        EXPECT_TRUE(w) << error;
        if (w) {
            EXPECT_EQ(w->video().es(), kind == desktop::GlContext::Es2) << w->video().description();
        }
        if (w) {
            // Launched only once the window is there; the pump then takes in the events that
            // opening it queued.
            sim.launch();
            w->pumpEvents();
        }
        return w;
    }
    // Pumps events (and frames) until `done` or about two seconds have passed.
    bool pumpUntil(desktop::DesktopWindow& w, const std::function<bool()>& done) {
        // The X server answers in its own time, so this really waits: 200 turns of 10 ms. The
        // condition is tested before each wait and once more at the end, so the last step still
        // counts.
        for (int i = 0; i < 200 && !done(); ++i) {
            SDL_Delay(10);
            w.pumpEvents();
            sim.step(1);
        }
        return done();
    }
    Frame frame(desktop::DesktopWindow& w) {
        Frame f;
        EXPECT_TRUE(w.readFrame(f.rgba, f.width, f.height));
        return f;
    }
    TestApp app;
    // Declared after app because it is built on it; members are destroyed in reverse, so the
    // simulator goes first.
    vellum::Simulator sim{app};
};

TEST_F(WindowTest, OpensAt1024x768AndStretchesTheDesignSpaceOverAResizedWindow) {
    app.build = twoToneSprite;
    auto w = open();
    ASSERT_TRUE(w);
    sim.step(1);
    Frame f = frame(*w);
    EXPECT_EQ(f.width, 1024);
    EXPECT_EQ(f.height, 768);
    // atPixel counts from the top, so 330 is above the centre line at 384 and 440 below it, both
    // within the sprite's rows 284 to 484.
    EXPECT_TRUE(near(f.atPixel(512, 330), kRed)) << "the picture's top half is above the centre";
    EXPECT_TRUE(near(f.atPixel(512, 440), kGreen));
    EXPECT_TRUE(near(f.atPixel(5, 5), kBlue));

    SDL_SetWindowSize(w->video().window(), 1280, 720);
    auto* view = vellum::Director::getInstance()->getView();
    // The resize takes effect when its event is pumped; reading a frame at once could still give
    // the old size.
    ASSERT_TRUE(pumpUntil(*w, [&] { return view->getFrameSize() == vellum::Size(1280, 720); }));
    f = frame(*w);
    ASSERT_EQ(f.width, 1280);
    ASSERT_EQ(f.height, 720);
    // The centre is now (640, 360), so these probes are 40 pixels above and below it.
    EXPECT_TRUE(near(f.atPixel(640, 320), kRed));
    EXPECT_TRUE(near(f.atPixel(640, 400), kGreen));
    // The 200-point sprite is 250 pixels wide and 187.5 high now: probe just inside and outside.
    struct Probe {
        float x, y;
        vellum::Color4B expected;
    };
    // The edges are 100 points from the centre: 95 is inside and 105 outside on each axis. Across,
    // 95 points are about 119 pixels of the 125 to the edge; upwards, about 89 of 93.75. Height
    // 434 is 50 points above the centre, in the red half.
    const Probe probes[] = {{512 + 95, 434, kRed}, {512 + 105, 434, kBlue}, {512 - 95, 434, kRed},
                            {512, 384 + 95, kRed}, {512, 384 + 105, kBlue}, {512, 384 - 105, kBlue}};
    for (const auto& p : probes) EXPECT_TRUE(near(f.atDesign(p.x, p.y), p.expected)) << p.x << "," << p.y;
}

// The phone's kind of context in a real window: the game's frame as the desktop's context draws it.
TEST_F(WindowTest, AWindowOnAnEsContextDrawsWhatOneOnACompatibilityContextDraws) {
    app.build = busyScene;
    Frame frames[2];
    {
        // The block closes the first window before the second one opens.
        auto w = open(desktop::GlContext::Compatibility);
        ASSERT_TRUE(w);
        sim.step(3);
        frames[0] = frame(*w);
    }
    // Opened directly and not through open(), which would launch the simulator again and would
    // count a fallback to another context as a failure. Nothing steps the scene after the first
    // picture, so both show the same moment.
    desktop::VideoOptions es;
    es.context = desktop::GlContext::Es2;
    std::string error;
    auto w = desktop::DesktopWindow::open(nullptr, es, error);  // the same scene, drawn afresh
    ASSERT_TRUE(w) << error;
    // A driver may refuse an ES context at times (then the window falls back, as it should).
    if (!w->video().es()) GTEST_SKIP() << "no ES context this time: " << w->video().description();
    frames[1] = frame(*w);
    ASSERT_EQ(frames[0].width, 1024);
    // The loop indexes both pictures by the first one's length, so the sizes must agree.
    ASSERT_EQ(frames[0].rgba.size(), frames[1].rgba.size());
    // Counts single channels, not pixels; a difference of up to 2 levels passes as rounding.
    size_t differing = 0;
    for (size_t i = 0; i < frames[0].rgba.size(); ++i)
        differing += std::abs(int(frames[0].rgba[i]) - int(frames[1].rgba[i])) > 2;
    EXPECT_EQ(differing, 0u);
    EXPECT_TRUE(near(frames[1].atDesign(2, 2), {40, 60, 90, 255})) << "a real frame, not two empty ones";
}

TEST_F(WindowTest, HidingTheWindowSendsTheGameToTheBackgroundAndShowingBringsItBack) {
    auto w = open();
    ASSERT_TRUE(w);
    SDL_HideWindow(w->video().window());
    // The wait is for exactly one background call, and the next check shows that no foreground
    // call has come with it.
    ASSERT_TRUE(pumpUntil(*w, [&] { return app.backgrounds == 1; }));
    EXPECT_EQ(app.foregrounds, 0);
    SDL_ShowWindow(w->video().window());
    ASSERT_TRUE(pumpUntil(*w, [&] { return app.foregrounds == 1; }));
    // Still one: showing the window must not send the game to the background a second time.
    EXPECT_EQ(app.backgrounds, 1);
}

TEST_F(WindowTest, MouseAndTheCtrlSecondFingerReachAnAllAtOnceListenerAsTwoTouches) {
    TouchLog touches;
    // The log is captured by reference and filled by the scene's listener, so it is declared ahead
    // of the window and outlives it.
    app.build = [&](vellum::Scene* scene) { touches.listenOn(scene); };
    auto w = open();
    ASSERT_TRUE(w);
    sim.step(1);
    Uint32 window = SDL_GetWindowID(w->video().window());
    auto push = [&](SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e);
    };
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window;
    // The centre of the window, where the pointer is when Ctrl goes down; the second finger is
    // mirrored about this point.
    e.motion.x = 512, e.motion.y = 384;
    push(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.windowID = window;
    e.key.keysym.sym = SDLK_LCTRL;
    push(e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = window;
    e.button.button = SDL_BUTTON_LEFT;
    // Pixel y 334 is design y 768 - 334 = 434. The mirror image about (512, 384) is x 2 * 512 -
    // 612 = 412 and y 2 * 384 - 434 = 334.
    e.button.x = 612, e.button.y = 334;
    push(e);
    // One pump takes all three events in the order they were pushed; the button has to find the
    // pointer moved and Ctrl already down.
    w->pumpEvents();
    sim.step(1);

    // A single call with both touches, not one call for each.
    ASSERT_EQ(touches.phases(), (std::vector<std::string>{"began 0,1"}));
    EXPECT_EQ(touches.events[0].at, (std::vector<Vec2>{{612, 434}, {412, 334}}));
}

// The room of phase 2 in the window: two touch-screen fingers, then the mouse with the Ctrl finger,
// turn and resize a decoration; each is kept in the room's tables when the fingers lift.
TEST_F(WindowTest, TouchScreenFingersAndTheCtrlFingerTurnAndResizeADecoration) {
    vellum::FileLookup::instance().setSearchPaths({BUILD_DIR "/assets"});
    // The tables are globals that outlast a test, so they are cleared and then filled before the
    // room is created from them.
    wipeDecorationTables();
    const int touched = decorationIndex(1, 2), moused = decorationIndex(1, 3);
    // The items are 400 points apart, so a gesture on one stays clear of the other.
    for (auto [d, x] : {std::pair{touched, 300.0f}, std::pair{moused, 700.0f}}) {
        set_object[d] = true;
        loc_Move[d] = {x, 400};
        scale_obj[d] = 0.8f;
        obj_zorder[d] = 150 + d;
    }
    app.build = [](vellum::Scene* scene) { scene->addChild(P2_Room_Decoration::create()); };
    auto w = open();
    ASSERT_TRUE(w);
    sim.step(1);
    Uint32 window = SDL_GetWindowID(w->video().window());
    // A batch is pumped whole before the one step that follows, so two fingers put down in one
    // send() land in the same frame.
    auto send = [&](std::initializer_list<SDL_Event> events) {
        for (SDL_Event e : events) {
            e.common.timestamp = SDL_GetTicks();
            SDL_PushEvent(&e);
        }
        w->pumpEvents();
        sim.step(1);
    };
    // Design points to the window's: y runs down there, and fingers come normalised.
    auto finger = [&](Uint32 type, SDL_FingerID id, Vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.windowID = window;
        e.tfinger.touchId = 3;
        e.tfinger.fingerId = id;
        e.tfinger.x = at.x / 1024;
        e.tfinger.y = (768 - at.y) / 768;
        return e;
    };
    auto mouse = [&](Uint32 type, Vec2 at) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = window;
            e.motion.x = static_cast<int>(at.x), e.motion.y = static_cast<int>(768 - at.y);
        } else {
            e.button.windowID = window;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(at.x), e.button.y = static_cast<int>(768 - at.y);
        }
        return e;
    };
    auto ctrl = [&](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = window;
        e.key.keysym.sym = SDLK_LCTRL;
        return e;
    };

    // Two fingers level across the first item, then upright and half as far apart.
    send({finger(SDL_FINGERDOWN, 1, {260, 400}), finger(SDL_FINGERDOWN, 2, {340, 400})});
    // The distance goes from 80 points to 40, so the scale halves from 0.8 to 0.4. The middle of
    // the pair stays at (300, 400), and so does the item.
    send({finger(SDL_FINGERMOTION, 1, {300, 380}), finger(SDL_FINGERMOTION, 2, {300, 420})});
    send({finger(SDL_FINGERUP, 1, {300, 380}), finger(SDL_FINGERUP, 2, {300, 420})});
    EXPECT_NEAR(scale_obj[touched], 0.4f, 1e-3);
    // The second finger ends above the first, which gives the negative sign. The value is a little
    // over 90, and the tolerance of 0.01 would not accept 90 itself.
    EXPECT_NEAR(rot_obj[touched], -90.046f, 1e-2);
    EXPECT_NEAR(loc_Move[touched].x, 300, 1);
    EXPECT_NEAR(loc_Move[touched].y, 400, 1);

    // Ctrl over the middle of the second item, the button on its right edge, a drag to half way up.
    send({mouse(SDL_MOUSEMOTION, {700, 400}), ctrl(SDL_KEYDOWN), mouse(SDL_MOUSEBUTTONDOWN, {740, 400})});
    // The mirror image is now at (700, 380), 40 points away, so this item halves to 0.4 too. Both
    // pairs turned the same way round, yet the rotation has the other sign here: it follows which
    // finger ends on top.
    send({mouse(SDL_MOUSEMOTION, {700, 420})});
    send({mouse(SDL_MOUSEBUTTONUP, {700, 420}), ctrl(SDL_KEYUP)});
    EXPECT_NEAR(scale_obj[moused], 0.4f, 1e-3);
    EXPECT_NEAR(rot_obj[moused], 90.046f, 1e-2) << "the second finger is below the first";
    EXPECT_NEAR(loc_Move[moused].x, 700, 1);
    EXPECT_NEAR(loc_Move[moused].y, 400, 1);
}

TEST_F(WindowTest, AScriptedWindowedRunEndsWithItsScriptAndDrawsWhatOffscreenDraws) {
    std::string dir = scratchDir("same-frame");
    auto script = [&](const std::string& shot) {
        std::string path = dir + "/" + shot + ".play";
        // The stream is a temporary, closed at the end of the statement, so the script is complete
        // on disk before a run reads it. At 0.4 s the one-second moves are still under way, so the
        // pictures agree only if both runs take them on the same tick.
        std::ofstream(path) << "wait 0.4\ntap 500 400\nscreenshot " << dir << "/" << shot << ".png\n";
        return path;
    };
    app.build = busyScene;
    vellum::Options windowed;
    windowed.seed = 7;
    windowed.script = script("window");
    // No frame callback this time: the run ends when its script does.
    EXPECT_EQ(desktop::runDesktop(app, windowed), 0);
    // Clears away the first run's scene, so the second builds its own from the start.
    vellum::Director::getInstance()->reset();

    // The copy carries the seed along; with another one, busyScene would place and colour its
    // sprites differently.
    vellum::Options offscreen = windowed;
    offscreen.headless = offscreen.render = true;
    offscreen.script = script("offscreen");
    std::ostringstream out, err;
    EXPECT_EQ(vellum::runHeadless(app, offscreen, out, err, desktop::offscreenRenderHooks()), 0) << err.str();

    Frame a, b;
    ASSERT_TRUE(readPng(dir + "/window.png", a));
    ASSERT_TRUE(readPng(dir + "/offscreen.png", b));
    // The byte loop below runs to the first picture's length and indexes the second with it.
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    size_t differing = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) differing += std::abs(int(a.rgba[i]) - int(b.rgba[i])) > 2;
    EXPECT_EQ(differing, 0u);
    // And it is a real frame, not two empty ones.
    EXPECT_TRUE(near(a.atDesign(2, 2), {40, 60, 90, 255}));
}

}  // namespace
