/*
 * Shows part of a sprite according to a percentage, either as a bar or as a radial sweep.
 * buildTriangles takes the sprite's quad in local space, cuts it to the visible shape and moves
 * the result to world space; draw then submits it with the sprite's texture and blend mode. The
 * quad is read afresh on each draw, while the content size is copied only in setSprite, so call
 * that again after the sprite's size changes.
 */
#include "tide/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tide/scene/Sprite.h"
#include "tide/scene/TextureRegion.h"

namespace tide {

namespace {

constexpr float kTwoPi = 6.28318530718f;

float clamp01(float v) {
    return std::min(1.f, std::max(0.f, v));
}

// The sprite's quad in its own space: a rectangle with texture coordinates at its corners that
// vary linearly across it (rotated, trimmed and flipped frames included).
struct LocalQuad {
    Rect rect;
    Vertex corners[4];  // bottom-left, bottom-right, top-right, top-left

    Vertex at(const Vec2& p) const {
        // A quad without width or height would divide by zero, so the fraction falls back to 0.
        const float s = rect.size.width > 0 ? (p.x - rect.origin.x) / rect.size.width : 0;
        const float t = rect.size.height > 0 ? (p.y - rect.origin.y) / rect.size.height : 0;
        Vertex v = corners[0];
        v.x = p.x;
        v.y = p.y;
        // Bilinear interpolation; exact, since the mapping is affine.
        const Vertex &bl = corners[0], &br = corners[1], &tr = corners[2], &tl = corners[3];
        v.u = (1 - s) * (1 - t) * bl.u + s * (1 - t) * br.u + s * t * tr.u + (1 - s) * t * tl.u;
        v.v = (1 - s) * (1 - t) * bl.v + s * (1 - t) * br.v + s * t * tr.v + (1 - s) * t * tl.v;
        return v;
    }
};

// Clockwise angle from straight up, in [0, 2pi), of the direction d (mirrored when reversed).
float sweepAngle(const Vec2& d, bool reverse) {
    // The arguments are swapped from the usual order so that zero points up: right gives a quarter
    // turn. Left comes out negative and becomes three quarters below.
    float a = std::atan2(reverse ? -d.x : d.x, d.y);
    if (a < 0) a += kTwoPi;
    return a;
}

// Where the ray from c at the given sweep angle leaves the rectangle.
Vec2 boundaryPoint(const Rect& r, const Vec2& c, float angle, bool reverse) {
    Vec2 d(std::sin(angle) * (reverse ? -1.f : 1.f), std::cos(angle));
    // The nearest edge in the ray's direction wins. From the centre of a 100 by 50 rectangle, a
    // quarter turn gives t = 50 and the middle of the right edge. Components near zero are
    // skipped, as that division would blow up.
    float t = std::numeric_limits<float>::max();
    if (d.x > 1e-6f) t = std::min(t, (r.getMaxX() - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.getMinX() - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.getMaxY() - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.getMinY() - c.y) / d.y);
    if (t == std::numeric_limits<float>::max()) t = 0;
    return c + d * std::max(t, 0.f);
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return initAutoreleased(new ProgressTimer(),
                            [&](ProgressTimer& timer) { return timer.initWithSprite(sprite); });
}

ProgressTimer::ProgressTimer() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(false);
}

ProgressTimer::~ProgressTimer() = default;

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!init()) return false;
    setSprite(sprite);
    return true;
}

// Null is allowed: the size becomes zero and buildTriangles returns nothing.
void ProgressTimer::setSprite(Sprite* sprite) {
    _sprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) {
    _percentage = std::min(100.f, std::max(0.f, percentage));
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    _midpoint = Vec2(clamp01(midpoint.x), clamp01(midpoint.y));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    _barChangeRate = Vec2(clamp01(rate.x), clamp01(rate.y));
}

