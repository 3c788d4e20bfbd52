/*
 * Defines the shared geometry constants and the longer rectangle and transform operations.
 * Rectangles are worked on through their minimum and maximum edges, and transforms as six
 * coefficients.
 */
#include "tide/base/Geometry.h"

#include <algorithm>

namespace tide {

// The constructors are constexpr, so these are set before any dynamic initialisation and other
// static objects may use them.
const Vec2 Vec2::ZERO{0, 0};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0, 0};
const Vec2 Vec2::ANCHOR_TOP_LEFT{0, 1};
const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT{1, 0};
const Vec2 Vec2::ANCHOR_TOP_RIGHT{1, 1};
const Vec2 Vec2::ANCHOR_MIDDLE_LEFT{0, 0.5f};
const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT{1, 0.5f};
const Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1};
const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM{0.5f, 0};
const Size Size::ZERO{0, 0};
const Rect Rect::ZERO{0, 0, 0, 0};
const AffineTransform AffineTransform::IDENTITY{};

bool Rect::intersectsCircle(const Vec2& center, float radius) const {
    // Clamping finds the rectangle's point nearest the centre, and needs a width and height that
    // are not negative. For a 10 by 10 rectangle at the origin, centre (13, 14) gives (10, 10);
    // the squared distance is 9 + 16 = 25, so radius 5 just touches.
    float nx = std::clamp(center.x, getMinX(), getMaxX());
    float ny = std::clamp(center.y, getMinY(), getMaxY());
    float dx = center.x - nx, dy = center.y - ny;
    return dx * dx + dy * dy <= radius * radius;
}

Rect Rect::unionWithRect(const Rect& r) const {
    // An empty rectangle still counts as a point: (5, 5, 2, 2) joined with ZERO gives (0, 0, 7,
    // 7).
    float minX = std::min(getMinX(), r.getMinX()), minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX()), maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect AffineTransform::apply(const Rect& r) const {
    // All four corners are needed, since a rotation can make any of them the extreme one.
    Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                 apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::concat(const AffineTransform& f) const {
    return {a * f.a + c * f.b, b * f.a + d * f.b,        a * f.c + c * f.d,
            b * f.c + d * f.d, a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
}

AffineTransform AffineTransform::invert() const {
    float det = a * d - b * c;
    // A transform that flattens the plane has no inverse; the caller gets IDENTITY and no other
    // sign of it.
    if (det == 0) return IDENTITY;
    float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

AffineTransform AffineTransform::rotationClockwise(float degrees) {
    float r = degreesToRadians(degrees);
    float cs = std::cos(r), sn = std::sin(r);
    // Clockwise with y up: (1,0) goes to (cos, -sin).
    return {cs, -sn, sn, cs, 0, 0};
}

}  // namespace tide
