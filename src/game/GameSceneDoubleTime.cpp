// The play scene's timed extras on top of play: double time with its countdown and its settlement
// against the prize pool, the prize plate of a chain catch, and the screen shake of a big catch.
#include <cstdio>
#include <string>

#include "app/DigitLabel.h"
#include "app/GameEvents.h"
#include "app/Random.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "data/Wallet.h"
#include "game/CannonLayer.h"
#include "game/GameScene.h"
#include "game/PlayStats.h"
#include "hall/HallBase.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/actions/Animate.h"
#include "tide/base/Log.h"
#include "tide/core/EventCustom.h"
#include "tide/resources/AnimationCache.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/Scale9Sprite.h"
#include "tide/scene/Sprite.h"
#include "weapons/ShotKinds.h"

using namespace tide;

namespace {

// Drives double time as a chain of timers and draws two short effects, the prize plate and the
// shake. beginDoubleTime raises the flag and the frame, beginDoubleCalTime starts the countdown
// three seconds later, doubleCalTime shows one digit per tick, and endDoubleTime settles the pool
// and hides everything again. The nodes made by initDoubleTime are reused throughout, so it must
// run before the other steps. The plate relies on plateAmount, plateFactor and plateSeat being set
// before PlayPanZi runs.
constexpr const char* kPool = "double_chi.txt";
// Lets doubleCalTime find and remove the banner that beginDoubleCalTime adds without keeping a
// pointer to it.
constexpr int kCountdownBannerTag = 212;
// Slightly shorter than a digit's life of 0.2 + 1.8 = 2 seconds, so the next digit appears while
// the last one is all but faded.
constexpr float kDigitInterval = 1.9f;

LabelAtlas* bigDigits(const std::string& text) {
    return digitLabel(text, "img/style_num_5.png", 36, 44);
}

// A nine-slice picture, or an empty one when the pack lacks it.
Scale9Sprite* nineSlice(const char* picture, const Rect& capInsets) {
    // Callers use the result without a null test, so a missing picture must still yield a node.
    if (Scale9Sprite* sprite = Scale9Sprite::create(picture, capInsets)) return sprite;
    return createAutoreleased<Scale9Sprite>();
}

// The double-time banner: a dark plate of 1300 x 274 across the screen's centre.
Scale9Sprite* banner(const Size& visible) {
    Scale9Sprite* plate = nineSlice("fontbgwf.png", Rect(10, 10, 10, 10));
    plate->setPreferredSize(Size(1300, 274));
    plate->setPosition(visible.width / 2, visible.height / 2);
    return plate;
}

// A banner that grows in, shows `word` for `stay` seconds and goes.
void showBanner(Node* parent, const Size& visible, const char* word, float stay, int z) {
    Scale9Sprite* plate = banner(visible);
    Sprite* text = ShotKinds::pictureOrEmpty(word);
    text->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
    plate->addChild(text);
    // Starts at nearly zero so that the banner can grow. It lives 0.2 + `stay` seconds: the
    // opening one, with 2.5, is gone after 2.7 seconds, before the countdown banner comes at 3.
    plate->setScale(0.01f);
    plate->runAction(Sequence::create(ScaleTo::create(0.2f, 1.0f), DelayTime::create(stay),
                                      RemoveSelf::create()));
    parent->addChild(plate, z);
}

// Rocks a label `times` times (20 degrees each way, a second a swing pair).
ActionInterval* rocking(int times) {
    // One round takes 0.5 + 0.5 seconds, so `times` is also the length in seconds. The label ends
    // tilted at -20 degrees, which is why CallPanZiOver sets the rotation back.
    return Repeat::create(Sequence::create(RotateTo::create(0.5f, 20), RotateTo::create(0.5f, -20)),
                          static_cast<unsigned>(times));
}

}  // namespace

void GameScene::initDoubleTime() {
    const float w = visibleSize.width, h = visibleSize.height;
    // These nodes stay hidden until needed. The draw order keeps the gold total at 1001 above the
    // digits and the opening banner at 1000, and the frame at 100.
    doubleFrame = nineSlice("double_huang.png", Rect(70, 70, 20, 20));
    doubleFrame->setPreferredSize(visibleSize);
    doubleFrame->setPosition(w / 2, h / 2);
    doubleFrame->setVisible(false);
    addChild(doubleFrame, 100);
    doubleGoldLabel = bigDigits("0");
    doubleGoldLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    doubleGoldLabel->setPosition(w / 2, h / 2 - 100);
    doubleGoldLabel->setVisible(false);
    addChild(doubleGoldLabel, 1001);
    doubleGold = 0;
    // -1 stands for no countdown running, and endDoubleTime returns to it.
    doubleCount = -1;

    plateSprite = Sprite::create();
    plateSprite->setVisible(false);
    addChild(plateSprite, 199);
    plateLabel = bigDigits("0");
    plateLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    plateLabel->setVisible(false);
    addChild(plateLabel, 200);
}

