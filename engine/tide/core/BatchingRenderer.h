#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "tide/backend/Renderer.h"

namespace tide {

// Sits in front of a real renderer and merges consecutive draws that share a texture and a blend
// mode into one draw, so a busy frame of a thousand sprites from a few sheets costs a few dozen
// calls instead of a thousand. A clip change, another texture or blend mode, a full index range
// and the end of the frame (flush) send what has gathered. Triangles reach the target in the order
// they were drawn, so the picture is exactly the one unbatched drawing gives. Draws that cannot
// change a pixel (every corner fully transparent) are dropped.
//
// It also counts the fill the target was given: the area of every triangle sent, in design
// pixels, cut to the clip area and to the bounds (the part of the design plane the target shows).
// Overdraw counts each time, as the target fills it each time.
class BatchingRenderer : public Renderer {
  public:
    explicit BatchingRenderer(Renderer* target = nullptr) : _target(target) {}
    ~BatchingRenderer() override;
    BatchingRenderer(const BatchingRenderer&) = delete;
    BatchingRenderer& operator=(const BatchingRenderer&) = delete;

    // Draws gathered for the old target are sent to it first.
    void setTarget(Renderer* target);
    Renderer* getTarget() const { return _target; }

    void drawTriangles(const Texture2D* texture, const Vertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount, BlendMode blend) override;
    void pushClip(const Rect& rect) override;
    void popClip() override;

    // Sends the gathered draw; call it before presenting or reading the target's pixels.
    void flush();

    // Draw calls sent to the target since the last call, and resets the count.
    int takeDrawCalls();
    // Design pixels filled by the draws sent since the last call, and resets the count.
    long long takeFilledPixels();
    // Fill outside bounds is not counted; without bounds only the clip area cuts it.
    void setBounds(const Rect& bounds) { _bounds = bounds; }

  private:
    void holdTexture(const Texture2D* texture);
    // The area the counted fill is cut to: the bounds and the innermost clip.
    std::optional<Rect> fillArea() const;

    Renderer* _target;
    // Held while a draw of it waits: a label may replace (and free) its texture mid-frame.
    const Texture2D* _texture = nullptr;
    BlendMode _blend = BlendMode::Normal;
    std::vector<Vertex> _vertices;
    std::vector<uint16_t> _indices;
    int _drawCalls = 0;
    std::optional<Rect> _bounds;
    std::vector<Rect> _clips;  // each the intersection of the ones below it and its own rect
    double _pendingFill = 0;   // of the gathered draw
    double _filledPixels = 0;
};

}  // namespace tide
