#include "render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "base/DrawSavings.h"
#include "media/Texture.h"
#include "render/QuadVertices.h"

namespace vellum {

namespace {
// A quad's two triangles over its corners from `base` on.
void quadIndicesAt(int32_t* out, int32_t base) {
    const int32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    for (int k = 0; k < 6; ++k) out[k] = quad[k];
}

// Coordinates over the whole picture to coordinates over the pixels a trimmed picture keeps; all
// of a uniform picture is its one texel's centre.
struct StoredUV {
    float su, ou, sv, ov;
    explicit StoredUV(const Texture& t)
        : su(t.isUniform() ? 0 : static_cast<float>(t.sourceWidth()) / static_cast<float>(t.width())),
          ou(t.isUniform() ? 0.5f : -static_cast<float>(t.boxX()) / static_cast<float>(t.width())),
          sv(t.isUniform() ? 0 : static_cast<float>(t.sourceHeight()) / static_cast<float>(t.height())),
          ov(t.isUniform() ? 0.5f : -static_cast<float>(t.boxY()) / static_cast<float>(t.height())) {}
    Rect operator()(const Rect& uv) const {
        return Rect(uv.origin.x * su + ou, uv.origin.y * sv + ov, uv.size.width * su, uv.size.height * sv);
    }
};

// The same for a mesh's vertices, in double precision: a skeleton's coordinates are the atlas
// page's, and each is moved once, rounded once.
void mapToStored(const Texture& t, Vertex* v, size_t n) {
    if (t.isUniform()) {
        for (size_t i = 0; i < n; ++i) v[i].u = v[i].v = 0.5f;
        return;
    }
    const double sw = t.sourceWidth(), sh = t.sourceHeight(), w = t.width(), h = t.height();
    const double tx = t.boxX(), ty = t.boxY();
    for (size_t i = 0; i < n; ++i) {
        v[i].u = static_cast<float>((v[i].u * sw - tx) / w);
        v[i].v = static_cast<float>((v[i].v * sh - ty) / h);
    }
}

// Blending with the normal and additive modes weighs the source by its alpha: at 0 it adds
// nothing. Premultiplied colours add theirs whatever the alpha.
bool invisibleAt(Color4B color, BlendMode blend) { return color.a == 0 && blend != BlendMode::Premultiplied; }
}  // namespace

DrawList::DrawList() : savings_(drawSavings::enabled()) {}

void DrawList::drawTriangles(const Texture* texture, BlendMode blend, const Vertex* vertices, size_t vertexCount,
                             const uint16_t* indices, size_t indexCount) {
    if (!vertices || vertexCount == 0 || !indices || indexCount < 3) return;
    indexCount -= indexCount % 3;  // a stray index cannot make a triangle
    if (!inRange(indices, indexCount, vertexCount)) return;
    appendTriangles(batchFor(texture, blend, /*opaque=*/false, /*quads=*/false, vertices_.size()), texture, vertices,
                    vertexCount, indices, indexCount);
}

void DrawList::drawTintedTriangles(const Texture* texture, BlendMode blend, const Vertex* vertices,
                                   const Color4B* darks, size_t vertexCount, const uint16_t* indices,
                                   size_t indexCount) {
    if (!vertices || !darks || vertexCount == 0 || !indices || indexCount < 3) return;
    indexCount -= indexCount % 3;
    if (!inRange(indices, indexCount, vertexCount)) return;
    appendTriangles(batchFor(texture, blend, /*opaque=*/false, /*quads=*/false, vertices_.size(), /*tinted=*/true),
                    texture, vertices, vertexCount, indices, indexCount);
    darks_.append(darks, vertexCount);
}

// An index past the vertices given would read another node's geometry: the call is dropped.
bool DrawList::inRange(const uint16_t* indices, size_t indexCount, size_t vertexCount) {
    for (size_t i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount) return false;
    return true;
}

void DrawList::appendTriangles(Batch& b, const Texture* texture, const Vertex* vertices, size_t vertexCount,
                               const uint16_t* indices, size_t indexCount) {
    if (b.quads) {
        // Triangles join a run of quads: the run's indices are written out from here on.
        indices_.append(quadPattern_.data(), b.indexCount);
        b.quads = false;
    }
    auto base = static_cast<int32_t>(b.vertexCount);
    Vertex* at = vertices_.grow(vertexCount);
    std::copy(vertices, vertices + vertexCount, at);
    if (texture && texture->isTrimmed()) mapToStored(*texture, at, vertexCount);
    int32_t* out = indices_.grow(indexCount);
    for (size_t i = 0; i < indexCount; ++i) out[i] = base + indices[i];
    b.vertexCount += vertexCount;
    b.indexCount += indexCount;
    indexTotal_ += indexCount;
    if (collectArea_) {
        double area = 0;
        for (size_t i = 0; i < indexCount; i += 3) {
            const Vertex &p = vertices[indices[i]], &q = vertices[indices[i + 1]], &r = vertices[indices[i + 2]];
            area += 0.5 * std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x));
        }
        stats_.coveredArea += area;
        stats_.blendedArea += area;  // triangles are always blended
    }
}

