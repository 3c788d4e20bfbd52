#pragma once

#include <functional>
#include <vector>

#include "tide/scene/Node.h"

namespace tide {

class Touch;

namespace ui {

// Pages side by side, one page (the view's width) showing at a time. Dragging moves the pages
// with the finger; releasing after a drag longer than the threshold turns to the neighbouring
// page in that direction, a shorter drag glides back. The page-turn callback runs when a glide
// that changed the current page has ended. Pages are drawn clipped to the view.
// Anchor (0, 0), placed by its anchor.
class PageView : public Node {
  public:
    enum class EventType { TURNING };
    using Callback = std::function<void(Ref* sender, EventType type)>;

    static PageView* create();
    PageView();
    bool init() override;

    // A page is placed with its bottom-left corner at (index x view width, 0).
    void addPage(Node* page);
    void insertPage(Node* page, int index);
    void removePage(Node* page);
    void removePageAtIndex(long index);
    void removeAllPages();
    const std::vector<Node*>& getPages() const { return _pages; }
    Node* getPage(long index) const;

    long getCurrentPageIndex() const { return _current; }
    // Jumps without gliding; out-of-range pages are ignored.
    void setCurrentPageIndex(long index);
    // Glides to the page; out-of-range pages are ignored.
    void scrollToPage(long index);

    // How far (view pixels) a drag must go to turn the page; 0 uses a quarter of the width.
    void setCustomScrollThreshold(float threshold) { _threshold = threshold; }
    float getCustomScrollThreshold() const;

    void addEventListener(Callback callback) { _callback = std::move(callback); }
    void setTouchEnabled(bool enabled) { _touchEnabled = enabled; }
    bool isTouchEnabled() const { return _touchEnabled; }

    // Horizontal offset of the pages: -index x width when a page rests in view.
    float getPagesOffset() const;
    bool isGliding() const { return _gliding; }

    void setContentSize(const Size& size) override;
    // The pages' holder stays; removing every child removes every page.
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    void onExit() override;

    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);

    static constexpr float kGlideDuration = 0.3f;

  private:
    void layoutPages();
    void glideTo(long index);
    void stopGlide();
    void setPagesOffset(float x);
    bool isShownOnScreen() const;

    Node* _inner = nullptr;     // a child holding the pages
    std::vector<Node*> _pages;  // children of _inner
    long _current = 0;
    float _threshold = 0;
    bool _touchEnabled = true;
    Callback _callback;
    const Touch* _touch = nullptr;

    bool _gliding = false;
    bool _turned = false;
    float _glideFrom = 0, _glideTo = 0, _glideElapsed = 0;
};

}  // namespace ui
}  // namespace tide
