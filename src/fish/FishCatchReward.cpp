// The catch of a fish and its reward: the hit flash, the catch decision, the payout credited to
// the shooter's station, the dying animation, the payout label, the banner and the flying coins.
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameEvents.h"
#include "app/Random.h"
#include "data/StaticFunc.h"
#include "fish/CoinAndAni.h"
#include "fish/Fish.h"
#include "fish/FishCatch.h"
#include "fish/FishLayer.h"
#include "fish/FishReward.h"
#include "game/AllRobot.h"
#include "game/CannonLayer.h"
#include "game/GameScene.h"
#include "game/PlayStats.h"
#include "tide/actions/ActionEase.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/actions/Animate.h"
#include "tide/core/Director.h"
#include "tide/resources/AnimationCache.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/ParticleSystem.h"
#include "tide/scene/Sprite.h"

using namespace tide;

namespace {

// Tags the hard-hit tint so that a new hard hit can stop the one still running. The short flash
// runs untagged and plays to its end.
constexpr int kFlashTag = 33;

// Falls back to an empty sprite when the picture can't be made, so callers place, scale and
// animate the result without a null check.
Sprite* pictureOrEmpty(const std::string& name) {
    Sprite* sprite = Sprite::create(name);
    return sprite ? sprite : Sprite::create();
}

// Builds the cache key from pattern and number: "dboss_%d" with 2 looks up "dboss_2". Callers must
// expect null, which dieWith turns into a plain fade.
Animation* animationNamed(const char* format, int n) {
    char name[48];
    std::snprintf(name, sizeof(name), format, n);
    return AnimationCache::getInstance()->getAnimation(name);
}

// Plays `animation` `times` times on `sprite` while it fades out over `seconds`.
void dieWith(Sprite* sprite, Animation* animation, unsigned times, float seconds) {
    if (!sprite) return;
    // Actions run side by side, so the one under kSwimTag has to stop before the dying animation
    // starts changing the sprite's frames.
    sprite->stopActionByTag(Fish::kSwimTag);
    if (animation) {
        // The sprite is faded, not removed: it stays a child of the fish, which the layer still
        // uses until it purges the fish.
        sprite->runAction(Spawn::create(Repeat::create(Animate::create(animation), times),
                                        FadeOut::create(seconds)));
    } else {
        sprite->runAction(FadeOut::create(seconds));
    }
}

LabelAtlas* amountLabel(const std::string& text) {
    // Cells are 36 by 44 and the first one stands for '0', so text may use characters from '0'
    // upwards that the picture has cells for.
    LabelAtlas* label = LabelAtlas::create(text, "img/style_num_5.png", 36, 44, '0');
    if (label) label->setAnchorPoint(Vec2(0.5f, 0.5f));
    return label;
}

// The payout over a caught fish: pops in, then drifts up while it fades.
LabelAtlas* risingPayoutLabel(const std::string& text, const Vec2& at) {
    LabelAtlas* label = amountLabel(text);
    if (!label) return nullptr;
    label->setScale(0.8f);
    label->setPosition(at);
    // The three phases take 0.3 + 0.3 + 1.5 = 2.1 seconds. Nothing here removes the label;
    // FishTeXiaoOver does that, 3 seconds or more after it appears.
    label->runAction(
        Sequence::create(ScaleTo::create(0.3f, 1.0f), ScaleTo::create(0.3f, 0.9f),
                         Spawn::create(MoveBy::create(1.5f, Vec2(0, 60)), FadeOut::create(1.5f))));
    return label;
}

// A big payout's amount swings to +20 and -20 degrees, half a second each way, five times.
void swing(Node* label) {
    // Five rounds of one second outlast both users of the swing: the wheel's amount removes itself
    // after 2 seconds and the frame's label is cleared after 3.
    label->runAction(Repeat::create(
        Sequence::create(RotateTo::create(0.5f, 20), RotateTo::create(0.5f, -20)), 5));
}

// Where a seat's big-catch display stands (x, and y as a fraction of the height for the lower
// and the upper seats).
Vec2 seatDisplayPoint(int seat, float lowY, float highY) {
    const Size v = Director::getInstance()->getVisibleSize();
    // In type 1, seats 0 and 2 share robotPos1 and seats 1 and 3 share robotPos2, while seats 0
    // and 1 take lowY. Seat 3 with 0.32 and 0.65 thus gives robotPos2 and 0.65 of the height.
    if (GameScene::cGameType == 1) {
        int s = seat;
        // Seat 4 has no place of its own here: cSelfPos decides which of the two lower seats it
        // stands for.
        if (s == 4) s = GameScene::cSelfPos == 0 ? 0 : 1;
        const float x = (s == 0 || s == 2) ? CannonLayer::robotPos1 : CannonLayer::robotPos2;
        return Vec2(x, v.height * (s <= 1 ? lowY : highY));
    }
    if (GameScene::cGameType == 2)
        return Vec2(v.width * 0.5f, v.height * (seat != 0 ? lowY : highY));
    // Other game types ignore the seat and both fractions and show the display near the middle.
    return Vec2(v.width * 0.5f, v.height * 0.55f);
}

}  // namespace