void DrawList::drawQuad(const Texture* texture, BlendMode blend, const AffineTransform& toWorld, const Rect& r,
                        const Rect& uv, Color4B color, bool flipX, bool flipY) {
    if (savings_ && invisibleAt(color, blend)) {
        ++stats_.culledQuads;
        return;
    }
    const bool covers = savings_ && blend == BlendMode::Alpha && color.a == 255;
    if (covers && texture && !texture->opaqueInterior().empty() &&
        drawSplit(*texture, toWorld, r, uv, color, flipX, flipY))
        return;
    Vertex* corners = vertices_.grow(4);
    quadVertices(corners, toWorld, r, texture && texture->isTrimmed() ? StoredUV(*texture)(uv) : uv, color, flipX,
                 flipY);
    addQuad(texture, blend, covers && (!texture || texture->isOpaque()));
}

namespace {
// A split quad's pieces: the cells of the grid its edges and its interior's make (columns and
// rows 0 to 3, the interior between 1 and 2). Whole cells, not strips: a strip's edge would meet
// two cells' corners, and off the axes the rounded corners need not lie on it, leaving a pixel
// uncovered or covered twice.
struct Piece {
    int column, row;
    bool opaque;
};
constexpr Piece kPieces[] = {
    {0, 0, false}, {1, 0, false}, {2, 0, false}, {0, 1, false}, {2, 1, false},
    {0, 2, false}, {1, 2, false}, {2, 2, false}, {1, 1, true},
};

// Where along an edge whose coordinate runs from `from` to `to` the span [a, b] lies, as
// fractions of the edge in rising order, clamped to it.
bool spanAlong(float from, float to, float a, float b, float& lo, float& hi) {
    if (from == to) return false;
    const float fa = (a - from) / (to - from), fb = (b - from) / (to - from);
    lo = std::clamp(std::min(fa, fb), 0.0f, 1.0f);
    hi = std::clamp(std::max(fa, fb), 0.0f, 1.0f);
    return hi > lo;
}
}  // namespace

