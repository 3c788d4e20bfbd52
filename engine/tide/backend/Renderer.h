#pragma once

#include <cstddef>
#include <cstdint>

#include "tide/base/Color.h"
#include "tide/base/Geometry.h"

namespace tide {

class Texture2D;

enum class BlendMode : uint8_t {
    Normal,    // source-over with straight alpha
    Additive,  // destination += source * source alpha
};

// One corner of a triangle: position in design pixels (origin bottom left, y up), texture
// coordinates in 0..1 with v = 0 at the texture's top row, and a colour that multiplies the texel.
struct Vertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    Color4B color;
};

// What nodes draw into. The SDL backend forwards to SDL_RenderGeometry; the software backend
// rasterises into a pixel buffer for headless captures. Both see exactly the same calls.
class Renderer {
  public:
    virtual ~Renderer() = default;

    // texture may be null: the triangles are then filled with their vertex colours.
    virtual void drawTriangles(const Texture2D* texture, const Vertex* vertices, size_t vertexCount,
                               const uint16_t* indices, size_t indexCount, BlendMode blend) = 0;

    // Restricts later draws to the current clip area intersected with rect (design pixels).
    virtual void pushClip(const Rect& rect) = 0;
    virtual void popClip() = 0;

    // A quad given as bottom-left, bottom-right, top-right, top-left.
    void drawQuad(const Texture2D* texture, const Vertex quad[4], BlendMode blend) {
        static const uint16_t kIndices[6] = {0, 1, 2, 0, 2, 3};
        drawTriangles(texture, quad, 4, kIndices, 6, blend);
    }
};

}  // namespace tide
