#pragma once
#include <string>

#include "media/Font.h"
#include "scene/Node.h"

namespace vellum {

class Texture;

// Text in a system font. Its content size is the measured text (the widest line by all lines);
// the text is drawn in white and tinted by the text colour times the node's colour and opacity.
// The picture of the text is made when first drawn and again only after a change.
class Label : public Node {
public:
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       TextHAlignment hAlign = TextHAlignment::Left,
                                       TextVAlignment vAlign = TextVAlignment::Top);
    using Node::init;  // the plain init() stays callable beside this one
    bool init(const std::string& text, const std::string& fontName, float fontSize, TextHAlignment hAlign,
              TextVAlignment vAlign);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setSystemFontName(const std::string& name);
    const std::string& getSystemFontName() const { return font_; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return size_; }
    // How lines of different length line up; the vertical alignment is kept for a caller to read.
    void setAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    void setTextColor(Color4B color) { textColor_ = color; }
    Color4B getTextColor() const { return textColor_; }
    // The bold file of the font's family, or an emboldened regular face where there is none.
    void enableBold();
    bool isBold() const { return bold_; }

    // The picture of the text, made now if out of date; null for empty text.
    Texture* getTexture();

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;
    void describe(nlohmann::json& record) const override;

private:
    void changed();

    std::string text_, font_;
    float size_ = 12;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    Color4B textColor_;
    bool bold_ = false;
    RefPtr<Texture> texture_;
    bool textureStale_ = true;
};

}  // namespace vellum
