/*
 * Turns drawing into checkable values for the windowed tests. A recorded list goes through the
 * window's renderer and comes back as a Frame, or a PNG file is decoded into one; the Frame is
 * sampled by pixel or design point, and near() judges the colours. TestApp sets the design space
 * before its scene is built and run, and the remaining helpers make plain textures and handle
 * files on disk.
 */
#include "DesktopTest.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include <cstdlib>

#include "desktop/DesktopWindow.h"
#include "media/Texture.h"

namespace desktop_test {

using vellum::Color4B;

bool TestApp::onLaunchFinished() {
    auto* director = vellum::Director::getInstance();
    director->getView()->setDesignResolutionSize(1024, 768, vellum::ResolutionPolicy::ExactFit);
    auto* scene = vellum::Scene::create();
    if (build) build(scene);
    director->runWithScene(scene);
    return true;
}

Color4B Frame::atPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Color4B Frame::atDesign(float x, float y) const {
    int px = static_cast<int>(x * width / 1024.0f);
    // Design y runs up while rows run down, hence the flip: in a 1024 x 768 frame, design (600,
    // 368) reads column 600, row 400. Design y 0 gives row `height`, which atPixel answers with
    // zeros.
    int py = static_cast<int>((768.0f - y) * height / 768.0f);
    return atPixel(px, py);
}

bool readPng(const std::string& path, Frame& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    return vellum::decodeImage(bytes, out.width, out.height, out.rgba, why);
}

Frame drawList(desktop::DesktopWindow& window, const vellum::DrawList& list) {
    Frame f;
    window.video().drawableSize(f.width, f.height);
    auto& r = window.renderer();
    r.clear({0, 0, 0, 255});
    r.draw(list, {1024, 768}, f.width, f.height);
    EXPECT_TRUE(r.readPixels(f.width, f.height, f.rgba)) << "nothing is drawn on this surface";
    return f;
}

testing::AssertionResult near(Color4B a, Color4B e, int tolerance) {
    // Alpha takes no part. With tolerance 8, a channel of 247 matches 255 and 246 does not.
    auto off = [&](uint8_t x, uint8_t y) { return std::abs(int(x) - int(y)) > tolerance; };
    if (off(a.r, e.r) || off(a.g, e.g) || off(a.b, e.b))
        return testing::AssertionFailure() << "got (" << int(a.r) << "," << int(a.g) << "," << int(a.b)
                                           << "), expected (" << int(e.r) << "," << int(e.g) << "," << int(e.b) << ")";
    return testing::AssertionSuccess();
}

vellum::Texture* solidTexture(Color4B c, int width, int height) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    return vellum::Texture::createWithPixels(width, height, std::move(px), "solid");
}

std::string scratchDir(const std::string& name) {
    // The process id keeps test programs running at the same time out of each other's folders.
    auto dir = std::filesystem::temp_directory_path() / ("plumwick-desktop-" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

std::vector<std::string> fileLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

}  // namespace desktop_test
