/*
 * Lays the rooms out in a wide container and moves that container by its own touch rules. A drag
 * sets _scrolling; update() then watches the container until it rests, and hall_gengzheng() snaps
 * to the nearest room and lights it. A tap or focus press on the centre room enters it through
 * enterFishManage(), and on a neighbour it starts slideOneRoom(), which ends in the same snap. The
 * flags _scrolling, _snapped and _touchHeld decide when a snap may start. _current counts rooms
 * from 1, while _items and _unlocked are indexed from 0.
 */
#include "hall/GameHallLayer1.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/LoadRes1.h"
#include "data/GameData.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "game/GameScene.h"
#include "hall/HallBase.h"
#include "hall/HallNames.h"
#include "hall/HallPage.h"
#include "hall/HallPanels.h"
#include "shop/Gongxi.h"
#include "tide/ui/FocusRing.h"
#include "tide/actions/ActionEase.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/actions/Animate.h"
#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerTouch.h"
#include "tide/core/Touch.h"
#include "tide/resources/AnimationCache.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Sprite.h"

using namespace tide;

namespace {

// Rooms whose boss swims upright in the list; the others turn it a quarter.
bool bossUpright(int room) {
    return room == 1 || room == 2 || room == 3 || room == 5 || room == 8 || room == 9 || room == 12;
}

constexpr int kTitleTag = 1, kNumberTag = 2, kBossTag = 3;
const Color3B kDim(150, 150, 150);
const Color3B kLit(250, 250, 250);

int unlockedRooms() {
    return PlayerPrefs::getInt("unlockRoomNum");
}

}  // namespace

GameHallLayer1* GameHallLayer1::create() {
    return createAutoreleased<GameHallLayer1>();
}

bool GameHallLayer1::init() {
    if (!Layer::init()) return false;
    _size = Director::getInstance()->getVisibleSize();
    const HallPage::Fit fit = HallPage::fitBetweenBars(_size.height, _size.height / 2 + 12,
                                                       kItemHeight / 2, kItemHeight / 2, false);
    _itemScale = fit.scale;
    _listY = fit.y;
    _scrolling = _snapped = _touchHeld = _direction = false;
    _previousX = _currentX = -1;
    _havePrevious = false;

    Node* container = Node::create();
    // The extra screen width lets the first and the last room both stand in the centre: the
    // container rests between x = 0 and -11 x 363 = -3993.
    container->setContentSize(Size(_size.width + (kRooms - 1) * kPitch, _size.height));
    _scroll = ui::ScrollView::create(_size, container);
    _scroll->setDirection(ui::ScrollView::Direction::HORIZONTAL);
    _scroll->setTouchEnabled(false);  // the list's own touch rules move it
    _scroll->setBounceable(false);
    _scroll->setDelegate(this);
    _scroll->setPosition(0, 0);
    addChild(_scroll, 1);

    const int open = unlockedRooms();
    for (int i = 0; i < kRooms; ++i) {
        // buildItem() reads this flag to choose between the boss and the locked look, so it is set
        // first.
        _unlocked[i] = i < open ? 1 : 0;
        buildItem(i);
    }

    // Places the list at the last unlocked room; hall_gengzheng() below reads that position to
    // find _current, then lights the centre room after all were dimmed.
    checkRooms();
    hall_room_moveDown();
    for (int i = 0; i < kRooms; ++i) tintItem(i, kDim);
    hall_gengzheng();

    HallPage::addBackButton(this);
    auto* touch = EventListenerTouchOneByOne::create();
    // The page in front owns the touch; the pages behind it never see it.
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    touch->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    touch->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    // A cancelled touch (the window lost focus) only lets go of the list: it enters nothing.
    touch->onTouchCancelled = [this](Touch*, Event*) { _touchHeld = false; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch,
                                                                                          this);
    scheduleUpdate();
    return true;
}

Node* GameHallLayer1::getContainer() const {
    return _scroll ? _scroll->getContainer() : nullptr;
}

Vec2 GameHallLayer1::listCentre() const {
    return Vec2(_size.width / 2, _listY);
}

