#pragma once
#include <cstdint>
#include <vector>

#include "render/Renderer.h"
#include "scene/Node.h"

namespace vellum {

// Lines drawn in the node's own space: segments are thick lines with round ends, kept until
// clear(). Drawn as untextured triangles, a quad per segment and a fan for each end.
class DrawNode : public Node {
public:
    static constexpr float kDefaultLineWidth = 2.0f;

    static DrawNode* create(float defaultLineWidth = kDefaultLineWidth);
    using Node::init;  // the plain init() stays callable beside this one
    bool init(float defaultLineWidth);

    // A line from `from` to `to`, `radius` thick on each side, ends rounded with that radius.
    void drawSegment(Vec2 from, Vec2 to, float radius, Color4F color);
    // A segment of the node's line width.
    void drawLine(Vec2 from, Vec2 to, Color4F color) { drawSegment(from, to, lineWidth_ / 2, color); }
    void clear();
    void setLineWidth(float width) { lineWidth_ = width; }
    float getLineWidth() const { return lineWidth_; }
    // The segments drawn since the last clear(), as asked for (before any ends are added).
    struct Segment {
        Vec2 from, to;
        float radius;
    };
    size_t segmentCount() const { return segments_.size(); }
    const std::vector<Segment>& segments() const { return segments_; }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;
    // The tree dump lists the segments as [x1, y1, x2, y2] in the node's space.
    void describe(nlohmann::json& record) const override;

private:
    // Index lists are 16-bit, so the triangles go out in batches of at most 65536 vertices.
    struct Batch {
        std::vector<Vertex> vertices;  // in node space
        std::vector<uint16_t> indices;
    };
    std::vector<Batch> batches_;
    std::vector<Vertex> scratch_;
    std::vector<Segment> segments_;
    float lineWidth_ = kDefaultLineWidth;
};

}  // namespace vellum
