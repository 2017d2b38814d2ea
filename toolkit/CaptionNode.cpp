#include "toolkit/CaptionNode.h"

#include <sstream>
#include <vector>

#include "media/Font.h"
#include "scene/Label.h"
#include "toolkit/Captions.h"
#include "toolkit/Layout.h"
#include "toolkit/RoundedBox.h"

using namespace vellum;

namespace {
constexpr const char* kFont = "Arial Rounded MT Bold";  // the game's rounded face
constexpr float kPadX = 28, kPadY = 14, kCorner = 22;
constexpr Color4B kBox{24, 28, 48, 225};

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
}  // namespace

CaptionNode* CaptionNode::create(const std::string& text) { return createAutoreleased<CaptionNode>(text); }

bool CaptionNode::init(const std::string& text) {
    text_ = text;
    auto* label = Label::createWithSystemFont(wrapped(text), kFont, kFontSize, TextHAlignment::Center);
    Size textSize = label->getContentSize();
    Size boxSize{textSize.width + 2 * kPadX, textSize.height + 2 * kPadY};
    setContentSize(boxSize);
    setAnchorPoint({0.5f, 0.0f});
    setPosition(layout::win().width / 2, kBottomMargin);
    addChild(RoundedBox::create(boxSize, kCorner, kBox));
    label->setPosition(boxSize.width / 2, boxSize.height / 2);
    addChild(label, 1);
    return true;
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
