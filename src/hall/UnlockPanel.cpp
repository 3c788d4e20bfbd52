/*
 * Assembles the common frame of a popup screen and wires its closing. The dimmer lies under the
 * panel, while title and exit button are children of the panel and so shrink with it. One closure
 * serves both the button and the back key, with the button's enabled state as the mark that
 * closing has begun.
 */
#include "hall/UnlockPanel.h"

#include "app/InputGuards.h"
#include "app/PopupPanel.h"
#include "data/StaticFunc.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/core/Director.h"
#include "tide/scene/Layer.h"
#include "tide/scene/LayerColor.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Sprite.h"
#include "weapons/ShotKinds.h"

using namespace tide;

namespace UnlockPanel {

Sprite* build(Layer* screen, const char* title) {
    LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 150), 1024, 768);
    dim->setName(PopupPanel::kDimmerName);
    // Doubled, the layer measures 2048 by 1536, more than the design screen needs.
    dim->setScale(2);
    screen->addChild(dim);
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    Sprite* panel = ShotKinds::pictureOrEmpty("common_bg_style_1.png");
    panel->setPosition(origin + Vec2(visible.width / 2, visible.height / 2));
    PopupPanel::popIn(panel);
    screen->addChild(panel, 10);
    const Size size = panel->getContentSize();
    Sprite* heading = ShotKinds::pictureOrEmpty(title);
    heading->setPosition(size.width / 2, size.height);
    panel->addChild(heading, 100);
    // Made without a callback, because the closure below needs the button itself; it is set
    // afterwards.
    auto* exit = MenuItemSprite::create(ShotKinds::pictureOrEmpty("common_exit.png"),
                                        ShotKinds::pictureOrEmpty("common_exit_d.png"), nullptr);
    // The button and the back key close the screen once: a second press while it shrinks away
    // does nothing.
    auto close = [screen, panel, exit] {
        if (!exit->isEnabled()) return;
        StaticFunc::buttonSound();
        exit->setEnabled(false);
        panel->runAction(
            Sequence::create(ScaleTo::create(0.1f, 1.05f), ScaleTo::create(0.2f, 0.1f)));
        // The delay equals the panel's 0.1 + 0.2 seconds of shrinking; a shorter one would cut the
        // animation off. It runs on the screen because RemoveSelf removes the node that runs it.
        screen->runAction(Sequence::create(DelayTime::create(0.3f), RemoveSelf::create()));
    };
    exit->setCallback([close](Ref*) { close(); });
    // The screen is the topmost panel of the hall: the back key closes it, not the hall.
    takeBackKey(screen, close);
    exit->setName(kExitName);
    Menu* menu = Menu::create();
    menu->setPosition(0, 0);
    menu->addChild(exit);
    exit->setPosition(size.width - 68, size.height - 22);
    panel->addChild(menu, 100);
    return panel;
}

}  // namespace UnlockPanel
