#pragma once
// The caption on screen: the text in the game's rounded font, white on a dark rounded box,
// centred at the bottom of the design space, below every control a child touches there. Long
// lines wrap at word breaks. Box and text are one picture, made once, so a standing caption
// costs one quad a frame.
#include <string>

#include "base/Ref.h"
#include "media/Texture.h"
#include "scene/Node.h"

class CaptionNode : public vellum::Node {
public:
    static constexpr float kFontSize = 36;
    static constexpr float kMaxTextWidth = 740;  // the box stays clear of phase 2's side panel
    static constexpr float kBottomMargin = 14;

    static CaptionNode* create(const std::string& text);
    using vellum::Node::init;  // the plain init() stays callable beside this one
    bool init(const std::string& text);

    const std::string& text() const { return text_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(vellum::Renderer& renderer, const vellum::AffineTransform& toWorld) override;
    void describe(nlohmann::json& record) const override;

private:
    std::string text_;
    vellum::RefPtr<vellum::Texture> picture_;
};
