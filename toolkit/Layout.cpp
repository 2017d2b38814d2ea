/*
 * Turns the window size into scale factors and builds sprites and labels with them. The factors
 * are worked out anew at each call, but a node keeps the scale it was given when created.
 */
#include "toolkit/Layout.h"

#include "director/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "toolkit/Sound.h"

namespace layout {
vellum::Size win() { return vellum::Director::getInstance()->getWinSize(); }
// A 2048 x 1536 window gives 2048 / 1024 = 2 here and 1536 / 768 = 2 in fy(). A square window
// divides by 1024 in both.
float fx() {
    auto w = win();
    return w.width / (w.width < w.height ? 768.0f : 1024.0f);
}
float fy() {
    auto w = win();
    return w.height / (w.width > w.height ? 768.0f : 1024.0f);
}
float fu() { return (fx() + fy()) / 2; }
}  // namespace layout

vellum::Sprite* createSprite(vellum::Node* parent, const std::string& file, vellum::Vec2 position) {
    auto* sprite = vellum::Sprite::create(file);
    sprite->setPosition(position);
    // Only the picture is scaled; the position is passed on unchanged.
    sprite->setScale(layout::fx(), layout::fy());
    parent->addChild(sprite, 0);
    return sprite;
}

vellum::Label* createLabelSystem(vellum::Node* parent, const std::string& text, const std::string& font, float x,
                                 float y, float size, vellum::Color3B color, int tag) {
    auto* label = vellum::Label::createWithSystemFont(text, font, size);
    label->setAlignment(vellum::TextHAlignment::Left, vellum::TextVAlignment::Top);
    label->setAnchorPoint({0.5f, 0.7f});
    label->setPosition(x, y);
    label->setScale(layout::fx(), layout::fy());
    label->setTag(tag);
    label->setColor(color);
    parent->addChild(label, 1);
    return label;
}

void TapSound() { sound::play("Other button.mp3"); }
void TapButtonSound() { sound::play("tap button1.mp3"); }
