/*
 * Supplies the float value types for points, sizes, rectangles and 2D affine maps, with angle
 * conversion. A map carries points between coordinate spaces, its inverse carries them back, and a
 * Rect can then test the result. NaN is used on purpose: comparisons with it are false, so a point
 * or rectangle from a collapsed map fails the hit tests without a special check.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

namespace vellum {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // A zero divisor is not caught and gives infinite or NaN components.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    // Exact comparison without tolerance, so results of different calculations may differ in the
    // last bit.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    float dot(Vec2 o) const { return x * o.x + y * o.y; }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

// Axis-aligned rectangle, origin at its lower-left corner. An empty rect (no width or no height)
// contains no point and intersects nothing; otherwise its edges count as inside.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr bool operator==(const Rect&) const = default;

    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width / 2; }
    float midY() const { return origin.y + size.height / 2; }
    // Written as "not greater than zero" so that NaN sizes count as empty along with zero and
    // negative ones.
    bool empty() const { return !(size.width > 0) || !(size.height > 0); }

    bool containsPoint(Vec2 p) const {
        return !empty() && p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Rectangles that merely touch do intersect: one spanning x from 0 to 10 meets one starting at
    // 10, if they also overlap in y.
    bool intersectsRect(const Rect& o) const {
        return !empty() && !o.empty() && minX() <= o.maxX() && o.minX() <= maxX() && minY() <= o.maxY() &&
               o.minY() <= maxY();
    }
};

// 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults form the identity map.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this after other: (this * other)(p) = this(other(p))
    AffineTransform operator*(const AffineTransform& o) const {
        // The order matters: translation(10, 0) times a scale of 2 takes (3, 0) first to (6, 0)
        // and then to (16, 0), while the opposite order gives (26, 0).
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    AffineTransform inverse() const {
        // The determinant is the factor by which the map changes area; zero means the plane is
        // flattened to a line or point and cannot be mapped back.
        float det = a * d - b * c;
        // A collapsed node (scale 0) has no inside: map every point to NaN, which no rect contains.
        if (det == 0) {
            float nan = std::numeric_limits<float>::quiet_NaN();
            return {nan, nan, nan, nan, nan, nan};
        }
        float inv = 1.0f / det;
        // Inverts the 2x2 part and then runs the negated translation through it. For a scale of 2
        // followed by a move of 10 in x, det is 4, a becomes 0.5 and tx becomes -5, so 16 goes
        // back to 3.
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    // Returns the upright box around all four mapped corners, since a rotation or a negative scale
    // can make any of them the extreme one. A quarter turn with a = 0, b = 1, c = -1, d = 0 takes
    // the rectangle 0, 0, 4, 2 to -2, 0, 2, 4. For other angles the box is larger than the turned
    // shape.
    Rect applyToRect(const Rect& r) const {
        Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                     apply({r.maxX(), r.maxY()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (auto& q : p) {
            x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

constexpr float kPi = 3.14159265358979323846f;
inline float degToRad(float d) { return d * kPi / 180.0f; }
inline float radToDeg(float r) { return r * 180.0f / kPi; }

}  // namespace vellum
