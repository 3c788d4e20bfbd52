/*
 * Sells coin and diamond packs, the VIP offer or the starter offer, with the layout chosen by
 * mode: 1 and 2 the scrolling list, 4 and 5 the VIP cards, 6 the starter panel. A purchase is
 * first noted in ShopCredit::Pending and then handed to StaticFunc::buy_item; the outcome comes
 * back later as a BUYRESULT event, which onBuyResult matches with the pending entry before it
 * credits anything. List cards are picked by the layer's own touch handlers, while the two offers
 * use a buy button. Leaving through exit first drops the listener and the pending entry.
 */
#include "shop/Shop.h"

#include <cmath>
#include <string>

#include "app/DigitLabel.h"
#include "app/GameEvents.h"
#include "app/Loading.h"
#include "app/PopupPanel.h"
#include "data/GameData.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "game/PlayStats.h"
#include "shop/ChooseLayer.h"
#include "shop/Gongxi.h"
#include "tide/actions/ActionInterval.h"
#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/core/EventCustom.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerTouch.h"
#include "tide/core/Touch.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Sprite.h"
#include "tide/ui/ScrollView.h"

using namespace tide;

namespace {

// Set on the bonus parts of a card in buildList, so that onBuyResult can find and remove them once
// the bonus is used.
constexpr int kBadgeTag = 1, kBonusTag = 2, kStrikeTag = 3;

LabelAtlas* amountText(const char* text) {
    LabelAtlas* label = digitLabel(text, "img/style_num_5.png", 36, 44);
    if (label) {
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setScale(0.5f);
    }
    return label;
}

// Skips a null child, so the result of amountText can be passed straight in.
void addAt(Node* parent, Node* child, const Vec2& at, int z = 0, int tag = -1) {
    if (!child) return;
    child->setPosition(at);
    parent->addChild(child, z, tag);
}

}  // namespace

Shop* Shop::create(int mode, bool startAtDiamonds) {
    return createAutoreleased<Shop>(mode, startAtDiamonds);
}

// An unlisted mode, such as 0, 3 or 7, becomes the plain list of mode 1. The range tests elsewhere
// (mode <= 2, mode >= 4) count on 3 never being stored.
int Shop::clampMode(int mode) {
    switch (mode) {
        case 1:
        case 2:
        case 4:
        case 5:
        case 6:
            return mode;
        default:
            return 1;
    }
}

// Modes 2 and 5 credit the running scene; 1, 4 and 6 credit the hall.
ShopCredit::Into Shop::destination() const {
    return mode == 2 || mode == 5 ? ShopCredit::Into::Scene : ShopCredit::Into::Hall;
}

