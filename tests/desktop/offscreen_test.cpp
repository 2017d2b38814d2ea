// Drawing without a display: SDL's off-screen driver (OpenGL through EGL), read back through
// screenshots and pixel probes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DesktopTest.h"
#include "ProbeScenes.h"
#include "desktop/Desktop.h"
#include "desktop/DesktopWindow.h"
#include "desktop/PngWriter.h"
#include "director/Transition.h"
#include "media/FileLookup.h"
#include "media/Texture.h"
#include "particles/ParticleSystem.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "sim/Simulator.h"

using namespace desktop_test;
using vellum::BlendMode;
using vellum::Color4B;

namespace {

// Each test opens a GL surface with no window on screen, draws on it, and probes the pixels it
// reads back. surface() opens it, draw() steps the Director and returns the last frame, and the
// tests of single quads and triangles hand a draw list over directly. The headless tests go
// through runHeadless with the off-screen hooks instead and judge exit codes and PNG files. Probes
// are given in design points, so they rest on SetUp's 1024 x 768 design space. The Director is
// shared by all of this: a scene once running stays there for the next surface.
class OffscreenTest : public DesktopEngineTest {
protected:
    // ExactFit stretches the design space over the whole frame, so (512, 384) is the middle at
    // whatever size the surface has.
    void SetUp() override {
        DesktopEngineTest::SetUp();
        vellum::Director::getInstance()->getView()->setDesignResolutionSize(1024, 768,
                                                                            vellum::ResolutionPolicy::ExactFit);
    }
    // A helper that returns a value cannot use ASSERT, so a failed open is only noted here and
    // comes back as null: callers must ASSERT_TRUE the result before they use it. With no contract
    // passed in, nothing but the test steps the Director.
    std::unique_ptr<desktop::DesktopWindow> surface(desktop::GlContext kind = desktop::VideoOptions{}.context) {
        desktop::VideoOptions o;
        o.surface = desktop::Surface::Offscreen;
        o.context = kind;
        std::string error;
        auto s = desktop::DesktopWindow::open(nullptr, o, error);
        EXPECT_TRUE(s) << error;
        if (s) {
            EXPECT_TRUE(s->draws()) << s->video().description();
        }
        return s;
    }
    // Runs and draws the scene for a number of frames and reads the last one back.
    Frame draw(desktop::DesktopWindow& s, vellum::Scene* scene, int frames = 1) {
        auto* d = vellum::Director::getInstance();
        // The scene is taken only while none is running. Later calls may pass the same scene or
        // nullptr, and a different one would be ignored: changing scenes takes replaceScene.
        if (!d->getRunningScene()) d->runWithScene(scene);
        for (int i = 0; i < frames; ++i) {
            // Each frame advances the game by one fixed simulator tick, not by real time, so the
            // frame count also says how much game time has passed.
            d->mainLoop(vellum::Simulator::kFrame);
            s.drawFrame();
            s.present();
        }
        Frame f;
        EXPECT_TRUE(s.readFrame(f.rgba, f.width, f.height));
        return f;
    }
};

TEST_F(OffscreenTest, HeadlessRenderWritesTheScriptsAndTheCommandLinesScreenshots) {
    std::string dir = scratchDir("headless");
    std::ofstream(dir + "/shots.play") << "wait 0.1\nscreenshot " << dir << "/scripted.png\n";
    vellum::Options options;
    options.headless = options.render = true;
    options.script = dir + "/shots.play";
    // Due at 0.05 s, before the script's own shot at 0.1 s. The scene stands still, so the same
    // probes serve both pictures.
    options.screenshots = {{0.05, dir + "/timed.png"}};
    TestApp app;
    app.build = twoToneSprite;
    std::ostringstream out, err;
    ASSERT_EQ(vellum::runHeadless(app, options, out, err, desktop::offscreenRenderHooks()), 0) << err.str();

    for (const char* name : {"/scripted.png", "/timed.png"}) {
        Frame f;
        ASSERT_TRUE(readPng(dir + name, f)) << name;
        EXPECT_EQ(f.width, 1024);
        EXPECT_EQ(f.height, 768);
        // The sprite is 200 points square about (512, 384), so it spans x 412 to 612 and y 284 to
        // 484. 450 lies in its upper half, 320 in its lower, and x = 622 is 10 points past its
        // right edge.
        EXPECT_TRUE(near(f.atDesign(512, 450), kRed)) << name << ": the picture's top row is at the top";
        EXPECT_TRUE(near(f.atDesign(512, 320), kGreen)) << name;
        EXPECT_TRUE(near(f.atDesign(512 + 110, 384), kBlue)) << name << ": the sprite is 200 points wide";
        EXPECT_TRUE(near(f.atDesign(5, 5), kBlue)) << name;
    }
}

TEST_F(OffscreenTest, TheSurfaceStillOpeningWhenARunEndsEarlyGoesCleanly) {
    // The hooks size the scene at once, though the surface opens on a thread of its own.
    vellum::Director::getInstance()->getView()->setFrameSize({100, 100});
    // The frame was set to 100 x 100 just before, so finding 1024 x 768 right after this call
    // shows that making the hooks sized it, before any run began.
    vellum::HeadlessHooks hooks = desktop::offscreenRenderHooks();
    EXPECT_EQ(vellum::Director::getInstance()->getView()->getFrameSize(), vellum::Size(1024, 768));
    // A malformed script ends the run before its launch: the surface is never taken over.
    std::string dir = scratchDir("early-end");
    std::ofstream(dir + "/bad.play") << "no such command\n";
    vellum::Options options;
    options.headless = options.render = true;
    options.script = dir + "/bad.play";
    TestApp app;
    std::ostringstream out, err;
    // A script that cannot be parsed gives 2, where a finished run gives 0.
    EXPECT_EQ(vellum::runHeadless(app, options, out, err, hooks), 2);
    // Lets go of what this copy of the hooks still holds now, not at the end of the test, so that
    // it is gone before another surface is asked for.
    hooks = {};
    // What it opened is closed: the next surface draws.
    auto s = surface();
    ASSERT_TRUE(s);
    auto* scene = vellum::Scene::create();
    twoToneSprite(scene);
    Frame f = draw(*s, scene);
    EXPECT_TRUE(near(f.atDesign(512, 450), kRed));
}

TEST_F(OffscreenTest, ScreenshotToAnUnwritablePlaceFailsWithoutStoppingTheRun) {
    auto s = surface();
    ASSERT_TRUE(s);
    auto* scene = vellum::Scene::create();
    twoToneSprite(scene);
    draw(*s, scene);
    std::string dir = scratchDir("unwritable");
    // A plain file stands where the path below needs a directory. That fails for every user, root
    // included, which a permission bit would not.
    std::ofstream(dir + "/file") << "x";
    EXPECT_FALSE(s->screenshot(dir + "/file/inside.png"));
    EXPECT_TRUE(s->screenshot(dir + "/fine.png"));
}

TEST_F(OffscreenTest, BlendModesMixAsTheirNamesSay) {
    // Half-transparent red over green, textured (white picture tinted) and untextured.
    struct Case {
        BlendMode blend;
        Color4B expected;
    };
    // Source (255, 0, 0) at alpha 128/255, about 0.5, over (0, 255, 0). Alpha scales red to 128
    // and leaves 127 of the green; Additive keeps all the green. Premultiplied takes red as it is,
    // 255, and still dims the green to 127. Multiply has no red below to multiply, so only the 127
    // of green is left. Screen adds red in full and dims only the channels the source has, so
    // green stays 255.
    const Case cases[] = {
        {BlendMode::Alpha, {128, 127, 0, 255}},
        {BlendMode::Additive, {128, 255, 0, 255}},
        {BlendMode::Premultiplied, {255, 127, 0, 255}},
        {BlendMode::Multiply, {0, 127, 0, 255}},
        {BlendMode::Screen, {255, 255, 0, 255}},
    };
    auto s = surface();
    ASSERT_TRUE(s);
    vellum::Texture* white = solidTexture(kWhite);
    for (const auto& c : cases) {
        // White times the tint is the tint, so both passes must give the same colour. The cast
        // gives the null pointer the list's element type, which could not be deduced otherwise.
        for (const vellum::Texture* t : {static_cast<const vellum::Texture*>(white), (const vellum::Texture*)nullptr}) {
            vellum::DrawList list;
            // An opaque green ground laid first in a new list for each case, so every blend starts
            // from a known colour and not from the case before.
            list.drawSolidRect(vellum::AffineTransform::identity(), vellum::Rect(0, 0, 1024, 768), kGreen);
            list.drawQuad(t, c.blend, vellum::AffineTransform::identity(), vellum::Rect(0, 0, 1024, 768),
                          vellum::Rect(0, 0, 1, 1), {255, 0, 0, 128});
            Frame f = drawList(*s, list);
            EXPECT_TRUE(near(f.atDesign(512, 384), c.expected, 3))
                << "blend " << static_cast<int>(c.blend) << (t ? " textured" : " untextured");
        }
    }
}

TEST_F(OffscreenTest, TwoColourTintRunsFromTheDarkColourToTheLight) {
    // A picture black on the left, white on the right, tinted red (light) over blue (dark).
    auto s = surface();
    ASSERT_TRUE(s);
    std::vector<uint8_t> pixels;
    for (int x = 0; x < 16; ++x) pixels.insert(pixels.end(), {uint8_t(x < 8 ? 0 : 255), uint8_t(x < 8 ? 0 : 255), uint8_t(x < 8 ? 0 : 255), 255});
    vellum::Texture* page = vellum::Texture::createWithPixels(16, 1, pixels, "tint.png");
    // Each vertex is x, y, u, v and the light colour. The picture is one row high, so v = 0.5 runs
    // through the middle of that row.
    const vellum::Vertex v[4] = {{0, 0, 0, 0.5f, kRed}, {1024, 0, 1, 0.5f, kRed}, {1024, 768, 1, 0.5f, kRed},
                                 {0, 768, 0, 0.5f, kRed}};
    // One dark colour for each vertex, beside the light one it already carries. A texel picks a
    // point between the two: 0 gives blue, 255 gives red.
    const Color4B darks[4] = {kBlue, kBlue, kBlue, kBlue};
    const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
    vellum::DrawList list;
    list.drawTintedTriangles(page, BlendMode::Alpha, v, darks, 4, quad, 6);
    Frame f = drawList(*s, list);
    // Where the picture is white the light colour shows; where it is black, the dark one.
    Color4B light = f.atDesign(900, 384), dark = f.atDesign(100, 384);
    EXPECT_TRUE(near(light, kRed, 3)) << int(light.r) << " " << int(light.g) << " " << int(light.b);
    EXPECT_TRUE(near(dark, kBlue, 3))
        << int(dark.r) << " " << int(dark.g) << " " << int(dark.b);
}

// Without a display nothing holds the driver back, so each frame waits for the one before; an ES
// context has no GL_ARB_sync, but fences all the same (ES 3).
TEST_F(OffscreenTest, FramesArePacedByAFenceOnEitherKindOfContext) {
    // One scene serves both contexts. The first draw() starts it and the second finds it running,
    // so the second context has to upload the picture for itself.
    auto* scene = vellum::Scene::create();
    twoToneSprite(scene);
    for (desktop::GlContext kind : {desktop::GlContext::Compatibility, desktop::GlContext::Es2}) {
        auto s = surface(kind);
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->fence().active()) << s->video().description();
        EXPECT_TRUE(s->fence().usesFences()) << s->video().description();
        // One frame more than kFinishEvery, so the count passes that number before the picture is
        // checked.
        Frame f = draw(*s, scene, desktop::FrameFence::kFinishEvery + 1);
        EXPECT_TRUE(near(f.atDesign(512, 450), kRed)) << s->video().description();
    }
}

