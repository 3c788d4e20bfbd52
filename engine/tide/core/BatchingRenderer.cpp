#include "tide/core/BatchingRenderer.h"

#include <algorithm>
#include <limits>

#include "tide/resources/Texture2D.h"

namespace tide {

namespace {
constexpr size_t kMostVertices = std::numeric_limits<uint16_t>::max() + size_t{1};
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
    // Whole triangles only, and none that points past its own call's vertices: in a batch such
    // an index would reach another sprite's corners.
    for (size_t i = 0; i + 3 <= indexCount; i += 3) {
        if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount ||
            indices[i + 2] >= vertexCount)
            continue;
        for (size_t k = 0; k < 3; ++k)
            _indices.push_back(static_cast<uint16_t>(base + indices[i + k]));
    }
    if (_indices.empty()) _vertices.clear();
}

void BatchingRenderer::pushClip(const Rect& rect) {
    flush();
    if (_target) _target->pushClip(rect);
}

void BatchingRenderer::popClip() {
    flush();
    if (_target) _target->popClip();
}

void BatchingRenderer::flush() {
    if (!_indices.empty() && _target) {
        _target->drawTriangles(_texture, _vertices.data(), _vertices.size(), _indices.data(),
                               _indices.size(), _blend);
        ++_drawCalls;
    }
    _vertices.clear();
    _indices.clear();
}

int BatchingRenderer::takeDrawCalls() {
    int calls = _drawCalls;
    _drawCalls = 0;
    return calls;
}

}  // namespace tide
