/*
 * Maps points of a picture, with y up from its bottom-left corner, to texture coordinates, and
 * builds the coloured quads that nodes draw. cornersOf and makeQuad use the same corner order,
 * starting at the bottom left and going counter-clockwise, so their results pair up by index.
 */
#include "tide/scene/TextureRegion.h"

#include "tide/resources/SpriteFrame.h"
#include "tide/resources/Texture2D.h"
#include "tide/scene/Node.h"

namespace tide {

TextureRegion TextureRegion::ofFrame(const SpriteFrame* frame) {
    TextureRegion region;
    if (!frame) return region;
    region.texture = frame->getTexture();
    region.rect = frame->getRect();
    region.rotated = frame->isRotated();
    return region;
}

TextureRegion TextureRegion::ofTexture(const Texture2D* texture) {
    TextureRegion region;
    region.texture = texture;
    if (texture) region.rect = Rect(Vec2(), texture->getContentSize());
    return region;
}

Vec2 TextureRegion::uvAt(float x, float y) const {
    // Without a texture of positive size the answer is (0, 0), which avoids a division by zero.
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return Vec2();
    const float h = rect.size.height;
    // Picture pixels from the top-left corner, y down.
    const float px = x, py = h - y;
    float tx, ty;
    // A rotated picture 30 wide and 40 high is stored 40 wide and 30 high. Its top-left corner (0,
    // 40) has py = 0 and lands 40 right of the region's origin and 0 down, the stored top-right
    // corner.
    if (rotated) {
        // Turned clockwise: the picture's left edge is the stored region's top edge.
        tx = rect.origin.x + (h - py);
        ty = rect.origin.y + px;
    } else {
        tx = rect.origin.x + px;
        ty = rect.origin.y + py;
    }
    return Vec2(tx / static_cast<float>(texture->getPixelsWide()),
                ty / static_cast<float>(texture->getPixelsHigh()));
}

void TextureRegion::cornersOf(const Rect& part, Vec2 out[4]) const {
    out[0] = uvAt(part.getMinX(), part.getMinY());
    out[1] = uvAt(part.getMaxX(), part.getMinY());
    out[2] = uvAt(part.getMaxX(), part.getMaxY());
    out[3] = uvAt(part.getMinX(), part.getMaxY());
}

void makeQuad(const AffineTransform& toWorld, const Rect& local, const Vec2 uv[4],
              const Color4B& color, Vertex out[4]) {
    const Vec2 corners[4] = {
        {local.getMinX(), local.getMinY()},
        {local.getMaxX(), local.getMinY()},
        {local.getMaxX(), local.getMaxY()},
        {local.getMinX(), local.getMaxY()},
    };
    for (int i = 0; i < 4; ++i) {
        Vec2 p = toWorld.apply(corners[i]);
        out[i].x = p.x;
        out[i].y = p.y;
        out[i].u = uv[i].x;
        out[i].v = uv[i].y;
        out[i].color = color;
    }
}

Color4B shadeForNode(const Node& node, const Color4B& color) {
    if (node.getShaderName() != "shadow") return color;
    // Only the alpha of the given colour survives. Adding 0.5 makes the cast round to the nearest
    // value instead of down.
    return Color4B(0, 0, 0, static_cast<uint8_t>(color.a * kShadowAlpha + 0.5f));
}

Color4B nodeVertexColor(const Node& node) {
    return shadeForNode(node, Color4B(node.getDisplayedColor(), node.getDisplayedOpacity()));
}

}  // namespace tide