TEST_F(OffscreenTest, PicturesUploadOnFirstUseAndGoWhenTheCachePurgesThem) {
    std::string dir = scratchDir("uploads");
    // Written through the host's PNG writer, read back through the cache's decoder.
    ASSERT_TRUE(desktop::writePng(dir + "/red.png", solidTexture(kRed, 8, 8)->pixels(), 8, 8));
    vellum::FileLookup::instance().setSearchPaths({dir});
    auto s = surface();
    ASSERT_TRUE(s);
    auto& uploads = s->renderer().textures();

    auto* scene = vellum::Scene::create();
    auto* sprite = vellum::Sprite::create("red.png");
    sprite->setPosition(512, 384);
    scene->addChild(sprite);
    vellum::Texture* cached = vellum::TextureCache::instance().getIfLoaded("red.png");
    ASSERT_TRUE(cached);
    // The number is kept because the texture itself may be gone after the purge; asking by id
    // needs no pointer to it.
    uint64_t id = cached->id();
    EXPECT_FALSE(uploads.contains(id)) << "nothing is uploaded before it is drawn";
    Frame f = draw(*s, scene);
    EXPECT_TRUE(uploads.contains(id));
    EXPECT_TRUE(near(f.atDesign(512, 384), kRed));

    // Still drawn: the cache keeps it. Gone from the scene: the purge takes the upload with it.
    vellum::TextureCache::instance().removeUnusedTextures();
    EXPECT_TRUE(uploads.contains(id));
    sprite->removeFromParent();
    // The scene's hold on the sprite ended with the removal, so neither sprite nor cached is
    // touched from here on.
    draw(*s, scene);
    vellum::TextureCache::instance().removeUnusedTextures();
    EXPECT_FALSE(uploads.contains(id));

    // A picture the cache never held (a label's text) is forgotten once it goes undrawn a while.
    auto* loose = vellum::Sprite::createWithTexture(solidTexture(kGreen));
    scene->addChild(loose);
    draw(*s, scene);
    // Read while the sprite is still in the scene, since its texture may go with it.
    uint64_t looseId = loose->getTexture()->id();
    EXPECT_TRUE(uploads.contains(looseId));
    loose->removeFromParent();
    // removeUnusedTextures cannot reach a picture that is not in the cache, so only going undrawn
    // can drop it. The 120 extra frames take the count well past kIdleFrames.
    draw(*s, scene, vellum::gles2::Gles2Textures::kIdleFrames + 120);
    EXPECT_FALSE(uploads.contains(looseId));
    // The lookup is one object for the whole process; emptied, it does not send later tests to
    // this scratch folder.
    vellum::FileLookup::instance().setSearchPaths({});
}