void GameHallLayer1::buildItem(int i) {
    const int room = i + 1;
    Sprite* item = Sprite::createWithSpriteFrameName("hall_room_style_1.png");
    if (!item) item = Sprite::create();
    // A missing picture still yields an item with a size, so _items holds no null and the parts
    // below have a box to be placed in.
    if (item->getContentSize().width <= 0) item->setContentSize(Size(300, kItemHeight));
    item->setPosition(_size.width / 2 + i * kPitch, listCentre().y);
    getContainer()->addChild(item, 1, room);
    _items[i] = item;
    ui::FocusRing::makeFocusable(item, [this, i] { pressRoom(i); });
    const Size box = item->getContentSize();

    auto add = [item](Node* child, const Vec2& at, int z, int tag) {
        if (!child) return static_cast<Node*>(nullptr);
        child->setPosition(at);
        item->addChild(child, z, tag);
        return child;
    };
    add(Sprite::createWithSpriteFrameName("hall_room_style_2.png"),
        Vec2(box.width / 2, box.height / 2), 1, -1);
    add(Sprite::createWithSpriteFrameName(numberedName("hall_title_%d.png", room)), Vec2(138, 39),
        5, kTitleTag);
    add(LabelAtlas::create(std::to_string(room), "img/style_num_4.png", 24, 37, '0'),
        Vec2(127, 317), 5, kNumberTag);

    if (_unlocked[i]) {
        // Room 3 shows boss_6, the same animation that Paytable::entries() gives kind 25 for room
        // index 2.
        const int boss = 2 * room;
        Sprite* sprite = Sprite::createWithSpriteFrameName(numberedName("boss_%d (1).png", boss));
        if (add(sprite, Vec2(134, 156), 3, kBossTag)) {
            const float height = sprite->getContentSize().height;
            // Only tall bosses shrink: a 300-high frame gets 0.5. The quarter turn comes after and
            // does not enter the calculation.
            if (height > 150) sprite->setScale(150 / height);
            if (!bossUpright(room)) sprite->setRotation(90);
            if (Animation* swim =
                    AnimationCache::getInstance()->getAnimation(numberedName("boss_%d", boss)))
                sprite->runAction(RepeatForever::create(Animate::create(swim)));
        }
    } else {
        Sprite* shade = Sprite::createWithSpriteFrameName("boss_2 (1).png");
        if (add(shade, Vec2(134, 156), 3, kBossTag)) {
            shade->setOpacity(200);
            shade->setScale(0.6f);
        }
        add(Sprite::createWithSpriteFrameName("hall_room_style_3.png"),
            Vec2(box.width / 2, box.height / 2), 6, 4);
        add(Sprite::createWithSpriteFrameName("hall_room_lock_bg.png"),
            Vec2(box.width / 2, box.height / 2), 7, 5);
        add(Sprite::createWithSpriteFrameName("hall_room_lock.png"),
            Vec2(box.width / 2, box.height / 2), 8, 6);
    }
}

void GameHallLayer1::tintItem(int index, const Color3B& color) {
    for (Node* child : _items[index]->getChildren()) {
        // A locked room's boss is a black silhouette whatever the light.
        if (!_unlocked[index] && child->getTag() == kBossTag)
            child->setColor(Color3B(0, 0, 0));
        else
            child->setColor(color);
    }
}

void GameHallLayer1::displayRoom(int n) {
    // With no room unlocked checkRooms() passes -1, which the clamp turns into the first room.
    n = std::min(kRooms - 1, std::max(0, n));
    getContainer()->setPosition(-kItemWidth * n, 0);
}

void GameHallLayer1::checkRooms() {
    displayRoom(unlockedRooms() - 1);
}

int GameHallLayer1::snapRoom(float containerX, bool direction) {
    const float d = kPitch;
    const float x = std::max(0.0f, -containerX);
    // Counts half pitches, shifted by a quarter: an even e lies within a quarter pitch of a room
    // and takes it, an odd e lies between two and follows the drag. At containerX -200, (200 +
    // 90.75) / 181.5 gives e = 1: room 1, or room 2 when direction is true.
    const int e = static_cast<int>(std::floor((x + d / 4) / (d / 2)));
    int room = e / 2 + 1;
    if (e % 2 == 1 && direction) ++room;
    return std::min(kRooms, std::max(1, room));
}

// Snaps to the room nearest the container's present position. _scrolling is false by then, so
// update() neither stores the position nor rescales the rooms against these actions.
void GameHallLayer1::hall_gengzheng() {
    Node* container = getContainer();
    _current = snapRoom(container->getPositionX(), _direction);
    container->stopAllActions();
    container->runAction(MoveTo::create(0.2f, Vec2((1 - _current) * kPitch, 0)));
    const int at = _current - 1;
    _items[at]->stopAllActions();
    _items[at]->runAction(ScaleTo::create(0.2f, _itemScale));
    for (int side : {at - 1, at + 1}) {
        if (side < 0 || side >= kRooms) continue;
        _items[side]->stopAllActions();
        _items[side]->runAction(ScaleTo::create(0.2f, 0.75f * _itemScale));
    }
    hall_room_moveUp();
}

