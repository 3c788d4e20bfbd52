/*
 * Lays out four duel cards, each with a glow behind it, and keeps one of them selected. Taps
 * arrive in enterRoom(), which either moves the selection through moveup() or passes the room on
 * to enter(); the start button goes to enter() directly with the room chosen by coins. enter()
 * checks the coins, fills the shared HallBase fields and the opponent's record, and then hands
 * over to HallPage::leaveHall().
 */
#include "hall/HallDuizhan.h"

#include <algorithm>

#include "data/GameData.h"
#include "data/MessageFormat.h"
#include "data/StaticFunc.h"
#include "game/GameScene.h"
#include "game/MatchPlayer1.h"
#include "hall/HallBase.h"
#include "hall/HallNames.h"
#include "hall/HallOpponents.h"
#include "hall/HallPage.h"
#include "shop/Gongxi.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Sprite.h"
#include "weapons/ShotKinds.h"

using namespace tide;

const HallDuizhan::Room HallDuizhan::kRoomTable[kRooms] = {
    {10000, 3}, {40000, 6}, {100000, 9}, {200000, 12}};

HallDuizhan* HallDuizhan::create() {
    return createAutoreleased<HallDuizhan>();
}

bool HallDuizhan::init() {
    if (!Layer::init()) return false;
    _size = Director::getInstance()->getVisibleSize();
    HallPage::addBackButton(this);
    initRooms();
    // The glows must exist before this call, because moveup() uses them without a check.
    moveup(returnRoom());
    return true;
}

void HallDuizhan::initRooms() {
    Menu* menu = Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 2);
    // Two rows of rooms 0.3 of the screen apart (at least a card and a little more), each card
    // 150 points tall.
    const float halfCard = 75, rowGap = std::max(0.3f * _size.height, 2 * halfCard + 10);
    // Both rows reach equally far from the reference point. On a height of 640 the gap is 192, so
    // the grid spans 96 + 75 = 171 points each way around y = 352, from 181 to 523, and keeps
    // scale 1.
    const HallPage::Fit fit = HallPage::fitBetweenBars(
        _size.height, 0.55f * _size.height, rowGap / 2 + halfCard, rowGap / 2 + halfCard, true);
    for (int i = 0; i < kRooms; ++i) {
        // Rooms 0 and 1 form the upper row and rooms 2 and 3 the lower one, with columns at 0.3
        // and 0.7 of the width. The gap shrinks along with the cards.
        const Vec2 at(_size.width * (0.3f + 0.4f * (i % 2)),
                      fit.y + (i / 2 == 0 ? 1 : -1) * fit.scale * rowGap / 2);
        _glows[i] = ShotKinds::pictureOrEmpty("dz_bg_guang.png");
        _glows[i]->setPosition(at);
        _glows[i]->setScale(fit.scale);
        _glows[i]->setOpacity(0);
        addChild(_glows[i], 1);
        _cards[i] = MenuItemImage::create(numberedName("dz_bg%d.png", i + 1),
                                          numberedName("dz_bg%d_d.png", i + 1),
                                          [this](Ref* card) { enterRoom(card); });
        // A card that could not be made leaves its slot null while its glow stays, which is why
        // moveup() tests the card but not the glow.
        if (!_cards[i]) continue;
        _cards[i]->setPosition(at);
        _cards[i]->setScale(fit.scale);
        _cards[i]->setName(numberedName("duelRoom%d", i));
        menu->addChild(_cards[i]);
    }
}

