/*
 * Keeps a label's size current at once but its picture only on demand. Changes to text, font, size
 * or weight pass through changed(), which measures immediately and marks the picture stale;
 * getTexture() renders it when next asked. Colours are applied while drawing, so tinting or fading
 * never renders the text again.
 */
#include "scene/Label.h"

#include <nlohmann/json.hpp>

#include "media/Texture.h"
#include "render/Renderer.h"

namespace vellum {

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   TextHAlignment hAlign, TextVAlignment vAlign) {
    return createAutoreleased<Label>(text, fontName, fontSize, hAlign, vAlign);
}

bool Label::init(const std::string& text, const std::string& fontName, float fontSize, TextHAlignment hAlign,
                 TextVAlignment vAlign) {
    setAnchorPoint({0.5f, 0.5f});
    text_ = text;
    font_ = fontName;
    size_ = fontSize;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    // Comes after the fields are set, as it measures the text from them.
    changed();
    return true;
}

void Label::changed() {
    setContentSize(FontLibrary::instance().measure(text_, font_, size_, bold_));
    textureStale_ = true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    changed();
}

void Label::setSystemFontName(const std::string& name) {
    if (name == font_) return;
    font_ = name;
    changed();
}

void Label::setSystemFontSize(float size) {
    if (size == size_) return;
    size_ = size;
    changed();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    // Alignment leaves the measured size alone, so only the picture goes stale, and only for a
    // horizontal change: render() is not given the vertical one.
    if (h != hAlign_) textureStale_ = true;
    hAlign_ = h;
    vAlign_ = v;
}

void Label::enableBold() {
    if (bold_) return;
    bold_ = true;
    changed();
}

Texture* Label::getTexture() {
    if (textureStale_) {
        texture_ = FontLibrary::instance().render(text_, font_, size_, bold_, hAlign_);
        // Cleared even when the result is null, so a label without a picture is not rendered again
        // until something changes.
        textureStale_ = false;
    }
    return texture_.get();
}

void Label::draw(Renderer& renderer, const AffineTransform& toWorld) {
    Texture* t = getTexture();
    if (!t) return;
    Color3B c = getColor();
    // Multiplies two channels as fractions of 255, rounding down: 255 leaves the other unchanged,
    // 128 with 128 gives 64.
    auto tint = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); };
    Color4B color{tint(c.r, textColor_.r), tint(c.g, textColor_.g), tint(c.b, textColor_.b),
                  tint(getOpacity(), textColor_.a)};
    Size s = getContentSize();
    renderer.drawQuad(t, BlendMode::Alpha, toWorld, Rect(0, 0, s.width, s.height), Rect(0, 0, 1, 1), color);
}

void Label::describe(nlohmann::json& record) const { record["text"] = text_; }

}  // namespace vellum
