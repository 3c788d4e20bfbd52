/*
 * Shows a popup with up to three tabs: two daily shares, a ring of twelve timed gift boxes and a
 * store rating page. init reads the game's UTC+8 time, clears claims whose day is over, then
 * builds the pages from the flags kept in PlayerPrefs. From there a one-second tick drives the
 * clock, moves the open box on at even hours and resets both kinds of claim at midnight. A claim
 * sets its flag in PlayerPrefs and sends the amount out as a GameEvents number, so the layer keeps
 * no balance itself.
 */
#include "shop/FreeGold.h"

#include <cstdio>

#include "app/DigitLabel.h"
#include "app/GameClock.h"
#include "app/GameEvents.h"
#include "app/PopupPanel.h"
#include "app/Random.h"
#include "data/GameData.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "shop/Gongxi.h"
#include "shop/Shop.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/base/Log.h"
#include "tide/core/Application.h"
#include "tide/core/Director.h"
#include "tide/core/EventCustom.h"
#include "tide/scene/ClippingNode.h"
#include "tide/scene/Label.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/ParticleSystem.h"
#include "tide/scene/Sprite.h"
#include "tide/services/Settings.h"

using namespace tide;

namespace {

constexpr int kShareCoins = 1000;
constexpr int kShareDiamonds = 50;
constexpr int kArrowTag = 77;

// Indexed by slot and running clockwise from the top: slot 0 is the top box, 3 the right, 6 the
// bottom and 9 the left. Slot s covers the hours 2s and 2s + 1, so the order must stay in step
// with the times initZD writes.
const Vec2 kBoxPositions[12] = {{257, 259}, {346, 241}, {435, 222}, {500, 156},
                                {435, 90},  {346, 68},  {257, 60},  {168, 68},
                                {79, 90},   {14, 156},  {79, 222},  {168, 241}};

// The stored keys count from 1 while slots count from 0: slot 0 is zd_jiangli_1 and slot 11 is
// zd_jiangli_12. A value of 1 means taken today. Changing the names would orphan claims that are
// already saved.
std::string boxFlag(int slot) {
    return "zd_jiangli_" + std::to_string(slot + 1);
}

std::string shareFlag(int i) {
    return "weixin_fen_" + std::to_string(i + 1);
}

// The name lets markSlot and updateZD find a slot's mark again among the children of the gift
// page, so no separate pointers to the marks are kept.
std::string markName(int slot) {
    return "mark_" + std::to_string(slot);
}

std::string twoDigits(int n) {
    return n <= 9 ? "0" + std::to_string(n) : std::to_string(n);
}

bool openWithTheSystem(const std::string& url) {
    return Application::getInstance()->openURL(url);
}

}  // namespace

// The rating button calls through this pointer without a null check, so whatever is assigned must
// be a real function. Its true result is what marks the rating as done.
bool (*FreeGold::openStorePage)(const std::string& url) = &openWithTheSystem;

FreeGold* FreeGold::create() {
    return createAutoreleased<FreeGold>();
}

// The top of the range is twice the bottom: step 0 gives 500 to 1000, step 2 gives 1500 to 3000.
// The table has seven entries, so vipLevelForTotal must stay within 0 to 6.
void FreeGold::giftRange(int rechargeTotal, int* low, int* high) {
    static const int kLow[7] = {500, 1000, 1500, 2000, 3000, 5000, 10000};
    const int step = StaticFunc::vipLevelForTotal(rechargeTotal);
    *low = kLow[step];
    *high = 2 * kLow[step];
}

// Any tab other than 1 and 2 yields the rating page. The pointers are set by initFX, initZD and
// initPL, so this is useful only after those have run.
Sprite* FreeGold::page(int tab) const {
    return tab == 1 ? pageShare : tab == 2 ? pageGifts : pageRating;
}

