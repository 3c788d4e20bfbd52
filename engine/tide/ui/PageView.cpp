/*
 * Shows a row of pages by sliding one child node, _inner, sideways; the pages sit at fixed places
 * inside it. The offset is the x position of _inner: 0 for the first page and one view width less
 * for each page after it. A drag changes the offset directly, and its release picks a page for
 * glideTo, which eases the offset there in a scheduled step. _current names the page at rest or,
 * during a glide, the one being approached.
 */
#include "tide/ui/PageView.h"

#include <algorithm>

#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerTouch.h"
#include "tide/core/Touch.h"

namespace tide {
namespace ui {

namespace {
const char* const kGlideKey = "tide.pageview.glide";
}

PageView* PageView::create() {
    return createAutoreleased<PageView>();
}

PageView::PageView() {
    setIgnoreAnchorPointForPosition(false);
}

bool PageView::init() {
    if (!Node::init()) return false;
    _inner = Node::create();
    addChild(_inner);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    listener->onTouchCancelled = [this](Touch* t, Event*) { onTouchCancelled(t); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          this);
    return true;
}

void PageView::setContentSize(const Size& size) {
    Node::setContentSize(size);
    if (_inner) {
        layoutPages();
        // The end points of a running glide were worked out from the old width, so it is dropped
        // and the current page is put in place at once.
        stopGlide();
        setPagesOffset(-static_cast<float>(_current) * size.width);
    }
}

void PageView::removeChild(Node* child, bool cleanup) {
    if (child && child == _inner) {
        // The other methods use _inner without a check, so a request to remove it empties it
        // instead.
        removeAllPages();
        return;
    }
    Node::removeChild(child, cleanup);
}

void PageView::removeAllChildrenWithCleanup(bool cleanup) {
    removeAllPages();
    // Collected first, because removing a child changes the list being walked.
    std::vector<Node*> others;
    for (Node* child : getChildren()) {
        if (child != _inner) others.push_back(child);
    }
    for (Node* child : others) Node::removeChild(child, cleanup);
}

void PageView::addPage(Node* page) {
    insertPage(page, static_cast<int>(_pages.size()));
}

void PageView::insertPage(Node* page, int index) {
    // A page that already has a parent is refused.
    if (!page || page->getParent()) return;
    // Out-of-range positions are clamped: with 3 pages, 9 becomes 3 (the end) and -2 becomes 0.
    index = std::max(0, std::min(index, static_cast<int>(_pages.size())));
    _pages.insert(_pages.begin() + index, page);
    _inner->addChild(page);
    layoutPages();
}

void PageView::removePage(Node* page) {
    auto it = std::find(_pages.begin(), _pages.end(), page);
    if (it != _pages.end()) removePageAtIndex(it - _pages.begin());
}

void PageView::removePageAtIndex(long index) {
    if (index < 0 || index >= static_cast<long>(_pages.size())) return;
    Node* page = _pages[index];
    _pages.erase(_pages.begin() + index);
    _inner->removeChild(page, true);
    layoutPages();
    // Removing the last of 3 pages while it is current leaves 2 pages, and index 1 becomes
    // current. With no pages left the call is ignored and _current is already 0.
    if (_current >= static_cast<long>(_pages.size())) {
        setCurrentPageIndex(std::max(0L, static_cast<long>(_pages.size()) - 1));
    }
}

void PageView::removeAllPages() {
    stopGlide();
    _inner->removeAllChildren();
    _pages.clear();
    _current = 0;
    setPagesOffset(0);
}

Node* PageView::getPage(long index) const {
    return index >= 0 && index < static_cast<long>(_pages.size()) ? _pages[index] : nullptr;
}

void PageView::layoutPages() {
    const float width = getContentSize().width;
    for (size_t i = 0; i < _pages.size(); ++i) {
        Node* page = _pages[i];
        Vec2 corner(width * static_cast<float>(i), 0);
        // A position places the anchor, not the corner. For page 2 in a view 300 wide, a 300 x 200
        // page anchored at its middle goes to (600 + 150, 100).
        if (!page->isIgnoreAnchorPointForPosition()) corner += page->getAnchorPointInPoints();
        page->setPosition(corner);
    }
}

float PageView::getCustomScrollThreshold() const {
    // A view 320 wide turns after more than 80 when no threshold is set.
    return _threshold > 0 ? _threshold : getContentSize().width * 0.25f;
}

float PageView::getPagesOffset() const {
    return _inner ? _inner->getPositionX() : 0;
}

void PageView::setPagesOffset(float x) {
    // Bounce-free: never further than the first or the last page.
    const float last =
        -getContentSize().width * static_cast<float>(std::max<size_t>(_pages.size(), 1) - 1);
    // With 3 pages 320 wide the range is -640 to 0, so -700 becomes -640 and 40 becomes 0.
    // Counting at least one page keeps the unsigned subtraction above from wrapping when there are
    // none.
    _inner->setPositionX(std::min(0.f, std::max(last, x)));
}

void PageView::setCurrentPageIndex(long index) {
    if (index < 0 || index >= static_cast<long>(_pages.size())) return;
    // Ends any glide without its callback; a jump does not report a page turn.
    stopGlide();
    _current = index;
    setPagesOffset(-static_cast<float>(index) * getContentSize().width);
}

void PageView::scrollToPage(long index) {
    if (index < 0 || index >= static_cast<long>(_pages.size())) return;
    glideTo(index);
}

void PageView::glideTo(long index) {
    stopGlide();
    // Compared before _current changes. A glide back to the same page therefore runs no callback,
    // while getCurrentPageIndex gives the target as soon as a glide starts.
    _turned = index != _current;
    _current = index;
    _glideFrom = getPagesOffset();
    _glideTo = -static_cast<float>(index) * getContentSize().width;
    _glideElapsed = 0;
    _gliding = true;
    schedule(
        [this](float dt) {
            _glideElapsed += dt;
            // Capped at 1, so a long frame lands exactly on the page.
            const float t = std::min(1.f, _glideElapsed / kGlideDuration);
            // Fast at first, then slowing: halfway through the time, t = 0.5 gives 0.75 of the
            // distance.
            const float eased = 1 - (1 - t) * (1 - t);
            setPagesOffset(_glideFrom + (_glideTo - _glideFrom) * eased);
            if (t < 1) return;
            // Read before stopGlide, which clears the flag.
            const bool turned = _turned;
            stopGlide();
            if (turned && _callback) {
                // The callback may release the view or set another callback, so both the view and
                // the function being run are held until it returns.
                RefPtr<PageView> keep(this);
                Callback callback = _callback;
                callback(this, EventType::TURNING);
            }
        },
        kGlideKey);
}

// Leaves the offset where it is and cancels the pending page-turn callback.
void PageView::stopGlide() {
    if (!_gliding) return;
    _gliding = false;
    _turned = false;
    unschedule(kGlideKey);
}

bool PageView::isShownOnScreen() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

bool PageView::onTouchBegan(Touch* touch) {
    // One finger at a time: while _touch is set, further touches are refused.
    if (!_touchEnabled || _touch || _pages.empty() || !isShownOnScreen()) return false;
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!Rect(Vec2(), getContentSize()).containsPoint(local)) return false;
    // A finger put down during a glide catches the pages where they are.
    stopGlide();
    _touch = touch;
    return true;
}

void PageView::onTouchMoved(Touch* touch) {
    if (touch != _touch) return;
    // Both points are converted to the view's own space, so the pages keep up with the finger in a
    // scaled view: at scale 2, a move of 10 on screen is 5 here.
    const float dx = convertToNodeSpace(touch->getLocation()).x -
                     convertToNodeSpace(touch->getPreviousLocation()).x;
    setPagesOffset(getPagesOffset() + dx);
}

void PageView::onTouchEnded(Touch* touch) {
    if (touch != _touch) return;
    _touch = nullptr;
    const float rest = -static_cast<float>(_current) * getContentSize().width;
    const float dragged = getPagesOffset() - rest;  // negative: pages moved left
    long target = _current;
    // With width 320 and page 1 current, rest is -320; an offset of -420 is a drag of -100, past
    // the default 80, so page 2 is next. A drag of exactly 80 goes back, and a release turns one
    // page at most.
    if (dragged < -getCustomScrollThreshold() && _current + 1 < static_cast<long>(_pages.size())) {
        ++target;
    } else if (dragged > getCustomScrollThreshold() && _current > 0) {
        --target;
    }
    glideTo(target);
}

void PageView::onTouchCancelled(Touch* touch) {
    if (touch != _touch) return;
    _touch = nullptr;
    // A cancelled drag returns to the current page, however far it went.
    glideTo(_current);
}

void PageView::onExit() {
    // A touch left set would make onTouchBegan refuse every later one.
    _touch = nullptr;
    if (_gliding) setCurrentPageIndex(_current);  // land on the page rather than stop midway
    Node::onExit();
}

void PageView::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // The neighbouring pages lie just outside the view and would show without clipping.
    visitClippedToContent(renderer, parentToWorld);
}

}  // namespace ui
}  // namespace tide