// Asks FishCatch for the decision under the current fishlayerPeriod and reports the catch to
// onCaught only when the answer is yes.
bool Fish::ifCatchJ(int seat, float cannonValue, bool) {
    if (!FishCatch::ifCatchJ(kind, spawnKind, seat, cannonValue, FishLayer::fishlayerPeriod)) {
        return false;
    }
    FishCatch::onCaught(kind, spawnKind, cannonValue);
    return true;
}

// Plays the hit flash whether or not the fish is caught, then lets ifCatchJ decide. False means
// the fish lives on. On a catch it marks the fish dead, credits the payout at once and starts the
// dying animation; the visible reward follows from FishBeginTexiao.
bool Fish::beCaught(bool flash, char cannonLevel, bool forced, bool hardFlash, char seat,
                    bool bandTables) {
    // A hard hit holds the fish for 0.2 + 0.15 = 0.35 seconds, until CanMove. Stopping the earlier
    // tint also drops its pending CanMove, so the latest hit decides when the fish is released.
    if (hardFlash) {
        fishSprite->stopActionByTag(kFlashTag);
        flashLocked = true;
        stopped = true;
        Action* tint = Sequence::create(TintTo::create(0.2f, 200, 20, 20),
                                        TintTo::create(0.15f, 255, 255, 255),
                                        CallFunc::create([this] { CanMove(); }));
        tint->setTag(kFlashTag);
        fishSprite->runAction(tint);
    } else if (flash) {
        fishSprite->runAction(Sequence::create(TintTo::create(0.08f, 200, 20, 20),
                                               TintTo::create(0.08f, 255, 255, 255)));
    }
    // Guards the table lookup: a level outside 0 to 19, such as 20 or -1, uses entry 0.
    const int index = cannonLevel >= 0 && cannonLevel < 20 ? cannonLevel : 0;
    const int c = CannonLayer::cBeiShu[index];
    // ifCatchJ stands first, so the decision is made for a forced catch too, and a yes still
    // reaches onCaught.
    if (!ifCatchJ(seat, static_cast<float>(c), bandTables) && !forced) return false;

    // The effects start later and read the seat from here. Once dead is set, the layer stops
    // moving the fish and may purge it.
    catcherSeat = seat;
    dead = true;
    if (zhunxin && zhunxin->isVisible()) {
        zhunxin->setVisible(false);
        GameEvents::dispatch(GameEvents::SUODINGWAITSCENE);
    }
    if (!forced && (GameScene::cGameType != 1 || seat == 4)) StaticFunc::playSound("coin1", false);
    // Living fish sit at 41 or lower, so 51 lifts the dying one above them.
    if (getParent()) getParent()->reorderChild(this, 51);

    // The amount is kept in the fish because the label, wheel and frame show it later; they must
    // match what is credited here.
    payout = FishReward::payoutFor(kind, c, &bonusValue);
    if (FishCatch::paidObserver) FishCatch::paidObserver(kind, static_cast<float>(c), payout, seat);
    CannonLayer::GameCoinRefresh(payout, false, false, seat);
    if (seat == 4 || seat == 5) {
        PlayStats::current().won += payout;
        PlayStats::current().catches += 1;
    }
    if (GameScene::cGameType == 1 && seat == 4) GameScene::bs_jiafen(3, payout);
    // In type 2 the first argument is 1 for seat 0 and 0 for seat 4. Other seats add nothing.
    if (GameScene::cGameType == 2 && (seat == 0 || seat == 4)) {
        GameScene::dz_jiafen(seat == 0 ? 1 : 0, payout);
    }

    // The hit nodes go at once while the sprites still play. Both lists are emptied with them, so
    // no pointer to a removed node stays behind.
    for (Node* node : hitNodes) node->removeFromParent();
    hitNodes.clear();
    hitRadii.clear();

    // Must be set before FishBeginTexiao runs, which picks the boss display by it and passes it on
    // to the coin count and launch.
    if (kind == 24 || kind == 25) bossDying = true;
    if (kind <= 25) {
        // Values above 60 use the boss animations, counted from 61: 62 plays "dboss_1", while 12
        // plays "dfish_animation_12".
        Animation* dying = subFishA > 60 ? animationNamed("dboss_%d", subFishA - 61)
                                         : animationNamed("dfish_animation_%d", subFishA);
        if (dying) {
            dieWith(fishSprite, dying, 25, composite ? 5.0f : 4.0f);
            if (shadow) {
                // The shadow repeats the same animation 20 times and then hides, whereas the fish
                // fades out.
                shadow->stopAllActions();
                shadow->runAction(
                    Sequence::create(Repeat::create(Animate::create(dying), 20), Hide::create()));
            }
        } else {
            dieWith(fishSprite, nullptr, 0, 4.0f);
        }
    } else if (kind == 30 || kind == 31) {
        // These two kinds show two fish on one base: subFishA belongs to fishSpriteThree and
        // subFishB to fishSpriteTwo, and the base just fades.
        dieWith(fishSprite, nullptr, 0, 4.0f);
        dieWith(fishSpriteThree, animationNamed("dfish_animation_%d", subFishA), 25, 4.0f);
        dieWith(fishSpriteTwo, animationNamed("dfish_animation_%d", subFishB), 25, 4.0f);
    } else {
        dieWith(fishSprite, nullptr, 0, 4.0f);
        if (fishSpriteTwo) {
            dieWith(fishSpriteTwo, animationNamed("dfish_animation_%d", subFishA), 25, 4.0f);
        }
    }
    if (kind > 20) StaticFunc::playSound("boom", false);
    scheduleOnce([this](float dt) { FishBeginTexiao(dt); }, 0.1f, "FishBeginTexiao");
    return true;
}

