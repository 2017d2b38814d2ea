#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Color.h"
#include "director/Application.h"
#include "director/Director.h"
#include "media/FileLookup.h"
#include "scene/Scene.h"

namespace vellum {
class DrawList;
class Texture;
}  // namespace vellum

namespace desktop {
class DesktopWindow;
}

namespace desktop_test {

// Starts a private Xvfb the first time it is asked (and stops it when the program ends), and
// points DISPLAY at it. False with the reason when no X server can be started.
bool virtualDisplay(std::string& why);

// A game of one scene: the design space set as the game sets it, the scene built by `build`.
class TestApp : public vellum::Application {
public:
    std::function<void(vellum::Scene*)> build;
    int backgrounds = 0, foregrounds = 0;

    bool onLaunchFinished() override;
    void onEnteredBackground() override { ++backgrounds; }
    void onWillEnterForeground() override { ++foregrounds; }
};

// A frame read back: RGBA rows from the top.
struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // The pixel showing design point (x, y) of the 1024 x 768 design space, stretched over the frame.
    vellum::Color4B atDesign(float x, float y) const;
    vellum::Color4B atPixel(int x, int y) const;
};
bool readPng(const std::string& path, Frame& out);
// A recorded list drawn on the window's renderer over black (the 1024 x 768 design space stretched
// over the drawable), and read back.
Frame drawList(desktop::DesktopWindow& window, const vellum::DrawList& list);

// Colours compared per channel within a tolerance (software rasterisers round differently).
testing::AssertionResult near(vellum::Color4B actual, vellum::Color4B expected, int tolerance = 8);

// A solid picture of one colour, outside the texture cache.
vellum::Texture* solidTexture(vellum::Color4B color, int width = 16, int height = 16);

// A fresh temporary folder for one test's files.
std::string scratchDir(const std::string& name);

// A text file's lines (none when it cannot be read).
std::vector<std::string> fileLines(const std::string& path);

// The built pack as the asset folder: labels draw in its fonts.
class DesktopEngineTest : public ::testing::Test {
protected:
    void SetUp() override { vellum::FileLookup::instance().setSearchPaths({BUILD_DIR "/assets"}); }
    void TearDown() override { vellum::Director::getInstance()->reset(); }
};

}  // namespace desktop_test
