/*
 * Shows a fixed panel made of a heading and a text picture, with no input or stored state; exit()
 * plays the button sound and removes it.
 */
#include "account/RightGY.h"

#include "app/PopupPanel.h"
#include "data/StaticFunc.h"
#include "tide/scene/Sprite.h"

using namespace tide;

RightGY* RightGY::create() {
    return createAutoreleased<RightGY>();
}

bool RightGY::init() {
    if (!Layer::init()) return false;
    Sprite* panel = buildPopupPanel(
        this, "common_bg_style_3.png",
        [](const Size& p) { return Vec2(p.width - 40, p.height - 13); }, [this] { exit(); });
    const Size p = panel->getContentSize();
    if (Sprite* title = Sprite::create("title_kefu.png")) {
        title->setPosition(p.width * 0.5f, p.height);
        panel->addChild(title, 2);
    }
    // The text is part of the picture, so changing the wording means replacing the image; if it
    // cannot be loaded, the panel opens without it.
    if (Sprite* text = Sprite::create("kefu_wenzi.png")) {
        text->setPosition(p.width * 0.5f, p.height * 0.5f);
        panel->addChild(text, 2);
    }
    return true;
}

void RightGY::exit() {
    StaticFunc::buttonSound();
    removeFromParent();
}
