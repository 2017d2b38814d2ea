// The host contract as a phone's GL view drives it, on a real OpenGL ES 2.0 context: what comes in
// malformed, and a context lost in the middle of a scene switch.
#include <gtest/gtest.h>

#include <EGL/egl.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unistd.h>

#include "EglPbuffer.h"
#include "app/GameApp.h"
#include "common/Globals.h"
#include "base/Random.h"
#include "director/Application.h"
#include "director/Director.h"
#include "director/Transition.h"
#include "host/HostContract.h"
#include "input/Listeners.h"
#include "media/AudioEngine.h"
#include "media/FileLookup.h"
#include "media/SettingsStore.h"
#include "media/Texture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using vellum::TouchPhase;
using DeviceHost = vellum::HostContract;

namespace {

// The host looks up its GL functions by name through this. The cast is needed because
// eglGetProcAddress returns a function pointer, not a void*.
void* glProc(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }
// A sixtieth of a second: 1,000,000,000 / 60 is 16,666,666.7, rounded up.
constexpr int64_t kFrameNanos = 16666667;

// One scene with a sprite and a listener that counts what reaches it.
class CountingApp : public vellum::Application {
public:
    // Plain numbers, so a copy of the app is a snapshot of the counts and a test can compare
    // before with after.
    int backgrounds = 0, foregrounds = 0, began = 0, ended = 0, cancelled = 0;
    // The opaque blue layer is what the tests look for: while this scene is drawn, the middle
    // pixel reads 0x0000ff.
    bool onLaunchFinished() override {
        auto* d = vellum::Director::getInstance();
        // ExactFit stretches each axis on its own, 1280 / 1024 = 1.25 across and 800 / 768 = 1.04
        // down, so the blue reaches the edges with no bars.
        d->getView()->setDesignResolutionSize(1024, 768, vellum::ResolutionPolicy::ExactFit);
        auto* scene = vellum::Scene::create();
        scene->addChild(vellum::LayerColor::create({0, 0, 255, 255}));
        auto* listener = vellum::EventListenerTouchOneByOne::create();
        // The comma counts first and then yields true. True claims the touch; without it the end
        // or cancel of that finger would not come to this listener.
        listener->onTouchBegan = [this](vellum::Touch*, vellum::Event*) { return ++began, true; };
        listener->onTouchEnded = [this](vellum::Touch*, vellum::Event*) { ++ended; };
        listener->onTouchCancelled = [this](vellum::Touch*, vellum::Event*) { ++cancelled; };
        d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
        d->runWithScene(scene);
        return true;
    }
    void onEnteredBackground() override { ++backgrounds; }
    void onWillEnterForeground() override { ++foregrounds; }
};

// Each test gets a fresh pbuffer context and a clock of its own. The director and the file lookup
// are shared by the process, so they are put back after each test.
class DeviceHostTest : public ::testing::Test {
protected:
    // A machine without ES 2 skips the test instead of failing it. GoogleTest then leaves out the
    // test body but still calls TearDown.
    void SetUp() override {
        std::string error;
        if (!context.create(1280, 800, error)) GTEST_SKIP() << "no ES 2 context here: " << error;
    }
    // A reader may capture a test's locals by reference, so it is dropped here before a later test
    // can look up a file through it.
    void TearDown() override {
        vellum::Director::getInstance()->reset();
        vellum::FileLookup::instance().setReader({});
    }
    // Moves the clock on before drawing. A test that wants the same moment again calls
    // h.frame(now) directly, which leaves the clock alone.
    void frame(DeviceHost& h) { h.frame(now += kFrameNanos); }
    // As a phone's natives do: the first surface launches the game.
    void created(DeviceHost& h) {
        // The surface comes before the launch. After a lost context both calls are made again on
        // the same host, and the running game has to survive that.
        h.surfaceCreated(glProc);
        h.launch();
    }
    // The colour of the middle pixel as 0xRRGGBB, alpha left out. At 1280 x 800 the index is (400
    // * 1280 + 640) * 4 = 2,050,560, four bytes to a pixel. A failed read gives 0, black, which
    // can't pass for the blue scene.
    uint32_t centre(DeviceHost& h) {
        std::vector<uint8_t> px;
        int w = 0, hh = 0;
        if (!h.readPixels(px, w, hh)) return 0;
        const size_t i = (static_cast<size_t>(h.height() / 2) * h.width() + h.width() / 2) * 4;
        return uint32_t(px[i]) << 16 | uint32_t(px[i + 1]) << 8 | px[i + 2];
    }