bool DrawList::drawSplit(const Texture& texture, const AffineTransform& toWorld, const Rect& r, const Rect& uv,
                         Color4B color, bool flipX, bool flipY) {
    float u0 = uv.minX(), u1 = uv.maxX(), v0 = uv.minY(), v1 = uv.maxY();
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    const OpaqueInterior& in = texture.opaqueInterior();
    const auto sw = static_cast<float>(texture.sourceWidth()), sh = static_cast<float>(texture.sourceHeight());
    float across0 = 0, across1 = 0, up0 = 0, up1 = 0;
    // Across the rect u runs from u0 to u1; up it, v runs from v1 to v0 (rows run top-down).
    if (!spanAlong(u0, u1, static_cast<float>(in.x) / sw, static_cast<float>(in.x + in.width) / sw, across0,
                   across1) ||
        !spanAlong(v1, v0, static_cast<float>(in.y) / sh, static_cast<float>(in.y + in.height) / sh, up0, up1))
        return false;  // none of the interior in this quad
    // The corners as quadVertices makes them; every piece takes its corners from one grid, so
    // neighbouring pieces share their edges exactly and no pixel falls between them.
    const Vec2 p0 = toWorld.apply({r.minX(), r.minY()});
    const float w = r.size.width, h = r.size.height;
    const Vec2 across{toWorld.a * w, toWorld.b * w}, up{toWorld.c * h, toWorld.d * h};
    const float columns[4] = {0, across0, across1, 1}, rows[4] = {0, up0, up1, 1};
    Vertex grid[4][4];
    const bool trimmed = texture.isTrimmed();
    const StoredUV stored(texture);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const Vec2 p = p0 + across * columns[i] + up * rows[j];
            float u = u0 + (u1 - u0) * columns[i], v = v1 + (v0 - v1) * rows[j];
            if (trimmed) {
                u = u * stored.su + stored.ou;
                v = v * stored.sv + stored.ov;
            }
            grid[j][i] = {p.x, p.y, u, v, color};
        }
    Vertex whole[4] = {grid[0][0], grid[0][3], grid[3][3], grid[3][0]};
    if (offScreen(whole)) {
        ++stats_.culledQuads;
        return true;
    }
    for (const Piece& piece : kPieces) {
        const int i = piece.column, j = piece.row;
        if (columns[i + 1] <= columns[i] || rows[j + 1] <= rows[j]) continue;
        Vertex* c = vertices_.grow(4);
        c[0] = grid[j][i];
        c[1] = grid[j][i + 1];
        c[2] = grid[j + 1][i + 1];
        c[3] = grid[j + 1][i];
        addQuad(&texture, BlendMode::Alpha, piece.opaque);
    }
    return true;
}

void DrawList::addQuad(const Texture* texture, BlendMode blend, bool opaque) {
    const Vertex* corners = vertices_.data() + vertices_.size() - 4;
    if (savings_ && offScreen(corners)) {
        vertices_.shrink(4);
        ++stats_.culledQuads;
        return;
    }
    const bool exact = savings_ && texture && pixelsX_ > 0 && pixelExact(corners, *texture);
    Batch& b = batchFor(texture, blend, opaque, /*quads=*/true, vertices_.size() - 4, /*tinted=*/false, exact);
    auto base = static_cast<int32_t>(b.vertexCount);
    b.vertexCount += 4;
    b.indexCount += 6;
    indexTotal_ += 6;
    ++stats_.quads;
    if (opaque) ++stats_.unblendedQuads;
    if (exact) ++stats_.exactQuads;
    if (collectArea_ || opaque) {
        const double area = onScreenArea(corners);
        if (opaque) stats_.unblendedArea += area;
        if (collectArea_) {
            stats_.coveredArea += area;
            if (!opaque) stats_.blendedArea += area;
        }
    }
    if (b.quads) {
        if (b.indexCount > quadPattern_.size()) extendQuadPattern();
        return;
    }
    quadIndicesAt(indices_.grow(6), base);
}

void DrawList::setViewport(Size design, int pixelWidth, int pixelHeight) {
    viewport_ = design;
    const bool known = design.width > 0 && design.height > 0 && pixelWidth > 0 && pixelHeight > 0;
    pixelsX_ = known ? static_cast<float>(pixelWidth) / design.width : 0;
    pixelsY_ = known ? static_cast<float>(pixelHeight) / design.height : 0;
}

namespace {
// Positions and coordinates carry float error; within a thousandth of a pixel (or texel) linear
// filtering's weights still round to what nearest takes.
constexpr float kPixelEpsilon = 1e-3f;
bool whole(float x) { return std::fabs(x - std::nearbyint(x)) < kPixelEpsilon; }
bool same(float a, float b) { return std::fabs(a - b) < kPixelEpsilon; }
}  // namespace

bool DrawList::pixelExact(const Vertex* c, const Texture& t) const {
    const auto w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
    if (w == 1 && h == 1) return true;  // clamped, one texel reads the same wherever it is sampled
    // Corners 0 -> 1 run along the rect's width, 0 -> 3 along its height (render/QuadVertices.h);
    // the texture coordinates follow the same edges. Upright, so the edges lie on the axes.
    const float x0 = c[0].x * pixelsX_, y0 = c[0].y * pixelsY_;
    const float across = c[1].x * pixelsX_ - x0, up = c[3].y * pixelsY_ - y0;
    if (!same(c[1].y * pixelsY_, y0) || !same(c[3].x * pixelsX_, x0)) return false;
    // One texel a pixel, either way round (a flip reverses the coordinates).
    if (!same(std::fabs(across), std::fabs((c[1].u - c[0].u) * w)) ||
        !same(std::fabs(up), std::fabs((c[3].v - c[0].v) * h)))
        return false;
    // On whole pixels and whole texels: pixel centres then meet texel centres.
    return whole(x0) && whole(y0) && whole(across) && whole(up) && whole(c[0].u * w) && whole(c[0].v * h);
}