TEST_F(OffscreenTest, LabelTextLeavesItsPixelsWhereTheLabelIs) {
    auto s = surface();
    ASSERT_TRUE(s);
    auto* scene = vellum::Scene::create();
    auto* label = vellum::Label::createWithSystemFont("Plumwick", "Arial", 64);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(512, 384);
    scene->addChild(label);
    Frame f = draw(*s, scene);
    vellum::Rect box = label->boundingBox();
    // Without a box of real size the counts below would say nothing.
    ASSERT_GT(box.size.width, 100);
    int lit = 0, litOutside = 0, inside = 0;
    for (int y = 0; y < 768; y += 2)
        for (int x = 0; x < 1024; x += 2) {
            bool on = f.atDesign(x, y).r > 128;
            if (box.containsPoint({float(x), float(y)})) {
                ++inside;
                lit += on;
            } else {
                litOutside += on;
            }
        }
    // Every second point is sampled both ways, a quarter of the box. A box of 300 by 80 points
    // gives about 6000 samples, of which more than 300 and fewer than 4500 must be lit.
    EXPECT_GT(lit, inside / 20) << "the glyphs cover a good part of their box";
    EXPECT_LT(lit, inside * 3 / 4) << "and leave gaps between strokes";
    EXPECT_EQ(litOutside, 0);
}