    // A member of the fixture, so it outlives the host, which is a local of the test body.
    egl_test::EglPbuffer context;
    int64_t now = 1000000000;
};

TEST_F(DeviceHostTest, WhatComesInMalformedIsDroppedAndTheGameGoesOn) {
    CountingApp app;
    // The host gets a reference and does not own the app. The app is declared first so that it is
    // destroyed after the host.
    DeviceHost h([&]() -> vellum::Application& { return app; });
    EXPECT_FALSE(h.frame(now)) << "before any surface: nothing launched, nothing drawn";
    EXPECT_FALSE(h.launched());
    created(h);
    h.surfaceChanged(1280, 800);
    frame(h);
    ASSERT_EQ(centre(h), 0x0000ffu) << "the scene is drawn";

    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The numbers are what one input adds to each count, not running totals.
    struct Case {
        const char* what;
        std::function<void()> input;
        int began, ended, cancelled, backgrounds, foregrounds;
    };
    // The rows share one host and run in order. The touches in the background and the double
    // resume both depend on the pause in the row before them, so rows can't be moved freely.
    const Case cases[] = {
        {"surface changed to 0 x 0", [&] { h.surfaceChanged(0, 0); }, 0, 0, 0, 0, 0},
        {"surface changed to a huge size", [&] { h.surfaceChanged(100000, 100000); }, 0, 0, 0, 0, 0},
        {"surface changed to a negative size", [&] { h.surfaceChanged(-5, 800); }, 0, 0, 0, 0, 0},
        {"moves, ends and cancels of a finger never down",
         [&] {
             for (auto phase : {TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled})
                 h.touches(phase, {{7, 640, 400}});
         },
         0, 0, 0, 0, 0},
        {"a finger down at points that are no numbers",
         [&] { h.touches(TouchPhase::Began, {{1, nan, 400}, {2, 640, inf}, {3, -inf, nan}}); }, 0, 0, 0, 0, 0},
        {"a finger down twice without its end: the first is cancelled",
         [&] {
             // The first down counts one began. The second, for the same id 4, cancels that touch
             // and counts another; the end then closes the second. That makes began 2, ended 1,
             // cancelled 1.
             h.touches(TouchPhase::Began, {{4, 640, 400}});
             frame(h);
             h.touches(TouchPhase::Began, {{4, 650, 400}});
             frame(h);
             h.touches(TouchPhase::Ended, {{4, 650, 400}});
         },
         2, 1, 1, 0, 0},
        {"resume without a pause", [&] { h.foreground(); }, 0, 0, 0, 0, 0},
        {"pause with a finger down, twice: one background, the finger cancelled",
         [&] {
             // The frame between gives the touch time to reach the listener, so there is something
             // to cancel. The second background call must add nothing.
             h.touches(TouchPhase::Began, {{5, 640, 400}});
             frame(h);
             h.background();
             h.background();
         },
         1, 0, 1, 1, 0},
        {"touches in the background", [&] { h.touches(TouchPhase::Began, {{6, 640, 400}}); }, 0, 0, 0, 0, 0},
        {"resume, twice: one foreground", [&] { h.foreground(), h.foreground(); }, 0, 0, 0, 0, 1},
        {"an empty touch event", [&] { h.touches(TouchPhase::Moved, {}); }, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Counts go on growing from row to row, so each row is measured against this copy.
        const CountingApp before = app;
        c.input();
        // Two frames follow each input, so an effect that shows only with a later frame is still
        // counted in its own row.
        frame(h);
        frame(h);
        EXPECT_EQ(app.began - before.began, c.began) << c.what;
        EXPECT_EQ(app.ended - before.ended, c.ended) << c.what;
        EXPECT_EQ(app.cancelled - before.cancelled, c.cancelled) << c.what;
        EXPECT_EQ(app.backgrounds - before.backgrounds, c.backgrounds) << c.what;
        EXPECT_EQ(app.foregrounds - before.foregrounds, c.foregrounds) << c.what;
        // The refused sizes must leave the last good one, 1280 x 800, in force.
        EXPECT_EQ(h.width(), 1280) << c.what;
        EXPECT_EQ(h.height(), 800) << c.what;
        EXPECT_EQ(centre(h), 0x0000ffu) << c.what << ": frames go on being drawn";
        // A finger left down here would spill into the next row's counts.
        EXPECT_EQ(h.fingersDown(), 0u) << c.what;
    }
}

TEST_F(DeviceHostTest, AnAssetTheReaderHasNotIsAMissingAsset) {
    // A null or empty answer from the host's reader: the missing-asset path, as for a file.
    for (auto answer : {std::optional<std::vector<uint8_t>>{}, std::optional<std::vector<uint8_t>>{std::vector<uint8_t>{}}}) {
        // The count of missing files belongs to the whole process; from zero, one failed lookup
        // has to make it exactly 1.
        vellum::FileLookup::instance().resetMissing();
        vellum::FileLookup::instance().setReader([&](const std::string&) { return answer; });
        vellum::Texture* t = vellum::TextureCache::instance().addImage("nowhere.png");
        ASSERT_TRUE(t);
        EXPECT_TRUE(t->isPlaceholder());
        EXPECT_EQ(vellum::FileLookup::instance().missingCount(), 1);
        EXPECT_FALSE(vellum::FileLookup::instance().exists("nowhere.png"));
        // Both rounds ask for the same name. A placeholder left in the cache could answer the
        // second round without the reader being asked.
        vellum::TextureCache::instance().clear();
    }
}

// A voice line's language copy is looked for at every play; the host is asked once per name, and
// again only when the reader is replaced.
TEST(HostReader, IsAskedOnceWhetherAnAssetIsThere) {
    auto& lookup = vellum::FileLookup::instance();
    int asked = 0;
    auto reader = [&](const std::string& name) -> std::optional<std::vector<uint8_t>> {
        ++asked;
        if (name == "es/WOW .mp3") return std::vector<uint8_t>{1, 2, 3};
        return std::nullopt;
    };
    lookup.setReader(reader);
    // Three plays of two names make six lookups, but the reader may be asked just twice: the
    // absent file's answer is remembered as well as the present one's.
    for (int play = 0; play < 3; ++play) {
        EXPECT_TRUE(lookup.exists("es/WOW .mp3"));
        EXPECT_FALSE(lookup.exists("es/none.mp3"));
    }
    EXPECT_EQ(asked, 2);
    // Setting even the same reader again forgets the remembered answers, so the next lookup asks a
    // third time.
    lookup.setReader(reader);
    EXPECT_TRUE(lookup.exists("es/WOW .mp3"));
    EXPECT_EQ(asked, 3);
    // The reader counts into a local of this test, and there is no fixture here to drop it.
    lookup.setReader({});
}

// The whole game: play on the title screen starts a fade to the loading screen; the context is
// lost halfway and a new one made. The same moment drawn on it matches the one before the loss,
// pixel for pixel, and the switch goes on to the next scene drawing its own pictures.
TEST_F(DeviceHostTest, AContextLostInTheMiddleOfASceneSwitchComesBackWhole) {
    // The process id keeps test programs that run at once from sharing a store. A leftover under
    // the same name is removed, so the game starts without saved settings.
    std::string store = ::testing::TempDir() + "plumwick_device_test_" + std::to_string(getpid()) + ".xml";
    std::remove(store.c_str());
    vellum::SettingsStore::instance().setPath(store);
    vellum::FileLookup::instance().setSearchPaths({BUILD_DIR "/assets"});
    // Read as a phone reads them: through the host, by name.
    vellum::FileLookup::instance().setReader([](const std::string& name) -> std::optional<std::vector<uint8_t>> {
        // A file that can't be opened is reported as nullopt, the missing-asset answer; the count
        // checked at the end would show it.
        FILE* f = std::fopen((std::string(BUILD_DIR "/assets/") + name).c_str(), "rb");
        if (!f) return std::nullopt;
        std::vector<uint8_t> bytes;
        uint8_t buf[65536];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
        return bytes;
    });
    vellum::FileLookup::instance().resetMissing();
    vellum::AudioEngine::instance().reset();
    // A fixed seed, and sound settings that don't depend on what ran before.
    vellum::random::seed(1);
    music = effects = 1;
    auto app = std::make_unique<GameApp>();
    DeviceHost h([&]() -> vellum::Application& { return *app; });
    created(h);
    h.surfaceChanged(1280, 800);
    for (int i = 0; i < 210; ++i) frame(h);  // the title screen
    // Surface points count from the top left, design points from the bottom left: 290 * 1280 /
    // 1024 = 362.5 and (768 - 189) * 800 / 768 = 603.125.
    h.touches(TouchPhase::Began, {{0, 362.5f, 603.125f}});  // play, at (290, 189)
    frame(h);
    h.touches(TouchPhase::Ended, {{0, 362.5f, 603.125f}});
    for (int i = 0; i < 50; ++i) frame(h);  // into the fade
    auto* scene = vellum::Director::getInstance()->getRunningScene();
    // If the timing of the title screen or the fade changes, this stops the test before it checks
    // a loss outside a switch.
    ASSERT_TRUE(dynamic_cast<vellum::TransitionScene*>(scene)) << "a transition runs";
    std::vector<uint8_t> before, after;
    int w = 0, hh = 0;
    ASSERT_TRUE(h.readPixels(before, w, hh));
    const size_t uploads = h.renderer().textures().count();
    ASSERT_GT(uploads, 3u);

    // The old context and its textures are gone before the host hears of it. The host is told of
    // the loss first and given the new surface afterwards.
    context.destroy();
    std::string error;
    ASSERT_TRUE(context.create(1280, 800, error)) << error;
    h.surfaceLost();
    created(h);
    h.surfaceChanged(1280, 800);
    // Up to five textures may be missing from the count: with 20 before, 15 are enough. The 5 is
    // added on the left because the counts are unsigned, and 4 - 5 would wrap to a huge number.
    EXPECT_GE(h.renderer().texturesRecreated() + 5, uploads) << "the pictures came back (labels are drawn afresh)";
    h.frame(now);  // the same frame time: the same moment, drawn on the new context
    ASSERT_TRUE(h.readPixels(after, w, hh));
    ASSERT_EQ(before.size(), after.size());
    size_t differ = 0;
    // Counts differing colour bytes, so one pixel can add up to four.
    for (size_t i = 0; i < before.size(); ++i) differ += before[i] != after[i];
    EXPECT_EQ(differ, 0u) << "the frame after the loss is the frame before it";

    // A second and a half, enough for the fade to end and the next scene to run alone.
    for (int i = 0; i < 90; ++i) frame(h);
    EXPECT_EQ(vellum::Director::getInstance()->getRunningScene()->sceneName(), "LoadingScene");
    EXPECT_EQ(vellum::FileLookup::instance().missingCount(), 0);
    std::remove(store.c_str());
}

}  // namespace
