/*
 * Builds a bullet from its kind and seat and moves it one velocity step per call. init() takes
 * picture and hit radius from lookFor(), adapts them to the game type and puts the bullet at its
 * seat's start point; from then on MoveBullet() and flyTo() change the position. The game type is
 * read from GameScene when the bullet is made, so it must be set before that.
 */
#include "weapons/Bullet.h"

#include <string>

#include "account/GameBegin.h"
#include "game/CannonLayer.h"
#include "game/GameScene.h"
#include "tide/actions/ActionInterval.h"
#include "tide/actions/Animate.h"
#include "tide/core/Director.h"
#include "tide/resources/AnimationCache.h"
#include "tide/scene/Sprite.h"
#include "weapons/ShotKinds.h"

using namespace tide;

namespace {

// A radius of 0 is used for the area and VIP bullets.
struct Look {
    const char* picture;
    float radius;
};

// Normal kinds go through normalLook(), which gives an index of 0 to 5 and so stays inside the
// table. Other kinds are matched by number, and whatever no case names gets the VIP picture.
Look lookFor(int kind) {
    static const Look normal[6] = {{"bullet_1.png", 15}, {"bullet_2.png", 25},
                                   {"bullet_3.png", 30}, {"bullet_4.png", 30},
                                   {"bullet_5.png", 35}, {"bullet_6.png", 50}};
    if (ShotKinds::isNormal(kind)) return normal[ShotKinds::normalLook(kind)];
    switch (kind) {
        case 20:
        case 21:
            return {"paofanwei_zidan1.png", 0};
        case 22:
        case 23:
            return {"paofanwei_zidan2.png", 0};
        case 24:
            return {"paofanwei_zidan3.png", 0};
        case 25:
        case 26:
            return {"paojiguang_zidan1-1.png", 12};
        case 27:
        case 28:
            return {"paojiguang_zidan2-1.png", 50};
        case 29:
            return {"paojiguang_zidan3-1.png", 80};
        default:
            return {"paovip_zidan.png", 0};
    }
}

}  // namespace

Bullet* Bullet::create(unsigned char kind, char cannonIndex, char seat, int lockIndex) {
    return createAutoreleased<Bullet>(kind, cannonIndex, seat, lockIndex);
}

bool Bullet::init(unsigned char kind_, char cannonIndex_, char seat, int lockIndex_) {
    if (!Node::init()) return false;
    lockIndex = lockIndex_;
    kind = kind_;
    cannonIndex = cannonIndex_;
    const Look look = lookFor(kind);
    radius = look.radius;
    sprite = ShotKinds::pictureOrEmpty(look.picture);
    if (ShotKinds::isLaser(kind)) {
        // Integer division pairs the laser levels: 25 and 26 give 1, 27 and 28 give 2, 29 gives 3.
        // If the cache has no such animation the still picture remains.
        const std::string name = "jg_zidan_" + std::to_string((kind - 23) / 2);
        if (Animation* animation = AnimationCache::getInstance()->getAnimation(name)) {
            sprite->runAction(RepeatForever::create(Animate::create(animation)));
        }
    }
    const bool duel = GameScene::cGameType == 2;
    // Seats 2 and 3, and seat 0 in a duel, start at the top of the screen, so their picture is
    // turned to face down.
    if (seat == 2 || seat == 3 || (duel && seat == 0)) sprite->setFlippedY(true);
    addChild(sprite, 0, kSpriteTag);
    // Picture and radius shrink together so that the hit circle keeps matching what is drawn: 50
    // becomes 40.
    if (GameScene::cGameType == 1 || duel) {
        sprite->setScale(0.8f);
        radius *= 0.8f;
    }
    setPosition(startPosition(seat));
    return true;
}

Vec2 Bullet::startPosition(int seat) {
    const Size v = Director::getInstance()->getVisibleSize();
    const bool duel = GameScene::cGameType == 2;
    switch (seat) {
        case 0:
            return duel ? Vec2(v.width / 2, v.height - 60) : Vec2(CannonLayer::robotPos1, 60);
        case 1:
            return Vec2(CannonLayer::robotPos2, 60);
        case 2:
            return Vec2(CannonLayer::robotPos1, v.height - 60);
        case 3:
            return Vec2(CannonLayer::robotPos2, v.height - 60);
        default:
            // Seats outside 0 to 3, the player's seat 4 among them, start at the bottom: in game
            // type 1 at the place chosen by cSelfPos, otherwise in the middle.
            if (GameScene::cGameType == 1) {
                return Vec2(
                    GameScene::cSelfPos != 0 ? CannonLayer::robotPos2 : CannonLayer::robotPos1, 60);
            }
            return Vec2(v.width / 2, 60);
    }
}

void Bullet::MoveBullet() {
    // Stored before the move, so beginPos and the new position span this frame's path.
    beginPos = getPosition();
    setPosition(getPosition() + velocity);
}

// Unlike MoveBullet() this leaves beginPos alone, so it still holds the point from before this
// extra step.
void Bullet::flyTo(const Vec2& v) {
    velocity = v;
    setPosition(getPosition() + v);
}

// The position is relative to the parent, so the parent's transform turns it into world
// coordinates; without a parent the raw position is returned.
Vec2 Bullet::getCollisionPoint() const {
    return getParent() ? getParent()->getNodeToWorldTransform().apply(getPosition())
                       : getPosition();
}
