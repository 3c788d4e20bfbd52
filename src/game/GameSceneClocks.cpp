// The play scene's one-second clocks: the music rotation (common, boss and match music) and the
// single-play online timer that makes an online reward claimable at 3, 8 and 20 minutes of play
// a day.
#include <cstdio>

#include "app/DigitLabel.h"
#include "app/GameClock.h"
#include "data/GameData.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "game/GameScene.h"
#include "shop/Gongxi.h"
#include "shop/OnlineReward.h"
#include "tide/actions/ActionInterval.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Sprite.h"
#include "weapons/ShotKinds.h"

using namespace tide;

namespace {

// The saved count of seconds played today encodes the reward state too. A value exactly on a mark
// means that reward is reached but not yet taken, and one past the mark means it was taken.
constexpr const char* kOnlineSeconds = "ZaiXianTime";
constexpr const char* kNextMidnight = "preTime";
// Must stay in ascending order, because nextRewardMark returns the first mark above the count. The
// last entry has to match kLastMark.
constexpr int kRewardMarks[3] = {180, 480, 1200};
constexpr int kLastMark = 1200;
constexpr int kRewardZ = 2100;

// Tests for equality, not for having passed the mark, so the count may only move in steps of one;
// a larger step could jump over a reward.
bool atRewardMark(int seconds) {
    for (int mark : kRewardMarks) {
        if (seconds == mark) return true;
    }
    return false;
}

// The comparison is strict, so a count of 180 already looks ahead to 480. From 1200 on it returns
// kLastMark, which leaves nothing to count down.
int nextRewardMark(int seconds) {
    for (int mark : kRewardMarks) {
        if (seconds < mark) return mark;
    }
    return kLastMark;
}

}  // namespace

std::function<Node*(int)> GameScene::onlineRewardFactory = [](int level) -> Node* {
    return OnlineReward::create(level);
};

void GameScene::sche_bgmusic(float) {
    musicSeconds += 1;
    // The track is started again on the 61st tick after the counter was last zeroed.
    if (musicSeconds > 60) {
        musicSeconds = 0;
        StaticFunc::playMusic(2);
    }
}

// In a match onlineSeconds holds the seconds left, so the test is true from 60 down to 0. The
// music handlers use it to leave the closing music alone.
bool GameScene::lastMinuteOfMatch() const {
    return cGameType == 1 && onlineSeconds <= 60;
}

void GameScene::beginCommonMusic(EventCustom*) {
    if (lastMinuteOfMatch()) return;
    StaticFunc::playMusic(2);
    musicSeconds = 0;
    schedule([this](float dt) { sche_bgmusic(dt); }, 1.0f, "sche_bgmusic");
}

void GameScene::beginBossMusic(EventCustom*) {
    if (lastMinuteOfMatch()) return;
    StaticFunc::playMusic(4);
    // Without this the rotation would put the common track over the boss music within about a
    // minute. beginCommonMusic starts it again.
    unschedule("sche_bgmusic");
}

void GameScene::beginMatchMusic() {
    musicLock = true;
    StaticFunc::playMusic(3);
    musicSeconds = 0;
    unschedule("sche_bgmusic");
}

void GameScene::initOnlineWidgets(MenuItem* onlineButton) {
    const float w = visibleSize.width, h = visibleSize.height;
    _onlineButton = onlineButton;
    jishiLabel = digitLabel("00:00", "img/style_num_3.png", 20, 25);
    jishiLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    jishiLabel->setScale(0.6f);
    jishiLabel->setPosition(w - 35, h - 175);
    // The online clock runs in single play, and a match shows its own clock in it; a duel's
    // clock stands on its board, so there it would stay a dead "00:00" under the shop.
    jishiLabel->setVisible(cGameType != 2);
    addChild(jishiLabel, 110);
    _rewardGlow = ShotKinds::pictureOrEmpty("bgguang.png");
    _rewardGlow->setScale(0.8f);
    _rewardGlow->setPosition(w - 35, h - 120);
    _rewardGlow->setVisible(false);
    addChild(_rewardGlow, 199);
}

void GameScene::rewardIsReady() {
    _rewardGlow->setVisible(true);
    _rewardGlow->stopAllActions();
    _rewardGlow->runAction(RepeatForever::create(RotateBy::create(4, 360)));
    jishiLabel->setVisible(false);
    rewardReady = 1;
}

