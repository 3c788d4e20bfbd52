#include "app/PopupPanel.h"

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
    popup->addChild(LayerColor::create(Color4B(0, 0, 0, 150), 1024, 768));

    Sprite* panel = Sprite::create(picture);
    if (!panel) panel = Sprite::create();
    panel->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    popIn(panel);
    popup->addChild(panel, 1);
    takeBackKey(popup, onClose);
    if (onClose)
        addPictureButton(panel, "common_exit.png", closeAt(panel->getContentSize()),
                         std::move(onClose));

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // A hidden pop-up (a form kept for later) lets touches through.
    listener->onTouchBegan = [popup](Touch*, Event*) { return popup->isVisible(); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, popup);
    return panel;
}

void popIn(Node* node) {
    node->setScale(0.1f);
    node->runAction(Sequence::create(ScaleTo::create(0.2f, 1.05f), ScaleTo::create(0.1f, 1.0f)));
}

Node* addPictureButton(Node* parent, const std::string& normal, const Vec2& position,
                       std::function<void()> onPress) {
    std::string pressed = normal;
    const size_t dot = pressed.rfind(".png");
    if (dot != std::string::npos) pressed.insert(dot, "_d");
    auto* item = MenuItemImage::create(normal, pressed, [onPress](Ref*) { onPress(); });
    if (!item) return nullptr;
    Menu* menu = Menu::create();
    menu->setPosition(0, 0);
    item->setPosition(position);
    menu->addChild(item);
    parent->addChild(menu, 10);
    return item;
}
