#include "toolkit/CaptionNode.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "media/Font.h"
#include "render/Renderer.h"
#include "toolkit/Captions.h"
#include "toolkit/Layout.h"

using namespace vellum;

namespace {
constexpr const char* kFont = "Arial Rounded MT Bold";  // the game's rounded face
constexpr int kPadX = 28, kPadY = 14;
constexpr float kCorner = 22;
constexpr Color4B kBox{24, 28, 48, 255};  // opaque: nothing of the scene shows through the letters

float widthOf(const std::string& line) {
    return FontLibrary::instance().measure(line, kFont, CaptionNode::kFontSize, false).width;
}

// Words fill a line while it fits; a word wider than a line stands alone.
std::string wrapped(const std::string& text) {
    std::istringstream words(text);
    std::string out, line, word;
    while (words >> word) {
        std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && widthOf(longer) > CaptionNode::kMaxTextWidth) {
            out += line + "\n";
            line = word;
        } else {
            line = longer;
        }
    }
    return out + line;
}

// How much of the pixel centred at (x, y) the box covers: from the centre's distance to the edge
// of a w x h box with corners of radius r, half a pixel of smoothing each side.
float boxCoverage(float x, float y, float w, float h, float r) {
    float qx = std::abs(x - w / 2) - (w / 2 - r), qy = std::abs(y - h / 2) - (h / 2 - r);
    float outside = qx > 0 && qy > 0 ? std::hypot(qx, qy) - r : std::max(qx, qy) - r;
    return std::clamp(0.5f - outside, 0.0f, 1.0f);
}

// The text drawn in white over the box. Only the corners are partly covered; only the text's
// own pixels need mixing.
Texture* captionPicture(const std::string& lines) {
    RefPtr<Texture> text(FontLibrary::instance().render(lines, kFont, CaptionNode::kFontSize, false, TextHAlignment::Center));
    int tw = text ? text->width() : 0, th = text ? text->height() : 0;
    int w = tw + 2 * kPadX, h = th + 2 * kPadY;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    auto at = [&](int x, int y) { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; };
    const uint8_t fill[4] = {kBox.r, kBox.g, kBox.b, kBox.a};
    for (size_t i = 0; i < rgba.size(); i += 4) std::copy_n(fill, 4, &rgba[i]);
    int corner = static_cast<int>(std::ceil(kCorner)) + 1;
    for (int y = 0; y < h; ++y) {
        if (y >= corner && y < h - corner) continue;
        for (int x = 0; x < w; ++x) {
            if (x == corner) x = std::max(corner, w - corner);
            float c = boxCoverage(x + 0.5f, y + 0.5f, float(w), float(h), kCorner);
            at(x, y)[3] = static_cast<uint8_t>(std::lround(kBox.a * c));
        }
    }
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) {
            uint8_t ink = text->pixels()[(static_cast<size_t>(ty) * tw + tx) * 4 + 3];
            if (ink == 0) continue;
            uint8_t* p = at(tx + kPadX, ty + kPadY);
            float i = ink / 255.0f, box = p[3] / 255.0f * (1 - i), a = i + box;
            for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::lround((255 * i + p[k] * box) / a));
            p[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    return Texture::createWithPixels(w, h, std::move(rgba), "caption \"" + lines + "\"");
}
}  // namespace

CaptionNode* CaptionNode::create(const std::string& text) { return createAutoreleased<CaptionNode>(text); }

bool CaptionNode::init(const std::string& text) {
    text_ = text;
    picture_ = captionPicture(wrapped(text));
    setContentSize({float(picture_->width()), float(picture_->height())});
    setAnchorPoint({0.5f, 0.0f});
    setPosition(layout::win().width / 2, kBottomMargin);
    return true;
}

void CaptionNode::draw(Renderer& renderer, const AffineTransform& toWorld) {
    Size s = getContentSize();
    renderer.drawQuad(picture_.get(), BlendMode::Alpha, toWorld, Rect(0, 0, s.width, s.height), Rect(0, 0, 1, 1),
                      Color4B{255, 255, 255, getOpacity()});
}

void CaptionNode::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void CaptionNode::onExit() {
    Node::onExit();
    Captions::instance().nodeLeft(this);
}

void CaptionNode::update(float) { Captions::instance().frame(); }

void CaptionNode::describe(nlohmann::json& record) const { record["text"] = text_; }