TEST_F(OffscreenTest, FadeTransitionIsHalfDarkHalfwayOutAndBlackAtItsMidpoint) {
    auto s = surface();
    ASSERT_TRUE(s);
    auto* d = vellum::Director::getInstance();
    auto* outgoing = vellum::Scene::create();
    outgoing->addChild(vellum::LayerColor::create(kWhite));
    draw(*s, outgoing);
    auto* incoming = vellum::Scene::create();  // after the frame, whose end drains the pool
    incoming->addChild(vellum::LayerColor::create(kGreen));
    d->replaceScene(vellum::TransitionFade::create(1.0f, incoming));

    // 1 s: the veil darkens for 0.5 s, then lifts off the incoming scene.
    Frame quarter = draw(*s, nullptr, 1 + 15);
    EXPECT_TRUE(near(quarter.atDesign(512, 384), {128, 128, 128, 255}, 20));
    Frame midpoint = draw(*s, nullptr, 15);
    EXPECT_TRUE(near(midpoint.atDesign(512, 384), kBlack, 10));
    EXPECT_TRUE(near(midpoint.atDesign(5, 760), kBlack, 10)) << "the veil covers the whole window";
    // 30 frames would finish the second half; the other 10 make sure the veil is gone.
    Frame after = draw(*s, nullptr, 40);
    EXPECT_TRUE(near(after.atDesign(512, 384), kGreen));
}

TEST_F(OffscreenTest, AParticleBurstShowsOnceItStarts) {
    auto s = surface();
    ASSERT_TRUE(s);
    auto burst = std::make_shared<vellum::ParticleDefinition>();
    burst->maxParticles = 300;
    burst->life = 1.0f;
    // 180 degrees either way is a full circle, so particles leave in all directions.
    burst->angleVar = 180;
    burst->speed = 150;
    burst->startSize = burst->endSize = 12;
    burst->startColor = burst->endColor = {1, 0.2f, 0, 1};
    burst->blendDestination = 1;  // GL_ONE: additive
    auto* scene = vellum::Scene::create();
    // Looks at a square of 300 points centred on the emitter at (512, 384), as far as speed 150
    // carries a particle in its one second of life. A step of 3 gives 10000 samples.
    auto countLit = [](const Frame& f) {
        int n = 0;
        for (int y = 234; y < 534; y += 3)
            for (int x = 362; x < 662; x += 3) n += f.atDesign(x, y).r > 100;
        return n;
    };
    Frame before = draw(*s, scene, 2);
    EXPECT_EQ(countLit(before), 0);

    auto* system = vellum::ParticleSystem::createWithDefinition(burst, "burst");
    system->setPosition(512, 384);
    scene->addChild(system);
    EXPECT_EQ(system->getBlendMode(), BlendMode::Additive);
    // A third of a second, so the first particles are still alive and about 50 points out.
    Frame after = draw(*s, scene, 20);
    EXPECT_GT(system->getParticleCount(), 50u);
    // A 12-point particle covers about 16 samples, so particles piled on one spot could not light
    // 100.
    EXPECT_GT(countLit(after), 100) << "the burst spreads round its emitter";
    EXPECT_EQ(s->drawList().drawCalls(), 1u) << "all particles go out in one call";
}

}  // namespace
