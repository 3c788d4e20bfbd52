/*
 * Builds the hall's page of match rooms and takes the player from a chosen card into a match.
 * Swipes and the two arrows both end up in _page, which the arrows count from. The card buttons
 * and the quick entry share enterRoom, which runs the VIP, level and coin gates in turn and stops
 * at the first that fails, with a popup. Once past them it fills HallBase's cross-scene statics
 * with the cannon range and the seats, then leaves the hall for the match scene.
 */
#include "hall/HallBisai.h"

#include "app/Random.h"
#include "data/GameData.h"
#include "data/MessageFormat.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "game/GameScene.h"
#include "game/MatchPlayer.h"
#include "hall/HallBase.h"
#include "hall/HallBisaiRoom.h"
#include "hall/HallNames.h"
#include "hall/HallOpponents.h"
#include "hall/HallPage.h"
#include "hall/HallPanels.h"
#include "shop/Gongxi.h"
#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Sprite.h"
#include "tide/ui/PageView.h"
#include "weapons/ShotKinds.h"

using namespace tide;

namespace {

constexpr float kViewWidth = 775;
constexpr float kViewHeight = 500;

// Reads one number from a room's settings. The pattern's %d takes the room number counted from 1,
// so callers holding a 0-based index must pass index + 1.
int roomInt(const char* pattern, int n) {
    return GameData::sharedGameData()->intFromKey(numberedName(pattern, n));
}

}  // namespace

HallBisai* HallBisai::create() {
    return createAutoreleased<HallBisai>();
}

bool HallBisai::init() {
    if (!Layer::init()) return false;
    _size = Director::getInstance()->getVisibleSize();
    HallPage::addBackButton(this);
    initRooms();
    return true;
}

void HallBisai::initRooms() {
    _pages = ui::PageView::create();
    _pages->setContentSize(Size(kViewWidth, kViewHeight));
    // The view is centred at 60% of the screen height: at a height of 720 its lower edge lies at
    // 432 - 250 = 182.
    const float viewY = _size.height * 0.6f - kViewHeight / 2;
    _pages->setPosition(_size.width / 2 - kViewWidth / 2, viewY);
    // A room's card with its button below: 180 points under the card's centre, the top of its
    // title ribbon 190 over it.
    const HallPage::Fit fit = HallPage::fitBetweenBars(_size.height, viewY + 192, 180, 190, false);
    // The fit is worked out in screen coordinates, but cards are children of a page, so the view's
    // lower edge is taken off again.
    const float cardY = fit.y - viewY;
    _pages->addEventListener([this](Ref*, ui::PageView::EventType) { pageViewEvent(); });
    addChild(_pages, 1);
    for (int i = 0; i < kRooms; ++i) {
        Node* page = Sprite::create("img/touming.png");
        // A plain node steps in when the picture can't be loaded, so the page count still matches
        // the room indices.
        if (!page) page = Node::create();
        page->setAnchorPoint(Vec2(0, 0));
        page->setContentSize(Size(kViewWidth, kViewHeight));
        _cards[i] = HallBisaiRoom::create(i + 1);
        _cards[i]->setPosition(388, cardY);
        _cards[i]->setScale(fit.scale);
        page->addChild(_cards[i]);
        if (auto* enter = MenuItemImage::create("hall_jrbs.png", "hall_jrbs_d.png",
                                                [this, i](Ref*) { enterRoom(i); })) {
            enter->setName("enterRoom" + std::to_string(i));
            enter->setScale(fit.scale);
            Menu* menu = Menu::create(enter);
            // The offset shrinks with the card, which keeps the button at the same spot relative
            // to it on short screens.
            menu->setPosition(388, cardY - 145 * fit.scale);
            page->addChild(menu, 5);
        }
        _pages->addPage(page);
    }
    Menu* arrows = Menu::create();
    arrows->setPosition(0, 0);
    addChild(arrows, 5);
    for (int side = 0; side < 2; ++side) {
        Sprite* normal = ShotKinds::pictureOrEmpty("bs_jiantou.png");
        Sprite* pressed = ShotKinds::pictureOrEmpty("bs_jiantou_d.png");
        // Both arrows use one picture; side 0, the left one, is mirrored.
        normal->setFlippedX(side == 0);
        pressed->setFlippedX(side == 0);
        auto* arrow = MenuItemSprite::create(normal, pressed, [this, side](Ref*) {
            StaticFunc::buttonSound();
            if (side == 0) {
                showLastRoom();
            } else {
                showNextRoom();
            }
        });
        // Beside the card; on a short screen at its centre, clear of the back button above.
        arrow->setPosition(_size.width / 2 + (side == 0 ? -1 : 1) * (kViewWidth / 2 + 20),
                           fit.scale < 1 ? fit.y : _size.height * 0.6f);
        arrow->setName(side == 0 ? "lastRoom" : "nextRoom");
        arrows->addChild(arrow);
        _arrows[side] = arrow;
    }
    _page = 0;
}

// Ignores an index out of range. _page is set before the scroll, so a further arrow tap counts
// from the target page.
void HallBisai::displayRoom(int page) {
    if (page < 0 || page >= kRooms) return;
    _page = page;
    _pages->scrollToPage(page);
}

// With kRooms at 4, adding 3 is one step back that never goes negative: page 0 wraps to 3, page 2
// goes to 1. A larger room count would need kRooms - 1 here.
void HallBisai::showLastRoom() {
    displayRoom((_page + 3) % kRooms);
}

void HallBisai::showNextRoom() {
    displayRoom((_page + 1) % kRooms);
}