// With 200 seconds played the next mark is 480, so 280 remain and the label reads "04:40". Callers
// rule out counts above kLastMark, which would give a negative remainder.
void GameScene::showCountdown() {
    const int remaining = nextRewardMark(onlineSeconds) - onlineSeconds;
    clockMinutes = remaining / 60;
    clockSeconds = remaining % 60;
    initJishiLabel(1);
}

// Needs initOnlineWidgets to have run, since jishiLabel is used without a null check. The
// one-second tick starts only when no reward is waiting and the last one is not yet taken.
void GameScene::init_jishi1() {
    const int now = GameClock::now();
    clockMinutes = clockSeconds = 0;
    rewardReady = 0;
    onlineSeconds = PlayerPrefs::getInt(kOnlineSeconds);
    if (GameClock::duePassed(PlayerPrefs::getInt(kNextMidnight), now)) {
        PlayerPrefs::setInt(kNextMidnight, GameClock::nextMidnight(now));
        PlayerPrefs::flush();
        onlineSeconds = 0;
    }
    if (onlineSeconds > kLastMark) {
        if (_onlineButton) _onlineButton->setVisible(false);
        jishiLabel->setVisible(false);
        return;
    }
    // A reward reached in an earlier session but not taken is offered again, and the count stands
    // still until it is.
    if (atRewardMark(onlineSeconds)) {
        rewardIsReady();
        return;
    }
    showCountdown();
    jishiLabel->setVisible(true);
    schedule([this](float dt) { updateJishi(dt); }, 1.0f, "updateJishi");
}

void GameScene::updateJishi(float) {
    onlineSeconds += 1;
    PlayerPrefs::setInt(kOnlineSeconds, onlineSeconds);
    if (onlineSeconds > kLastMark) return;
    if (atRewardMark(onlineSeconds)) {
        rewardIsReady();
        // Time spent with a reward waiting is not counted. The tick resumes in onlineRewardTaken.
        unschedule("updateJishi");
        return;
    }
    showCountdown();
}

std::string GameScene::clockText(int minutes, int seconds) {
    // Two digits each: the countdown runs up to 12 minutes, and "0%d" would show "011:59".
    char text[16];
    std::snprintf(text, sizeof(text), "%02d:%02d", minutes, seconds);
    return text;
}

void GameScene::initJishiLabel(int which) {
    // Either label may still be null, as the duel's is until its board is built; the text is then
    // skipped.
    LabelAtlas* label = which == 2 ? duelClockLabel : jishiLabel;
    if (label) label->setString(clockText(clockMinutes, clockSeconds));
}

void GameScene::AddMoney(Ref*) {
    StaticFunc::buttonSound();
    if (rewardReady == 1) {
        // A ready reward means the count stands exactly on a mark, so 180, 480 and 1200 give
        // levels 1, 2 and 3.
        const int level = onlineSeconds <= 180 ? 1 : (onlineSeconds <= 480 ? 2 : 3);
        Node* reward = onlineRewardFactory ? onlineRewardFactory(level) : nullptr;
        if (reward) addChild(reward, kRewardZ);
        return;
    }
    addChild(Gongxi::create(2, GameData::sharedGameData()->stringFromKey("LingState0One")),
             kRewardZ);
}

void GameScene::onlineRewardTaken() {
    lingjiangflag = false;
    // In a match onlineSeconds is the match clock, and going on would save that as today's online
    // time.
    if (cGameType != 0) return;  // the online timer runs in single play only
    rewardReady = 0;
    _rewardGlow->stopAllActions();
    _rewardGlow->setVisible(false);
    // Steps off the mark so the same reward is not found again: 180 becomes 181, and the countdown
    // restarts at "04:59". After the third reward 1200 becomes 1201, which hides the button here
    // and in init_jishi1.
    onlineSeconds += 1;
    PlayerPrefs::setInt(kOnlineSeconds, onlineSeconds);
    PlayerPrefs::flush();  // a restart must not offer the step just taken again
    if (onlineSeconds < kLastMark + 1) {
        showCountdown();
        jishiLabel->setVisible(true);
        schedule([this](float dt) { updateJishi(dt); }, 1.0f, "updateJishi");
    } else if (_onlineButton) {
        _onlineButton->setVisible(false);
    }
}
