/*
 * Lays out seven reward cards and settles one claim. init fixes the day, builds the cards, starts
 * their staggered entrances and asks for the server time at once, so that an answer has time to
 * come before the button is pressed. addYubi reads that time and lets refusal weigh it against the
 * stored "prevTime". A payment moves prevTime on to the next UTC+8 midnight, saves, and sends the
 * amounts out as hall events; a refusal changes no stored value. Either way a Gongxi box goes to
 * the parent and this layer leaves.
 */
#include "shop/LoginReward.h"

#include <algorithm>
#include <string>

#include "app/DigitLabel.h"
#include "app/GameClock.h"
#include "app/GameEvents.h"
#include "app/PopupPanel.h"
#include "data/GameData.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "shop/Gongxi.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/core/Director.h"
#include "tide/scene/Label.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Sprite.h"

using namespace tide;

namespace {

// Server times at or below this mean the reply has not come.
constexpr int kNoServerTime = 9999;

// Gives null when the label cannot be made; init skips null entries, so a card then merely lacks
// that number.
LabelAtlas* cardNumber(int value, const Vec2& anchor, const Vec2& at, float scale) {
    LabelAtlas* label = digitLabel(std::to_string(value), "img/style_num_4.png", 24, 37);
    if (!label) return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    label->setScale(scale);
    return label;
}

Sprite* cardIcon(const char* picture, const Vec2& at) {
    Sprite* icon = Sprite::create(picture);
    if (!icon) return nullptr;
    icon->setPosition(at);
    icon->setScale(0.6f);
    return icon;
}

}  // namespace

LoginReward* LoginReward::create(int day) {
    return createAutoreleased<LoginReward>(day);
}

// The missing server time is tested first, because the comparison below means nothing without it.
// A due time ahead of now refuses only within one day: with now 1000000, a prevTime of 1050000
// refuses, while 1090000 lies past 1086400 and pays. The sum is done in long long, since now +
// 86400 can overflow an int.
const char* LoginReward::refusal(int now, int prevTime) {
    if (now <= kNoServerTime) return "check_order_13";
    // Paid today already: a device clock set forward made the hall offer it again.
    if (now < prevTime && static_cast<long long>(prevTime) <= static_cast<long long>(now) + 86400)
        return "denglu_yiling";
    return nullptr;
}

bool LoginReward::init(int day) {
    if (!Layer::init()) return false;
    visibleSize = Director::getInstance()->getVisibleSize();
    // Clamped to the cycle, so day 0 becomes 1 and day 9 becomes 7; the cards, the amounts and the
    // stored "LoginDays" all rely on 1..7.
    loginDay = std::min(7, std::max(1, day));
    PopupPanel::addDimmer(this);
    PopupPanel::swallowTouches(this);
    Sprite* panel = PopupPanel::picture("common_bg_style_1.png");
    panel->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    addChild(panel);
    PopupPanel::popIn(panel, 1.0f, 0.95f);
    PopupPanel::addTitle(panel, "title_denglu.png");
    const Size ps = panel->getContentSize();
    const int base = coinsFor(1, StaticFunc::calVipLevel());
    for (int i = 0; i < 7; ++i) {
        Sprite* card = PopupPanel::picture("denglu_bg.png");
        // Four cards above, three below, both rows centred: indices 0 to 3 stand at -300, -100,
        // 100 and 300 from the middle, indices 4 to 6 at -200, 0 and 200.
        card->setPosition(i <= 3 ? Vec2(ps.width * 0.5f + (i - 1.5f) * 200, 330)
                                 : Vec2(ps.width * 0.5f + i * 200 - 1000, 180));
        // Hidden and nearly zero in size until the Show and ScaleTo steps of returnAction bring
        // the card in.
        card->setVisible(false);
        card->setScale(0.01f);
        panel->addChild(card);
        _cards[i] = card;
        // Each amount has its coin or diamond before it, and the day its word: "DAY 1".
        Node* labels[6] = {
            cardNumber((i + 1) * base, Vec2(0, 0.5f), Vec2(64, 120), 0.6f),
            cardNumber(diamondsFor(i + 1), Vec2(0, 0.5f), Vec2(64, 78), 0.7f),
            cardNumber(i + 1, Vec2(0, 0.5f), Vec2(98, 27), 0.8f),
            cardIcon("common_jinbi.png", Vec2(46, 120)),
            cardIcon("common_zhuanshi.png", Vec2(46, 78)),
            Label::createWithSystemFont("DAY", "", 20),
        };
        if (labels[5]) {
            labels[5]->setAnchorPoint(Vec2(1, 0.5f));
            labels[5]->setPosition(92, 27);
        }
        // Days before today's are greyed: with loginDay 3 these are indices 0 and 1.
        const bool collected = i < loginDay - 1;
        if (collected) card->setColor(Color3B(127, 127, 127));
        for (Node* label : labels) {
            if (!label) continue;
            if (collected) label->setColor(Color3B(127, 127, 127));
            card->addChild(label);
        }
        card->runAction(returnAction(i));
    }
    _claim = PopupPanel::button(
        "common_lq.png", "common_lq_d.png", [this] { addYubi(nullptr); }, "common_lq_h.png");
    _claim->setName("claim");
    PopupPanel::addButton(panel, _claim, Vec2(ps.width * 0.5f, ps.height * 0.14f), 100);
    StaticFunc::requestRewardTime();
    return true;
}

