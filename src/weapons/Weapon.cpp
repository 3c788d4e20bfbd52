/*
 * Creates bullets, sends them flying, reflects them at the screen edges and takes them away with
 * particles and a flash. Both shooting methods build a bullet, let launch attach it and set its
 * start point and velocity, then turn it and call flyTo. Callers of end and end_SD name a bullet
 * by its place in a list, and a removal shifts the later ones down by one, so an index is good
 * only until the next removal. The lists hold plain pointers, so a bullet has to leave its list
 * before it leaves the node tree.
 */
#include "weapons/Weapon.h"

#include <cmath>

#include "game/CannonLayer.h"
#include "game/GameScene.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/scene/ParticleSystem.h"
#include "tide/scene/Sprite.h"
#include "weapons/Bullet.h"

using namespace tide;

namespace {

// A point on the muzzle itself gives no direction to fly in.
bool hasNoDirection(const Vec2& d) {
    // The squared length is compared, so the limit is a distance of 0.001 and no square root is
    // needed.
    return d.lengthSquared() < 1e-6f;
}

}  // namespace

Weapon* Weapon::create(int kind) {
    return createAutoreleased<Weapon>(kind);
}

bool Weapon::init(int) {
    if (!Node::init()) return false;
    // Loads an effect and stops it at once, so that nothing shows until playEffect restarts it. A
    // plist that fails to load leaves a null pointer, which playEffect skips.
    auto stopped = [this](const char* plist, bool batched) -> ParticleSystem* {
        ParticleSystem* effect = ParticleSystem::create(plist);
        if (!effect) return nullptr;
        effect->stopSystem();
        if (batched) {
            ParticleBatchNode* batch = ParticleBatchNode::create("", 500);
            batch->addChild(effect);
            addChild(batch, 200);
        } else {
            addChild(effect, 200);
        }
        return effect;
    };
    area3Effect = stopped("particlefanwei3.plist", true);
    area3Ring = stopped("oooo.plist", true);
    area1Effect = stopped("particlefanwei1.plist", false);
    area2Effect = stopped("particlefanwei2.plist", false);
    areaRing = stopped("fanwei02.plist", false);
    areaNet = ShotKinds::pictureOrEmpty("net_4.png");
    // Parked outside the screen until the first flash moves it. Its layer, 150, lies above the
    // bullets at 100 and below the effects at 200.
    areaNet->setPosition(-300, -300);
    addChild(areaNet, 150);
    return true;
}

// Steps the seat lists only; lock bullets are not moved here. MoveBullet must not add to or remove
// from these lists, because that would invalidate the running loops.
void Weapon::updateWeapon(float) {
    for (auto& list : seatBullets) {
        for (Bullet* bullet : list) {
            if (!bullet->ended) bullet->MoveBullet();
        }
    }
}

// The direction is scaled to length speed: with speed 20, a point 30 right of and 40 above the
// bullet gives the velocity (12, 16). The bullet needs its position before this call, since both
// beginPos and the direction are taken from it.
bool Weapon::launch(Bullet* bullet, const Vec2& point, const Vec2& fallback) {
    addChild(bullet, 100);
    bullet->beginPos = bullet->getPosition();
    if (ShotKinds::isArea(bullet->kind)) bullet->endPos = point;
    const Vec2 d = point - bullet->getPosition();
    const bool aimless = hasNoDirection(d);
    bullet->velocity = (aimless ? fallback : d).getNormalized() * speed;
    return aimless;
}

int Weapon::shootTo(const Vec2& point, char kind, int lockIndex) {
    const Size v = Director::getInstance()->getVisibleSize();
    Bullet* bullet =
        Bullet::create(static_cast<unsigned char>(kind), static_cast<char>(CannonLayer::_type),
                       ShotKinds::kPlayerSeat, lockIndex);
    const float radians = cannonAngle * 3.14159265358979f / 180.0f;
    // Sine goes to x and cosine to y because the angle counts clockwise from up: 0 degrees gives
    // (0, 1) and 90 degrees gives (1, 0).
    const bool aimless = launch(bullet, point, Vec2(std::sin(radians), std::cos(radians)));
    Vec2 reference(v.width / 2, 60);
    // A negative lockIndex marks an ordinary shot, which joins the player's seat list and becomes
    // lastBullet. From 0 up it is a lock shot, kept in lockBullets with the target as its endPos.
    if (lockIndex < 0) {
        lastBullet = bullet;
        seatBullets[ShotKinds::kPlayerSeat].push_back(bullet);
        if (GameScene::cGameType == 1) {
            reference = Vec2(
                GameScene::cSelfPos != 0 ? CannonLayer::robotPos2 : CannonLayer::robotPos1, 50);
        }
    } else {
        if (lockIndex == 0) log("first fish");
        bullet->endPos = point;
        lockBullets.push_back(bullet);
    }
    bullet->setRotation(aimless ? cannonAngle : ShotKinds::angleFrom(point - reference));
    bullet->flyTo(bullet->velocity);
    return 1;
}

