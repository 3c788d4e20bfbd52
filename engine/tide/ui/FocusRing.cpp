/*
 * Lets the arrow keys move a focus among the pressable nodes of the running scene, lets Enter
 * press the focused one, and frames it with four thin bars. Marks hung on nodes as user objects
 * say which are scopes and which can be pressed; enabled menu items need no mark. No list of items
 * is kept: moves, presses and frame updates walk the scene again, so the focus is checked against
 * what is shown at that moment. When scopes are shown, only the topmost one takes part.
 */
#include "tide/ui/FocusRing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerKeyboard.h"
#include "tide/scene/LayerColor.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Scene.h"

namespace tide::ui {

namespace {

// What a node is to the ring; carried as the node's user object.
class FocusMark : public Ref {
  public:
    bool scope = false;
    // Wins over a menu item's own activation when the node is both.
    std::function<void()> press;  // set: a focusable node of its own
};

// Null both for a node without a user object and for one whose user object is of another kind.
FocusMark* markOf(const Node* node) {
    return dynamic_cast<FocusMark*>(node->getUserObject());
}

// A user object of another kind is replaced by the mark, so a node given to the ring must not need
// that slot for itself. The release leaves the node as the mark's owner.
FocusMark* ensureMark(Node* node) {
    if (FocusMark* mark = markOf(node)) return mark;
    auto* mark = new FocusMark();
    node->setUserObject(mark);
    mark->release();
    return mark;
}

// A node's own flag says nothing about its ancestors, so the walk goes up to the root.
bool isShown(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

Rect boxOf(const Node* node, const Rect& local) {
    const Vec2 a = node->convertToWorldSpace(local.origin);
    const Vec2 b = node->convertToWorldSpace(local.origin + Vec2(local.size.width, local.size.height));
    // Under a negative scale the corners swap sides; for x values of 300 and 200 this still gives
    // an origin of 200 and a width of 100.
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                std::fabs(b.y - a.y));
}

// The node's box in the world; a node of no size of its own (a card made of pictures) is as big
// as its shown children together.
Rect worldBox(const Node* node) {
    const Size s = node->getContentSize();
    if (s.width > 0 && s.height > 0) return boxOf(node, Rect(0, 0, s.width, s.height));
    Rect box(node->convertToWorldSpace(Vec2(0, 0)), Size(0, 0));
    bool any = false;
    for (const Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        const Rect r = boxOf(node, child->getBoundingBox());
        // The first shown child replaces the starting box, a bare point at the node's origin that
        // would otherwise stretch the union. Children spanning x 10 to 30 and 25 to 60 give an
        // origin of 10 and a width of 50. With no shown child the point remains.
        if (!any) {
            box = r;
            any = true;
            continue;
        }
        const float x0 = std::min(box.origin.x, r.origin.x), y0 = std::min(box.origin.y, r.origin.y);
        const float x1 = std::max(box.origin.x + box.size.width, r.origin.x + r.size.width);
        const float y1 = std::max(box.origin.y + box.size.height, r.origin.y + r.size.height);
        box = Rect(x0, y0, x1 - x0, y1 - y0);
    }
    return box;
}

Vec2 centre(const Node* node) {
    const Rect r = worldBox(node);
    return Vec2(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
}

// The centre decides: an item partly scrolled out stays reachable while its middle is in view.
bool onScreen(const Node* node) {
    const Size visible = Director::getInstance()->getVisibleSize();
    return Rect(0, 0, visible.width, visible.height).containsPoint(centre(node));
}

// A node qualifies through its own press function or as an enabled item directly inside an enabled
// Menu. It must also be running, which rules out a node that has left the scene but is still held
// by _focused.
bool isFocusable(Node* node) {
    if (!node->isRunning() || !isShown(node) || !onScreen(node)) return false;
    if (FocusMark* mark = markOf(node); mark && mark->press) return true;
    auto* item = dynamic_cast<MenuItem*>(node);
    if (!item || !item->isEnabled()) return false;
    auto* menu = dynamic_cast<Menu*>(item->getParent());
    return menu && menu->isEnabled();
}

// The scopes under `node` in drawing order (the last one drawn on top).
void collectScopes(Node* node, std::vector<Node*>& scopes) {
    // Sorts a copy, leaving the node's own child list untouched. The stable sort keeps siblings of
    // equal z-order in list order, so of two such pop-ups the later one counts as the upper.
    std::vector<Node*> children(node->getChildren().begin(), node->getChildren().end());
    std::stable_sort(children.begin(), children.end(), [](Node* a, Node* b) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    });
    for (Node* child : children) {
        if (!child->isVisible()) continue;
        // Added before its descendants, so a scope nested in another comes later in the list and
        // wins over it.
        if (FocusMark* mark = markOf(child); mark && mark->scope) scopes.push_back(child);
        collectScopes(child, scopes);
    }
}

// `top` is true only for the node the walk starts from, which may itself be a scope. Any scope met
// further down is left out with all it contains.
void collectFocusable(Node* node, std::vector<Node*>& found, bool top) {
    if (!top) {
        if (FocusMark* mark = markOf(node); mark && mark->scope) return;  // its own scope
    }
    if (!node->isVisible()) return;
    if (isFocusable(node)) found.push_back(node);
    for (Node* child : node->getChildren()) collectFocusable(child, found, false);
}

std::vector<Node*> focusableNow(bool scopesOnly) {
    std::vector<Node*> found;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return found;
    std::vector<Node*> scopes;
    collectScopes(scene, scopes);
    // With scopesOnly set and no scope shown there is nothing to focus, so the keys pass on to the
    // game.
    if (scopes.empty() && scopesOnly) return found;
    collectFocusable(scopes.empty() ? scene : scopes.back(), found, true);
    return found;
}

}  // namespace

FocusRing* FocusRing::create(bool scopesOnly) {
    return createAutoreleased<FocusRing>(scopesOnly);
}

bool FocusRing::init(bool scopesOnly) {
    _scopesOnly = scopesOnly;
    for (LayerColor*& edge : _edges) {
        edge = LayerColor::create(Color4B(255, 230, 90, 255));
        edge->setVisible(false);
        addChild(edge);
    }
    return true;
}

void FocusRing::markScope(Node* node) {
    if (node) ensureMark(node)->scope = true;
}

// An empty function takes the mark's effect away again; an enabled menu item stays focusable
// without it.
void FocusRing::makeFocusable(Node* node, std::function<void()> press) {
    if (node) ensureMark(node)->press = std::move(press);
}

void FocusRing::onEnter() {
    Node::onEnter();
    listen();
    scheduleUpdate();
}

void FocusRing::onExit() {
    // The listener's function captures this ring, so it must not outlive the ring's time in the
    // scene. It may already have been removed by a screen that cleared all listeners, hence the
    // check.
    if (_keys && _keys->isRegistered())
        Director::getInstance()->getEventDispatcher()->removeEventListener(_keys.get());
    _keys.reset();
    _focused.reset();
    Node::onExit();
}

void FocusRing::listen() {
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](EventKeyboard::KeyCode code, Event* event) {
        using K = EventKeyboard::KeyCode;
        bool used = false;
        switch (code) {
            case K::KEY_LEFT_ARROW:
                used = move(Direction::Left);
                break;
            case K::KEY_RIGHT_ARROW:
                used = move(Direction::Right);
                break;
            case K::KEY_UP_ARROW:
                used = move(Direction::Up);
                break;
            case K::KEY_DOWN_ARROW:
                used = move(Direction::Down);
                break;
            case K::KEY_ENTER:
                used = press();
                break;
            default:
                return;
        }
        // A key is kept from the other listeners only if the ring used it. With nothing to focus,
        // move and press return false and the arrows and Enter travel on.
        if (used) event->stopPropagation();
    };
    // Ahead of the screens and their pop-ups, which keep every key from what lies under them.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, -100);
    _keys = keys;
}

