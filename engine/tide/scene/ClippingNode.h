#pragma once

#include "tide/scene/Node.h"

namespace tide {

// Draws its children clipped to the stencil's bounding box on screen. The stencil is not a child:
// it is placed in the clipping node's space and never drawn. The alpha threshold is kept for
// callers; the clip is rectangular, so any threshold gives the same result. An inverted clipping
// node (or one without stencil) does not clip.
class ClippingNode : public Node {
  public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    ClippingNode() = default;
    ~ClippingNode() override;

    void setStencil(Node* stencil);
    Node* getStencil() const { return _stencil.get(); }
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setInverted(bool inverted) { _inverted = inverted; }
    bool isInverted() const { return _inverted; }

    // The clip rectangle on screen for the given transform of this node.
    Rect stencilWorldRect(const AffineTransform& nodeToWorld) const;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

  private:
    RefPtr<Node> _stencil;
    float _alphaThreshold = 1.0f;
    bool _inverted = false;
};

}  // namespace tide
