/*
 * Holds a texture, a rectangle in it and a trim offset, and turns them into one quad per draw.
 * setSpriteFrame copies all of these from a frame, while setTextureRect sets a rectangle with no
 * offset. The content size is set along with the rectangle, and buildQuad reads both to place the
 * visible part inside the untrimmed box. Flips and the blend mode are separate state that a change
 * of picture leaves alone.
 */
#include "tide/scene/Sprite.h"

#include <utility>

#include "tide/base/Log.h"
#include "tide/resources/SpriteFrame.h"
#include "tide/resources/Texture2D.h"
#include "tide/scene/ResourceLookup.h"

namespace tide {

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& filename) {
    return initAutoreleased(new Sprite(),
                            [&](Sprite& sprite) { return sprite.initWithFile(filename); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = findSpriteFrame(frameName);
    // Checked first so that no sprite is allocated for a name that finds nothing.
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return initAutoreleased(new Sprite(),
                            [&](Sprite& sprite) { return sprite.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(Vec2(), texture->getContentSize()), false);
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return initAutoreleased(new Sprite(), [&](Sprite& sprite) {
        return sprite.initWithTexture(texture, rect, rotated);
    });
}

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(false);
}

Sprite::~Sprite() = default;

bool Sprite::init() {
    return Node::init();
}

bool Sprite::initWithFile(const std::string& filename) {
    if (!init()) return false;
    SpriteFrame* frame = findPicture(filename);
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!init() || !frame) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!init() || !texture) return false;
    _texture = texture;
    setTextureRect(rect, rotated);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    // The frame no longer describes what is shown, so isFrameDisplayed must stop matching it.
    _frame.reset();
    _texture = texture;
    if (!texture) {
        setTextureRect(Rect(), false);
        return;
    }
    Size full = texture->getContentSize();
    // A 64 by 64 rectangle at the origin is kept in a 128 by 128 texture but replaced in a 32 by
    // 32 one. When it is kept, rotation, offset and content size stay too.
    bool fits = _rect.size.width > 0 && _rect.size.height > 0 && _rect.getMaxX() <= full.width &&
                _rect.getMaxY() <= full.height;
    if (!fits) setTextureRect(Rect(Vec2(), full), false);
}

void Sprite::setTexture(const std::string& filename) {
    // A name that finds nothing leaves the current picture in place.
    if (Texture2D* texture = findTexture(filename)) setTexture(texture);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated) {
    setTextureRect(rect, rotated, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rectRotated = rotated;
    // An offset left from a trimmed frame would shift the new rectangle away from the centre of
    // the box.
    _offset = Vec2();
    setContentSize(untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    RefPtr<SpriteFrame> keep(frame);  // the frame may be the one we already hold
    _frame = frame;
    _texture = frame->getTexture();
    _rect = frame->getRect();
    _rectRotated = frame->isRotated();
    _offset = frame->getOffset();
    // Frames trimmed differently from the same original size keep the node's box unchanged, so an
    // animation doesn't jump.
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    if (SpriteFrame* frame = findSpriteFrame(frameName)) setSpriteFrame(frame);
}

bool Sprite::buildQuad(const AffineTransform& nodeToWorld, Vertex out[4]) const {
    // Returns with out untouched, so callers must check the result before using the vertices.
    if (!_texture || _rect.size.width <= 0 || _rect.size.height <= 0) return false;
    const Size& content = getContentSize();
    const float w = _rect.size.width, h = _rect.size.height;
    // Where the trimmed rectangle sits inside the untrimmed one; a flip mirrors the offset too.
    float x = (content.width - w) * 0.5f + (_flippedX ? -_offset.x : _offset.x);
    // Both axes work alike: a content width of 100, a rectangle of 60 and an offset of 5 give x =
    // 20 + 5 = 25. Flipped, it is 20 - 5 = 15, which swaps the two margins.
    float y = (content.height - h) * 0.5f + (_flippedY ? -_offset.y : _offset.y);

    TextureRegion region{_texture.get(), _rect, _rectRotated};
    Vec2 uv[4];
    region.cornersOf(Rect(0, 0, w, h), uv);
    // Corners run bottom-left, bottom-right, top-right, top-left. Swapping texture coordinates
    // within each horizontal pair mirrors the picture while the quad's positions stay put.
    if (_flippedX) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (_flippedY) {
        std::swap(uv[0], uv[3]);
        std::swap(uv[1], uv[2]);
    }

    makeQuad(nodeToWorld, Rect(x, y, w, h), uv, nodeVertexColor(*this), out);
    return true;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    Vertex quad[4];
    if (buildQuad(nodeToWorld, quad)) renderer.drawQuad(_texture.get(), quad, _blend);
}

}  // namespace tide