std::vector<Vertex> ProgressTimer::buildTriangles(const AffineTransform& nodeToWorld) const {
    std::vector<Vertex> out;
    if (!_sprite || _percentage <= 0) return out;
    LocalQuad quad;
    // The identity keeps the quad aligned to its axes, which the rectangle below and the cutting
    // depend on; emit applies the node's transform afterwards.
    if (!_sprite->buildQuad(AffineTransform::IDENTITY, quad.corners)) return out;
    quad.rect = Rect(quad.corners[0].x, quad.corners[0].y, quad.corners[2].x - quad.corners[0].x,
                     quad.corners[2].y - quad.corners[0].y);

    // Colour: the sprite's own, under the timer's displayed colour and opacity.
    const Color4B own = quad.corners[0].color;
    const Color3B& shown = getDisplayedColor();
    // Taken from the first corner, so the whole shape gets one colour. Channels multiply and round
    // down: 200 under 128 gives 100.
    const Color4B color =
        shadeForNode(*this, Color4B(static_cast<uint8_t>(own.r * shown.r / 255),
                                    static_cast<uint8_t>(own.g * shown.g / 255),
                                    static_cast<uint8_t>(own.b * shown.b / 255),
                                    static_cast<uint8_t>(own.a * getDisplayedOpacity() / 255)));

    auto emit = [&](const Vec2& a, const Vec2& b, const Vec2& c) {
        for (const Vec2* p : {&a, &b, &c}) {
            // Texture coordinates must be looked up from the local point, before the position is
            // replaced by the world one.
            Vertex v = quad.at(*p);
            Vec2 world = nodeToWorld.apply(*p);
            v.x = world.x;
            v.y = world.y;
            v.color = color;
            out.push_back(v);
        }
    };

    const float alpha = _percentage / 100.f;
    const Rect& r = quad.rect;
    if (_type == Type::BAR) {
        const Vec2 mid = _reverse ? Vec2(1 - _midpoint.x, 1 - _midpoint.y) : _midpoint;
        // A rate of 1 lets the axis follow the percentage, and 0 keeps it full. At 25 percent, a
        // rate of 0.5 leaves 0.625 of the width.
        const float fx = _barChangeRate.x * alpha + (1 - _barChangeRate.x);
        const float fy = _barChangeRate.y * alpha + (1 - _barChangeRate.y);
        // The midpoint is the spot that stays fixed as the bar grows. With width 200 and a quarter
        // shown, midpoint 0.5 covers 75 to 125 and midpoint 0 covers 0 to 50; reversing the latter
        // covers 150 to 200.
        const float x0 = r.getMinX() + r.size.width * mid.x * (1 - fx);
        const float y0 = r.getMinY() + r.size.height * mid.y * (1 - fy);
        const Rect shown(x0, y0, r.size.width * fx, r.size.height * fy);
        if (shown.size.width <= 0 || shown.size.height <= 0) return out;
        const Vec2 bl(shown.getMinX(), shown.getMinY()), br(shown.getMaxX(), shown.getMinY());
        const Vec2 tr(shown.getMaxX(), shown.getMaxY()), tl(shown.getMinX(), shown.getMaxY());
        emit(bl, br, tr);
        emit(bl, tr, tl);
        return out;
    }

    // Radial: a fan around the midpoint from twelve o'clock through the corners swept so far.
    const Vec2 c(r.getMinX() + r.size.width * _midpoint.x,
                 r.getMinY() + r.size.height * _midpoint.y);
    const float sweep = alpha * kTwoPi;
    std::vector<std::pair<float, Vec2>> rim;
    rim.emplace_back(0.f, boundaryPoint(r, c, 0, _reverse));
    const Vec2 corners[4] = {{r.getMinX(), r.getMinY()},
                             {r.getMaxX(), r.getMinY()},
                             {r.getMaxX(), r.getMaxY()},
                             {r.getMinX(), r.getMaxY()}};
    for (const Vec2& corner : corners) {
        // A midpoint on a corner has no direction towards it, and the corner would add only empty
        // triangles.
        if (corner == c) continue;
        const float a = sweepAngle(corner - c, _reverse);
        // Strict bounds, since the two ends of the sweep have their own points. Half of a centred
        // square takes in the two right-hand corners, giving four rim points and three triangles.
        if (a > 0 && a < sweep) rim.emplace_back(a, corner);
    }
    rim.emplace_back(sweep, boundaryPoint(r, c, sweep, _reverse));
    // The corners come in rectangle order, but the fan needs them by angle, or its triangles would
    // overlap.
    std::stable_sort(rim.begin(), rim.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i + 1 < rim.size(); ++i) {
        emit(c, rim[i].second, rim[i + 1].second);
    }
    return out;
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    std::vector<Vertex> triangles = buildTriangles(nodeToWorld);
    // Indices are 16 bits wide. A non-empty result also proves that _sprite is set, which the call
    // below depends on.
    if (triangles.empty() || triangles.size() > 65535) return;
    std::vector<uint16_t> indices(triangles.size());
    // The triangles share no vertices, so the indices simply count up.
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint16_t>(i);
    renderer.drawTriangles(_sprite->getTexture(), triangles.data(), triangles.size(),
                           indices.data(), indices.size(), _sprite->getBlendMode());
}

}  // namespace tide
