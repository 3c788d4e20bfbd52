/*
 * Builds sprite frames that keep their texture alive: init takes a reference on it and the
 * destructor gives it back.
 */
#include "tide/resources/SpriteFrame.h"

#include "tide/resources/Texture2D.h"

namespace tide {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    return initAutoreleased(new SpriteFrame(), [&](SpriteFrame& f) {
        return f.init(texture, rect, rotated, offset, originalSize);
    });
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    if (!texture) return false;
    texture->retain();
    _texture = texture;
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    // A size without two positive sides, as when the sheet gives none, takes the frame as
    // untrimmed: its unrotated rect size is used.
    _originalSize = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
    return true;
}

SpriteFrame::~SpriteFrame() {
    if (_texture) _texture->release();
}

}  // namespace tide