// The order matters: the clock and the expired claims are settled before the pages are built,
// because initFX and initZD read both while choosing which buttons are enabled.
bool FreeGold::init() {
    if (!Layer::init()) return false;
    Director* director = Director::getInstance();
    visibleSize = director->getVisibleSize();
    visibleOrigin = director->getVisibleOrigin();
    PopupPanel::addDimmer(this);
    PopupPanel::swallowTouches(this);
    panel = PopupPanel::addPanel(this, "common_bg_style_1.png");
    PopupPanel::addClose(panel, 68, 22, [this] { exit(); });
    PopupPanel::addTitle(panel, "title_mfjb.png");
    const Size ps = panel->getContentSize();

    Menu* tabs = Menu::create();
    _tabs = tabs;
    const char* normal[3] = {"mf_btn_1_d.png", "mf_btn_2.png", "mf_btn_3.png"};
    // With the flag set the rating tab is not made and the third entry of _tabItems is not filled,
    // which is why later code tests it. Its page is still built, so select can go through all
    // three pages.
    const int tabCount = StaticFunc::dengluFlag ? 2 : 3;
    for (int t = 0; t < tabCount; ++t) {
        MenuItemSprite* item =
            PopupPanel::button(normal[t], "mf_btn_" + std::to_string(t + 1) + "_d.png", nullptr);
        item->setCallback([this](Ref* sender) { select(sender); });
        item->setTag(t + 1);
        item->setName("tab" + std::to_string(t + 1));
        tabs->addChild(item);
        _tabItems[t] = item;
    }
    tabShare = dynamic_cast<Sprite*>(_tabItems[0]->getNormalImage());
    tabGifts = dynamic_cast<Sprite*>(_tabItems[1]->getNormalImage());
    if (_tabItems[2]) tabRating = dynamic_cast<Sprite*>(_tabItems[2]->getNormalImage());
    tabs->alignItemsVerticallyWithPadding(20);
    tabs->setPosition(170, ps.height * 0.5f);
    panel->addChild(tabs, 100);

    const int now = StaticFunc::rewardTime();
    // The time is read once here; afterwards updateJishi counts on from these three fields rather
    // than asking again.
    GameClock::timeOfDayUtc8(now, &clockHour, &clockMinute, &clockSecond);
    const int nextMidnight = GameClock::nextMidnightUtc8(now);
    // The stored time is the midnight at which the claims run out. Once it has passed, it moves to
    // the coming midnight and the flags go back to 0. The shares and the boxes each have their own
    // time, so one can expire without the other.
    if (GameClock::duePassed(PlayerPrefs::getInt("weixin_fen_time"), now)) {
        PlayerPrefs::setInt("weixin_fen_time", nextMidnight);
        for (int i = 0; i < 2; ++i) PlayerPrefs::setInt(shareFlag(i), 0);
    }
    if (GameClock::duePassed(PlayerPrefs::getInt("zd_jiangli_time"), now)) {
        PlayerPrefs::setInt("zd_jiangli_time", nextMidnight);
        for (int s = 0; s < 12; ++s) PlayerPrefs::setInt(boxFlag(s), 0);
    }
    PlayerPrefs::flush();

    initFX();
    initZD();
    initPL();
    // Added after initFX because the handler indexes shareButtons. The handler holds this layer's
    // pointer, so exit drops it before the layer goes.
    _events.add(GameEvents::FGFENXIANG, [this](EventCustom* e) { fenxiangSuc(e); });
    return true;
}

void FreeGold::notice(const char* key) {
    addChild(Gongxi::create(2, GameData::sharedGameData()->stringFromKey(key)), 1000);
}

