/*
 * Announces an unlock or upgrade for two seconds and then removes itself. init plays the sound,
 * dims the screen, chooses the pictures by kind and starts a one-second timer, whose LvUpCD calls
 * count closeTicks down to the removal. The coin and diamond amounts are only displayed, not
 * credited, and kind 2 also raises a flag in GameScene.
 */
#include "shop/LvUp.h"

#include "data/StaticFunc.h"
#include "game/GameScene.h"
#include "tide/actions/ActionEase.h"
#include "tide/actions/ActionInterval.h"
#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerTouch.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/LayerColor.h"
#include "tide/scene/Sprite.h"

using namespace tide;

namespace {

void addPicture(Node* parent, const char* name, float x, float y) {
    if (Sprite* s = Sprite::create(name)) {
        s->setPosition(x, y);
        parent->addChild(s);
    }
}

// Anchored at its left middle, the number grows to the right, away from the icon before it: the
// coin picture is centred at 80 and its number starts at 100.
void addBonus(Node* parent, int amount, float x) {
    LabelAtlas* label =
        LabelAtlas::create(std::to_string(amount), "img/style_num_5.png", 36, 44, '0');
    if (!label) return;
    label->setAnchorPoint(Vec2(0.0f, 0.5f));
    label->setScale(0.7f);
    label->setPosition(x, 100);
    parent->addChild(label);
}

}  // namespace

LvUp* LvUp::create(int kind, int number, int coins, int diamonds) {
    return createAutoreleased<LvUp>(kind, number, coins, diamonds);
}

bool LvUp::init(int kind_, int number_, int coins, int diamonds) {
    if (!Layer::init()) return false;
    visibleSize = Director::getInstance()->getVisibleSize();
    StaticFunc::playSound("lvup");
    kind = kind_;
    number = number_;
    closeTicks = 2;

    LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 120), 1024, 768);
    dim->setPosition(0, 0);
    // Doubled to make up for the pop-in: at the layer's starting scale of 0.5 the dimmer still
    // measures 1024 x 768.
    dim->setScale(2.0f);
    addChild(dim);

    // The layer covers the screen; it grows from and shrinks to the screen's centre, where the
    // panel stands, instead of its bottom-left corner.
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setScale(0.5f);
    runAction(EaseExponentialOut::create(ScaleTo::create(0.5f, 1.0f)));

    // Claims every touch without swallowing it: the player keeps shooting below.
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = [](Touch*, Event*) {};
    listener->onTouchEnded = [](Touch*, Event*) {};
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          this);

    Sprite* background = Sprite::create("title_beijing.png");
    // An empty sprite stands in for a missing picture, because the title, the numbers and the
    // icons below need a parent.
    if (!background) background = Sprite::create();
    background->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    addChild(background, 10, kBackgroundTag);

    // Kind 1 shows a title alone, kind 3 adds the number, and kind 2 adds the bonus as well.
    // Another kind would leave the bare background, which still closes on time.
    if (kind == 1) {
        addPicture(background, "unlock_suc_title.png", 180, 188);
    } else if (kind == 2 || kind == 3) {
        addPicture(background, "title_shengji.png", 180, 188);
        if (LabelAtlas* num =
                LabelAtlas::create(std::to_string(number), "img/style_num_8.png", 35, 53, '0')) {
            num->setPosition(180, 275);
            background->addChild(num);
        }
        if (kind == 2) {
            addPicture(background, "common_jinbi.png", 80, 100);
            addBonus(background, coins, 100);
            addPicture(background, "common_zhuanshi.png", 260, 100);
            addBonus(background, diamonds, 280);
            GameScene::bSaJingbi = true;
        }
    }
    schedule([this](float dt) { LvUpCD(dt); }, 1.0f, "LvUpCD");
    return true;
}

// Called once a second: closeTicks goes from 2 to 1, then to 0, and the layer leaves on the second
// call. The removal must stay last, as it may free the layer.
void LvUp::LvUpCD(float) {
    closeTicks -= 1;
    if (closeTicks > 0) return;
    unschedule("LvUpCD");
    removeFromParent();
}
