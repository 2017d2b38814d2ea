/*
 * Turns thick round-ended lines into triangles once, when they are added, and sends them out again
 * on every draw. Geometry stays in node space, so moving or fading the node rebuilds nothing:
 * draw() applies the transform and opacity to a scratch copy. A parallel list of plain segments
 * serves the tree dump and is cleared together with the triangles.
 */
#include "scene/DrawNode.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace vellum {

namespace {
constexpr int kCapSteps = 8;  // triangles in each half-circle end
// The quad's 4 corners, then for each end a centre and kCapSteps + 1 rim points: 4 + 2 * 10 = 24.
constexpr size_t kVerticesPerSegment = 4 + 2 * (kCapSteps + 2);
constexpr size_t kMaxBatchVertices = 65536;

uint8_t channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

DrawNode* DrawNode::create(float defaultLineWidth) { return createAutoreleased<DrawNode>(defaultLineWidth); }

bool DrawNode::init(float defaultLineWidth) {
    lineWidth_ = defaultLineWidth;
    return true;
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4F color) {
    // Written as a negation so that a NaN radius is refused along with zero and negative ones.
    if (!(radius > 0)) return;
    // A segment never straddles two batches, since its indices count from its own base. At 24
    // vertices each, 2730 segments (65520 vertices) fit, so every index stays within 16 bits.
    if (batches_.empty() || batches_.back().vertices.size() + kVerticesPerSegment > kMaxBatchVertices)
        batches_.emplace_back();
    Batch& b = batches_.back();
    Color4B c{channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
    Vec2 d = to - from;
    float len = d.length();
    Vec2 dir = len > 0 ? d / len : Vec2{1, 0};  // a dot is two half-circles
    Vec2 n{-dir.y * radius, dir.x * radius};
    auto base = static_cast<uint16_t>(b.vertices.size());
    auto add = [&](Vec2 p) { b.vertices.push_back(Vertex{p.x, p.y, 0, 0, c}); };
    auto tri = [&](int i, int j, int k) {
        for (int v : {i, j, k}) b.indices.push_back(static_cast<uint16_t>(base + v));
    };
    add(from + n);
    add(from - n);
    add(to - n);
    add(to + n);
    tri(0, 1, 2);
    tri(0, 2, 3);
    // Half-circle fans: around `from` from +n over the back to -n, around `to` from -n to +n.
    float start = std::atan2(n.y, n.x);
    for (int end = 0; end < 2; ++end) {
        Vec2 centre = end == 0 ? from : to;
        int first = static_cast<int>(b.vertices.size() - base);
        add(centre);
        for (int s = 0; s <= kCapSteps; ++s) {
            // For a line pointing right, start is 90 degrees: the first end sweeps 90 to 270, the
            // second 270 to 450.
            float a = start + kPi * (static_cast<float>(s) / kCapSteps + static_cast<float>(end));
            add(centre + Vec2{std::cos(a), std::sin(a)} * radius);
        }
        for (int s = 0; s < kCapSteps; ++s) tri(first, first + 1 + s, first + 2 + s);
    }
    segments_.push_back({from, to, radius});
}

void DrawNode::clear() {
    batches_.clear();
    segments_.clear();
}

void DrawNode::describe(nlohmann::json& record) const {
    nlohmann::json list = nlohmann::json::array();
    for (const Segment& s : segments_) list.push_back({s.from.x, s.from.y, s.to.x, s.to.y});
    record["segments"] = std::move(list);
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& toWorld) {
    uint8_t opacity = getOpacity();
    for (const Batch& b : batches_) {
        scratch_.resize(b.vertices.size());
        for (size_t i = 0; i < b.vertices.size(); ++i) {
            Vertex v = b.vertices[i];
            Vec2 p = toWorld.apply({v.x, v.y});
            v.x = p.x;
            v.y = p.y;
            // Scales the stored alpha in int arithmetic, rounding down: 200 at opacity 128 gives
            // 100.
            v.color.a = static_cast<uint8_t>(v.color.a * opacity / 255);
            scratch_[i] = v;
        }
        renderer.drawTriangles(nullptr, BlendMode::Alpha, scratch_.data(), scratch_.size(), b.indices.data(),
                               b.indices.size());
    }
}

}  // namespace vellum
