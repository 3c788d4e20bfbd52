/*
 * Builds a short-lived success pop-up over a dimmed screen and lets it remove itself. One integer
 * picks the content: low values show a level number with two reward amounts, high ones a boss
 * picture with a room number. The amounts are looked up in Mission for display only. init builds
 * everything and starts a repeating timer, whose second call takes the layer away.
 */
#include "game/MissionSuc.h"

#include <string>

#include "app/DigitLabel.h"
#include "data/StaticFunc.h"
#include "game/GameScene.h"
#include "game/Mission.h"
#include "tide/actions/ActionEase.h"
#include "tide/actions/ActionInterval.h"
#include "tide/core/Director.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/LayerColor.h"
#include "tide/scene/Sprite.h"
#include "weapons/ShotKinds.h"

using namespace tide;

namespace {

// Kinds from 90 up carry a room number above this base: 93 shows 3. Kinds 11..89 match neither
// branch in init and show just the ribbon.
constexpr int kRoomKinds = 90;

Sprite* placed(Node* parent, const char* picture, const Vec2& at, int z = 1) {
    Sprite* sprite = ShotKinds::pictureOrEmpty(picture);
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

}  // namespace

MissionSuc* MissionSuc::create(int kind) {
    auto* popup = new MissionSuc();
    // The popup joins the autorelease pool only once init has succeeded; a failed one is deleted
    // directly, and doing both would free it twice.
    if (popup->init(kind)) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

bool MissionSuc::init(int kind) {
    if (!Layer::init()) return false;
    _kind = kind;
    StaticFunc::playSound("lvup");
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 120), 1024, 768);
    dim->setScale(2);
    addChild(dim);

    Sprite* bg = ShotKinds::pictureOrEmpty("title_beijing.png");
    bg->setPosition(origin + Vec2(visible.width / 2, visible.height / 2));
    addChild(bg, 10, kBackgroundTag);
    // Positions from here on are in the background's own coordinates, so the parts grow with it
    // during the opening scale.
    Sprite* ribbon = placed(bg, "title_renwu.png", Vec2(180, 188));
    if (kind > kRoomKinds - 1) {
        Sprite* boss =
            placed(ribbon, "title_boss.png", Vec2(ribbon->getContentSize().width / 2, 80));
        boss->setAnchorPoint(Vec2(0.5f, 0));
        LabelAtlas* room =
            digitLabel(std::to_string(kind - kRoomKinds), "img/style_num_8.png", 35, 53);
        room->setPosition(180, 100);
        bg->addChild(room, 2);
    }
    if (kind < 11) {
        // Gives 0 for a kind outside 1..5, and both amounts then read 0.
        const int coins = Mission::coinsFor(kind);
        LabelAtlas* level = digitLabel(std::to_string(kind), "img/style_num_8.png", 35, 53);
        level->setPosition(180, 100);
        bg->addChild(level, 2);
        placed(bg, "common_jinbi.png", Vec2(80, 60));
        placed(bg, "common_zhuanshi.png", Vec2(260, 60));
        // Level 2 shows 200 and 20. Each number starts 20 to the right of its icon's centre and is
        // anchored at its left edge, so more digits extend it to the right.
        const struct {
            int amount;
            float x;
        } rewards[2] = {{coins, 100}, {coins / 10, 280}};
        for (const auto& r : rewards) {
            LabelAtlas* label = digitLabel(std::to_string(r.amount), "img/style_num_5.png", 36, 44);
            label->setAnchorPoint(Vec2(0, 0.5f));
            label->setScale(0.7f);
            label->setPosition(r.x, 60);
            bg->addChild(label, 2);
        }
    }
    bg->setScale(0.5f);
    bg->runAction(EaseExponentialOut::create(ScaleTo::create(0.5f, 1.0f)));
    GameScene::bSaJingbi = true;
    // LvUpCD acts on its second call, so the pop-up stays for 2 x 1.3 s.
    schedule([this](float dt) { LvUpCD(dt); }, 1.3f, "LvUpCD");
    return true;
}

void MissionSuc::LvUpCD(float) {
    _ticks += 1;
    if (_ticks < 2) return;
    unschedule("LvUpCD");
    // Kept last, as removal can free the layer and _ticks with it.
    removeFromParent();
}
