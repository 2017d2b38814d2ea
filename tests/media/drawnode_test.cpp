/*
 * Checks the shapes a draw node makes by looking at its triangles, not at pixels. A test draws
 * segments, records the batches the node sends and asks whether chosen points lie in any of the
 * triangles, so it does not depend on how a segment is cut up. Colours, opacity, clearing and the
 * limits of 16-bit indices are read from the same recorded batches.
 */
#include "MediaTest.h"
#include "scene/DrawNode.h"

using namespace vellum;

namespace {

using DrawNodeTest = MediaTest;

// True if p is on the same side of all three edges, whichever way round the corners run. A point
// on an edge gives a zero, which counts for neither sign, so the border belongs to the triangle.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    auto side = [](Vec2 p, Vec2 q, Vec2 r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
    float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

bool covers(const RecordingRenderer& r, Vec2 p) {
    for (auto& call : r.calls)
        for (size_t i = 0; i + 2 < call.indices.size(); i += 3) {
            auto at = [&](size_t k) {
                // Indices count from the start of their own batch, so they are looked up in that
                // call's vertices.
                const Vertex& v = call.vertices[call.indices[i + k]];
                return Vec2(v.x, v.y);
            };
            if (inTriangle(p, at(0), at(1), at(2))) return true;
        }
    return false;
}

}  // namespace

TEST_F(DrawNodeTest, ASegmentCoversItsRadiusAroundTheLineWithRoundEnds) {
    auto* line = DrawNode::create();
    scene->addChild(line);
    line->drawSegment({0, 0}, {100, 0}, 5, Color4F{189 / 255.0f, 80 / 255.0f, 44 / 255.0f, 1});
    RecordingRenderer r;
    r.drawScene(line);
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].texture, nullptr);
    EXPECT_EQ(r.calls[0].vertices[0].color, (Color4B{189, 80, 44, 255}));
    struct Probe {
        Vec2 p;
        bool inside;
    };
    // The diagonal probes tell a round end from a square one: (-3, 3) is 4.24 from the end point
    // and inside radius 5, (-4, 4) is 5.66 away and outside, though a square end would cover it.
    for (Probe probe : {Probe{{50, 4.9f}, true}, Probe{{50, 5.2f}, false}, Probe{{-4.5f, 0}, true},
                        Probe{{104.5f, 0}, true}, Probe{{-3, 3}, true}, Probe{{-4, 4}, false},
                        Probe{{105.5f, 0}, false}}) {
        SCOPED_TRACE(testing::Message() << probe.p.x << "," << probe.p.y);
        EXPECT_EQ(covers(r, probe.p), probe.inside);
    }
}

TEST_F(DrawNodeTest, ClearRemovesWhatWasDrawnAndTheLineWidthDefaultsToTwo) {
    auto* node = DrawNode::create();
    scene->addChild(node);
    EXPECT_EQ(node->getLineWidth(), 2.0f);
    node->drawLine({0, 0}, {10, 10}, Color4F{});
    node->drawSegment({0, 0}, {10, 0}, 10, Color4F{});
    node->setOpacity(51);
    RecordingRenderer r;
    r.drawScene(node);
    EXPECT_EQ(node->segmentCount(), 2u);
    nlohmann::json record;
    node->describe(record);  // what the tree dump lists
    EXPECT_EQ(record["segments"], nlohmann::json::parse("[[0, 0, 10, 10], [0, 0, 10, 0]]"));
    // Only the thick segment reaches this point: it is 9 from that line, within the radius of 10,
    // but about 2.8 from the diagonal, which is 2 wide.
    EXPECT_TRUE(covers(r, {5, 9}));
    EXPECT_EQ(r.calls[0].vertices[0].color.a, 51);
    node->clear();
    r.drawScene(node);
    EXPECT_EQ(node->segmentCount(), 0u);
    // The record still holds the two old segments, so describe has to overwrite them with an empty
    // list.
    node->describe(record);
    EXPECT_TRUE(record["segments"].empty());
    EXPECT_TRUE(r.calls.empty());
}

TEST_F(DrawNodeTest, ManySegmentsGoOutInBatchesThatSixteenBitIndicesCanAddress) {
    auto* node = DrawNode::create();
    scene->addChild(node);
    for (int i = 0; i < 4000; ++i) node->drawSegment({0, static_cast<float>(i)}, {10, static_cast<float>(i)}, 0.4f, Color4F{});
    RecordingRenderer r;
    r.drawScene(node);
    ASSERT_GT(r.calls.size(), 1u);
    for (auto& call : r.calls) {
        EXPECT_LE(call.vertices.size(), 65536u);
        for (uint16_t i : call.indices) ASSERT_LT(i, call.vertices.size());
    }
    // This point is on the last segment, so the final, partly filled batch must go out too.
    EXPECT_TRUE(covers(r, {5, 3999}));
}
