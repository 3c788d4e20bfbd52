/*
 * Builds the shared parts of pop-ups: the dark dimmer, the panel that springs open, buttons,
 * titles and the listeners that hold back input. buildPopupPanel() assembles a whole pop-up in one
 * call, while the PopupPanel functions are pieces for callers that arrange their own. The dimmers
 * share one node name, by which anotherPopupShown() recognises an open pop-up, so one without that
 * name would go unnoticed.
 */
#include "app/PopupPanel.h"

#include <algorithm>

#include "app/InputGuards.h"

#include "tide/actions/ActionInterval.h"
#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerTouch.h"
#include "tide/scene/LayerColor.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Sprite.h"

using namespace tide;

Sprite* buildPopupPanel(Layer* popup, const std::string& picture,
                        const std::function<Vec2(const Size&)>& closeAt,
                        std::function<void()> onClose) {
    Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 150), 1024, 768);
    dim->setName(PopupPanel::kDimmerName);
    popup->addChild(dim);

    Sprite* panel = Sprite::create(picture);
    // An empty sprite stands in for a missing picture, so the code below and the caller still have
    // a panel to work with.
    if (!panel) panel = Sprite::create();
    panel->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    popIn(panel);
    popup->addChild(panel, 1);
    // Must come before onClose is moved into the button below. An empty onClose gives no close
    // button, and the back key is then stopped without effect.
    takeBackKey(popup, onClose);
    if (onClose) {
        if (Node* close = addPictureButton(panel, "common_exit.png",
                                           closeAt(panel->getContentSize()), std::move(onClose)))
            close->setName("close");
    }

    // Bound to the pop-up itself: its buttons lie deeper in the tree and are drawn later, so they
    // hear a touch before it is swallowed here.
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // A hidden pop-up (a form kept for later) lets touches through.
    listener->onTouchBegan = [popup](Touch*, Event*) { return popup->isVisible(); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, popup);
    return panel;
}

void popIn(Node* node) {
    PopupPanel::popIn(node);
}

Node* addPictureButton(Node* parent, const std::string& normal, const Vec2& position,
                       std::function<void()> onPress, bool pressedLook) {
    // The pressed picture's name is derived: "common_exit.png" gives "common_exit_d.png". Without
    // pressedLook or a ".png" in the name, both states use the same picture.
    std::string pressed = normal;
    const size_t dot = pressed.rfind(".png");
    if (pressedLook && dot != std::string::npos) pressed.insert(dot, "_d");
    auto* item = MenuItemImage::create(normal, pressed, [onPress](Ref*) { onPress(); });
    if (!item) return nullptr;
    Menu* menu = Menu::create();
    // With the menu at the parent's origin, the item's position can be given in the parent's
    // coordinates.
    menu->setPosition(0, 0);
    item->setPosition(position);
    menu->addChild(item);
    parent->addChild(menu, 10);
    return item;
}