void GameHallLayer1::hall_room_moveUp() {
    // Set at once, not when the move ends, so that update() does not start the snap again each
    // frame.
    _snapped = true;
    const int at = _current - 1;
    tintItem(at, kLit);
    if (!_unlocked[at]) {
        if (Node* shade = _items[at]->getChildByTag(kBossTag)) {
            if (Animation* wake = AnimationCache::getInstance()->getAnimation("dboss_2")) {
                shade->stopAllActions();
                shade->runAction(Repeat::create(Animate::create(wake), 10));
            }
        }
    }
}

void GameHallLayer1::hall_room_moveDown() {
    // Returns early once the rooms are dimmed, since update() calls this on every frame of
    // movement.
    if (!_snapped) return;
    _snapped = false;
    for (int i = 0; i < kRooms; ++i) tintItem(i, kDim);
}

void GameHallLayer1::scaleByDistance() {
    const float centreX = listCentre().x;
    for (int i = 0; i < kRooms; ++i) {
        const float onScreen = _items[i]->getPositionX() + getContainer()->getPositionX();
        const float d = std::fabs(onScreen - centreX);
        // Falls evenly from 1 at the centre to 0.75 at half an item width (181.5) and stays there,
        // so there is no jump: at 90.75 it is 0.875.
        _items[i]->setScale(_itemScale *
                            (d < kItemWidth / 2 ? 1.0f - 0.5f * d / kItemWidth : 0.75f));
    }
}

void GameHallLayer1::update(float) {
    if (_scrolling) {
        const float x = getContainer()->getPositionX();
        // The first frame of a movement only records a position, because rest is judged by
        // comparing two frames.
        if (!_havePrevious) {
            _previousX = x;
            _havePrevious = true;
        } else if (std::fabs(x - _previousX) < 0.1f && x >= -11.5f * kItemWidth && x < 1) {
            _scrolling = false;
            _havePrevious = false;
            // The position is written every frame it moves and committed once it rests: a
            // commit is a synced disk write, too slow for every frame of a drag.
            PlayerPrefs::flush();
        } else {
            _previousX = _currentX = x;
            PlayerPrefs::setInt("hallDistance", static_cast<int>(x));
            hall_room_moveDown();
            scaleByDistance();
        }
    }
    // A finger held still also ends _scrolling, so _touchHeld puts off the snap until release.
    if (!_scrolling && !_touchHeld && !_snapped) hall_gengzheng();
}

bool GameHallLayer1::onTouchBegan(Touch* touch) {
    // A hidden page declines the touch, so its swallowing listener does not take it from the page
    // in front.
    if (!isVisible()) return false;
    _touchHeld = true;
    _down = touch->getLocation();
    return true;
}

void GameHallLayer1::onTouchMoved(Touch* touch) {
    const Vec2 at = touch->getLocation();
    if (std::fabs(at.y - listCentre().y) >= _itemScale * kItemHeight / 2) return;
    const float dx = at.x - touch->getPreviousLocation().x;
    if (dx == 0) return;
    _scrolling = true;
    // Ends a running snap or slide, which would otherwise pull against the finger.
    getContainer()->stopAllActions();
    _scroll->setContentOffset(Vec2(getContainer()->getPositionX() + dx, 0));
}

void GameHallLayer1::onTouchEnded(Touch* touch) {
    // A page parked below the screen enters nothing, but the hold is still released so that
    // update() can snap again.
    if (getPositionY() < -10) {
        _touchHeld = false;
        return;
    }
    const Vec2 up = touch->getLocation();
    // Moving left sets _direction, which sends a halfway snap to the next room.
    _direction = up.x <= _down.x;
    _touchHeld = false;
    if (std::fabs(up.x - _down.x) >= kTapSlop) return;

    const Vec2 c = listCentre();
    // At scale 1 the centre box reaches 181.5 points to each side and a neighbour's begins at 363
    // - 136.125 = 226.875, so a tap in the gap does nothing.
    const float w = _itemScale * kItemWidth, h = _itemScale * kItemHeight;
    const Rect centre(c.x - w / 2, c.y - h / 2, w, h);
    const float sw = 0.75f * w, sh = 0.75f * h;
    const Rect right(c.x + kPitch - sw / 2, c.y - sh / 2, sw, sh);
    const Rect left(c.x - kPitch - sw / 2, c.y - sh / 2, sw, sh);
    if (centre.containsPoint(up)) {
        if (isUnlocked(_current - 1))
            enterFishManage(_current - 1);
        else
            showRoomLocked();
    } else if (right.containsPoint(up)) {
        moveToLeft();
    } else if (left.containsPoint(up)) {
        moveToRight();
    }
}