void HallDuizhan::moveup(int room) {
    if (room < 0 || room >= kRooms) return;
    // Nothing is selected before the first call (-1), so there is no old glow to fade. Stopping
    // its actions first keeps a fade-in still under way from working against the fade-out.
    if (_selected >= 0) {
        if (_cards[_selected]) _cards[_selected]->setColor(Color3B(255, 255, 255));
        _glows[_selected]->stopAllActions();
        _glows[_selected]->runAction(FadeTo::create(0.2f, 0));
    }
    // The pulse is built anew for each selection, at the position and scale of the new glow.
    if (_pulse) _pulse->removeFromParent();
    _selected = room;
    _glows[room]->stopAllActions();
    _glows[room]->runAction(FadeTo::create(0.2f, 255));
    _pulse = ShotKinds::pictureOrEmpty("dz_bg_guang.png");
    _pulse->setPosition(_glows[room]->getPosition());
    const float scale = _glows[room]->getScale();
    _pulse->setScale(scale);
    // One round takes 1.3 seconds: the copy grows to 1.08 of its scale while fading to 125, is
    // hidden, returns to full opacity and size unseen in 0.3 seconds, waits 0.5 and shows again.
    // Without the hiding, the way back would be visible as shrinking.
    _pulse->runAction(RepeatForever::create(Sequence::create(
        Spawn::create(FadeTo::create(0.5f, 125), ScaleTo::create(0.5f, 1.08f * scale)),
        Hide::create(), Spawn::create(FadeTo::create(0.3f, 255), ScaleTo::create(0.3f, scale)),
        DelayTime::create(0.5f), Show::create())));
    addChild(_pulse, 1);
}

int HallDuizhan::returnRoom() {
    // Apart from the lowest room, the limits lie above the entry coins of the room they choose:
    // 50000 coins pick room 1, which asks for 40000. Below 50000 the answer is room 0 even for a
    // player who lacks its 10000, so enter() still has to check.
    const int coins = StaticFunc::getInstance()->getFileData("quzer.txt");
    if (coins >= 500000) return 3;
    if (coins >= 200000) return 2;
    if (coins >= 50000) return 1;
    return 0;
}

void HallDuizhan::enterRoom(Ref* card) {
    for (int i = 0; i < kRooms; ++i) {
        if (_cards[i] != card) continue;
        // The first tap on another card only moves the selection; it takes a second tap to reach
        // enter().
        if (i != _selected) {
            StaticFunc::buttonSound();
            moveup(i);
            return;
        }
        enter(i);
        return;
    }
}

void HallDuizhan::speedEnterRoom() {
    enter(returnRoom());
}

void HallDuizhan::enter(int room) {
    if (room < 0 || room >= kRooms) return;
    StaticFunc::buttonSound();
    // The room index is stored in two forms: room 2 gives bs_moshi 3 and RoomType 62.
    HallBase::bs_moshi = room + 1;
    tide::log("roomIndex : %d", room);
    HallBase::RoomType = 60 + room;
    const Room& r = kRoomTable[room];
    if (StaticFunc::getInstance()->getFileData("quzer.txt") < r.entryCoins) {
        // The notice goes on the parent when there is one. The earlier notice is removed by its
        // tag first, so repeated refusals don't pile up.
        Node* host = getParent() ? getParent() : this;
        host->removeChildByTag(kRefusalTag);
        GameData* data = GameData::sharedGameData();
        Gongxi* box = Gongxi::create(
            2, formatMessage("gamehall_yubi_low", data->stringFromKey("gamehall_yubi_low"),
                             {r.entryCoins}));
        box->setPosition(0, 0);
        host->addChild(box, 1000, kRefusalTag);
        return;
    }
    HallBase::sceneLowPao = HallBase::sceneHighPao = r.cannonLevel;
    HallBase::player_pos = 0;
    HallBase::robot1[0] = 1;
    HallOpponents::drawAvatar(HallBase::robot1);
    // This draws names for all three records, although only robot1 gets a seat and an avatar here.
    HallOpponents::drawNames();
    HallOpponents::maybeDrawVip(HallBase::robot1);
    GameScene::cGameType = 2;
    StaticFunc::stopMusic();
    // leaveHall() builds the lobby scene at once, so the shared fields above have to be set before
    // it.
    HallPage::leaveHall(this, [] { return MatchPlayer1::createScene(); });
}
