#pragma once

#include "tide/scene/Node.h"

namespace tide {

class Touch;

namespace ui {

class ScrollView;

class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) {}
    virtual void scrollViewDidZoom(ScrollView* view) {}
};

// A window of `viewSize` onto a larger container node. Dragging moves the container inside the
// window (along the allowed direction) and the content offset (the container's position) always
// stays in range: the container's far edge never comes inside the window and its near edge never
// leaves it. Children are drawn clipped to the window. Its content size is the view size; the
// container's size is the scrollable area. Anchor (0, 0), placed by its anchor.
class ScrollView : public Node {
  public:
    enum class Direction { NONE, HORIZONTAL, VERTICAL, BOTH };

    static ScrollView* create();
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);

    ScrollView();
    bool initWithViewSize(const Size& viewSize, Node* container);

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return getContentSize(); }
    // Replaces the container (a plain node sized like the view when none is given).
    void setContainer(Node* container);
    Node* getContainer() const { return _container; }
    // The container's size: the area that scrolls.
    void setInnerContainerSize(const Size& size);

    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }

    // Moves the container (clamped). Animated offsets glide there in kScrollDuration.
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    bool isScrolling() const { return _animating; }

    void setTouchEnabled(bool enabled) { _touchEnabled = enabled; }
    bool isTouchEnabled() const { return _touchEnabled; }
    // Kept for callers; the view never bounces past its edges.
    void setBounceable(bool bounceable) { _bounceable = bounceable; }
    bool isBounceable() const { return _bounceable; }
    void setClippingToBounds(bool clipping) { _clipping = clipping; }
    bool isClippingToBounds() const { return _clipping; }

    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return _delegate; }

    bool isDragging() const { return _dragging; }
    // The current drag has gone further than a tap would.
    bool isTouchMoved() const { return _touchMoved; }

    // Children added to a scroll view go into its container, where they scroll; removing them
    // takes them from there. The container itself is replaced only through setContainer.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    void onExit() override;

    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);

    static constexpr float kScrollDuration = 0.15f;
    static constexpr float kTapSlop = 7.0f;

  private:
    Vec2 clampOffset(const Vec2& offset) const;
    void applyOffset(const Vec2& offset);
    void stopAnimation();
    bool isShownOnScreen() const;

    Node* _container = nullptr;  // a child
    Direction _direction = Direction::BOTH;
    ScrollViewDelegate* _delegate = nullptr;
    bool _touchEnabled = true;
    bool _bounceable = true;
    bool _clipping = true;
    bool _dragging = false;
    bool _touchMoved = false;
    const Touch* _touch = nullptr;

    bool _animating = false;
    Vec2 _animFrom, _animTo;
    float _animElapsed = 0, _animDuration = 0;
};

}  // namespace ui
}  // namespace tide
