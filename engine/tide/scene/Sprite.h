#pragma once

#include <string>

#include "tide/backend/Renderer.h"
#include "tide/scene/Node.h"
#include "tide/scene/TextureRegion.h"

namespace tide {

class SpriteFrame;
class Texture2D;

// A textured quad: the whole of a texture or one frame of a sheet. The content size is the
// frame's original (untrimmed) size; a trimmed frame draws its rectangle at its offset inside it.
// Anchor (0.5, 0.5), placed by its anchor.
class Sprite : public Node {
  public:
    // An empty sprite draws nothing until it gets a frame (Animate gives it one).
    static Sprite* create();
    // A picture file through the texture cache; when no such file exists but a sheet frame has
    // that name, the frame is used.
    static Sprite* create(const std::string& filename);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);

    Sprite();
    ~Sprite() override;
    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);

    Texture2D* getTexture() const { return _texture.get(); }
    // Keeps the current rectangle when it still fits, else shows the whole texture.
    void setTexture(Texture2D* texture);
    void setTexture(const std::string& filename);
    // Shows a rectangle (texture pixels, y down) of the current texture, untrimmed.
    void setTextureRect(const Rect& rect, bool rotated = false);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }

    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    // The hook Animate drives.
    void setDisplayFrame(SpriteFrame* frame) override { setSpriteFrame(frame); }
    SpriteFrame* getDisplayFrame() const override { return _frame.get(); }
    bool isFrameDisplayed(SpriteFrame* frame) const { return frame && frame == _frame.get(); }

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendMode(BlendMode mode) { _blend = mode; }
    BlendMode getBlendMode() const { return _blend; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    // The quad draw() would emit (the shadow tint included); false when there is nothing to draw.
    bool buildQuad(const AffineTransform& nodeToWorld, Vertex out[4]) const;

  private:
    RefPtr<Texture2D> _texture;
    RefPtr<SpriteFrame> _frame;
    Rect _rect;  // texture pixels, y down, unrotated width and height
    bool _rectRotated = false;
    Vec2 _offset;  // trimmed centre minus untrimmed centre, y up
    bool _flippedX = false;
    bool _flippedY = false;
    BlendMode _blend = BlendMode::Normal;
};

}  // namespace tide
