#pragma once

#include "tide/base/Geometry.h"
#include "tide/base/Ref.h"

namespace tide {

class Texture2D;

// A rectangle of a texture, as a sheet describes it (docs/formats.md). `rect` is in texture
// pixels with y down, and gives the frame's unrotated width and height; a rotated frame occupies
// rect.size.height x rect.size.width in the texture, turned 90 degrees clockwise. `offset` moves
// the trimmed picture from the centre of its original size (pixels, y up).
class SpriteFrame : public Ref {
  public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated = false,
                               const Vec2& offset = Vec2(), const Size& originalSize = Size());
    bool init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
              const Size& originalSize);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return _texture; }
    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Size& getOriginalSize() const { return _originalSize; }

  private:
    Texture2D* _texture = nullptr;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

}  // namespace tide