void GameHallLayer1::pressRoom(int i) {
    if (getPositionY() < -10 || _scrolling) return;
    // i counts from 0 and _current from 1, so i == _current is the next room and _current - 2 the
    // previous one; rooms further away are ignored.
    if (i == _current - 1) {
        if (isUnlocked(i))
            enterFishManage(i);
        else
            showRoomLocked();
    } else if (i == _current) {
        moveToLeft();
    } else if (i == _current - 2) {
        moveToRight();
    }
}

void GameHallLayer1::moveToLeft() {
    if (_current > kRooms - 1) return;
    slideOneRoom(false);
}

void GameHallLayer1::moveToRight() {
    if (_current < 2) return;
    slideOneRoom(true);
}

// Slides the list by one room: the current room shrinks and its neighbour on that side grows.
void GameHallLayer1::slideOneRoom(bool toRight) {
    StaticFunc::buttonSound();
    _snapped = _scrolling = true;
    _direction = toRight;
    Node* container = getContainer();
    container->stopAllActions();
    // The slide goes five points past a pitch and the snap takes them back: from -726, room 3, a
    // slide to the left reaches -1094 and then settles at -1089, room 4.
    const float step = toRight ? kPitch + 5 : -(kPitch + 5);
    // canMove() runs after the pause unless update() has noticed the rest first and snapped, which
    // stops this sequence.
    container->runAction(Sequence::create(EaseOut::create(MoveBy::create(0.2f, Vec2(step, 0)), 2),
                                          DelayTime::create(0.21f),
                                          CallFunc::create([this] { canMove(); })));
    _items[_current - 1]->runAction(ScaleTo::create(0.1f, 0.75f * _itemScale));
    _items[toRight ? _current - 2 : _current]->runAction(ScaleTo::create(0.1f, _itemScale));
}

void GameHallLayer1::canMove() {
    _snapped = false;
    _scrolling = false;
    _havePrevious = false;
    hall_gengzheng();
}

Node* GameHallLayer1::popupHost() {
    return getParent() ? getParent() : this;
}

void GameHallLayer1::showRoomLocked() {
    Node* host = popupHost();
    // Removing the old box first keeps at most one room pop-up on the host.
    host->removeChildByTag(kPopupTag);
    Gongxi* box = Gongxi::create(2, GameData::sharedGameData()->stringFromKey("roomGao"));
    box->setPosition(0, 0);
    host->addChild(box, 1000, kPopupTag);
}

void GameHallLayer1::showCannonTooLow() {
    Node* host = popupHost();
    host->removeChildByTag(kPopupTag);
    Gongxi* box = Gongxi::create(3, GameData::sharedGameData()->stringFromKey("paotaidi"));
    box->setPosition(0, 0);
    host->addChild(box, 1000, kPopupTag);
    Node* panel = box->getChildByTag(Gongxi::kBackgroundTag);
    auto* confirm = MenuItemImage::create("common_queren.png", "common_queren_d.png", [host](Ref*) {
        StaticFunc::buttonSound();
        HallPanels::open(host, {"UnLockLayer", 1, 0});
        // Comes last, because it removes the box that holds the button whose callback is running.
        host->removeChildByTag(kPopupTag);
    });
    if (!panel || !confirm) return;
    const Size p = panel->getContentSize();
    confirm->setPosition(p.width / 2, p.height / 4);
    Menu* menu = Menu::create(confirm);
    menu->setPosition(0, 0);
    panel->addChild(menu, 10);
}

void GameHallLayer1::enterFishManage(int index) {
    log("room index %d ", index);
    StaticFunc::buttonSound();
    HallBase::RoomType = index;
    // Reads the saved count again, where isUnlocked() holds the state from when the list was
    // built.
    if (index >= unlockedRooms()) {
        showRoomLocked();
        return;
    }
    // Loads sceneLowPao for this room, which the next test compares with the stored cannon figure.
    HallBase::chooseSingleRoom(index);
    if (StaticFunc::getInstance()->getFileData("gameMaxPao.txt") < HallBase::sceneLowPao) {
        showCannonTooLow();
        return;
    }
    leaveForRoom();
}

void GameHallLayer1::speedEnterRoom() {
    StaticFunc::buttonSound();
    // Picks the highest unlocked room: 5 unlocked gives index 4, and a saved 0 still gives index
    // 0.
    const int n = std::min(kRooms, std::max(1, unlockedRooms()));
    HallBase::chooseSingleRoom(n - 1);
    leaveForRoom();
}

void GameHallLayer1::leaveForRoom() {
    StaticFunc::stopMusic();
    GameScene::cGameType = 0;
    HallPage::leaveHall(this, [] { return LoadRes1::createScene(); });
}
