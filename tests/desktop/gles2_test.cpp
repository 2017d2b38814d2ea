// The engine's OpenGL ES 2.0 renderer on both kinds of desktop context: one probe frame (every
// blend mode, textured and not, a rotated and a scaled sprite, a label, particles) recorded once and
// drawn off-screen on an ES context and on a compatibility one, pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "DesktopTest.h"
#include "base/DrawSavings.h"
#include "desktop/DesktopWindow.h"
#include "desktop/PngWriter.h"
#include "director/Transition.h"
#include "media/Texture.h"
#include "particles/ParticleSystem.h"
#include "render/BlendTable.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "sim/Simulator.h"

using namespace desktop_test;
using vellum::Color4B;

namespace {

// A picture whose rows and columns all differ, so a turned, flipped or shifted copy shows.
vellum::Texture* gradientTexture(int size) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = static_cast<uint8_t>(255 * x / (size - 1));
            p[1] = static_cast<uint8_t>(255 * y / (size - 1));
            p[2] = static_cast<uint8_t>((x + y) % 2 ? 200 : 60);
            p[3] = static_cast<uint8_t>(128 + 127 * ((x / 4 + y / 4) % 2));
        }
    return vellum::Texture::createWithPixels(size, size, std::move(px), "gradient");
}

vellum::Scene* probeScene() {
    auto* scene = vellum::Scene::create();
    scene->addChild(vellum::LayerColor::create({30, 90, 160, 255}));
    // Each blend mode over two backgrounds, textured (a tinted, half-transparent picture) and plain.
    vellum::Texture* picture = gradientTexture(32);
    float x = 40;
    for (const auto& row : vellum::kBlendTable) {
        for (bool textured : {true, false}) {
            auto* under = vellum::Sprite::createWithTexture(solidTexture({200, 180, 40, 255}));
            under->setScale(90.0f / 16, 300.0f / 16);
            under->setPosition(x + 45, 570);
            scene->addChild(under);
            auto* s = textured ? vellum::Sprite::createWithTexture(picture)
                               : vellum::Sprite::createWithTexture(solidTexture({255, 60, 200, 255}));
            s->setBlendMode(row.mode);
            s->setOpacity(170);
            s->setColor({255, 200, 150});
            s->setScale(90.0f / s->getContentSize().width, 150.0f / s->getContentSize().height);
            s->setPosition(x + 45, 570);
            scene->addChild(s);
            x += 110;
        }
    }
    auto* turned = vellum::Sprite::createWithTexture(picture);
    turned->setPosition(200, 220);
    turned->setRotation(33);
    turned->setScale(4);
    scene->addChild(turned);
    auto* stretched = vellum::Sprite::createWithTexture(picture);
    stretched->setPosition(480, 200);
    stretched->setScale(7.5f, 2.25f);
    scene->addChild(stretched);
    auto* label = vellum::Label::createWithSystemFont("Plumwick 123", "Arial", 48);
    label->setPosition(800, 330);
    scene->addChild(label);
    auto sparks = std::make_shared<vellum::ParticleDefinition>();
    sparks->maxParticles = 200;
    sparks->life = 1.0f;
    sparks->angleVar = 180;
    sparks->speed = 120;
    sparks->startSize = 16;
    sparks->startColor = {1, 0.6f, 0.1f, 1};
    sparks->blendDestination = 1;  // additive
    sparks->texture = gradientTexture(16);
    auto* system = vellum::ParticleSystem::createWithDefinition(sparks, "probe");
    system->setPosition(820, 150);
    scene->addChild(system);
    return scene;
}

// The list drawn off-screen on a context of the kind asked for.
Frame drawOn(desktop::GlContext kind, const vellum::DrawList& list) {
    desktop::VideoOptions o;
    o.surface = desktop::Surface::Offscreen;
    o.context = kind;
    std::string error;
    auto s = desktop::DesktopWindow::open(nullptr, o, error);
    if (!s) {
        ADD_FAILURE() << error;
        return {};
    }
    EXPECT_TRUE(s->draws()) << s->video().description();
    // The machines this runs on have both kinds; a fallback here would leave one untested.
    EXPECT_EQ(s->video().es(), kind == desktop::GlContext::Es2) << s->video().description();
    return drawList(*s, list);
}

constexpr desktop::GlContext kContexts[] = {desktop::GlContext::Es2, desktop::GlContext::Compatibility};
const char* nameOf(desktop::GlContext kind) { return kind == desktop::GlContext::Es2 ? "ES 2" : "compatibility"; }

