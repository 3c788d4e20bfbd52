/*
 * Supplies the small value types for points, sizes, rectangles and 2D affine transforms. Rect is
 * built from a Vec2 and a Size, and AffineTransform maps both points and rectangles. Arithmetic
 * returns new values, and only the compound assignments change their object. The y axis points up.
 */
#pragma once

#include <cmath>

namespace tide {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares exactly, without a tolerance, so two results reached by different arithmetic may
    // differ in the last bit.
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    // Avoids the square root; compare it with a squared radius.
    float distanceSquared(const Vec2& o) const { return (*this - o).lengthSquared(); }
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise from this vector, negative when clockwise, and zero
    // when they are parallel: (1, 0) cross (0, 1) is 1.
    float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    Vec2 getNormalized() const {
        // A zero vector has no direction and comes back as zero, which avoids dividing by zero.
        float l = length();
        return l > 0 ? Vec2(x / l, y / l) : Vec2();
    }
    // Angle of the vector in radians, counter-clockwise from +x (atan2).
    float getAngle() const { return std::atan2(y, x); }
    // Rotates counter-clockwise by the given radians around the origin.
    Vec2 rotateByAngle(float radians) const {
        // A quarter turn takes (1, 0) to (0, 1), the opposite sense to
        // AffineTransform::rotationClockwise, which also takes degrees instead of radians.
        float c = std::cos(radians), s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
    // The unit vector at this angle, the counterpart of getAngle().
    static Vec2 forAngle(float radians) { return {std::cos(radians), std::sin(radians)}; }

    static const Vec2 ZERO;
    // Anchors are fractions of a width and height, so (0, 0) is the bottom left and (1, 1) the top
    // right.
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

inline Vec2 operator*(float s, const Vec2& v) {
    return v * s;
}

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
    Size operator*(float s) const { return {width * s, height * s}; }

    static const Size ZERO;
};

// The origin is the corner with the smallest x and y. Nothing normalises a negative size, and the
// tests below expect the minimum edges not to exceed the maximum ones.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }

    // Edges count as inside, as a finger on the border of a button still presses it.
    bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    bool intersectsRect(const Rect& r) const {
        // Rules out the four ways of lying apart. The comparisons are strict, so rectangles that
        // merely share an edge or a corner intersect, in keeping with containsPoint().
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    bool intersectsCircle(const Vec2& center, float radius) const;
    Rect unionWithRect(const Rect& r) const;
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    bool operator!=(const Rect& o) const { return !(*this == o); }

    static const Rect ZERO;
};

// Maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
struct AffineTransform {
    // The defaults form the identity. (a, b) is where the x axis goes and (c, d) where the y axis
    // goes; (tx, ty) is where the origin lands.
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Rect apply(const Rect& r) const;  // bounding box of the transformed rectangle
    // this applied after `first`: result(p) = this(first(p)).
    AffineTransform concat(const AffineTransform& first) const;
    // Undoes this transform: scaling by 2 and then moving by 10 in x becomes scaling by 0.5 and
    // moving by -5. Gives IDENTITY when the determinant is zero.
    AffineTransform invert() const;

    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    // Scales about the origin, so a rectangle away from it moves as well as grows.
    static AffineTransform scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Clockwise rotation in degrees, the engine's convention for node rotation (y up).
    static AffineTransform rotationClockwise(float degrees);

    static const AffineTransform IDENTITY;
};

// The factor is pi / 180, so 90 degrees gives about 1.5708.
inline float degreesToRadians(float deg) {
    return deg * 0.01745329252f;
}
inline float radiansToDegrees(float rad) {
    return rad * 57.29577951f;
}

}  // namespace tide