// Shows the reward about 0.1 seconds after the catch. Kinds up to 20 get coins, a label and, from
// 17, a wheel; higher kinds get a shake and either the boss display or the frame. Both paths end
// by scheduling FishTeXiaoOver.
void Fish::FishBeginTexiao(float) {
    const Vec2 at = fishSprite->getPosition();
    const Size v = Director::getInstance()->getVisibleSize();
    if (kind > 20) {
        if (catcherSeat == 4) AllRobot::shanshan = 1;
        GameScene::bBaoZha = true;
        GameScene::DeadFishPos = at;
        GameEvents::dispatch(GameEvents::SHAKESELF);
    }
    char text[24];
    // '>' is character 62 and the strip starts at 48, so it picks the cell at offset 14, in front
    // of the digits. A payout of 250 gives ">250".
    std::snprintf(text, sizeof(text), ">%d", payout);
    if (kind < 21) {
        if (kind >= 18) {
            GameScene::bSajinlong = true;
            GameScene::DeadFishPos = at;
            StaticFunc::playSound("boom1", false);
        }
        AddCoin(at, static_cast<char>(spawnKind), static_cast<char>(catcherSeat), false);
        if ((payoutLabel = risingPayoutLabel(text, at + Vec2(0, 77)))) addChild(payoutLabel, 50);
        // Kinds 17 to 20 add a spinning wheel with the amount on it at the catcher's seat.
        if (kind > 16) {
            const Vec2 p = seatDisplayPoint(catcherSeat, 0.32f, 0.65f);
            const float s = GameScene::cGameType == 1 ? 0.8f : 1.0f;
            Sprite* wheel = pictureOrEmpty("bfishfont5.png");
            wheel->setScale(0.2f);
            wheel->runAction(RepeatForever::create(RotateBy::create(4, 900)));
            LabelAtlas* amount = amountLabel(std::to_string(payout));
            for (Node* part : {static_cast<Node*>(wheel), static_cast<Node*>(amount)}) {
                if (!part) continue;
                part->setPosition(p);
                // The zero offset makes the part hop twice on the spot. One second of hopping and
                // one of waiting remove it after 2 seconds, ahead of the cleanup at 4.5.
                part->runAction(Sequence::create(
                    Spawn::create(JumpBy::create(1, Vec2(0, 0), 100, 2),
                                  Sequence::create(ScaleTo::create(0.5f, s),
                                                   ScaleTo::create(0.5f, s - 0.1f))),
                    DelayTime::create(1), RemoveSelf::create()));
                addChild(part, 50);
            }
            if (amount) {
                // Tag 40 puts the amount in the range 40 to 48 that FishTeXiaoOver hides.
                amount->setTag(40);
                amount->setScale(0.2f);
                swing(amount);
            }
        }
        scheduleOnce([this](float dt) { FishTeXiaoOver(dt); }, 4.5f, "FishTeXiaoOver");
        return;
    }
    AddCoin(at, static_cast<char>(spawnKind), static_cast<char>(catcherSeat), true);
    if ((payoutLabel = risingPayoutLabel(text, at + Vec2(0, 60)))) addChild(payoutLabel, 50);
    if (bossDying) {
        if (ParticleSystem* burst = ParticleSystem::create("jinbi.plist")) {
            burst->setPosition(v.width * 0.5f, v.height * 0.45f);
            burst->setAutoRemoveOnFinish(true);
            addChild(burst, 1000);
        }
        const Size win = Director::getInstance()->getWinSize();
        Sprite* crit = pictureOrEmpty("baoji.png");
        crit->setPosition(win.width * 0.5f, win.height * 0.6f);
        crit->setScale(1.21f);
        crit->setTag(41);
        crit->runAction(Blink::create(5, 8));
        // Outside type 0 the picture waits 3 seconds, then slides to the catcher's seat and
        // shrinks within half a second, while it still blinks.
        if (GameScene::cGameType != 0) {
            const Vec2 to = seatDisplayPoint(catcherSeat, 0.36f, 0.72f);
            crit->runAction(Sequence::create(
                DelayTime::create(3),
                Spawn::create(MoveTo::create(0.5f, to), ScaleTo::create(0.5f, 0.5f))));
        }
        // Kinds that match neither branch, such as 26 or 32, show just coins and label.
        addChild(crit, 1000);
    } else if ((kind >= 21 && kind <= 23) || kind == 30 || kind == 31) {
        ShowBigFishFrame(payout);
    }
    // Ten seconds leave room for the boss picture's 3.5 second move and its 5 second blink.
    const float end = kind >= 24 && kind <= 25 && GameScene::cGameType != 0 ? 10.0f : 3.0f;
    scheduleOnce([this](float dt) { FishTeXiaoOver(dt); }, end, "FishTeXiaoOver");
}

