/*
 * Records draw and clip calls as plain data instead of drawing them. Each draw copies its corners
 * and the current clip stack into a batch, so later calls do not alter it. One list keeps the
 * order of all calls, and its nth Draw entry belongs to the nth batch.
 */
#include "support/RecordingRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tide {

namespace {
Rect boundsOf(const std::vector<Vertex>& vertices, bool uv) {
    // Without this an empty list would give a box made of the starting extremes.
    if (vertices.empty()) return Rect();
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = -minX, maxY = -minX;
    for (const Vertex& v : vertices) {
        float x = uv ? v.u : v.x, y = uv ? v.v : v.y;
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    // Corners (2, 3), (6, 3) and (2, 8) give origin (2, 3), width 4 and height 5.
    return Rect(minX, minY, maxX - minX, maxY - minY);
}
}  // namespace

Rect RecordingRenderer::Batch::bounds() const {
    return boundsOf(vertices, false);
}
Rect RecordingRenderer::Batch::uvBounds() const {
    return boundsOf(vertices, true);
}

// Each axis is checked by itself, so the tolerance spans a square, edges included.
bool RecordingRenderer::Batch::hasCorner(float x, float y, float tolerance) const {
    return std::any_of(vertices.begin(), vertices.end(), [&](const Vertex& v) {
        return std::fabs(v.x - x) <= tolerance && std::fabs(v.y - y) <= tolerance;
    });
}

void RecordingRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices,
                                      size_t vertexCount, const uint16_t* indices,
                                      size_t indexCount, BlendMode blend) {
    Batch batch;
    batch.texture = texture;
    batch.blend = blend;
    batch.clips = clipStack;
    for (size_t i = 0; i < indexCount; ++i) {
        // A quad of 4 vertices with indices 0, 1, 2, 2, 1, 3 is stored as 6 corners, which
        // triangleCount() reports as 2. An index past the vertices is left out.
        if (indices[i] < vertexCount) batch.vertices.push_back(vertices[indices[i]]);
    }
    batches.push_back(std::move(batch));
    ops.push_back(Op::Draw);
}

void RecordingRenderer::pushClip(const Rect& rect) {
    pushedClips.push_back(rect);
    clipStack.push_back(rect);
    ops.push_back(Op::PushClip);
}

void RecordingRenderer::popClip() {
    if (clipStack.empty()) {
        // A pop on an empty stack is counted rather than performed, yet it still enters the list
        // of calls.
        ++unbalancedPops;
    } else {
        clipStack.pop_back();
    }
    ops.push_back(Op::PopClip);
}

void RecordingRenderer::clear() {
    batches.clear();
    ops.clear();
    pushedClips.clear();
    // Open clips are forgotten too, so a pop for a clip pushed before clear() counts as
    // unbalanced.
    clipStack.clear();
    unbalancedPops = 0;
}

size_t RecordingRenderer::totalTriangles() const {
    size_t n = 0;
    for (const Batch& b : batches) n += b.triangleCount();
    return n;
}

}  // namespace tide