void FreeGold::initFX() {
    pageShare = PopupPanel::picture("mf_bg.png");
    pageShare->setPosition(570, panel->getContentSize().height * 0.5f);
    panel->addChild(pageShare, 10);
    const Size page = pageShare->getContentSize();
    Sprite* hint = PopupPanel::picture("mf_fx_tishi.png");
    hint->setPosition(page.width * 0.5f, 20);
    pageShare->addChild(hint);
    for (int i = 0; i < 2; ++i) {
        Sprite* row = PopupPanel::picture("mf_fx_bg.png");
        row->setPosition(page.width * 0.5f, 215 - 120 * i);
        // The rows stand at heights 215 and 95, the first share above the second.
        pageShare->addChild(row);
        const struct {
            const char* name;
            float x;
        } icons[] = {{i == 0 ? "mf_fx_pyq.png" : "mf_fx_hy.png", 53},
                     {"common_jinbi.png", 130},
                     {"common_zhuanshi.png", 280}};
        for (const auto& icon : icons) {
            Sprite* sprite = PopupPanel::picture(icon.name);
            sprite->setPosition(icon.x, 57);
            row->addChild(sprite);
        }
        const struct {
            int value;
            float x;
        } amounts[] = {{kShareCoins, 150}, {kShareDiamonds, 300}};
        for (const auto& amount : amounts) {
            LabelAtlas* label =
                digitLabel(std::to_string(amount.value), "img/style_num_5.png", 36, 44);
            label->setAnchorPoint(Vec2(0, 0.5f));
            label->setScale(0.5f);
            label->setPosition(amount.x, 55);
            row->addChild(label);
        }
        // Pressing the button only shows a text. Payment comes through fenxiangSuc, when the
        // FGFENXIANG event arrives.
        MenuItemSprite* share = PopupPanel::button(
            "bag_fenxiang.png", "bag_fenxiang_d.png",
            [this] {
                StaticFunc::buttonSound();
                notice("mf_tishi_5");
            },
            "bag_fenxiang_h.png");
        share->setName("share" + std::to_string(i + 1));
        // A share already rewarded today starts disabled; updateFX enables it again at midnight.
        share->setEnabled(PlayerPrefs::getInt(shareFlag(i)) != 1);
        PopupPanel::addButton(row, share, Vec2(420, 57), 100);
        shareButtons.push_back(share);
    }
}

void FreeGold::fenxiangSuc(EventCustom* event) {
    const int target = GameEvents::numberFromPayload(event ? event->getUserData() : nullptr);
    // The number 1 means the first share; any other number counts as the second, so the index
    // always fits the two buttons.
    const int i = target == 1 ? 0 : 1;
    // The event may arrive again for the same share, so the stored flag, not the state of the
    // button, decides whether it still pays.
    if (PlayerPrefs::getInt(shareFlag(i)) == 1) {
        tide::log("share %d: already rewarded today, nothing paid", i + 1);
        return;
    }
    shareButtons[static_cast<size_t>(i)]->setEnabled(false);
    // The claim is written out before the coins and diamonds are announced, so a run that ends in
    // between cannot be paid twice for the same share.
    PlayerPrefs::setInt(shareFlag(i), 1);
    PlayerPrefs::flush();
    addChild(Gongxi::create(
                 1, GameData::sharedGameData()->format("mf_tishi_4", kShareCoins, kShareDiamonds)),
             1000);
    GameEvents::dispatchNumber(GameEvents::HALLFRESHCOIN, kShareCoins);
    GameEvents::dispatchNumber(GameEvents::HALLFRESHDIAMOND, kShareDiamonds);
}

