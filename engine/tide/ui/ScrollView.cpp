/*
 * Implements a scrolling window whose content sits in one container node, with the container's
 * position as the scroll offset. Drags, glides and size changes go through applyOffset, which
 * clamps the offset, moves the container and notifies the delegate. An accepted touch, a new
 * offset or a new container stops a running glide first, and onExit drops both glide and touch.
 * initWithViewSize must run before children are added, because it sets the container that the
 * child methods forward to.
 */
#include "tide/ui/ScrollView.h"

#include <algorithm>

#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerTouch.h"
#include "tide/core/Touch.h"

namespace tide {
namespace ui {

namespace {
const char* const kAnimationKey = "tide.scrollview.glide";
}

ScrollView* ScrollView::create() {
    return create(Size(200, 200), nullptr);
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return initAutoreleased(new ScrollView(), [&](ScrollView& view) {
        return view.initWithViewSize(viewSize, container);
    });
}

ScrollView::ScrollView() {
    setIgnoreAnchorPointForPosition(false);
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!init()) return false;
    setContentSize(viewSize);
    setContainer(container);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    listener->onTouchCancelled = [this](Touch* t, Event*) { onTouchCancelled(t); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          this);
    return true;
}

// The allowed range depends on the view size, so the offset is clamped again. With a container 500
// wide at x = -300, widening the view from 200 to 300 raises the minimum to -200 and the container
// moves there.
void ScrollView::setViewSize(const Size& size) {
    setContentSize(size);
    if (_container) applyOffset(getContentOffset());
}

void ScrollView::setContainer(Node* container) {
    if (container && container == _container) return;
    // A running glide aims at an offset clamped for the old container, so it must not go on to
    // move the new one.
    stopAnimation();
    if (_container) Node::removeChild(_container, true);
    if (!container) {
        container = Node::create();
        container->setContentSize(getContentSize());
    }
    _container = container;
    // The container's bottom-left corner is the content offset.
    container->setIgnoreAnchorPointForPosition(true);
    container->setPosition(Vec2());
    // Called on Node directly, since the overridden addChild would add the container to itself.
    Node::addChild(container);
}

void ScrollView::addChild(Node* child) {
    addChild(child, child ? child->getLocalZOrder() : 0);
}

void ScrollView::addChild(Node* child, int localZOrder) {
    _container->addChild(child, localZOrder);
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    _container->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    _container->addChild(child, localZOrder, name);
}

// Removes a child from the container, or from this node if it was attached here directly. A
// request to remove the container is ignored, so _container keeps pointing at an attached node.
void ScrollView::removeChild(Node* child, bool cleanup) {
    if (!child || child == _container) return;
    if (child->getParent() == _container) {
        _container->removeChild(child, cleanup);
    } else {
        Node::removeChild(child, cleanup);
    }
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    _container->removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::setInnerContainerSize(const Size& size) {
    if (!_container) return;
    _container->setContentSize(size);
    applyOffset(getContentOffset());
}

Vec2 ScrollView::getContentOffset() const {
    return _container ? _container->getPosition() : Vec2();
}

Vec2 ScrollView::maxContainerOffset() const {
    const Vec2 min = minContainerOffset();
    // A container narrower than the window stays at its left edge; one lower than the window
    // stays at its top.
    return Vec2(std::max(0.f, min.x), std::max(0.f, min.y));
}

// In a 200 by 200 view, a 500 by 100 container at scale 1 gives x = min(0, 200 - 500) = -300 and y
// = 200 - 100 = 100. The positive y is kept; maxContainerOffset then yields 100 too, which pins
// the short container to the top.
Vec2 ScrollView::minContainerOffset() const {
    if (!_container) return Vec2();
    const Size& view = getContentSize();
    const Size& inner = _container->getContentSize();
    const float x = view.width - inner.width * _container->getScaleX();
    const float y = view.height - inner.height * _container->getScaleY();
    return Vec2(std::min(0.f, x), y);
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    Vec2 out(std::min(hi.x, std::max(lo.x, offset.x)), std::min(hi.y, std::max(lo.y, offset.y)));
    return out;
}

// The position is set before the delegate is told, so the delegate reads the new offset. An offset
// that clamps to the current position, as when dragging against an edge, sends no notice.
void ScrollView::applyOffset(const Vec2& offset) {
    if (!_container) return;
    const Vec2 clamped = clampOffset(offset);
    if (clamped == _container->getPosition()) return;
    _container->setPosition(clamped);
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

void ScrollView::stopAnimation() {
    if (!_animating) return;
    _animating = false;
    unschedule(kAnimationKey);
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kScrollDuration);
        return;
    }
    stopAnimation();
    applyOffset(offset);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    stopAnimation();
    // Jumping at once also keeps the callback below from dividing by a zero duration.
    if (duration <= 0) {
        applyOffset(offset);
        return;
    }
    _animFrom = getContentOffset();
    _animTo = clampOffset(offset);
    _animElapsed = 0;
    _animDuration = duration;
    _animating = true;
    schedule(
        [this](float dt) {
            _animElapsed += dt;
            float t = std::min(1.f, _animElapsed / _animDuration);
            // At half the duration, t = 0.5 gives 1 - 0.25 = 0.75 of the distance.
            const float eased = 1 - (1 - t) * (1 - t);  // ease out
            if (t >= 1) {
                // Stopping before the last move lets the delegate see isScrolling() as false, and
                // keeps a glide it starts from being cancelled here.
                stopAnimation();
                applyOffset(_animTo);
                return;
            }
            applyOffset(_animFrom + (_animTo - _animFrom) * eased);
        },
        kAnimationKey);
}

bool ScrollView::isShownOnScreen() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (!_touchEnabled || _touch || !isShownOnScreen()) return false;
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!Rect(Vec2(), getContentSize()).containsPoint(local)) return false;
    stopAnimation();
    _touch = touch;
    _dragging = true;
    // Reset when a touch begins, not when it ends, so isTouchMoved still answers for the last
    // touch after release.
    _touchMoved = false;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (touch != _touch || !_touchEnabled) return;
    const Vec2 now = convertToNodeSpace(touch->getLocation());
    const Vec2 before = convertToNodeSpace(touch->getPreviousLocation());
    Vec2 delta = now - before;
    if (_direction == Direction::HORIZONTAL) delta.y = 0;
    if (_direction == Direction::VERTICAL) delta.x = 0;
    if (_direction == Direction::NONE) delta = Vec2();
    const Vec2 start = convertToNodeSpace(touch->getStartLocation());
    // Measured before the direction filter and not cleared during the drag: moving 8 units away
    // and back still counts as moved.
    if ((now - start).length() > kTapSlop) _touchMoved = true;
    applyOffset(getContentOffset() + delta);
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (touch != _touch) return;
    _touch = nullptr;
    _dragging = false;
}

void ScrollView::onTouchCancelled(Touch* touch) {
    onTouchEnded(touch);
}

// If the touch's end is not delivered after the node leaves, a stale _touch would make
// onTouchBegan refuse later touches.
void ScrollView::onExit() {
    stopAnimation();
    _touch = nullptr;
    _dragging = false;
    Node::onExit();
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (_clipping)
        visitClippedToContent(renderer, parentToWorld);
    else
        Node::visit(renderer, parentToWorld);
}

}  // namespace ui
}  // namespace tide
