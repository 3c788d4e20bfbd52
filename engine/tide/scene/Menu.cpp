/*
 * Routes one touch at a time to the menu items among its children and lays them out in a row or
 * column. Began picks an item and starts tracking, moved shifts the selection, and ended or
 * cancelled clears it; _tracking and _selectedItem carry the state between these calls.
 * _selectedItem is a bare pointer to a child, so the removal overrides reset it before the child
 * goes. Hit testing and alignment both work from items(), which is built from the current children
 * on each call.
 */
#include "tide/scene/Menu.h"

#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerTouch.h"
#include "tide/core/Touch.h"
#include "tide/scene/MenuItem.h"

namespace tide {

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return initAutoreleased(new Menu(), [&](Menu& menu) { return menu.initWithArray(items); });
}

Menu::Menu() = default;

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!init()) return false;
    Size visible = Director::getInstance()->getVisibleSize();
    setContentSize(visible);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(true);
    // The align methods spread items around (0, 0), so that point is put at the centre: a visible
    // size of 800 x 600 gives (400, 300).
    setPosition(Vec2(visible.width * 0.5f, visible.height * 0.5f));
    int z = 0;
    for (MenuItem* item : items) {
        // z grows with the list, so where items overlap the later one is hit first.
        if (item) addChild(item, z++);
    }

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The callbacks hold a bare pointer to this menu, so the listener must not outlive it.
    listener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    listener->onTouchCancelled = [this](Touch* touch, Event*) { onTouchCancelled(touch); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          this);
    return true;
}

void Menu::addChild(Node* child) {
    addChild(child, child ? child->getLocalZOrder() : 0);
}

void Menu::addChild(Node* child, int localZOrder) {
    // A null child passes this check and is left to Node::addChild; nodes of another type are
    // logged and dropped.
    if (child && !dynamic_cast<MenuItem*>(child)) {
        log("Menu: only menu items can be added");
        return;
    }
    Node::addChild(child, localZOrder);
}

void Menu::addChild(Node* child, int localZOrder, int tag) {
    if (child && !dynamic_cast<MenuItem*>(child)) {
        log("Menu: only menu items can be added");
        return;
    }
    Node::addChild(child, localZOrder, tag);
}

void Menu::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child && !dynamic_cast<MenuItem*>(child)) {
        log("Menu: only menu items can be added");
        return;
    }
    Node::addChild(child, localZOrder, name);
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Removing the pressed item also ends tracking, so the rest of that touch does nothing.
    if (child && child == _selectedItem) {
        _selectedItem = nullptr;
        _tracking = false;
    }
    Node::removeChild(child, cleanup);
}

void Menu::removeAllChildrenWithCleanup(bool cleanup) {
    _selectedItem = nullptr;
    _tracking = false;
    Node::removeAllChildrenWithCleanup(cleanup);
}

void Menu::onExit() {
    // Unselecting first keeps an item from looking pressed when the menu is entered again.
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = nullptr;
    _tracking = false;
    Node::onExit();
}

std::vector<MenuItem*> Menu::items() const {
    std::vector<MenuItem*> out;
    for (Node* child : getChildren()) {
        if (auto* item = dynamic_cast<MenuItem*>(child)) out.push_back(item);
    }
    return out;
}

// Walks up to the root, since a hidden ancestor hides the menu while its own flag stays true.
bool Menu::isShownOnScreen() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    const Vec2 location = touch->getLocation();
    // Topmost first: the reverse of drawing order, which is (z, arrival).
    std::vector<MenuItem*> candidates = items();
    std::stable_sort(candidates.begin(), candidates.end(), [](MenuItem* a, MenuItem* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder())
            return a->getLocalZOrder() > b->getLocalZOrder();
        return a->getOrderOfArrival() > b->getOrderOfArrival();
    });
    for (MenuItem* item : candidates) {
        // A hidden or disabled item is passed over, so an item beneath it can take the touch.
        if (!item->isVisible() || !item->isEnabled()) continue;
        // Testing in the item's own space takes its scale and rotation into account.
        const Vec2 local = item->convertToNodeSpace(location);
        if (Rect(Vec2(), item->getContentSize()).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // A second finger is refused while one is tracked; returning false leaves that touch
    // unclaimed.
    if (_tracking || !_enabled || !isShownOnScreen()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    _selectedItem = item;
    _tracking = true;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!_tracking) return;
    MenuItem* item = itemForTouch(touch);
    // The item may be null when the finger is between items. Tracking goes on, so sliding onto any
    // enabled item selects it, not just the first one pressed.
    if (item == _selectedItem) return;
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = item;
    if (_selectedItem) _selectedItem->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    if (!_tracking) return;
    // State is cleared before activate(), so a callback that uses this menu finds it idle.
    _tracking = false;
    MenuItem* item = itemForTouch(touch);
    MenuItem* pressed = _selectedItem;
    _selectedItem = nullptr;
    if (!pressed) return;
    pressed->unselected();
    // Fires only if the lift is on the item still selected; lifting in a gap activates nothing.
    if (item == pressed) {
        RefPtr<Menu> keep(this);  // the callback may tear the menu down
        pressed->activate();
    }
}

void Menu::onTouchCancelled(Touch*) {
    if (!_tracking) return;
    _tracking = false;
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = nullptr;
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    std::vector<MenuItem*> list = items();
    if (list.empty()) return;
    // Starting at -padding leaves n - 1 gaps for n items. Widths 40 and 60 with padding 5 total
    // 105, so x starts at -52.5 and the centres land at -32.5 and 22.5. Placing by centre relies
    // on items having a middle anchor.
    float width = -padding;
    for (MenuItem* item : list) width += item->getContentSize().width * item->getScaleX() + padding;
    float x = -width * 0.5f;
    for (MenuItem* item : list) {
        const float w = item->getContentSize().width * item->getScaleX();
        item->setPosition(Vec2(x + w * 0.5f, 0));
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    std::vector<MenuItem*> list = items();
    if (list.empty()) return;
    float height = -padding;
    for (MenuItem* item : list)
        height += item->getContentSize().height * item->getScaleY() + padding;
    // y points up, so the first item is on top. Heights 20 and 30 with padding 10 total 60: y
    // starts at 30 and the centres are 20 and -15.
    float y = height * 0.5f;
    for (MenuItem* item : list) {
        const float h = item->getContentSize().height * item->getScaleY();
        item->setPosition(Vec2(0, y - h * 0.5f));
        y -= h + padding;
    }
}

}  // namespace tide