void FreeGold::initZD() {
    pageGifts = PopupPanel::picture("mf_bg.png");
    pageGifts->setPosition(570, panel->getContentSize().height * 0.5f);
    pageGifts->setVisible(false);
    panel->addChild(pageGifts, 10);
    const Size page = pageGifts->getContentSize();
    const Vec2 centre(page.width * 0.5f, page.height * 0.5f);
    Sprite* dial = PopupPanel::picture("mf_zd_dbg.png");
    dial->setPosition(centre);
    pageGifts->addChild(dial);
    // The stencil is the page's own background, so particles that drift past its edge are cut off.
    // If the picture cannot be loaded, the page goes without these effects.
    if (Sprite* stencil = Sprite::create("mf_bg.png")) {
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setInverted(false);
        clip->setAlphaThreshold(0);
        clip->setContentSize(page);
        clip->setPosition(centre);
        const struct {
            const char* file;
            Vec2 at;
        } effects[] = {{"mf_xing.plist", Vec2(-243, 107)}, {"mf_yun.plist", Vec2(266, -116)}};
        for (const auto& effect : effects) {
            if (ParticleSystem* p = ParticleSystem::create(effect.file)) {
                p->setPosition(effect.at);
                clip->addChild(p);
            }
        }
        pageGifts->addChild(clip);
    }
    // The caption stands inside the ring, under the clock (at the ring's foot the boxes hid it).
    Sprite* hint = PopupPanel::picture("mf_zd_tishi.png");
    hint->setPosition(page.width * 0.5f, page.height * 0.5f - 36);
    hint->setScale(0.85f);
    pageGifts->addChild(hint, 15);
    clockLabel = digitLabel(returnTimeLabel(), "img/style_num_3.png", 20, 25);
    clockLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    clockLabel->setPosition(page.width * 0.5f, page.height * 0.5f + 15);
    pageGifts->addChild(clockLabel, 5);
    // The boxes follow the game's day, which is counted in UTC+8, not the player's clock.
    if (Label* zone = Label::createWithSystemFont("server time (UTC+8)", "", 16)) {
        zone->setPosition(page.width * 0.5f, page.height * 0.5f - 8);
        pageGifts->addChild(zone, 5);
    }
    arrow = PopupPanel::picture("mf_zd_jiantou.png");
    pageGifts->addChild(arrow, 20);

    // Two hours make a slot: 13:40 gives 13 / 2 = 6, the box marked 12:00.
    currentSlot = clockHour / 2;
    // The ring of boxes is laid out round (257, 160); it is centred on the page, so the clock in
    // the page's middle stands inside it whatever the page's size.
    const Vec2 ringOffset(page.width * 0.5f - 257, page.height * 0.5f - 160);
    for (int s = 0; s < 12; ++s) {
        boxPositions[s] = kBoxPositions[s] + ringOffset;
        slotTimes[s] = twoDigits(2 * s) + ":00";
        const std::string kind = isVipBox(s) ? "mf_zd_vipbx" : "mf_zd_ptbx";
        MenuItemSprite* box =
            PopupPanel::button(kind + ".png", kind + "_d.png", nullptr, kind + "_h.png");
        box->setCallback([this](Ref* sender) { lingqu(sender); });
        box->setTag(s);
        box->setName("box" + std::to_string(s));
        PopupPanel::addButton(pageGifts, box, boxPositions[s], 10);
        boxButtons.push_back(box);
        const bool taken = PlayerPrefs::getInt(boxFlag(s)) == 1;
        // Past boxes are shut and show either the taken picture or their time. Later boxes stay
        // enabled on purpose of the press handler: lingqu answers them with a notice instead of a
        // gift. Only the current box, if not yet taken, gets the bobbing arrow.
        if (s < currentSlot) {
            box->setEnabled(false);
            markSlot(s, taken);
        } else if (s > currentSlot) {
            markSlot(s, false);
        } else {
            arrow->setPosition(boxPositions[s] + Vec2(0, 50));
            if (taken) {
                box->setEnabled(false);
                markSlot(s, true);
            } else {
                markSlot(s, false);  // its time too, under the arrow
                bobArrow();
            }
        }
    }
    schedule([this](float dt) { updateJishi(dt); }, 1.0f, "updateJishi");
}

// Replaces whatever mark the slot had, so calling it again never stacks two. It needs boxPositions
// and slotTimes for the slot, which initZD fills just before its first call.
void FreeGold::markSlot(int slot, bool taken) {
    if (Node* old = pageGifts->getChildByName(markName(slot))) old->removeFromParent();
    Node* mark = nullptr;
    if (taken) {
        mark = PopupPanel::picture("mf_zd_ylq.png");
    } else {
        LabelAtlas* time = digitLabel(slotTimes[slot], "img/style_num_3.png", 20, 25);
        time->setAnchorPoint(Vec2(0.5f, 0.5f));
        time->setScale(0.5f);
        mark = time;
    }
    mark->setPosition(boxPositions[slot] - Vec2(0, 40));
    pageGifts->addChild(mark, 0, markName(slot));
}

// The old bob is stopped by its tag first, since two running at once would add their moves. Up 10
// and down 10 cancel out, so the arrow does not drift however long it repeats.
void FreeGold::bobArrow() {
    arrow->stopActionByTag(kArrowTag);
    Action* bob = RepeatForever::create(Sequence::create(MoveBy::create(0.2f, Vec2(0, 10)),
                                                         MoveBy::create(0.2f, Vec2(0, -10)),
                                                         DelayTime::create(0.1f)));
    bob->setTag(kArrowTag);
    arrow->runAction(bob);
}

