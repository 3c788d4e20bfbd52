/*
 * Fills the layer's rectangle with one untextured quad. The colour is split into the node's colour
 * and opacity, so later changes to either show in the next draw without a rebuild. Size changes go
 * through the content size, which draw reads each time.
 */
#include "tide/scene/LayerColor.h"

#include "tide/scene/TextureRegion.h"

namespace tide {

LayerColor* LayerColor::create() {
    return createAutoreleased<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    return initAutoreleased(new LayerColor(),
                            [&](LayerColor& layer) { return layer.initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return initAutoreleased(new LayerColor(), [&](LayerColor& layer) {
        return layer.initWithColor(color, width, height);
    });
}

bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    // Layer::init is named explicitly: a virtual init() call would come back through
    // LayerColor::init and recurse without end.
    if (!Layer::init()) return false;  // sizes the layer to the visible area
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!initWithColor(color)) return false;
    // Must follow the call above, which sets the full visible size.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) {
    setContentSize(Size(width, getContentSize().height));
}

void LayerColor::changeHeight(float height) {
    setContentSize(Size(getContentSize().width, height));
}

void LayerColor::changeWidthAndHeight(float width, float height) {
    setContentSize(Size(width, height));
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size& size = getContentSize();
    // An empty or fully transparent layer issues no draw call.
    if (size.width <= 0 || size.height <= 0 || getDisplayedOpacity() == 0) return;
    const Vec2 uv[4];
    Vertex quad[4];
    makeQuad(nodeToWorld, Rect(Vec2(), size), uv, nodeVertexColor(*this), quad);
    renderer.drawQuad(nullptr, quad, _blend);
}

}  // namespace tide