class Gles2RendererTest : public DesktopEngineTest {};

// The shaders take a preamble of their own on each kind of context (GLSL ES 1.00 or 1.20); the
// driver rasterises alike, so the frames differ by a rounding step at most.
TEST_F(Gles2RendererTest, DrawsTheProbeFrameAlikeOnAnEsAndACompatibilityContext) {
    auto* d = vellum::Director::getInstance();
    d->getView()->setDesignResolutionSize(1024, 768, vellum::ResolutionPolicy::ExactFit);
    d->runWithScene(probeScene());
    for (int i = 0; i < 30; ++i) d->mainLoop(vellum::Simulator::kFrame);  // the particles spread
    vellum::DrawList list;
    d->getRunningScene()->visit(list, vellum::AffineTransform::identity());

    Frame es = drawOn(desktop::GlContext::Es2, list);
    Frame compatible = drawOn(desktop::GlContext::Compatibility, list);
    ASSERT_EQ(es.width, 1024);
    ASSERT_EQ(es.height, 768);
    ASSERT_EQ(es.rgba.size(), compatible.rgba.size());

    constexpr int kTolerance = 2;
    int worst = 0;
    size_t off = 0, lit = 0;
    for (size_t i = 0; i < es.rgba.size(); i += 4) {
        int diff = 0;
        for (int c = 0; c < 3; ++c) diff = std::max(diff, std::abs(es.rgba[i + c] - compatible.rgba[i + c]));
        worst = std::max(worst, diff);
        off += diff > kTolerance;
        lit += es.rgba[i] != 30 || es.rgba[i + 1] != 90 || es.rgba[i + 2] != 160;
    }
    EXPECT_GT(lit, es.rgba.size() / 4 / 5) << "the probe covers a good part of the frame";
    EXPECT_EQ(off, 0u) << "pixels beyond " << kTolerance << " per channel; the worst is " << worst;
    if (off) {  // for a look at what differs
        std::string dir = scratchDir("gles2-probe");
        desktop::writePng(dir + "/es.png", es.rgba, es.width, es.height);
        desktop::writePng(dir + "/compatibility.png", compatible.rgba, compatible.width, compatible.height);
        ADD_FAILURE() << "frames written to " << dir;
    }
}

// A picture drawn one texel to one pixel samples texel centres only: sampled nearest (as pixel-exact
// runs are) it shows what linear filtering shows, and a scaled copy between two exact ones is still
// filtered (the filter goes back when a run asks for it).
TEST_F(Gles2RendererTest, PixelExactRunsDrawWhatFilteringDraws) {
    vellum::Texture* picture = gradientTexture(33);
    const vellum::Rect whole(0, 0, 1, 1);
    auto record = [&](vellum::DrawList& list, bool pixelSizes) {
        list.setViewport({1024, 768}, pixelSizes ? 1024 : 0, pixelSizes ? 768 : 0);
        auto at = [](float x, float y) { return vellum::AffineTransform::translation(x, y); };
        const Color4B white{255, 255, 255, 255};
        list.drawQuad(picture, vellum::BlendMode::Alpha, at(100, 100), {0, 0, 33, 33}, whole, white);
        list.drawQuad(picture, vellum::BlendMode::Alpha, at(301, 100), {0, 0, 33, 33}, whole, white, true, true);
        list.drawQuad(picture, vellum::BlendMode::Alpha, at(500, 300), {0, 0, 99, 99}, whole, {255, 200, 150, 170});
        list.drawQuad(picture, vellum::BlendMode::Alpha, at(120, 500), {0, 0, 20, 10},
                      {5.0f / 33, 3.0f / 33, 20.0f / 33, 10.0f / 33}, white);
    };
    vellum::DrawList exact, filtered;
    record(exact, true);
    record(filtered, false);
    std::vector<bool> runs;
    for (const auto& b : exact.batches()) runs.push_back(b.pixelExact);
    ASSERT_EQ(runs, (std::vector<bool>{true, false, true}));

    for (desktop::GlContext kind : kContexts) {
        Frame nearest = drawOn(kind, exact);
        Frame linear = drawOn(kind, filtered);
        ASSERT_EQ(nearest.width, 1024);
        ASSERT_EQ(nearest.rgba.size(), linear.rgba.size());
        size_t differ = 0, lit = 0;
        int worst = 0;
        for (size_t i = 0; i < linear.rgba.size(); i += 4) {
            int diff = 0;
            for (int c = 0; c < 3; ++c) diff = std::max(diff, std::abs(nearest.rgba[i + c] - linear.rgba[i + c]));
            worst = std::max(worst, diff);
            differ += diff != 0;
            lit += linear.rgba[i] || linear.rgba[i + 1] || linear.rgba[i + 2];
        }
        const char* name = nameOf(kind);
        EXPECT_GT(lit, 33u * 33 * 2 + 99 * 99) << name;
        // Filtering rounds its weights; at a texel centre that is a step at most, on a few pixels.
        EXPECT_LE(worst, 1) << name << ": " << differ << " pixels differ";
        EXPECT_LE(differ, 20u) << name;
    }
}

