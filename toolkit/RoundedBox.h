#pragma once
// A filled box with rounded corners, drawn as one untextured triangle fan over its content size
// (lower-left corner at the node's origin; anchor as for any node).
#include <vector>

#include "render/Renderer.h"
#include "scene/Node.h"

class RoundedBox : public vellum::Node {
public:
    static RoundedBox* create(vellum::Size size, float radius, vellum::Color4B color);
    bool init(vellum::Size size, float radius, vellum::Color4B color);

    void draw(vellum::Renderer& renderer, const vellum::AffineTransform& toWorld) override;

private:
    std::vector<vellum::Vertex> outline_;  // centre first, then the rim, closed
    std::vector<vellum::Vertex> scratch_;
    std::vector<uint16_t> indices_;
};