void GameScene::beginDoubleTime(EventCustom*) {
    if (PlayerPrefs::getInt("firstxinshou") == 1) PlayerPrefs::setInt("firstxinshou", 2);
    // Starts are counted per room under a number one above the room type: room type 0 uses
    // "shuangbei_times_1".
    const std::string key = "shuangbei_times_" + std::to_string(HallBase::RoomType + 1);
    PlayerPrefs::setInt(key, PlayerPrefs::getInt(key) + 1);
    PlayerPrefs::flush();
    PlayStats::current().doubleTimes += 1;
    StaticFunc::isDoubleTime = true;
    // Marks a settlement as owed. settleDoubleTime clears the mark, so one start is settled once
    // at most.
    _doubleTimeUnsettled = true;
    StaticFunc::playSound("doubletime");
    doubleGoldLabel->setVisible(true);
    doubleFrame->setVisible(true);
    // Stops an earlier pulse first, so that two endless fades never run on the frame together.
    doubleFrame->stopAllActions();
    doubleFrame->runAction(RepeatForever::create(
        Sequence::create(FadeTo::create(0.5f, 100), FadeTo::create(0.5f, 255))));
    showBanner(this, visibleSize, "double_time.png", 2.5f, 1000);
    scheduleOnce([this](float dt) { beginDoubleCalTime(dt); }, 3.0f, "beginDoubleCalTime");
}

void GameScene::beginDoubleCalTime(float) {
    // Five digits follow, 5 down to 1, and the tick after them finds 0 and closes the countdown.
    doubleCount = 5;
    addChild(banner(visibleSize), 100, kCountdownBannerTag);
    StaticFunc::playMusic(5);
    schedule([this](float dt) { doubleCalTime(dt); }, kDigitInterval, "doubleCalTime");
}

void GameScene::doubleCalTime(float) {
    // The sixth tick lands here. It stops the repeating timer and leaves one more second before
    // the end, so the last digit can fade out first.
    if (doubleCount < 1) {
        scheduleOnce([this](float dt) { endDoubleTime(dt); }, 1.0f, "endDoubleTime");
        unschedule("doubleCalTime");
        removeChildByTag(kCountdownBannerTag);
        return;
    }
    Sprite* digit = ShotKinds::pictureOrEmpty("double_" + std::to_string(doubleCount) + ".png");
    digit->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    digit->setScale(3);
    digit->setName("doubleDigit");
    digit->runAction(
        Sequence::create(ScaleTo::create(0.2f, 1), FadeOut::create(1.8f), RemoveSelf::create()));
    addChild(digit, 1000);
    doubleCount -= 1;
}

// Takes less from a low pool than from a full one. With a top multiplier of 100 the border is
// 20000: a pool of 15000 gives up 3500 and keeps 11500, while a pool of 20000 gives up 15000 and
// keeps 5000. The products are 64-bit so that a large multiplier can't overflow, and a take larger
// than the pool is left to Wallet::addClamped.
int GameScene::settlePool(int pool, int topMultiplier) {
    const long long take = pool < static_cast<long long>(topMultiplier) * 200
                               ? static_cast<long long>(topMultiplier) * 35
                               : static_cast<long long>(topMultiplier) * 150;
    return Wallet::addClamped(pool, -take);
}

void GameScene::settleDoubleTime() {
    if (!_doubleTimeUnsettled) return;
    // Cleared before the pool is touched, so a further call returns early and takes nothing.
    _doubleTimeUnsettled = false;
    StaticFunc* files = StaticFunc::getInstance();
    const int pool = files->getFileData(kPool);
    tide::log("jiangchi qian : %d ", pool);
    // sceneHighPao counts from 1 and the table from 0. The result is kept within 0..19, so 0 and 1
    // both read the first entry and 25 reads the last.
    int top = HallBase::sceneHighPao - 1;
    if (top < 0) top = 0;
    if (top > 19) top = 19;
    files->setFileData(kPool, settlePool(pool, CannonLayer::cBeiShu[top]));
    tide::log("jiangchi hou : %d ", files->getFileData(kPool));
}

void GameScene::endDoubleTime(float) {
    settleDoubleTime();
    StaticFunc::isDoubleTime = false;
    doubleCount = -1;
    doubleGold = 0;
    StaticFunc::playMusic(2);
    doubleFrame->stopAllActions();
    // The pulse may have been stopped anywhere between 100 and 255, so full opacity is restored
    // for the next start.
    doubleFrame->setOpacity(255);
    doubleFrame->setVisible(false);
    doubleGoldLabel->setString("0");
    doubleGoldLabel->setVisible(false);
    showBanner(this, visibleSize, "double_jiesu.png", 1.5f, 100);
}

void GameScene::calDoubleGold(EventCustom* event) {
    // A null event is passed on as a null payload. The sum runs until endDoubleTime sets it back
    // to 0.
    doubleGold += GameEvents::numberFromPayload(event ? event->getUserData() : nullptr);
    char text[16];
    std::snprintf(text, sizeof(text), "%d", doubleGold);
    doubleGoldLabel->setString(text);
}

