/*
 * Builds an animated coin node and stores in target the counter position of its seat, for whoever
 * moves the coin. Coin kinds 1 and 2 share the small look, and every other kind gets the larger
 * one.
 */
#include "fish/CoinAndAni.h"

#include "game/GameScene.h"
#include "tide/actions/ActionInterval.h"
#include "tide/actions/Animate.h"
#include "tide/core/Director.h"
#include "tide/resources/AnimationCache.h"
#include "tide/scene/Sprite.h"

using namespace tide;

CoinAndAni* CoinAndAni::create(unsigned char coinKind, char seat) {
    return createAutoreleased<CoinAndAni>(coinKind, seat);
}

Vec2 CoinAndAni::targetFor(int seat) {
    const Size win = Director::getInstance()->getWinSize();
    switch (seat) {
        case 0:
            // Game type 2 has its own counter place for seat 0: with a window 640 high it is (118,
            // 612).
            return GameScene::cGameType == 2 ? Vec2(118, win.height - 28) : Vec2(0, 0);
        case 1:
            return Vec2(win.width, 0);
        case 2:
            return Vec2(0, win.height);
        case 3:
            return Vec2(win.width, win.height);
        case 4:
            // Seat 4 depends on the player's own seat: it shares the corner of seat 0 or 1 when
            // the player sits there.
            if (GameScene::cSelfPos == 0) return Vec2(0, 0);
            if (GameScene::cSelfPos == 1) return Vec2(win.width, 0);
            return Vec2(118, 28);
        default:
            return Vec2(118, 28);
    }
}

bool CoinAndAni::init(unsigned char coinKind, char seat) {
    if (!Node::init()) return false;
    arrived = 0;
    winSize = Director::getInstance()->getWinSize();
    target = targetFor(seat);
    coinSprite = Sprite::create();
    const bool small = coinKind == 1 || coinKind == 2;
    // Without the animation the coin stays an empty sprite, and init still succeeds.
    if (Animation* animation =
            AnimationCache::getInstance()->getAnimation(small ? "yb_" : "coinwf")) {
        coinSprite->runAction(RepeatForever::create(Animate::create(animation)));
    }
    if (small) {
        coinSprite->setScale(0.8f);
        coinSprite->setOpacity(210);
    } else {
        coinSprite->setScale(0.85f);
    }
    addChild(coinSprite);
    return true;
}