bool Shop::init(int mode_, bool startAtDiamonds_) {
    if (!Layer::init()) return false;
    mode = clampMode(mode_);
    startAtDiamonds = startAtDiamonds_;
    StaticFunc::cust_item();
    _events.add(GameEvents::BUYRESULT, [this](EventCustom* e) { buyYuBiSuc(e); });

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    // A cancelled touch (the window lost focus while a card was held) only lets go of the card.
    listener->onTouchCancelled = [this](Touch*, Event*) { releaseCard(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          this);

    PopupPanel::addDimmer(this);
    if (mode <= 2)
        buildList();
    else if (mode <= 5)
        buildVipOffer();
    else
        buildStarterPanel();
    return true;
}

void Shop::buildList() {
    _panel = PopupPanel::addPanel(this, "common_bg_style_1.png");
    PopupPanel::addClose(_panel, 68, 22, [this] { exit(); });
    PopupPanel::addTitle(_panel, "title_shop.png");
    const Size ps = _panel->getContentSize();
    const Size view(776, 360);
    Node* container = Node::create();
    // Room for eight cards at a step of 208 (188 and a gap of 20): 8 x 208 = 1664. A change to the
    // step in the loop below needs a new width here and in setInnerContainerSize.
    container->setContentSize(Size(1664, 360));
    auto* scroll = ui::ScrollView::create(view, container);
    scroll->setDirection(ui::ScrollView::Direction::HORIZONTAL);
    scroll->setInnerContainerSize(Size(1664, 360));
    scroll->setPosition((ps.width - view.width) / 2, (ps.height - view.height) / 2);
    _panel->addChild(scroll, 10);
    // Half of the width, or four steps, so the card of index 4 comes to the left edge of the view.
    if (startAtDiamonds) scroll->setContentOffset(Vec2(-832, 0));

    for (int i = 0; i < ShopCredit::kPackCount; ++i) {
        const ShopCredit::Pack& pack = ShopCredit::pack(i);
        Sprite* card = PopupPanel::picture("shop_item_bg.png");
        // The centre of slot i: 104 for the first card, 312 for the second, 936 for index 4.
        card->setPosition((188 + 20) * (2 * i + 1) * 0.5f, view.height * 0.6f);
        // The tag is the pack's index. onTouchBegan reads it back as the item to buy, and it also
        // indexes cards, so the two must keep the same order.
        container->addChild(card, 0, i);
        PopupPanel::popIn(card, 1.05f, kCardScale);
        cards.push_back(card);
        const std::string icon = pack.diamonds ? "shop_zuanshi_" : "shop_jinbi_";
        addAt(card, PopupPanel::picture(icon + std::to_string(pack.icon) + ".png"), Vec2(94, 157));
        addAt(card, amountText(pack.baseText), Vec2(94, 72));
        addAt(card, PopupPanel::picture("shop_yuan_" + std::to_string(pack.pricePicture) + ".png"),
              Vec2(94, 35));
        addAt(card, PopupPanel::picture("common_gm.png"), Vec2(94, -50));
        // The struck-out base amount and the bonus above it appear only while this pack's bonus is
        // on offer. The strike line has z 1 to lie over the number.
        if (ShopCredit::bonusOffered(i)) {
            addAt(card, PopupPanel::picture("shop_buffer.png"), Vec2(153, 135), 0, kBadgeTag);
            addAt(card, amountText(pack.bonusText), Vec2(94, 96), 0, kBonusTag);
            addAt(card, PopupPanel::picture("shop_hongxian.png"), Vec2(94, 72), 1, kStrikeTag);
        }
    }
    if (!cards.empty()) cardSize = cards.front()->getContentSize();
}

void Shop::buildVipOffer() {
    _panel = PopupPanel::addPanel(this, "common_bg_style_2.png");
    PopupPanel::addClose(_panel, 68, 22, [this] { exit(); });
    PopupPanel::addTitle(_panel, "title_vip.png");
    const Size ps = _panel->getContentSize();
    addAt(_panel, PopupPanel::picture("vip_price_tag1.png"), Vec2(740, ps.height * 0.15f), 20);
    const Size view(4 * 200, 280);  // four cards of 185 x 262, 15 apart
    // As large as the view itself, so the four cards are visible together; their centres fall at
    // 100, 300, 500 and 700.
    Node* container = Node::create();
    container->setContentSize(view);
    auto* scroll = ui::ScrollView::create(view, container);
    scroll->setDirection(ui::ScrollView::Direction::HORIZONTAL);
    scroll->setPosition((ps.width - view.width) / 2, ps.height * 0.58f - view.height / 2);
    _panel->addChild(scroll, 10);
    for (int i = 0; i < 4; ++i) {
        Sprite* item = PopupPanel::picture("vip_item_" + std::to_string(i + 1) + ".png");
        item->setPosition(200 * (i + 0.5f), view.height / 2);
        container->addChild(item);
        PopupPanel::popIn(item, 1.05f, kCardScale);
    }
    MenuItemSprite* buy =
        PopupPanel::button("common_gm.png", "common_gm_d.png", [this] { buyDirect(8); });
    buy->setName("buy");
    PopupPanel::addButton(_panel, buy, Vec2(ps.width * 0.5f, ps.height * 0.15f), 20);
}

void Shop::buildStarterPanel() {
    const Size visible = Director::getInstance()->getVisibleSize();
    _panel = PopupPanel::picture("shouchong_bg.png");
    _panel->setPosition(visible.width / 2, visible.height / 2 + 10);
    addChild(_panel);
    PopupPanel::popIn(_panel);
    PopupPanel::addClose(_panel, 68, 68, [this] { exit(); });
    MenuItemSprite* buy =
        PopupPanel::button("common_gm.png", "common_gm_d.png", [this] { buyDirect(9); });
    buy->setName("buy");
    PopupPanel::addButton(_panel, buy, Vec2(450, 70), 20);
}

// Used by the VIP and starter buttons, which skip the choice of payment. The loading cover is
// added once however often the button is pressed, and onBuyResult takes it away.
void Shop::buyDirect(int item) {
    StaticFunc::buttonSound();
    if (!getChildByTag(kLoadingTag)) addChild(Loading::create(0), 1000, kLoadingTag);
    // Noted before the purchase starts, so that a result delivered during buy_item already finds
    // its entry.
    ShopCredit::Pending::begin(item, this);
    StaticFunc::buy_item(item);
}

// With none of the three payment services started, the purchase goes straight to buy_item.
// Otherwise ChooseLayer opens for the item, and its name keeps a second tap from stacking another
// one.
void Shop::buyYuBi(int item) {
    StaticFunc::buttonSound();
    if (!StaticFunc::payGoogle.start && !StaticFunc::payBp.start && !StaticFunc::payMl.start) {
        ShopCredit::Pending::begin(item, this);
        StaticFunc::buy_item(item);
        return;
    }
    if (getChildByName(kChooseName)) return;
    addChild(ChooseLayer::create(item), 1000, kChooseName);
}

// Returns true on every path, so the swallowing listener keeps touches from the screen below even
// where no card is hit. Modes 4 and up have no cards to pick and stop here.
bool Shop::onTouchBegan(Touch* touch, Event*) {
    if (mode >= 4) return true;
    StaticFunc::buttonSound();
    touchDown = touchNow = touch->getLocation();
    touchedCard = -1;
    const float middle = Director::getInstance()->getVisibleSize().height / 2;
    // Touches too far above or below the middle of the screen pick no card; touchedCard stays -1
    // and the release does nothing.
    if (std::fabs(touchDown.y - middle) >= kTouchBand) return true;
    for (Sprite* card : cards) {
        const Vec2 p = card->convertToNodeSpace(touchDown);
        const Size s = card->getContentSize();
        // Reaches 200 below the card and 100 above it, in the card's own units, so that the buy
        // picture hanging at y -50 counts as part of the card.
        if (Rect(0, -200, s.width, s.height + 300).containsPoint(p)) {
            // Grows the held card to full size; releaseCard brings it back to kCardScale.
            card->setScale(1.0f);
            touchedCard = card->getTag();
            break;
        }
    }
    return true;
}

void Shop::onTouchMoved(Touch* touch, Event*) {
    touchNow = touch->getLocation();
}

void Shop::onTouchEnded(Touch* touch, Event*) {
    if (mode >= 4) return;
    touchNow = touch->getLocation();
    tide::log("offset pos is %f ", touchNow.x);
    // Released before the travel is tested, so a card shrinks back after a drag as well as after a
    // tap.
    const int item = releaseCard();
    if (item < 0) return;
    // Only sideways travel counts, since the list scrolls that way: a shift of kTapTravel or more
    // is a scroll and buys nothing.
    if (std::fabs(touchNow.x - touchDown.x) < kTapTravel) buyYuBi(item);
}

// Forgets the held card before returning it, so a second call gives -1 and one touch cannot buy
// twice. An index outside cards also gives -1.
int Shop::releaseCard() {
    const int item = touchedCard;
    touchedCard = -1;
    if (item < 0 || item >= static_cast<int>(cards.size())) return -1;
    cards[static_cast<size_t>(item)]->setScale(kCardScale);
    return item;
}

void Shop::buyYuBiSuc(EventCustom* event) {
    onBuyResult(GameEvents::numberFromPayload(event ? event->getUserData() : nullptr));
}

// Runs for every BUYRESULT event, also for results this shop did not ask for or that carry no
// known item; those end at the log line, uncredited.
void Shop::onBuyResult(int item) {
    RefPtr<Shop> keep(this);  // a VIP or starter purchase closes the shop in the middle
    if (Node* loading = getChildByTag(kLoadingTag)) loading->removeFromParent();
    // Taken in a statement of its own, so the pending entry is dealt with even when the item turns
    // out not to suit this mode.
    const bool pays = ShopCredit::Pending::take(item, this);
    const bool known = ShopCredit::isPack(item)
                           ? mode <= 2
                           : item == ShopCredit::kVipPack || item == ShopCredit::kStarterPack;
    if (!pays || !known) {
        tide::log("shop shibai tishi ");
        return;
    }
    GameData* texts = GameData::sharedGameData();
    // Messages go to the parent, because the shop itself may be gone a moment later; without a
    // parent they fall back on the shop.
    Node* host = getParent() ? getParent() : this;
    PlayStats::current().purchases += 1;
    // A pack leaves the list open for further purchases and returns here, whereas the VIP and
    // starter items run on to exit below.
    if (ShopCredit::isPack(item)) {
        const ShopCredit::PackCredit credit = ShopCredit::creditPack(item, destination());
        if (credit.bonusUsed) {
            // Packs pass the check above only in modes 1 and 2, where buildList has filled cards.
            Sprite* card = cards[static_cast<size_t>(item)];
            for (int tag : {kBadgeTag, kBonusTag, kStrikeTag}) card->removeChildByTag(tag);
        }
        const char* key = credit.diamonds ? "goumai_chenggong1" : "goumai_chenggong";
        host->addChild(Gongxi::create(1, texts->format(key, credit.amount)), 1000);
        return;
    }
    if (item == ShopCredit::kVipPack) {
        host->addChild(
            Gongxi::create(1, texts->format("goumai_chenggong2", ShopCredit::kVipPackCoins,
                                            ShopCredit::kVipPackDiamonds)),
            1000);
        ShopCredit::creditVipPack(mode == 5 ? ShopCredit::Into::Scene : ShopCredit::Into::Hall);
    } else {
        host->addChild(Gongxi::create(1, texts->format("goumai_yiyuan", ShopCredit::kStarterCoins)),
                       1000);
        ShopCredit::creditStarterPack(destination());
        // The flight is shown only when the credit goes to the hall, and it runs on the host so
        // that it outlasts the shop.
        if (destination() == ShopCredit::Into::Hall) ShopCredit::flyStarterCannons(host);
    }
    exit();
}

// Reached from the close button and from a finished VIP or starter purchase; _closed lets only the
// first call through, so the follow-up shop cannot open twice.
void Shop::exit() {
    if (_closed) return;
    _closed = true;
    StaticFunc::buttonSound();
    // From here on a late purchase result no longer reaches this shop through its listener or its
    // pending entry.
    _events.removeAll();
    ShopCredit::Pending::forget(this);
    Node* parent = getParent();
    // Closing the starter panel while the stored value is 1 opens the ordinary list in its place.
    // Storing 2 first keeps the next closing from doing so again.
    if (mode == 6 && parent && PlayerPrefs::getInt("yiyuangoumai1") == 1) {
        PlayerPrefs::setInt("yiyuangoumai1", 2);
        PlayerPrefs::flush();
        parent->addChild(Shop::create(1, false), 1000);
    }
    removeFromParent();
}