// Stacks glow, ring, star, amount and title around one point. Their tags, 42 and 44 to 47, fall in
// the range that FishTeXiaoOver hides.
void Fish::ShowBigFishFrame(int amount) {
    const Size v = Director::getInstance()->getVisibleSize();
    const bool small = GameScene::cGameType != 0;
    const Vec2 p = GameScene::cGameType == 0 ? Vec2(v.width * 0.5f, v.height * 0.5f + 10)
                                             : seatDisplayPoint(catcherSeat, 0.35f, 0.65f);
    Sprite* glow = pictureOrEmpty("bgguang.png");
    glow->setPosition(p);
    // Outside type 0 sizes and distances shrink to three quarters: 2.2 becomes 1.65 and 90 becomes
    // 67.5.
    glow->setScale(small ? 1.65f : 2.2f);
    glow->runAction(RotateBy::create(5, -1080));
    addChild(glow, 0, 42);
    Sprite* ring = pictureOrEmpty("bfishbgguang.png");
    ring->setPosition(p);
    if (small) ring->setScale(0.75f);
    ring->runAction(RotateBy::create(5, 1080));
    addChild(ring, 100, 44);
    Sprite* star = pictureOrEmpty("bfishstar.png");
    star->setPosition(p + Vec2(0, small ? 67.5f : 90));
    if (small) star->setScale(0.75f);
    addChild(star, 100, 46);
    if (LabelAtlas* label = amountLabel(std::to_string(amount))) {
        label->setPosition(p + Vec2(0, 5));
        if (small) label->setScale(0.75f);
        swing(label);
        addChild(label, 100, 45);
    }
    // Kinds 30 and 31 show the frame without a title, as the name below is built for 21 to 23.
    if (kind < 24) {
        int f = 0;
        // Picks the title set: 92 gives 2, 11 gives 3, 0 to 2 stand for themselves and other rooms
        // use 0. Kind 22 in room 11 loads "bfishfont3_2.png".
        if (roomAtBirth > 89) {
            f = roomAtBirth - 90;
        } else if (roomAtBirth == 11) {
            f = 3;
        } else if (roomAtBirth >= 0 && roomAtBirth <= 2) {
            f = roomAtBirth;
        }
        char name[40];
        std::snprintf(name, sizeof(name), "bfishfont%d_%d.png", f, kind - 20);
        Sprite* title = pictureOrEmpty(name);
        title->setPosition(p - Vec2(0, small ? 67.5f : 90));
        if (small) title->setScale(0.75f);
        addChild(title, 100, 47);
    }
}