void FocusRing::update(float) {
    // A screen that clears every listener clears the ring's too: it listens again.
    if (!_keys || !_keys->isRegistered()) listen();
    // Done on each update, so the frame follows an item that moves and vanishes with one that is
    // hidden or disabled.
    showRing();
}

// Asking can change the state: a focus that no longer qualifies is dropped here, so callers never
// act on a stale node.
Node* FocusRing::getFocused() {
    if (_focused && !isFocusable(_focused.get())) _focused.reset();
    if (_focused) {
        // A pop-up that came over the focused item takes the focus away from it.
        const std::vector<Node*> now = focusableNow(_scopesOnly);
        if (std::find(now.begin(), now.end(), _focused.get()) == now.end()) _focused.reset();
    }
    return _focused.get();
}

bool FocusRing::move(Direction direction) {
    const std::vector<Node*> items = focusableNow(_scopesOnly);
    if (items.empty()) return false;
    Node* from = getFocused();
    const Size visible = Director::getInstance()->getVisibleSize();
    // Without a focus, distances are measured from the middle of the visible area.
    const Vec2 origin = from ? centre(from) : Vec2(visible.width / 2, visible.height / 2);
    Node* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Node* item : items) {
        if (item == from) continue;
        const Vec2 d = centre(item) - origin;
        float along = 0, across = 0;
        switch (direction) {
            case Direction::Left:
                along = -d.x, across = d.y;
                break;
            case Direction::Right:
                along = d.x, across = d.y;
                break;
            case Direction::Up:
                // World y grows upwards, so Up takes d.y as it is and Down negates it.
                along = d.y, across = d.x;
                break;
            case Direction::Down:
                along = -d.y, across = d.x;
                break;
        }
        // The first move takes the item nearest the middle, whichever way it lies.
        if (from && along <= 0.5f) continue;
        // Distance to the side counts double, which favours items in line. Going right from (100,
        // 100), an item at (200, 100) scores 100 and one at (150, 140) scores 50 + 2 * 40 = 130,
        // so the first wins although it is farther away.
        const float score = from ? along + 2.0f * std::fabs(across) : d.length();
        if (score < bestScore) {
            bestScore = score;
            best = item;
        }
    }
    if (!best) return from != nullptr;  // at the edge: the focus stays, the key is used
    _focused = best;
    showRing();
    return true;
}