// Takes the index from the view, so that after a swipe the arrows continue from the page shown.
void HallBisai::pageViewEvent() {
    _page = static_cast<int>(_pages->getCurrentPageIndex());
    tide::log("page = %ld", static_cast<long>(_page + 1));
}

// Picks a room index by stored coins: 29999 gives 0, 30000 gives 1, and from 400000 on it is 2, or
// 3 with the VIP flag set.
int HallBisai::returnRoomId() {
    const int coins = StaticFunc::getInstance()->getFileData("quzer.txt");
    if (coins < 30000) return 0;
    if (coins < 400000) return 1;
    return PlayerPrefs::getInt("player_vip") == 1 ? 3 : 2;
}

// The suggested room still passes through enterRoom's gates, so a low level, for instance, can
// refuse it.
void HallBisai::speedEnterRoom() {
    enterRoom(returnRoomId());
}

// Popups hang on the parent when there is one, so they can lie over this page's siblings too.
Node* HallBisai::popupHost() {
    return getParent() ? getParent() : this;
}

void HallBisai::refuse(const std::string& text) {
    Node* host = popupHost();
    // Dropping the previous box first keeps repeated taps from stacking refusals.
    host->removeChildByTag(kRefusalTag);
    Gongxi* box = Gongxi::create(2, text);
    box->setPosition(0, 0);
    host->addChild(box, 1000, kRefusalTag);
}

void HallBisai::enterRoom(int room) {
    if (room < 0 || room >= kRooms) return;
    StaticFunc::buttonSound();
    const int n = room + 1;
    tide::log("roomIndex : %d", room);
    HallBase::bs_moshi = n;
    // Rooms 0 to 3 become types 90 to 93; the VIP draw below tests for 93. Both statics are
    // written before the gates, so a refused entry changes them as well.
    HallBase::RoomType = 90 + room;
    GameData* data = GameData::sharedGameData();
    StaticFunc* files = StaticFunc::getInstance();
    if (room == 3 && PlayerPrefs::getInt("player_vip") != 1) {
        Node* host = popupHost();
        host->removeChildByTag(kVipNoticeTag);
        Gongxi* box = Gongxi::create(3, data->stringFromKey("bushi_vip"));
        box->setPosition(0, 0);
        host->addChild(box, 1000, kVipNoticeTag);
        Node* panel = box->getChildByTag(Gongxi::kBackgroundTag);
        auto* confirm =
            MenuItemImage::create("common_queren.png", "common_queren_d.png", [host](Ref*) {
                StaticFunc::buttonSound();
                HallPanels::open(host, {"Shop", 4, 0});
                // This comes last because it removes the box holding this button, and with it the
                // callback that is running.
                host->removeChildByTag(kVipNoticeTag);
            });
        if (panel && confirm) {
            const Size p = panel->getContentSize();
            confirm->setName("vipShop");
            Menu* menu = Menu::create(confirm);
            menu->setPosition(p.width / 2, p.height / 4);
            panel->addChild(menu, 10);
        }
        return;
    }
    const int level = roomInt("bs_room_%d_dengji", n);
    if (files->getFileData("gamePlayerlv.txt") < level) {
        refuse(formatMessage("gamehall_level_low", data->stringFromKey("gamehall_level_low"),
                             {level}));
        return;
    }
    const int coins = files->getFileData("quzer.txt");
    const int floor = roomInt("bs_room_%d_jinbi", n);
    if (coins < floor) {
        refuse(
            formatMessage("gamehall_yubi_low", data->stringFromKey("gamehall_yubi_low"), {floor}));
        return;
    }
    const int ceiling = roomInt("bs_room_%d_jinbi1", n);  // 0: none
    // Only the first two rooms turn rich players away. Holding exactly the ceiling, like exactly
    // the floor, still gets in.
    if (n <= 2 && ceiling > 0 && ceiling < coins) {
        refuse(data->stringFromKey("qiantaiduo"));
        return;
    }
    HallBase::sceneLowPao = roomInt("bs_room_%d_zdbeilv", n);
    HallBase::sceneHighPao = roomInt("bs_room_%d_zgbeilv", n);
    // The head count comes from the card, with 500 as the fallback when there is none.
    PlayerPrefs::setInt("bisairenshu", _cards[room] ? _cards[room]->getPersonNum() : 500);
    PlayerPrefs::flush();

    // An even draw for who takes seats 0 and 1: g = 20 puts the player in 0 and the first robot in
    // 1, g = 70 swaps them. The other robots keep 2 and 3, so no seat is taken twice.
    const float g = Random::uniform01() * 100;
    HallBase::robot1[0] = g < 50 ? 1 : 0;
    HallBase::player_pos = g >= 50 ? 1 : 0;
    HallBase::robot2[0] = 2;
    HallBase::robot3[0] = 3;
    for (int* record : {HallBase::robot1, HallBase::robot2, HallBase::robot3}) {
        HallOpponents::drawAvatar(record);
    }
    HallOpponents::drawNames();
    for (int* record : {HallBase::robot1, HallBase::robot2, HallBase::robot3}) {
        // In the VIP room each robot gets a VIP level; elsewhere that is left to chance.
        if (HallBase::RoomType == 93) {
            record[3] = StaticFunc::randVipLevel();
        } else {
            HallOpponents::maybeDrawVip(record);
        }
    }
    GameScene::cGameType = 1;
    StaticFunc::stopMusic();
    // The match scene is created inside the callback, so the statics above must be filled in
    // before this call.
    HallPage::leaveHall(this, [] { return MatchPlayer::createScene(); });
}