// Each card starts 0.15 s after the one before it, so index 6 waits 0.9 s. Only today's card goes
// on to bob; its moves (20 - 10 + 10 - 20) add up to zero, so after 15 rounds it rests where it
// began.
FiniteTimeAction* LoginReward::returnAction(int index) {
    FiniteTimeAction* entrance = Sequence::create(
        DelayTime::create(index * 0.15f), Show::create(), ScaleTo::create(0.2f, 1.0f),
        CallFunc::create([] { StaticFunc::playSound("common_button"); }), DelayTime::create(0.1f),
        ScaleTo::create(0.2f, 0.95f));
    if (index + 1 != loginDay) return entrance;
    FiniteTimeAction* bob =
        Sequence::create(MoveBy::create(0.5f, Vec2(0, 20)), MoveBy::create(0.25f, Vec2(0, -10)),
                         MoveBy::create(0.25f, Vec2(0, 10)), MoveBy::create(0.5f, Vec2(0, -20)));
    return Sequence::create(entrance, Repeat::create(bob, 15));
}

void LoginReward::addYubi(Ref*) {
    StaticFunc::buttonSound();
    if (_claimed) return;  // one press: the pop-up is on its way out
    _claimed = true;
    // Removing the layer from its parent can drop the last reference to it, so this one keeps it
    // alive until the method returns.
    RefPtr<LoginReward> keep(this);
    _claim->setEnabled(false);
    GameData* texts = GameData::sharedGameData();
    const int now = StaticFunc::rewardClaimTime();
    Gongxi* result = nullptr;
    if (const char* why = refusal(now, PlayerPrefs::getInt("prevTime"))) {
        result = Gongxi::create(2, texts->stringFromKey(why));
    } else {
        for (int room = 1; room <= 12; ++room)
            PlayerPrefs::setInt("shuangbei_times_" + std::to_string(room), 0);
        PlayerPrefs::setInt("prevTime", GameClock::nextMidnightUtc8(now));
        const int coins = coinsFor(loginDay, StaticFunc::calVipLevel());
        const int diamonds = diamondsFor(loginDay);
        PlayerPrefs::setInt("LoginDays", loginDay);
        // Saved before the events go out, so the claim is already on record when their listeners
        // run.
        PlayerPrefs::flush();
        GameEvents::dispatchNumber(GameEvents::HALLFRESHCOIN, coins);
        GameEvents::dispatchNumber(GameEvents::HALLFRESHDIAMOND, diamonds);
        result = Gongxi::create(1, texts->format("denglu_success", coins, diamonds));
    }
    // The box hangs on the parent, since a child of this layer would vanish with it in the next
    // step.
    if (Node* parent = getParent()) parent->addChild(result, 1000);
    removeFromParent();
}
