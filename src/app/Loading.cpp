/*
 * Covers the screen with a veil, a spinner and, depending on the kind, a pulsing word or a text,
 * and holds back input meanwhile. Both input guards are tied to the layer, so they work while it
 * is shown and need no separate switch. The layer has no timer of its own and stays until it is
 * removed from outside.
 */
#include "app/Loading.h"

#include "app/InputGuards.h"
#include "data/GameData.h"
#include "hall/HallBase.h"
#include "tide/actions/ActionInterval.h"
#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerTouch.h"
#include "tide/scene/Label.h"
#include "tide/scene/LayerColor.h"
#include "tide/scene/Sprite.h"

using namespace tide;

Loading* Loading::create(int kind) {
    return createAutoreleased<Loading>(kind);
}

bool Loading::init(int kind) {
    if (!Layer::init()) return false;
    const Size size = Director::getInstance()->getVisibleSize();

    // An alpha of 90 out of 255 darkens the screen behind by about a third and leaves it visible.
    LayerColor* veil = LayerColor::create(Color4B(0, 0, 0, 90));
    addChild(veil);

    // A missing picture is skipped, and the veil and the input guards still work.
    if (Sprite* spinner = Sprite::create("loading_q.png")) {
        spinner->setPosition(size.width / 2, size.height / 2 + 25);
        // One full turn every two seconds, without end.
        spinner->runAction(RepeatForever::create(RotateBy::create(2.0f, 360.0f)));
        addChild(spinner);
    }
    // Any kind other than 0 or 1 shows the veil and the spinner alone.
    if (kind == 0) {
        if (Sprite* word = Sprite::create("loading_z.png")) {
            word->setPosition(size.width / 2, size.height / 2 - 10);
            // Half a second up to 1.1 and half a second back, so the pulse repeats each second.
            word->runAction(RepeatForever::create(
                Sequence::create(ScaleTo::create(0.5f, 1.1f), ScaleTo::create(0.5f, 1.0f))));
            addChild(word);
        }
    } else if (kind == 1) {
        Label* text = Label::createWithSystemFont(
            GameData::sharedGameData()->stringFromKey("verify_tishi1"), HallBase::wordKind, 14);
        text->setPosition(size.width / 2, size.height / 2 - 20);
        addChild(text);
    }

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch wherever it begins, and swallowing then keeps it from the
    // listeners below.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          this);
    // While it waits, the screen behind does not leave on the back key either.
    takeBackKey(this, nullptr);
    return true;
}