// In type 1 seats 0 and 1 lie in the lower part and seats 2 and 3 in the upper; any other seat is
// the player's, low down on the side given by selfPos. In type 2 seat 0 is above and the rest
// below. On a screen 720 high the two heights are 252 and 468. Other types use the centre, raised
// by 5.
Vec2 GameScene::platePosition(int gameType, int seat, int selfPos, const Size& visible) {
    const float w = visible.width, h = visible.height;
    if (gameType == 1) {
        switch (seat) {
            case 0:
                return Vec2(CannonLayer::robotPos1, h * 0.35f);
            case 1:
                return Vec2(CannonLayer::robotPos2, h * 0.35f);
            case 2:
                return Vec2(CannonLayer::robotPos1, h * 0.65f);
            case 3:
                return Vec2(CannonLayer::robotPos2, h * 0.65f);
            default:
                return Vec2(selfPos == 0 ? CannonLayer::robotPos1 : CannonLayer::robotPos2,
                            h * 0.35f);
        }
    }
    if (gameType == 2) return Vec2(w / 2, seat == 0 ? h * 0.65f : h * 0.35f);
    return Vec2(w / 2, h / 2 + 5);
}

void GameScene::PlayPanZi(float) {
    // Clears a plate still on show, so that its timers and rocking do not run into the new one.
    CallPanZiOver();
    const Vec2 at = platePosition(cGameType, plateSeat, cSelfPos, visibleSize);
    const bool small = cGameType == 1 || cGameType == 2;
    const float k = small ? 0.75f : 1.0f;
    const std::string amount =
        std::to_string(static_cast<long long>(plateAmount) * static_cast<long long>(plateFactor));
    // Half of the catches get the ray picture, built from nodes that remove themselves after 4
    // seconds; the others use the lasting plate sprite and label. Rays and ring turn 900 degrees
    // in opposite directions, two and a half turns each.
    if (Random::uniform01() * 100 >= 50) {
        Sprite* rays = ShotKinds::pictureOrEmpty("bgguang.png");
        rays->setPosition(at);
        rays->setScale(2.2f * k);
        rays->runAction(Sequence::create(RotateBy::create(4, -900), RemoveSelf::create()));
        addChild(rays, 198);
        Sprite* ring = ShotKinds::pictureOrEmpty("bfishbgguang.png");
        ring->setPosition(at);
        ring->setScale(k);
        ring->runAction(Sequence::create(RotateBy::create(4, 900), RemoveSelf::create()));
        addChild(ring, 198, 44);
        LabelAtlas* label = bigDigits(amount);
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setPosition(at + Vec2(0, 5));
        label->setScale(k);
        label->runAction(Sequence::create(rocking(4), RemoveSelf::create()));
        addChild(label, 200, 45);
        Sprite* star = ShotKinds::pictureOrEmpty("bfishstar.png");
        star->setPosition(at + Vec2(0, 90 * k));
        star->setScale(k);
        star->runAction(Sequence::create(DelayTime::create(4), RemoveSelf::create()));
        addChild(star, 198);
        return;
    }
    plateSprite->setPosition(at);
    plateSprite->setScale(1);
    // Without the cached animation the plate appears without its glow, and the scaling below still
    // runs.
    if (Animation* glow = AnimationCache::getInstance()->getAnimation("panziguang")) {
        plateSprite->runAction(RepeatForever::create(Animate::create(glow)));
    }
    plateSprite->setVisible(true);
    plateSprite->runAction(
        Sequence::create(ScaleTo::create(0.1f, 1.5f * k), ScaleTo::create(0.3f, 1.2f * k),
                         DelayTime::create(2.5f), CallFunc::create([this] { CallPanZiOver(); })));
    plateLabel->setString(amount);
    plateLabel->setPosition(at);
    plateLabel->setScale(0.9f * k);
    plateLabel->setVisible(true);
    // The rocking would last 5 seconds, but the plate sequence ends after 0.1 + 0.3 + 2.5 = 2.9
    // and its CallPanZiOver cuts it short.
    plateLabel->runAction(rocking(5));
}

void GameScene::CallPanZiOver() {
    plateLabel->setRotation(0);
    plateLabel->stopAllActions();
    plateLabel->setVisible(false);
    plateSprite->stopAllActions();
    plateSprite->setVisible(false);
}

void GameScene::shakeSelf(EventCustom*) {
    for (int i = 0; i < 20; ++i) {
        // Targets are absolute, up to 7 units from the origin on each axis, so the jolts don't add
        // up to a drift. They start 0.025 seconds apart, the last at 0.475.
        const Vec2 to(Random::uniform01() * 14 - 7, Random::uniform01() * 14 - 7);
        runAction(Sequence::create(DelayTime::create(static_cast<float>(i) * 0.025f),
                                   MoveTo::create(0.001f, to)));
    }
    // Puts the scene back at its origin after 0.6 seconds, later than the last jolt. The scene is
    // thus expected to rest at (0, 0).
    runAction(Sequence::create(DelayTime::create(0.5f), DelayTime::create(0.1f),
                               Place::create(Vec2(0, 0))));
}
