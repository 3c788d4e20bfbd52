#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tide/backend/Renderer.h"
#include "tide/base/Geometry.h"

namespace tide {

// A Renderer that keeps everything it is given, so that tests can check the exact geometry a node
// emits. Indices are expanded: every batch stores its triangles' corners in order.
class RecordingRenderer : public Renderer {
  public:
    struct Batch {
        const Texture2D* texture = nullptr;
        std::vector<Vertex> vertices;  // 3 per triangle
        BlendMode blend = BlendMode::Normal;
        std::vector<Rect> clips;  // the clip stack in force when the batch was drawn

        size_t triangleCount() const { return vertices.size() / 3; }
        // Bounding box of the positions, and of the texture coordinates (as x = u, y = v).
        Rect bounds() const;
        Rect uvBounds() const;
        // True when some corner sits at (x, y) within tolerance.
        bool hasCorner(float x, float y, float tolerance = 0.01f) const;
    };

    enum class Op { Draw, PushClip, PopClip };

    void drawTriangles(const Texture2D* texture, const Vertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount, BlendMode blend) override;
    void pushClip(const Rect& rect) override;
    void popClip() override;

    void clear();

    std::vector<Batch> batches;
    std::vector<Op> ops;            // every call in order
    std::vector<Rect> pushedClips;  // every rectangle pushed, in order
    std::vector<Rect> clipStack;    // the clips currently pushed
    int unbalancedPops = 0;         // pops without a matching push

    size_t totalTriangles() const;
};

}  // namespace tide