bool DrawList::offScreen(const Vertex* c) const {
    if (viewport_.width <= 0 || viewport_.height <= 0) return false;
    const auto [minX, maxX] = std::minmax({c[0].x, c[1].x, c[2].x, c[3].x});
    const auto [minY, maxY] = std::minmax({c[0].y, c[1].y, c[2].y, c[3].y});
    // An edge on the border covers no pixel centre.
    return maxX <= 0 || maxY <= 0 || minX >= viewport_.width || minY >= viewport_.height;
}

double DrawList::onScreenArea(const Vertex* c) const {
    // The corners make a parallelogram; of a part off-screen, the share its bounding box loses
    // is taken off (exact for the upright quads most pictures are).
    const double area = std::fabs(static_cast<double>(c[1].x - c[0].x) * (c[3].y - c[0].y) -
                                  static_cast<double>(c[1].y - c[0].y) * (c[3].x - c[0].x));
    if (viewport_.width <= 0 || viewport_.height <= 0 || area <= 0) return area;
    const auto [minX, maxX] = std::minmax({c[0].x, c[1].x, c[2].x, c[3].x});
    const auto [minY, maxY] = std::minmax({c[0].y, c[1].y, c[2].y, c[3].y});
    const double box = static_cast<double>(maxX - minX) * (maxY - minY);
    const double w = std::min(maxX, viewport_.width) - std::max(minX, 0.0f);
    const double h = std::min(maxY, viewport_.height) - std::max(minY, 0.0f);
    if (w <= 0 || h <= 0) return 0;
    return box > 0 ? area * (w * h / box) : area;
}

double DrawList::overdraw() const {
    const double screen = static_cast<double>(viewport_.width) * viewport_.height;
    return screen > 0 ? stats_.coveredArea / screen : 0;
}

double DrawList::blended() const {
    const double screen = static_cast<double>(viewport_.width) * viewport_.height;
    return screen > 0 ? stats_.blendedArea / screen : 0;
}

double DrawList::unblended() const {
    const double screen = static_cast<double>(viewport_.width) * viewport_.height;
    return screen > 0 ? stats_.unblendedArea / screen : 0;
}

void DrawList::extendQuadPattern() {
    const auto quads = static_cast<int32_t>(quadPattern_.size() / 6);
    int32_t* out = quadPattern_.grow(static_cast<size_t>(quads) * 6 + 6 * 256);
    for (int32_t q = 0; q < quads + 256; ++q, out += 6) quadIndicesAt(out, (quads + q) * 4);
}

const int32_t* DrawList::indicesOf(const Batch& b) const {
    return b.quads ? quadPattern_.data() : indices_.data() + b.firstIndex;
}

DrawList::Batch& DrawList::batchFor(const Texture* texture, BlendMode blend, bool opaque, bool quads,
                                    size_t firstVertex, bool tinted, bool pixelExact) {
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().blend != blend ||
        batches_.back().opaque != opaque || batches_.back().tinted != tinted ||
        batches_.back().pixelExact != pixelExact) {
        Batch b;
        b.texture = texture;
        b.blend = blend;
        b.opaque = opaque;
        b.pixelExact = pixelExact;
        b.quads = quads;
        b.tinted = tinted;
        b.firstDark = darks_.size();
        b.firstVertex = firstVertex;
        b.firstIndex = indices_.size();
        batches_.push_back(b);
    }
    return batches_.back();
}

void DrawList::clear() {
    vertices_.clear();
    darks_.clear();
    indices_.clear();
    batches_.clear();
    indexTotal_ = 0;
    stats_ = {};
    savings_ = drawSavings::enabled();
}

}  // namespace vellum