// Checks run from the general to the particular: a valid slot, VIP rights, the right time, not yet
// taken. A player without VIP who presses a VIP box at the wrong hour therefore sees the VIP
// offer, not the notice about time.
void FreeGold::lingqu(Ref* sender) {
    StaticFunc::buttonSound();
    auto* box = dynamic_cast<Node*>(sender);
    const int slot = box ? box->getTag() : -1;
    if (slot < 0 || slot >= 12) return;
    GameData* texts = GameData::sharedGameData();
    const bool vip = PlayerPrefs::getInt("player_vip") == 1;
    if (isVipBox(slot) && !vip) {
        Gongxi* offer = Gongxi::create(2, texts->stringFromKey("mf_tishi_2"));
        offer->setPosition(0, 0);
        addChild(offer, 1000);
        if (Node* bg = offer->getChildByTag(Gongxi::kBackgroundTag)) {
            MenuItemSprite* confirm =
                PopupPanel::button("common_queren.png", "common_queren_d.png", [this] {
                    StaticFunc::buttonSound();
                    addChild(Shop::create(4, false), 1000);
                });
            confirm->setName("confirm");
            const Size bs = bg->getContentSize();
            PopupPanel::addButton(bg, confirm, Vec2(bs.width * 0.5f, bs.height * 0.25f), 100);
        }
        return;
    }
    if (slot != currentSlot) {
        notice("mf_tishi_3");
        return;
    }
    if (PlayerPrefs::getInt(boxFlag(slot)) == 1) return;  // a second press of the same box
    int low = 0, high = 0;
    giftRange(StaticFunc::getInstance()->getFileData("wflei.txt"), &low, &high);
    // The fraction picks a point between low and high, cut to a whole number: with 500 to 1000, a
    // fraction of 0.5 gives 750, and a VIP box doubles that to 1500.
    int amount = static_cast<int>(Random::fraction() * static_cast<float>(high - low) + low);
    if (isVipBox(slot)) amount *= 2;
    addChild(Gongxi::create(1, texts->format("mf_tishi_1", amount)), 1000);
    GameEvents::dispatchNumber(GameEvents::HALLFRESHCOIN, amount);
    PlayerPrefs::setInt(boxFlag(slot), 1);
    PlayerPrefs::flush();
    // The box is shut but its mark stays as it is; updateZD puts up the taken picture when the
    // slot ends.
    boxButtons[static_cast<size_t>(slot)]->setEnabled(false);
    arrow->stopAllActions();
}

std::string FreeGold::returnTimeLabel() const {
    return twoDigits(clockHour) + ":" + twoDigits(clockMinute) + ":" + twoDigits(clockSecond);
}

// Runs once a second and carries seconds into minutes and minutes into hours. 13:59:59 becomes
// 14:00:00 and moves the slot from 6 to 7; 14:59:59 becomes 15:00:00 and moves nothing. At
// midnight the shares are renewed as well.
void FreeGold::updateJishi(float) {
    clockSecond += 1;
    if (clockSecond >= 60) {
        clockSecond = 0;
        clockMinute += 1;
        if (clockMinute >= 60) {
            clockMinute = 0;
            clockHour += 1;
            // Only the tick that changes the hour moves the slot.
            if (clockHour > 23) {
                clockHour = 0;
                updateZD();
                updateFX();
            } else if (clockHour % 2 == 0) {
                updateZD();
            }
        }
    }
    clockLabel->setString(returnTimeLabel());
}

