/*
 * Draws a picture as up to nine quads, splitting the horizontal and vertical axes independently.
 * splitAxis gives four edges in the picture and four in the destination; draw crosses the two
 * axes, looks up texture coordinates for each cell and sends the cells in one call. The slices are
 * worked out anew on each draw, so changed insets or a changed size need no further step.
 */
#include "tide/scene/Scale9Sprite.h"

#include <algorithm>
#include <vector>

#include "tide/resources/SpriteFrame.h"
#include "tide/scene/ResourceLookup.h"
#include "tide/scene/TextureRegion.h"

namespace tide {

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    return createWithSpriteFrame(findPicture(file), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName,
                                                      const Rect& capInsets) {
    return createWithSpriteFrame(findSpriteFrame(frameName), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return initAutoreleased(new Scale9Sprite(), [&](Scale9Sprite& sprite) {
        return sprite.initWithSpriteFrame(frame, capInsets);
    });
}

Scale9Sprite::Scale9Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(false);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    // A null frame fails here, which is how a name that found nothing stops the factories above.
    if (!init() || !frame) return false;
    _capInsets = capInsets;
    setSpriteFrame(frame);
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    _frame = frame;
    // Overwrites any preferred size with the frame's own, so a caller who wants another size must
    // set it after the frame.
    setContentSize(frame->getRect().size);
}

Size Scale9Sprite::getOriginalSize() const {
    return _frame ? _frame->getRect().size : Size();
}

namespace {

// Splits one axis into three: the picture's slice edges and the destination's.
struct Axis {
    float src[4];
    float dst[4];
};

// `begin` and `middle` measure from the side where the axis starts.
Axis splitAxis(float picture, float begin, float middle, float target) {
    // Insets that don't fit the picture, or have no middle, fall back to thirds: a length of 90
    // becomes 30, 30 and 30.
    if (middle <= 0 || begin < 0 || begin + middle > picture) {
        begin = picture / 3;
        middle = picture / 3;
    }
    float end = picture - begin - middle;
    Axis axis{{0, begin, begin + middle, picture}, {}};
    float caps = begin + end;
    float dBegin = begin, dEnd = end;
    // Caps of 20 and 30 in a target of 25 shrink to 20 * 25 / 50 = 10 and 15, leaving no middle.
    // The source edges don't move, so the caps are squeezed, not cropped.
    if (target < caps && caps > 0) {
        dBegin = begin * target / caps;
        dEnd = end * target / caps;
    }
    axis.dst[0] = 0;
    axis.dst[1] = dBegin;
    // The max keeps this edge from falling before the previous one, which would give the middle a
    // negative length.
    axis.dst[2] = std::max(dBegin, target - dEnd);
    axis.dst[3] = std::max(target, 0.f);
    return axis;
}

}  // namespace

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!_frame) return;
    const Size picture = _frame->getRect().size;
    const Size& target = getContentSize();
    if (picture.width <= 0 || picture.height <= 0 || target.width <= 0 || target.height <= 0) {
        return;
    }
    // Horizontal slices run left to right. Vertically the insets measure from the top, while
    // drawing runs bottom up, so the bottom cap is what remains below the centre.
    const Axis h =
        splitAxis(picture.width, _capInsets.origin.x, _capInsets.size.width, target.width);
    // Applies the same test as splitAxis while the insets still count from the top. With a height
    // of 90, a top of 20 and a middle of 40, the bottom cap is 30.
    float top = _capInsets.origin.y, middle = _capInsets.size.height;
    if (middle <= 0 || top < 0 || top + middle > picture.height) {
        top = picture.height / 3;
        middle = picture.height / 3;
    }
    const Axis v = splitAxis(picture.height, picture.height - top - middle, middle, target.height);

    const TextureRegion region = TextureRegion::ofFrame(_frame.get());
    const Color4B color = nodeVertexColor(*this);
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect dst(h.dst[col], v.dst[row], h.dst[col + 1] - h.dst[col],
                           v.dst[row + 1] - v.dst[row]);
            // Skips slices without area, such as the middle column when the caps fill the whole
            // width.
            if (dst.size.width <= 0 || dst.size.height <= 0) continue;
            const Rect src(h.src[col], v.src[row], h.src[col + 1] - h.src[col],
                           v.src[row + 1] - v.src[row]);
            Vec2 uv[4];
            region.cornersOf(src, uv);
            Vertex quad[4];
            makeQuad(nodeToWorld, dst, uv, color, quad);
            // Skipped cells add no vertices, so the base index comes from the count so far and not
            // from row and column.
            const auto base = static_cast<uint16_t>(vertices.size());
            vertices.insert(vertices.end(), quad, quad + 4);
            for (uint16_t k : {0, 1, 2, 0, 2, 3})
                indices.push_back(static_cast<uint16_t>(base + k));
        }
    }
    if (!indices.empty()) {
        renderer.drawTriangles(region.texture, vertices.data(), vertices.size(), indices.data(),
                               indices.size(), _blend);
    }
}

}  // namespace tide