int Weapon::RobotshootTo(const Vec2& point, char kind, char seat, char cannonIndex) {
    // Checked before a bullet is created, because seat indexes seatBullets below.
    if (seat < 0 || seat > 3) return 0;
    const Size v = Director::getInstance()->getVisibleSize();
    Bullet* bullet = Bullet::create(static_cast<unsigned char>(kind), cannonIndex, seat, -1);
    lastBullet = bullet;
    seatBullets[static_cast<int>(seat)].push_back(bullet);
    const Vec2 up(0, 1), down(0, -1);
    // These defaults serve seat 0 outside game type 2. The other cases move the reference to their
    // own seat, and seats on the top edge also turn the axis downwards.
    Vec2 reference(CannonLayer::robotPos1, 50), axis = up;
    if (seat == 0 && GameScene::cGameType == 2) {
        reference = Vec2(v.width / 2, v.height - 50);
        axis = down;
    } else if (seat == 1) {
        reference = Vec2(CannonLayer::robotPos2, 50);
    } else if (seat == 2) {
        reference = Vec2(CannonLayer::robotPos1, v.height - 50);
        axis = down;
    } else if (seat == 3) {
        reference = Vec2(CannonLayer::robotPos2, v.height - 50);
        axis = down;
    }
    // A robot's cannon faces straight out of its seat when it has no aim of its own.
    const bool aimless = launch(bullet, point, axis);
    bullet->setRotation(aimless ? 0.0f : ShotKinds::angleFrom(point - reference, axis));
    bullet->flyTo(bullet->velocity);
    return 1;
}

// Reflects by mirroring the start of the last leg across the bullet's position. At the right wall,
// a leg from (900, 100) to (1030, 200) mirrors its start to (900, 300), so the new direction is
// (-130, 100): x turns round and y carries on.
void Weapon::OnWall(Bullet* bullet, unsigned char wall, bool, bool flip) {
    const Vec2 p = bullet->getPosition();
    Vec2 b = bullet->beginPos;
    if (wall == 1 || wall == 3) {
        b.y = 2 * p.y - b.y;
    } else {
        b.x = 2 * p.x - b.x;
    }
    const Vec2 d = b - p;
    bullet->velocity = d.getNormalized() * speed;
    bullet->setRotation(ShotKinds::angleFrom(d, flip ? Vec2(0, -1) : Vec2(0, 1)));
    // The next bounce mirrors this leg, so it has to start at the point of reflection.
    bullet->beginPos = p;
    bullet->flyTo(bullet->velocity);
}

uint8_t Weapon::bounceOffWalls(Bullet* bullet, const Size& visible, bool flip) {
    const Vec2 p = bullet->getPosition();
    const Vec2 b = bullet->beginPos;
    const uint8_t state = bullet->getWallState();
    uint8_t wall = 0;
    bool side = true;
    // The recorded wall is skipped because a bullet may still be outside it on the next pass and
    // would be turned back outwards. In a corner the other wall can still match, on a later pass.
    if (p.x > visible.width && state != 1) {
        wall = 1;
        side = !(b.y < p.y);
    } else if (p.y > visible.height && state != 2) {
        wall = 2;
        side = !(b.x > p.x);
    } else if (p.x < 0 && state != 3) {
        wall = 3;
        side = !(b.y > p.y);
    } else if (p.y < 0 && state != 4) {
        wall = 4;
        side = !(b.x < p.x);
    }
    if (wall == 0) return 0;
    bullet->setWallState(wall);
    OnWall(bullet, wall, side, flip);
    return wall;
}

// The index must be valid; the callers check it. Detaching comes last because it may free the
// bullet, and lastBullet is cleared so that it can't point to a removed one.
void Weapon::removeBullet(std::vector<Bullet*>& list, int index) {
    Bullet* bullet = list[static_cast<size_t>(index)];
    bullet->ended = true;
    bullet->stopAllActions();
    bullet->removeAllChildren();
    list.erase(list.begin() + index);
    if (lastBullet == bullet) lastBullet = nullptr;
    bullet->removeFromParentAndCleanup(true);
}

void Weapon::playEffect(ParticleSystem* effect, const Vec2& at) {
    if (!effect) return;
    effect->setPosition(at);
    effect->resetSystem();
}

void Weapon::playAreaFlash(const Vec2& at) {
    // Stops a flash that is still running, so its fade and turn don't mix with the new one.
    areaNet->stopAllActions();
    areaNet->setVisible(true);
    areaNet->setPosition(at);
    areaNet->runAction(Sequence::create(
        FadeIn::create(0.01f), Spawn::create(FadeOut::create(0.5f), RotateBy::create(0.5f, 80))));
}

// The particle effects and rings an area bullet leaves where it lands.
void Weapon::playLandingEffects(int kind, const Vec2& at) {
    if (kind == 20 || kind == 21) {
        playEffect(area1Effect, at);
        playEffect(areaRing, at);
    } else if (kind == 22 || kind == 23) {
        playEffect(area2Effect, at);
        playEffect(areaRing, at);
    } else if (kind == 24) {
        playEffect(area3Effect, at);
        playEffect(area3Ring, at);
    }
}

void Weapon::end(int index, char, char seat) {
    if (seat < 0 || seat >= ShotKinds::kSeats) return;
    auto& list = seatBullets[static_cast<int>(seat)];
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
    // Position and kind are copied first, since the bullet may be gone after removeBullet.
    const Vec2 q = list[static_cast<size_t>(index)]->getPosition();
    const int kind = list[static_cast<size_t>(index)]->kind;
    removeBullet(list, index);
    playLandingEffects(kind, q);
    if (ShotKinds::isArea(kind)) playAreaFlash(q);
}

// Lock bullets land with the effects of the kind the caller names (removeButtleSD names 0: they
// are taken away, nothing lands), and only the level 3 and 4 area kinds flash the area net.
void Weapon::end_SD(int index, char kind, char) {
    if (index < 0 || static_cast<size_t>(index) >= lockBullets.size()) return;
    const Vec2 q = lockBullets[static_cast<size_t>(index)]->getPosition();
    removeBullet(lockBullets, index);
    playLandingEffects(kind, q);
    if (kind == 22 || kind == 23) playAreaFlash(q);
}

void Weapon::updateButtleSD(int lockIndex) {
    for (Bullet* bullet : lockBullets) bullet->lockIndex = lockIndex;
}

void Weapon::removeButtleSD(int) {
    while (!lockBullets.empty()) end_SD(0, 0, 0);
}