void FreeGold::updateZD() {
    const int previous = currentSlot;
    currentSlot = (currentSlot + 1) % 12;
    // The bob must end before the slide, or both would move the arrow at once. Bobbing starts
    // again only when the arrow has reached the new box.
    arrow->stopAllActions();
    arrow->runAction(Sequence::create(MoveTo::create(0.5f, boxPositions[currentSlot] + Vec2(0, 50)),
                                      CallFunc::create([this] { bobArrow(); })));
    // Slot 11 wraps to 0 at midnight and a new day begins. The expiry moves on by 86400 seconds,
    // one day, so that the next opening of the layer does not clear the new day's claims again.
    if (currentSlot == 0) {
        PlayerPrefs::setInt("zd_jiangli_time", PlayerPrefs::getInt("zd_jiangli_time") + 86400);
        for (int s = 0; s < 12; ++s) PlayerPrefs::setInt(boxFlag(s), 0);
        PlayerPrefs::flush();
        for (int s = 0; s < 12; ++s) {
            boxButtons[static_cast<size_t>(s)]->setEnabled(true);
            if (s == 0) {
                if (Node* old = pageGifts->getChildByName(markName(0))) old->removeFromParent();
            } else {
                markSlot(s, false);
            }
        }
        return;
    }
    // The slot that ended can no longer be opened.
    boxButtons[static_cast<size_t>(previous)]->setEnabled(false);
    markSlot(previous, PlayerPrefs::getInt(boxFlag(previous)) == 1);
    if (Node* old = pageGifts->getChildByName(markName(currentSlot))) old->removeFromParent();
}

// The midnight renewal of the shares, matching what init does for an expired day: the expiry moves
// one day on, both flags are cleared and both buttons open again.
void FreeGold::updateFX() {
    PlayerPrefs::setInt("weixin_fen_time", PlayerPrefs::getInt("weixin_fen_time") + 86400);
    for (int i = 0; i < 2; ++i) PlayerPrefs::setInt(shareFlag(i), 0);
    PlayerPrefs::flush();
    for (MenuItemSprite* share : shareButtons) share->setEnabled(true);
}

void FreeGold::initPL() {
    pageRating = PopupPanel::picture("mf_bg.png");
    pageRating->setPosition(570, panel->getContentSize().height * 0.5f);
    pageRating->setVisible(false);
    panel->addChild(pageRating, 10);
    const Size page = pageRating->getContentSize();
    // Once the store page has been opened from here, deng_flag stays set and the page shows only a
    // thank-you picture, without a button.
    if (PlayerPrefs::getInt("deng_flag") != 0) {
        Sprite* thanks = PopupPanel::picture("mf_pl_ms_2.png");
        thanks->setPosition(page.width * 0.5f, page.height * 0.5f);
        pageRating->addChild(thanks);
        return;
    }
    Sprite* ask = PopupPanel::picture("mf_pl_ms_1.png");
    ask->setAnchorPoint(Vec2(0.5f, 1));
    ask->setPosition(page.width * 0.5f, page.height);
    pageRating->addChild(ask);
    MenuItemSprite* rate = PopupPanel::button("mf_pl_btn.png", "mf_pl_btn_d.png", [this] {
        StaticFunc::buttonSound();
        const std::string url = Settings::getInstance()->getString(Settings::kStorePageUrl, "");
        // The reward is owed only once the store page has really opened.
        if (url.empty() || !openStorePage(url)) {
            notice("mf_tishi_0");
            return;
        }
        PlayerPrefs::setInt("deng_flag", 1);
        PlayerPrefs::flush();
        exit();
    });
    rate->setName("rate");
    PopupPanel::addButton(pageRating, rate, Vec2(page.width * 0.5f, 50), 100);
}

void FreeGold::select(Ref* sender) {
    StaticFunc::buttonSound();
    auto* pressed = dynamic_cast<Node*>(sender);
    // The tags run from 1 to 3, as set in init; a sender that is not a node falls back to the
    // share tab.
    const int tab = pressed ? pressed->getTag() : 1;
    for (int t = 1; t <= 3; ++t) {
        page(t)->setVisible(t == tab);
        MenuItemSprite* item = _tabItems[t - 1];
        if (!item) continue;  // the rating tab is left out while the login flag is set
        const std::string frame = "mf_btn_" + std::to_string(t) + (t == tab ? "_d.png" : ".png");
        if (Sprite* image = Sprite::create(frame)) item->setNormalImage(image);
    }
}

void FreeGold::exit() {
    StaticFunc::buttonSound();
    // The listeners go first, so that no event reaches a layer that has left the scene. Removal
    // from the parent may release the layer, so it must remain the last step.
    _events.removeAll();
    removeFromParent();
}
