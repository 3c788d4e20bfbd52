#include "tide/core/BatchingRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tide/resources/Texture2D.h"

namespace tide {

namespace {
constexpr size_t kMostVertices = std::numeric_limits<uint16_t>::max() + size_t{1};

struct Point {
    double x, y;
};

Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// A convex polygon of at most seven corners: what is left of a triangle cut by a rectangle.
struct Polygon {
    Point corners[8];
    int count = 0;
};

// The triangle's area inside the rectangle: the triangle is cut by each of the rectangle's four
// edges in turn, then measured with the shoelace formula. No allocation: it runs per triangle.
double areaInside(const Vertex& a, const Vertex& b, const Vertex& c, const Rect& area) {
    Polygon polygon{{{a.x, a.y}, {b.x, b.y}, {c.x, c.y}}, 3};
    // Each edge as: the coordinate it bounds (0 x, 1 y), its value, and whether inside is above.
    const struct {
        int axis;
        double value;
        bool above;
    } edges[] = {{0, area.getMinX(), true},
                 {0, area.getMaxX(), false},
                 {1, area.getMinY(), true},
                 {1, area.getMaxY(), false}};
    for (const auto& edge : edges) {
        auto along = [&](const Point& p) { return edge.axis == 0 ? p.x : p.y; };
        auto inside = [&](const Point& p) {
            return edge.above ? along(p) >= edge.value : along(p) <= edge.value;
        };
        Polygon cut;
        for (int i = 0; i < polygon.count; ++i) {
            const Point& p = polygon.corners[i];
            const Point& q = polygon.corners[(i + 1) % polygon.count];
            if (inside(p)) cut.corners[cut.count++] = p;
            if (inside(p) != inside(q)) {
                const double t = (edge.value - along(p)) / (along(q) - along(p));
                cut.corners[cut.count++] = {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
            }
        }
        polygon = cut;
        if (polygon.count == 0) return 0;
    }
    double twice = 0;
    for (int i = 0; i < polygon.count; ++i) {
        const Point& p = polygon.corners[i];
        const Point& q = polygon.corners[(i + 1) % polygon.count];
        twice += p.x * q.y - q.x * p.y;
    }
    return std::abs(twice) / 2;
}

double area(const Vertex& a, const Vertex& b, const Vertex& c) {
    return std::abs(double(b.x - a.x) * (c.y - a.y) - double(c.x - a.x) * (b.y - a.y)) / 2;
}
}  // namespace

BatchingRenderer::~BatchingRenderer() {
    flush();
    holdTexture(nullptr);
}

void BatchingRenderer::setTarget(Renderer* target) {
    flush();
    _target = target;
}

void BatchingRenderer::holdTexture(const Texture2D* texture) {
    if (texture == _texture) return;
    if (texture) const_cast<Texture2D*>(texture)->retain();
    if (_texture) const_cast<Texture2D*>(_texture)->release();
    _texture = texture;
}

void BatchingRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices,
                                     size_t vertexCount, const uint16_t* indices, size_t indexCount,
                                     BlendMode blend) {
    if (!vertices || !indices || indexCount < 3 || vertexCount == 0) return;
    if (vertexCount > kMostVertices) return;  // no 16-bit index could reach the rest
    // Both blend modes weigh the source by its alpha: a draw whose every corner has alpha 0
    // leaves every pixel as it was (a faded-out full-screen overlay is a whole screen of fill).
    if (std::all_of(vertices, vertices + vertexCount,
                    [](const Vertex& v) { return v.color.a == 0; }))
        return;
    if (!_indices.empty() &&
        (texture != _texture || blend != _blend || _vertices.size() + vertexCount > kMostVertices))
        flush();
    holdTexture(texture);
    _blend = blend;
    const size_t base = _vertices.size();
    _vertices.insert(_vertices.end(), vertices, vertices + vertexCount);
    const std::optional<Rect> counted = fillArea();
    // Whole triangles only, and none that points past its own call's vertices: in a batch such
    // an index would reach another sprite's corners.
    for (size_t i = 0; i + 3 <= indexCount; i += 3) {
        if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount ||
            indices[i + 2] >= vertexCount)
            continue;
        for (size_t k = 0; k < 3; ++k)
            _indices.push_back(static_cast<uint16_t>(base + indices[i + k]));
        const Vertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]],
                     &c = vertices[indices[i + 2]];
        _pendingFill += counted ? areaInside(a, b, c, *counted) : area(a, b, c);
    }
    if (_indices.empty()) _vertices.clear();
}

void BatchingRenderer::pushClip(const Rect& rect) {
    flush();
    _clips.push_back(_clips.empty() ? rect : intersection(_clips.back(), rect));
    if (_target) _target->pushClip(rect);
}

void BatchingRenderer::popClip() {
    flush();
    if (!_clips.empty()) _clips.pop_back();
    if (_target) _target->popClip();
}

std::optional<Rect> BatchingRenderer::fillArea() const {
    if (_clips.empty()) return _bounds;
    return _bounds ? intersection(*_bounds, _clips.back()) : _clips.back();
}

void BatchingRenderer::flush() {
    if (!_indices.empty() && _target) {
        _target->drawTriangles(_texture, _vertices.data(), _vertices.size(), _indices.data(),
                               _indices.size(), _blend);
        ++_drawCalls;
        _filledPixels += _pendingFill;
    }
    _pendingFill = 0;
    _vertices.clear();
    _indices.clear();
}

int BatchingRenderer::takeDrawCalls() {
    int calls = _drawCalls;
    _drawCalls = 0;
    return calls;
}

long long BatchingRenderer::takeFilledPixels() {
    const long long pixels = std::llround(_filledPixels);
    _filledPixels = 0;
    return pixels;
}

}  // namespace tide
