#pragma once

#include <string>

#include "tide/backend/Renderer.h"
#include "tide/scene/Node.h"

namespace tide {

class SpriteFrame;

// A picture stretched by nine slices: the corners keep their size, the edges stretch along
// their length and the centre both ways. Cap insets give the centre slice in picture pixels
// (x, y from the top-left corner, y down, then width and height); a zero rectangle takes the
// middle third each way. When the preferred size is smaller than the two caps together, the caps
// shrink in proportion. Anchor (0.5, 0.5).
class Scale9Sprite : public Node {
  public:
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName,
                                                   const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame,
                                               const Rect& capInsets = Rect::ZERO);

    Scale9Sprite();
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    void setCapInsets(const Rect& capInsets) { _capInsets = capInsets; }
    const Rect& getCapInsets() const { return _capInsets; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    // The picture's own size.
    Size getOriginalSize() const;
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    void setSpriteFrame(SpriteFrame* frame);

    void setBlendMode(BlendMode mode) { _blend = mode; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  private:
    RefPtr<SpriteFrame> _frame;
    Rect _capInsets;
    BlendMode _blend = BlendMode::Normal;
};

}  // namespace tide