// Opaque runs drawn front to back over a depth buffer, then the blended ones in order, leave every
// pixel as drawing the batches in order leaves it: opaque over blended over opaque, a split picture
// (unblended interior, blended cells) turned and overlapping, a faded copy, an additive one.
TEST_F(Gles2RendererTest, OpaqueRunsFrontToBackLeaveWhatDrawingInOrderLeaves) {
    vellum::Texture* room = gradientTexture(64);
    room->setOpaqueInterior({4, 4, 56, 56});
    std::vector<uint8_t> px(64 * 64 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = static_cast<uint8_t>(i * 7), px[i + 1] = static_cast<uint8_t>(i / 64), px[i + 2] = 90;
        px[i + 3] = 255;
    }
    vellum::Texture* wall = vellum::Texture::createWithPixels(64, 64, std::move(px), "wall");
    wall->markOpaque();
    vellum::DrawList list;
    list.setViewport({1024, 768}, 1024, 768);
    const vellum::Rect whole(0, 0, 1, 1);
    const Color4B white{255, 255, 255, 255};
    auto at = [](float x, float y, float turn = 0, float scale = 1) {
        const float c = std::cos(turn) * scale, s = std::sin(turn) * scale;
        return vellum::AffineTransform{c, s, -s, c, x, y};
    };
    list.drawQuad(wall, vellum::BlendMode::Alpha, at(0, 0, 0, 16), {0, 0, 64, 64}, whole, white);
    // In the same run, over the one before it, and the screen again (the opaque runs cover more
    // than two screens, where the depth buffer pays).
    list.drawQuad(wall, vellum::BlendMode::Alpha, at(50, 60, 0.1f, 4), {0, 0, 64, 64}, whole, {90, 90, 255, 255});
    list.drawQuad(wall, vellum::BlendMode::Alpha, at(0, 0, 0, 16), {0, 0, 64, 64}, whole, {255, 230, 200, 255});
    list.drawQuad(room, vellum::BlendMode::Alpha, at(100, 100, 0, 5), {0, 0, 64, 64}, whole, {255, 255, 255, 160});
    list.drawQuad(wall, vellum::BlendMode::Alpha, at(300, 200, 0.3f, 3), {0, 0, 64, 64}, whole, {200, 255, 180, 255});
    list.drawQuad(room, vellum::BlendMode::Alpha, at(250, 150, -0.2f, 6), {0, 0, 64, 64}, whole, white);
    list.drawQuad(nullptr, vellum::BlendMode::Alpha, at(400, 300), {0, 0, 300, 200}, whole, {20, 200, 40, 255});
    list.drawQuad(room, vellum::BlendMode::Additive, at(350, 250, 0, 4), {0, 0, 64, 64}, whole, white);
    list.drawQuad(room, vellum::BlendMode::Alpha, at(600, 100, 0, 4), {0, 0, 64, 64}, whole, white, true);
    size_t opaque = 0;
    for (const auto& b : list.batches()) opaque += b.opaque;
    ASSERT_GE(opaque, 4u);

    for (desktop::GlContext kind : kContexts) {
        Frame frontToBack = drawOn(kind, list);
        vellum::drawSavings::setEnabled(false);
        Frame inOrder = drawOn(kind, list);
        vellum::drawSavings::setEnabled(true);
        ASSERT_EQ(frontToBack.width, 1024);
        ASSERT_EQ(frontToBack.rgba.size(), inOrder.rgba.size());
        size_t differ = 0;
        for (size_t i = 0; i < inOrder.rgba.size(); i += 4)
            differ += !std::equal(&inOrder.rgba[i], &inOrder.rgba[i] + 3, &frontToBack.rgba[i]);
        EXPECT_EQ(differ, 0u) << nameOf(kind);
    }
}

}  // namespace
