/*
 * Offers three reward cards with a claim button each and pays the one level it was opened for.
 * Both buyYuBi and exit end in close, which sets _closing and disables the buttons, so whichever
 * comes first decides whether anything is paid. A claim puts its message on the parent, where it
 * outlives this layer, and then credits the coins and diamonds.
 */
#include "shop/OnlineReward.h"

#include <algorithm>
#include <string>

#include "app/PopupPanel.h"
#include "data/GameData.h"
#include "data/StaticFunc.h"
#include "game/GameScene.h"
#include "shop/Gongxi.h"
#include "shop/ShopCredit.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/core/Director.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Sprite.h"

using namespace tide;

OnlineReward* OnlineReward::create(int level) {
    return createAutoreleased<OnlineReward>(level);
}

// Levels outside 1 to 3 are pulled to the nearest one, so 0 gives 2 units and 7 gives 10, and the
// table is never read out of bounds.
int OnlineReward::unitsFor(int level) {
    static const int kUnits[3] = {2, 5, 10};
    return kUnits[std::min(3, std::max(1, level)) - 1];
}

bool OnlineReward::init(int level) {
    if (!Layer::init()) return false;
    Director* director = Director::getInstance();
    visibleSize = director->getVisibleSize();
    visibleOrigin = director->getVisibleOrigin();
    // Clamped the same way as in unitsFor, so exactly one of the three buttons matches and is
    // enabled.
    rewardLevel = std::min(3, std::max(1, level));
    PopupPanel::addDimmer(this, 150, 2);
    PopupPanel::swallowTouches(this);
    panel = PopupPanel::addPanel(this, "common_bg_style_1.png");
    PopupPanel::addTitle(panel, "lingjiang_title.png");
    _close = PopupPanel::addClose(panel, 26, 28, [this] { exit(); });
    const Size ps = panel->getContentSize();
    for (int i = 1; i <= 3; ++i) {
        Sprite* card = PopupPanel::picture("zaixianlj_" + std::to_string(i) + ".png");
        // Columns stand at -260, 0 and 260 from the centre; the cards sit 20 units to the right of
        // their buttons.
        card->setPosition(ps.width * 0.5f + i * 260 - 520 + 20, ps.height * 0.58f);
        panel->addChild(card, 100);
        // All three buttons share one callback, which pays rewardLevel whichever is pressed;
        // disabling the other two is what ties the payment to the right card.
        MenuItemSprite* claim = PopupPanel::button(
            "common_lq.png", "common_lq_d.png", [this] { buyYuBi(); }, "common_lq_h.png");
        claim->setName(i == rewardLevel ? "claim" : "claim_locked");
        claim->setEnabled(i == rewardLevel);
        PopupPanel::addButton(panel, claim,
                              Vec2(ps.width * 0.5f + i * 260 - 520, ps.height * 0.15f), 100);
        _claims.push_back(claim);
    }
    return true;
}

// The panel shrinks for 0.1 + 0.2 s and the layer waits the same 0.3 s before removing itself, so
// the two times must be changed together.
void OnlineReward::close() {
    _closing = true;
    for (MenuItemSprite* claim : _claims) claim->setEnabled(false);
    _close->setEnabled(false);
    panel->runAction(Sequence::create(ScaleTo::create(0.1f, 1.05f), ScaleTo::create(0.2f, 0.1f)));
    runAction(Sequence::create(DelayTime::create(0.3f), RemoveSelf::create()));
}

void OnlineReward::exit() {
    StaticFunc::buttonSound();
    if (_closing) return;
    close();
}

void OnlineReward::buyYuBi() {
    StaticFunc::buttonSound();
    if (_closing) return;
    // Closing comes first to lock out a second press; the layer keeps its parent for another 0.3
    // s, so the lines below can still use it. Level 2 is 5 units: 500 coins and 50 diamonds, in
    // the message and in the credit alike.
    close();
    const int units = unitsFor(rewardLevel);
    const std::string text =
        GameData::sharedGameData()->format("ZaiXianLingJiang", units * 100, units * 10);
    if (Node* parent = getParent()) parent->addChild(Gongxi::create(1, text), 1111);
    ShopCredit::addCoins(units * 100, ShopCredit::Into::Scene);
    ShopCredit::addDiamonds(units * 10, ShopCredit::Into::Scene);
    GameScene::lingjiangflag = true;
}
