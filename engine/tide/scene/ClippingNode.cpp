/*
 * Limits the drawing of a node's subtree to a screen rectangle taken from a separate stencil node.
 * Since the stencil is not a child, enter, exit and cleanup are passed on to it by hand, and
 * setStencil does the same when it swaps stencils on a running node.
 */
#include "tide/scene/ClippingNode.h"

#include "tide/backend/Renderer.h"

namespace tide {

ClippingNode* ClippingNode::create() {
    return createAutoreleased<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* node = create();
    if (node) node->setStencil(stencil);
    return node;
}

ClippingNode::~ClippingNode() = default;

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil.get()) return;
    if (_stencil && isRunning()) _stencil->onExit();
    _stencil = stencil;
    if (_stencil && isRunning()) _stencil->onEnter();
}

Rect ClippingNode::stencilWorldRect(const AffineTransform& nodeToWorld) const {
    if (!_stencil) return Rect();
    // The stencil's own transform applies first, then this node's, as for a child.
    AffineTransform stencilToWorld = nodeToWorld.concat(_stencil->getNodeToParentTransform());
    return stencilToWorld.apply(Rect(Vec2(), _stencil->getContentSize()));
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil) _stencil->onEnter();  // its actions (a moving window) run with us
}

void ClippingNode::onExit() {
    if (_stencil) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (_stencil) _stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    if (!_stencil || _inverted) {
        Node::visit(renderer, parentToWorld);
        return;
    }
    // Each push needs its pop after the subtree, or later siblings would be clipped too.
    renderer.pushClip(stencilWorldRect(parentToWorld.concat(getNodeToParentTransform())));
    Node::visit(renderer, parentToWorld);
    renderer.popClip();
}

}  // namespace tide
