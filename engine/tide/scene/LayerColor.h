#pragma once

#include "tide/backend/Renderer.h"
#include "tide/scene/Layer.h"

namespace tide {

// A layer filled with one colour; its alpha is the layer's opacity. Full screen unless sized.
class LayerColor : public Layer {
  public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    LayerColor() = default;
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    void setBlendMode(BlendMode mode) { _blend = mode; }
    BlendMode getBlendMode() const { return _blend; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  private:
    BlendMode _blend = BlendMode::Normal;
};

}  // namespace tide