bool FocusRing::press() {
    Node* item = getFocused();
    if (!item) {
        // Enter before any arrow: focus first, press next time.
        return move(Direction::Down) && getFocused();
    }
    // The press may remove the item from the scene; this reference keeps it alive until the call
    // is over.
    RefPtr<Node> keep(item);
    if (FocusMark* mark = markOf(item); mark && mark->press) {
        // Called through a copy, as the function may replace or destroy the mark that holds it.
        auto press = mark->press;
        press();
    } else if (auto* menuItem = dynamic_cast<MenuItem*>(item)) {
        menuItem->activate();
    }
    return true;
}

void FocusRing::showRing() {
    Node* item = getFocused();
    for (LayerColor* edge : _edges) edge->setVisible(item != nullptr);
    if (!item) return;
    const Rect box = worldBox(item);
    // The box is in world coordinates, but the bars are the ring's children and need its own
    // space.
    const Vec2 low = convertToNodeSpace(box.origin - Vec2(kMargin, kMargin));
    const Vec2 high = convertToNodeSpace(box.origin + Vec2(box.size.width, box.size.height) +
                                         Vec2(kMargin, kMargin));
    const float w = high.x - low.x, h = high.y - low.y, t = kThickness;
    // Bottom, top, left and right. The top and right bars are set back by the thickness, so all
    // four stay within the outline from low to high.
    _edges[0]->setPosition(low.x, low.y), _edges[0]->setContentSize(Size(w, t));
    _edges[1]->setPosition(low.x, high.y - t), _edges[1]->setContentSize(Size(w, t));
    _edges[2]->setPosition(low.x, low.y), _edges[2]->setContentSize(Size(t, h));
    _edges[3]->setPosition(high.x - t, low.y), _edges[3]->setContentSize(Size(t, h));
}

}  // namespace tide::ui
