/*
 * A modal chooser that passes one item on to a payment route and then closes. Both routes note the
 * item and the shop in ShopCredit::Pending, reading the shop from getParent, so this must happen
 * before exit detaches the layer. Whatever has to outlast the chooser, the web page or the error
 * message, is put on the running scene.
 */
#include "shop/ChooseLayer.h"

#include "app/PopupPanel.h"
#include "data/GameData.h"
#include "data/StaticFunc.h"
#include "shop/Gongxi.h"
#include "shop/ShopCredit.h"
#include "shop/WebViewLayer.h"
#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Scene.h"
#include "tide/scene/Sprite.h"

using namespace tide;

ChooseLayer* ChooseLayer::create(int item) {
    return createAutoreleased<ChooseLayer>(item);
}

bool ChooseLayer::init(int item) {
    if (!Layer::init()) return false;
    _item = item;
    PopupPanel::addDimmer(this);
    PopupPanel::swallowTouches(this);
    const Size visible = Director::getInstance()->getVisibleSize();
    Sprite* bg = PopupPanel::picture("img/pay_bg.png");
    bg->setPosition(visible.width / 2, visible.height / 2);
    addChild(bg);
    Sprite* choose = PopupPanel::picture("img/pay_choose.png");
    choose->setPosition(430, 317);
    bg->addChild(choose);
    // One row per payment button; `name` is the node name and `shown` decides its visibility.
    struct Way {
        const char* picture;
        const char* name;
        float x;
        bool shown;
        std::function<void()> action;
    };
    // The two web providers appear only when their `start` is 1, while the middle button is always
    // shown. The x positions are fixed, so a hidden provider leaves a gap.
    const Way ways[] = {
        {"img/pay_item_bluepay.png", "bluepay", 270, StaticFunc::payBp.start == 1,
         [this] { webPay(true); }},
        {"img/pay_item_googlepay.png", "googlepay", 430, true, [this] { googlePay(); }},
        {"img/pay_item_molpay.png", "molpay", 590, StaticFunc::payMl.start == 1,
         [this] { webPay(false); }},
    };
    for (const Way& way : ways) {
        MenuItemSprite* button = PopupPanel::button(way.picture, "", way.action);
        button->setName(way.name);
        button->setVisible(way.shown);
        PopupPanel::addButton(bg, button, Vec2(way.x, 155), 10);
    }
    MenuItemSprite* close = PopupPanel::button("common_exit.png", "common_exit_d.png", [this] {
        StaticFunc::buttonSound();
        exit();
    });
    close->setName("close");
    PopupPanel::addButton(bg, close, Vec2(708, 300), 10);
    return true;
}

// The purchase is noted before it is requested, so the item and its shop are already on record
// when an answer arrives.
void ChooseLayer::googlePay() {
    StaticFunc::buttonSound();
    ShopCredit::Pending::begin(_item, getParent());
    StaticFunc::buy_item(_item);
    exit();
}

void ChooseLayer::webPay(bool bluepay) {
    StaticFunc::buttonSound();
    if (bluepay) tide::log("buyOther");
    Scene* scene = Director::getInstance()->getRunningScene();
    // With a page already on the scene a press opens no second one and notes no purchase; it just
    // closes the chooser.
    if (scene && !scene->getChildByName(WebViewLayer::kName)) {
        const std::string& url = bluepay ? StaticFunc::payBp.url : StaticFunc::payMl.url;
        if (WebViewLayer* page = WebViewLayer::create(url, _item)) {
            // Noted only once the page exists, so a failed page leaves no purchase waiting.
            ShopCredit::Pending::begin(_item, getParent());
            scene->addChild(page, 1000, WebViewLayer::kName);
        } else {
            scene->addChild(
                Gongxi::create(2, GameData::sharedGameData()->stringFromKey("pay_web_error")),
                1000);
        }
    }
    exit();
}

// Silent, unlike the exits of the bag and the gold screen: the callers here have already played
// the button sound.
void ChooseLayer::exit() {
    removeFromParent();
}
