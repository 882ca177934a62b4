// Basic value types of the engine: points, sizes, rectangles, colours and
// 2-D affine transforms. All geometry is in single-precision floats.
#pragma once

#include <cmath>
#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;  // lower-left corner
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    // Edges count as inside, so a point on the border of a button hits it.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    constexpr bool isEmpty() const { return size.width <= 0.f || size.height <= 0.f; }
    // The part both cover (empty, at no particular place, when none).
    constexpr Rect intersection(const Rect& r) const {
        const float x0 = getMinX() > r.getMinX() ? getMinX() : r.getMinX();
        const float y0 = getMinY() > r.getMinY() ? getMinY() : r.getMinY();
        const float x1 = getMaxX() < r.getMaxX() ? getMaxX() : r.getMaxX();
        const float y1 = getMaxY() < r.getMaxY() ? getMaxY() : r.getMaxY();
        if (x1 <= x0 || y1 <= y0) return Rect();
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    // The smallest rectangle that holds both (an empty one adds nothing).
    constexpr Rect unionWith(const Rect& r) const {
        if (r.isEmpty()) return *this;
        if (isEmpty()) return r;
        const float x0 = getMinX() < r.getMinX() ? getMinX() : r.getMinX();
        const float y0 = getMinY() < r.getMinY() ? getMinY() : r.getMinY();
        const float x1 = getMaxX() > r.getMaxX() ? getMaxX() : r.getMaxX();
        const float y1 = getMaxY() > r.getMaxY() ? getMaxY() : r.getMaxY();
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    constexpr bool operator==(const Rect&) const = default;
};

// How a text's lines sit in its box.
enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

struct Color3 {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3&) const = default;
};

struct Color4 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4&) const = default;
};

namespace colors {
inline constexpr Color3 White{255, 255, 255};
inline constexpr Color3 Black{0, 0, 0};
inline constexpr Color3 Magenta{255, 0, 255};
}  // namespace colors

// How a pressed menu item or button looks: its image a little smaller
// around its centre and darker, so that a finger sees the press at once.
namespace pressed {
inline constexpr float Scale = 0.93f;
inline constexpr Color3 Tint{176, 176, 176};
}  // namespace pressed

// Affine transform of the plane: (x, y) -> (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    static constexpr Affine identity() { return {}; }
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this ∘ o: apply o first, then this.
    constexpr Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine inverse() const {
        float det = a * d - b * c;
        if (det == 0.f) return identity();
        float id = 1.f / det;
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
    // Axis-aligned bounds of a rectangle after the transform.
    Rect applyRect(const Rect& r) const;
};

}  // namespace eng