void Fish::AddCoin(const Vec2& pos, char spawnKind_, char seat, bool bigFish) {
    AddCoinToVector(pos, static_cast<char>(FishReward::coinCount(spawnKind_, bossDying)), 0, seat,
                    bigFish);
}

void Fish::AddCoinToVector(const Vec2& pos, char, char, char seat, bool) {
    // Coins fly in the layer's parent, not in the fish. A fish that is no longer attached that far
    // up launches none.
    Node* layer = getParent();
    Node* scene = layer ? layer->getParent() : nullptr;
    if (!scene) return;
    RefPtr<Fish> self(this);  // the fish stays until its burst is over
    FishReward::launchCoins(scene, pos, kind, spawnKind, seat, bossDying, &coins,
                            [self] { self->MoveOver1(); });
}

// Runs when the coin launch reports its end. Coins live outside the fish, so removing the fish
// would not take them along; they are detached here before the list is emptied.
void Fish::MoveOver1() {
    for (auto& coin : coins) {
        coin->stopAllActions();
        coin->removeFromParent();
    }
    coins.clear();
    if (GameScene::cGameType != 1 || catcherSeat == 4) StaticFunc::playSound("wfcoin3", false);
}

// Clears the reward display but leaves the fish itself in place: it is already dead, and the
// layer's purge removes it.
void Fish::FishTeXiaoOver(float) {
    for (int tag = 40; tag <= 48; ++tag) {
        if (Node* child = getChildByTag(tag)) child->setVisible(false);
    }
    // The loop below removes the label, so the pointer is dropped first.
    payoutLabel = nullptr;
    // The reward display goes; the fish's own sprites stay, for the fish layer still reads them
    // until it removes the fish.
    const std::vector<Node*> children = getChildren();
    // Walks a copy, because removeFromParent changes the fish's own child list.
    for (Node* child : children) {
        if (child != fishSprite && child != fishSpriteTwo && child != fishSpriteThree &&
            child != fishSpriteKong && child != shadow) {
            child->removeFromParent();
        }
    }
}