namespace PopupPanel {

// The opacity must lie in 0..255, as the cast wraps anything larger: 256 would become 0. At z -1
// the dimmer is drawn beneath the host's other contents.
LayerColor* addDimmer(Node* host, int opacity, float scale) {
    LayerColor* dim =
        LayerColor::create(Color4B(0, 0, 0, static_cast<uint8_t>(opacity)), 1024, 768);
    dim->setName(kDimmerName);
    dim->setPosition(0, 0);
    dim->setScale(scale);
    host->addChild(dim, -1);
    return dim;
}

namespace {

// Searches depth first. A hidden node rules out its whole branch, and `except` keeps the asking
// pop-up's own dimmer from being found.
const Node* shownDimmerUnder(const Node* node, const Node* except) {
    for (const Node* child : node->getChildren()) {
        if (child == except || !child->isVisible()) continue;
        if (child->getName() == kDimmerName) return child;
        if (const Node* found = shownDimmerUnder(child, except)) return found;
    }
    return nullptr;
}

}  // namespace

bool anotherPopupShown(const Node* popup) {
    const Node* root = popup;
    while (root->getParent()) root = root->getParent();
    // The search looks only at children, so the root's visibility is tested here. A pop-up without
    // a parent is its own root and gets false.
    return root != popup && root->isVisible() && shownDimmerUnder(root, popup);
}

// The largest scale, at most 1, that keeps half the height plus the overhang within half the
// screen less 4 units. With 576 visible, a height of 600 and an overhang of 20 give 284 / 320 =
// 0.8875.
float screenFit(float height, float overhang) {
    const float visible = Director::getInstance()->getVisibleSize().height;
    return std::min(1.0f, (visible / 2 - 4) / (height / 2 + overhang));
}

void popIn(Node* node, float peak, float rest, float overhang) {
    // Fitted to the resting size, so the peak may briefly exceed it: a fit of 0.9 with peak 1.2
    // and rest 1 scales from 0.1 to 1.08, then 0.9.
    const float fit = screenFit(node->getContentSize().height * rest, overhang);
    node->setScale(0.1f);
    node->runAction(
        Sequence::create(ScaleTo::create(0.2f, peak * fit), ScaleTo::create(0.1f, rest * fit)));
}

Sprite* picture(const std::string& name) {
    Sprite* sprite = Sprite::create(name);
    return sprite ? sprite : Sprite::create();
}

Sprite* addPanel(Node* host, const std::string& name, int z) {
    const Size visible = Director::getInstance()->getVisibleSize();
    Sprite* panel = picture(name);
    panel->setPosition(visible.width / 2, visible.height / 2);
    host->addChild(panel, z);
    popIn(panel);
    return panel;
}

MenuItemSprite* button(const std::string& normal, const std::string& pressed,
                       std::function<void()> action, const std::string& disabled) {
    Node* up = Sprite::create(normal);
    // A missing picture still yields an item, so callers can name and place it without a null
    // check.
    if (!up) {
        up = Node::create();
        up->setContentSize(Size(1, 1));
    }
    Node* down = pressed.empty() ? nullptr : Sprite::create(pressed);
    Node* off = disabled.empty() ? nullptr : Sprite::create(disabled);
    return MenuItemSprite::create(up, down, off, [action](Ref*) {
        if (action) action();
    });
}

// Positions the menu, not the item as addPictureButton() does; an offset already set on the item
// adds to `at`.
Menu* addButton(Node* parent, MenuItemSprite* item, const Vec2& at, int z) {
    Menu* menu = Menu::create();
    menu->setPosition(at);
    menu->addChild(item);
    parent->addChild(menu, z);
    return menu;
}

MenuItemSprite* addClose(Node* panel, float dx, float dy, std::function<void()> action) {
    // The back key closes the pop-up as its close button does, before the screen behind hears it.
    takeBackKey(panel, action);
    MenuItemSprite* close = button("common_exit.png", "common_exit_d.png", std::move(action));
    close->setName("close");
    const Size s = panel->getContentSize();
    // dx and dy are measured from the top right corner: on a 400 by 300 panel, 20 and 30 give
    // (380, 270).
    addButton(panel, close, Vec2(s.width - dx, s.height - dy), 100);
    return close;
}

void addTitle(Node* panel, const std::string& name) {
    Sprite* title = Sprite::create(name);
    if (!title) return;
    const Size s = panel->getContentSize();
    // Centred on the panel's top edge, so half the title stands above it; screenFit()'s overhang
    // can allow for that.
    title->setPosition(s.width / 2, s.height);
    panel->addChild(title, 100);
}

// Both guards are bound to the layer and go with it. No close action is attached here; addClose()
// supplies one.
void swallowTouches(Node* layer) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          layer);
    // Nor does the back key reach the screen below (a close button of the pop-up hears it first).
    takeBackKey(layer, nullptr);
}

}  // namespace PopupPanel
