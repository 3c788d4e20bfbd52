/*
 * Sells the cannon multipliers one at a time from a scrolling strip of cards. A touch holds the
 * card under it, and its release becomes a purchase unless the finger moved sideways. A purchase
 * raises the stored count, sends the price to the hall as an event and starts the card's
 * animation; half a second later quShengji() shows the level-up panel and scrolls on. `_busy`
 * spans that time, so taps cannot buy twice.
 */
#include "hall/UnLockLayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/GameEvents.h"
#include "data/GameData.h"
#include "data/StaticFunc.h"
#include "game/PlayStats.h"
#include "hall/UnlockPanel.h"
#include "hall/UnlockRoom.h"
#include "shop/Gongxi.h"
#include "shop/LvUp.h"
#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerTouch.h"
#include "tide/core/Touch.h"
#include "tide/scene/Sprite.h"
#include "tide/ui/ScrollView.h"

using namespace tide;

namespace {

constexpr const char* kUnlocked = "gameMaxPao.txt";

void notice(Node* screen, const std::string& text, int tag) {
    screen->addChild(Gongxi::create(2, text), 1000, tag);
}

}  // namespace

UnLockLayer* UnLockLayer::create(int fromHall) {
    return createAutoreleased<UnLockLayer>(fromHall);
}

bool UnLockLayer::init(int) {
    if (!Layer::init()) return false;
    // The panel must exist before openRooms(), which measures it and hangs the scroll view on it.
    _panel = UnlockPanel::build(this, "title_unlock.png");
    openRooms(0);
    auto* touch = EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t->getLocation()); };
    touch->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t->getLocation()); };
    // A cancelled touch (the window lost focus while a card was held) only lets go of the card.
    touch->onTouchCancelled = [this](Touch*, Event*) { releaseCard(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch,
                                                                                          this);
    return true;
}

void UnLockLayer::openRooms(float) {
    const Size panel = _panel->getContentSize();
    _strip = Node::create();
    _strip->setContentSize(Size(UnlockRoom::kWidth * kCards, kWindowHeight));
    _scroll = ui::ScrollView::create(Size(kWindowWidth, kWindowHeight), _strip);
    _scroll->setDirection(ui::ScrollView::Direction::HORIZONTAL);
    _scroll->setPosition(panel.width / 2 - kWindowWidth / 2, panel.height / 2 - kWindowHeight / 2);
    _panel->addChild(_scroll, 100);
    for (int i = 0; i < kCards; ++i) {
        UnlockRoom* card = UnlockRoom::create(i + 1);
        // Card centres lie 204 points apart, from 102 for the first to 3978 for the last, in a
        // strip 4080 wide. The window of 790 shows not quite four cards.
        card->setPosition((i + 0.5f) * UnlockRoom::kWidth, kWindowHeight * 0.6f);
        _strip->addChild(card);
        _cards.push_back(card);
    }
}

int UnLockLayer::cardAt(const Vec2& location) const {
    // Only the window shows cards: a touch beside it must not reach one scrolled out of sight.
    const Vec2 inWindow = _scroll->convertToNodeSpace(location);
    if (inWindow.x < 0 || inWindow.y < 0 || inWindow.x > kWindowWidth ||
        inWindow.y > kWindowHeight) {
        return -1;
    }
    const Vec2 centre = _panel->convertToWorldSpace(
        Vec2(_panel->getContentSize().width / 2, _panel->getContentSize().height / 2));
    if (std::fabs(location.y - centre.y) > UnlockRoom::kHeight / 2) return -1;
    // Strip coordinates take the scrolling into account, so the cards' own positions can be
    // compared directly. On the border of two cards the lower index wins.
    const Vec2 inStrip = _strip->convertToNodeSpace(location);
    for (size_t i = 0; i < _cards.size(); ++i) {
        const Vec2 at = _cards[i]->getPosition();
        if (std::fabs(inStrip.x - at.x) <= UnlockRoom::kWidth / 2 &&
            std::fabs(inStrip.y - at.y) <= UnlockRoom::kHeight / 2) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Claims the touch even where no card lies, so the end of it always arrives here. A held card
// grows from its resting 0.9 to full size.
bool UnLockLayer::onTouchBegan(const Vec2& location) {
    StaticFunc::buttonSound();
    _touchDown = location;
    _touched = cardAt(location);
    if (_touched >= 0) _cards[static_cast<size_t>(_touched)]->setCardScale(1.0f);
    return true;
}

int UnLockLayer::releaseCard() {
    const int index = _touched;
    // Cleared before returning, so a second release finds no card and changes nothing.
    _touched = -1;
    if (index >= 0) _cards[static_cast<size_t>(index)]->setCardScale(0.9f);
    return index;
}

void UnLockLayer::onTouchEnded(const Vec2& location) {
    // The card is let go first, whether the touch turns out to be a tap or a scroll.
    const int index = releaseCard();
    if (index < 0) return;
    // Only sideways movement counts: 7 points is still a tap, 8 is not.
    if (std::fabs(location.x - _touchDown.x) < kTapSlop && !_busy) unlock(index);
}

void UnLockLayer::unlock(int cardIndex) {
    StaticFunc* files = StaticFunc::getInstance();
    // The count is also the index of the next card for sale. With 3 unlocked, card 3 (multiplier
    // 4) can be bought, card 5 brings the notice and card 1 does nothing.
    const int unlocked = files->getFileData(kUnlocked);
    GameData* texts = GameData::sharedGameData();
    if (cardIndex != unlocked) {
        if (cardIndex > unlocked) notice(this, texts->stringFromKey("jiesuo_dide"), -1);
        return;
    }
    if (cardIndex < 0 || cardIndex >= kCards) return;
    UnlockRoom* card = _cards[static_cast<size_t>(cardIndex)];
    _busy = true;
    // The level is checked before the diamonds, and having exactly the needed amount is enough.
    // Each refusal clears `_busy`, or no later tap would be accepted.
    if (files->getFileData("gamePlayerlv.txt") < card->getNeedLevel()) {
        notice(this, texts->format("gamehall_level_low", card->getNeedLevel()), 1000);
        _busy = false;
        return;
    }
    if (files->getFileData("quzopl.txt") < card->getCustZuan()) {
        notice(this, texts->stringFromKey("gamehall_zuanshi_low"), 999);
        _busy = false;
        return;
    }
    files->setFileData(kUnlocked, unlocked + 1);
    PlayStats::current().unlocks += 1;
    // The price travels as a negative change; the diamond count is not written here.
    GameEvents::dispatchNumber(GameEvents::HALLFRESHDIAMOND,
                               -static_cast<long long>(card->getCustZuan()));
    card->unlock();
    scheduleOnce([this](float dt) { quShengji(dt); }, 0.5f, "quShengji");
}

void UnLockLayer::quShengji(float) {
    // Reads the count again after the purchase raised it, so the panel gets the new multiplier.
    addChild(LvUp::create(1, StaticFunc::getInstance()->getFileData(kUnlocked), 0, 0), 1000);
    // Moves on by one card, from offset 0 to -204 for example, but stops at the end of the strip.
    const Vec2 offset = _scroll->getContentOffset() - Vec2(UnlockRoom::kWidth, 0);
    _scroll->setContentOffsetInDuration(
        Vec2(std::max(offset.x, _scroll->minContainerOffset().x), offset.y), 0.25f);
    _busy = false;
}
