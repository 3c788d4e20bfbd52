#pragma once

#include "tide/backend/Renderer.h"
#include "tide/base/Geometry.h"

namespace tide {

class Node;
class SpriteFrame;
class Texture2D;

// A rectangle of a texture as nodes draw it: `rect` in texture pixels (y down) with the picture's
// unrotated width and height; a rotated region is stored turned 90 degrees clockwise and so
// occupies rect.height x rect.width in the texture (docs/formats.md).
struct TextureRegion {
    const Texture2D* texture = nullptr;
    Rect rect;
    bool rotated = false;

    static TextureRegion ofFrame(const SpriteFrame* frame);
    static TextureRegion ofTexture(const Texture2D* texture);

    // Texture coordinates of the picture point (x, y), in picture pixels measured from its
    // bottom-left corner with y up.
    Vec2 uvAt(float x, float y) const;
    // The four corners of a part of the picture (picture pixels, y up), in quad order
    // bottom-left, bottom-right, top-right, top-left.
    void cornersOf(const Rect& part, Vec2 out[4]) const;
};

// Fills a quad whose corners are local rectangle corners (bottom-left, bottom-right, top-right,
// top-left) mapped through `toWorld`.
void makeQuad(const AffineTransform& toWorld, const Rect& local, const Vec2 uv[4],
              const Color4B& color, Vertex out[4]);

// The colour a node's vertices carry: `color` (usually its displayed colour and opacity), except
// that a node whose shader name is "shadow" draws as a dark translucent copy: black at
// kShadowAlpha of that opacity.
Color4B shadeForNode(const Node& node, const Color4B& color);
// shadeForNode of the node's displayed colour and opacity.
Color4B nodeVertexColor(const Node& node);

constexpr float kShadowAlpha = 0.4f;

}  // namespace tide
