/*
 * Runs a play scene frame by frame, 60 frames to a second, through the timed parts of a room:
 * double time and its settlement, the chain-catch celebration, the shake, the music and the daily
 * online rewards. A test stores the state the scene reads at its start, sets things going by a
 * catch, an event or a direct call, and looks just before and just after the moment something is
 * due. The game mode is static and outlives a scene, so it goes back to 0 after use. Rules that
 * need no scene, such as settlePool and clockText, are checked by plain calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "PlaySceneFixture.h"
#include "app/GameClock.h"
#include "app/GameEvents.h"
#include "app/Random.h"
#include "data/PlayerPrefs.h"
#include "shop/Gongxi.h"
#include "support/LogCapture.h"
#include "tide/scene/Label.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Scale9Sprite.h"
#include "tide/services/RecordingAudioBackend.h"
#include "tide/services/UserDefault.h"

using tide::Vec2;

namespace {

using Call = tide::RecordingAudioBackend::Call;

class DoubleTimeTest : public PlaySceneTest {
  protected:
    DoubleTimeTest() {
        deepshot::test::addBlankFrame("chongzhi.png", 60, 60);
        deepshot::test::addBlankFrame("chongzhi_d.png", 60, 60);
    }
    // Undoes the fake clock and the replaced factory. The online timer's factory refers to a local
    // variable of its test, so it must not stay set after that test.
    ~DoubleTimeTest() override {
        GameClock::useSystemClock();
        GameScene::onlineRewardFactory = savedFactory;
    }

    // Initialised while the fixture is built, before a test body can replace the factory.
    std::function<tide::Node*(int)> savedFactory = GameScene::onlineRewardFactory;

    // Counts all starts recorded so far, so tests compare two readings instead of expecting a
    // fixed number.
    size_t musicPlays() { return audio()->eventsOf(Call::PlayMusic).size(); }
    // A new play scene, built after the test set the stored state it reads.
    GameScene* freshScene() {
        // The two frames let the new scene take over before its layer is looked up. The scene
        // member is renewed because the old pointer belongs to the replaced scene.
        director()->replaceScene(GameScene::createScene());
        driver.step(2);
        scene = deepshot::test::runningLayer<GameScene>(director());
        return scene;
    }
    // Picks the notice by its z order, which tells it from other boxes of the same class. The text
    // is empty if none is up.
    std::string noticeText(int z) {
        for (tide::Node* child : scene->getChildren()) {
            auto* box = dynamic_cast<Gongxi*>(child);
            if (box && box->getLocalZOrder() == z && box->lineLabel) {
                return box->lineLabel->getString();
            }
        }
        return "";
    }
    // Searches the tree at each call, since a fresh scene has its own button. A hidden button is
    // found too, so its visibility can be checked; nullptr means there is none.
    tide::MenuItem* onlineButton() {
        std::vector<tide::MenuItem*> items;
        deepshot::test::collect(scene, &items);
        for (auto* item : items) {
            if (item->getName() == GameScene::kOnlineName) return item;
        }
        return nullptr;
    }
};

TEST_F(DoubleTimeTest, TheGoldenFishStartsDoubleTimeWhichCountsDownAndSettlesThePool) {
    deepshot::test::LogCapture log;
    PlayerPrefs::setInt("firstxinshou", 1);
    PlayerPrefs::setInt("shuangbei_times_1", 4);
    HallBase::sceneHighPao = 16;  // the room's top multiplier is 100
    // One below 200 x 100 = 20000, so the settlement takes the smaller share, 35 x 100 = 3500.
    setFile("double_chi.txt", 19999);
    Fish* golden = addFish(51, Vec2(500, 300));
    // Placed on the fish itself, so a single frame is enough for the hit.
    addBullet(5, Vec2(500, 300));
    driver.step();
    ASSERT_TRUE(golden->dead);
    EXPECT_TRUE(StaticFunc::isDoubleTime);
    EXPECT_EQ(PlayerPrefs::getInt("firstxinshou"), 2);
    EXPECT_EQ(PlayerPrefs::getInt("shuangbei_times_1"), 5);
    EXPECT_EQ(tide::UserDefault::getInstance()->pendingWrites(), 0u) << "the count is flushed";
    EXPECT_EQ(PlayStats::current().doubleTimes, 1);
    EXPECT_TRUE(scene->doubleFrame->isVisible());

    // The countdown starts three seconds (180 frames) after the catch.
    driver.step(179);
    // -1 means that no countdown is running; the count returns to it with the settlement.
    EXPECT_EQ(scene->doubleCount, -1);
    EXPECT_NE(StaticFunc::musicNum, 5);
    driver.step(2);
    ASSERT_EQ(scene->doubleCount, 5);
    EXPECT_EQ(StaticFunc::musicNum, 5);
    // The digits 5..1 appear 1.9 s (114 frames) apart.
    for (int expected = 4; expected >= 0; --expected) {
        int frames = 0;
        // The limit of 130 frames ends the wait if the countdown stalls; the assertion below then
        // fails instead of the test hanging.
        while (scene->doubleCount != expected && frames < 130) {
            driver.step();
            ++frames;
        }
        ASSERT_EQ(scene->doubleCount, expected);
        // The gap from 5 to 4 is not measured: the 5 was found after a step of two frames, so its
        // first frame is not known exactly.
        if (expected < 4) { EXPECT_NEAR(frames, 114, 1); }
    }
    // Payouts add up on the label: 250 + 40 = 290.
    GameEvents::dispatchNumber(GameEvents::CALDOUBLEGOLD, 250);
    GameEvents::dispatchNumber(GameEvents::CALDOUBLEGOLD, 40);
    EXPECT_EQ(scene->doubleGoldLabel->getString(), "290");
    // 1.9 s after the last digit the countdown's banner goes, and the settlement follows a
    // second later.
    driver.step(113);
    EXPECT_NE(scene->getChildByTag(212), nullptr);
    driver.step(2);
    EXPECT_EQ(scene->getChildByTag(212), nullptr);
    // 113 + 2 + 58 = 173 frames since the count reached 0, one short of the settlement at 114 + 60
    // = 174. Until then the flag and the pool must be untouched.
    driver.step(58);
    EXPECT_TRUE(StaticFunc::isDoubleTime);
    EXPECT_EQ(file("double_chi.txt"), 19999);
    driver.step(3);
    ASSERT_FALSE(StaticFunc::isDoubleTime);
    EXPECT_EQ(file("double_chi.txt"), 19999 - 3500);
    EXPECT_TRUE(log.contains("jiangchi qian : 19999 "));
    EXPECT_TRUE(log.contains("jiangchi hou : 16499 "));
    EXPECT_EQ(StaticFunc::musicNum, 2);
    EXPECT_EQ(scene->doubleCount, -1);
    EXPECT_FALSE(scene->doubleFrame->isVisible());
    EXPECT_FALSE(scene->doubleGoldLabel->isVisible());
    EXPECT_EQ(scene->doubleGoldLabel->getString(), "0");
}

// The limit is 200 times the top multiplier. Below it 35 multipliers go, from it on 150: 19999 -
// 3500 = 16499, but 20000 - 15000 = 5000. A small pool is not held at 0, as 100 - 3500 = -3400
// shows.
TEST(PrizePoolTest, SettlementTakesLessBelowTwoHundredMultipliers) {
    const struct {
        int pool;
        int top;
        int after;
    } cases[] = {{19999, 100, 16499}, {20000, 100, 5000}, {100, 100, -3400}, {0, 1, -35}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameScene::settlePool(c.pool, c.top), c.after) << c.pool;
    }
}

// Leaving a room in the middle of a double time settles it as its end would have: leaving early
// every time must not keep the pool, and with it the golden fish's chance, high.
TEST_F(DoubleTimeTest, LeavingTheRoomSettlesADoubleTimeThatHasBegunOnce) {
    // The countdown begins at frame 180, reaches 0 after 5 x 114 more, at 750, and settles 174
    // later, at 924. Leaving at 60 or 480 therefore falls within the double time, and 1020 after
    // it.
    const struct {
        const char* label;
        bool begun;
        int framesBeforeLeaving;
        int pool;  // after leaving; the top multiplier is 100 and the pool starts at 19999
    } cases[] = {
        {"no double time", false, 60, 19999},
        {"during the banner", true, 60, 16499},
        {"during the countdown", true, 60 * 8, 16499},
        {"after it ended by itself", true, 60 * 17, 16499},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        HallBase::sceneHighPao = 16;
        // Refilled for each row, since a settlement lowers it.
        setFile("double_chi.txt", 19999);
        freshScene();
        driver.step(30);
        if (c.begun) GameEvents::dispatchNumber(GameEvents::BEGINDOUBLETIME, 0);
        driver.step(c.framesBeforeLeaving);
        EXPECT_EQ(StaticFunc::isDoubleTime, c.begun && c.framesBeforeLeaving < 60 * 15);
        scene->queding();
        driver.step(2);
        // Rows with a double time end at 19999 - 3500 = 16499. If leaving settled again after the
        // normal end, the last row would show 12999.
        EXPECT_EQ(file("double_chi.txt"), c.pool);
        EXPECT_FALSE(StaticFunc::isDoubleTime);
    }
}

TEST_F(DoubleTimeTest, ThePlateStandsOverTheShootersSeatAndShowsPayoutTimesGroup) {
    const tide::Size v(1024, 576);
    // In a match the height is 0.35 of the screen for seats 0, 1 and 4, and 0.65 for seats 2 and
    // 3. Seat 4 takes its column from selfPos, here 1, hence robotPos2. A duel uses the middle,
    // 512, and a single room has y = 576 / 2 + 5 = 293.
    const struct {
        int type;
        int seat;
        int selfPos;
        Vec2 at;
    } cases[] = {
        {1, 0, 0, {CannonLayer::robotPos1, 576 * 0.35f}},
        {1, 1, 0, {CannonLayer::robotPos2, 576 * 0.35f}},
        {1, 2, 0, {CannonLayer::robotPos1, 576 * 0.65f}},
        {1, 3, 1, {CannonLayer::robotPos2, 576 * 0.65f}},
        {1, 4, 1, {CannonLayer::robotPos2, 576 * 0.35f}},
        {2, 0, 8, {512, 576 * 0.65f}},
        {2, 4, 8, {512, 576 * 0.35f}},
        {0, 4, 8, {512, 293}},
    };
    for (const auto& c : cases) {
        const Vec2 at = GameScene::platePosition(c.type, c.seat, c.selfPos, v);
        EXPECT_FLOAT_EQ(at.x, c.at.x) << c.type << " seat " << c.seat;
        EXPECT_FLOAT_EQ(at.y, c.at.y) << c.type << " seat " << c.seat;
    }

}

// The draw r = random x 100 picks the look: from 50 on the big celebration (4 s), below it the
// plate (2.9 s); in a match or a duel both come at three quarters of their size.
TEST_F(DoubleTimeTest, AChainCatchShowsTheBigCelebrationFromFiftyAndIsSmallerInContests) {
    struct Case {
        int gameType;
        float r;
        bool big;
        float k;
    };
    const Case cases[] = {{0, 49.9f, false, 1}, {0, 50, true, 1},       {1, 49.9f, false, 0.75f},
                          {1, 50, true, 0.75f}, {2, 0, false, 0.75f},   {2, 99.9f, true, 0.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.gameType << " r " << c.r);
        freshScene();
        // Both looks show amount times factor, 12 x 3 = 36.
        scene->plateAmount = 12;
        scene->plateFactor = 3;
        scene->plateSeat = 4;
        const Vec2 at = GameScene::platePosition(c.gameType, 4, GameScene::cSelfPos, screen());
        // Turns r into the raw number that yields it as raw / 2^31 x 100; r = 50 becomes
        // 1073741824. Holding the source there gives each draw in the call the same value.
        const long held = static_cast<long>(c.r / 100.0 * 2147483648.0);
        Random::setRawSource([held] { return held; });
        // The contest type is in force for this call only, so the scene is built and later stepped
        // in mode 0.
        GameScene::cGameType = static_cast<int8_t>(c.gameType);
        scene->PlayPanZi(0);
        GameScene::cGameType = 0;
        Random::setRawSource(nullptr);
        auto* label = dynamic_cast<tide::LabelAtlas*>(scene->getChildByTag(45));
        EXPECT_EQ(label != nullptr, c.big);
        EXPECT_EQ(scene->plateLabel->isVisible(), !c.big);
        if (c.big) {
            EXPECT_EQ(label->getString(), "36");
            EXPECT_FLOAT_EQ(label->getScale(), c.k);
            EXPECT_EQ(label->getPosition(), at + Vec2(0, 5));
            EXPECT_FLOAT_EQ(scene->getChildByTag(44)->getScale(), c.k);
            int rays = 0, stars = 0;
            for (tide::Node* child : scene->getChildren()) {
                // A true comparison adds 1, so these count the children at the exact place and
                // scale: rays on the plate's spot at 2.2 x k, stars 90 x k above it at k.
                rays += child->getPosition() == at && child->getScale() == 2.2f * c.k;
                stars += child->getPosition() == at + Vec2(0, 90 * c.k) &&
                         child->getScale() == c.k;
            }
            EXPECT_EQ(rays, 1);
            EXPECT_EQ(stars, 1);
            // 4 s are 240 frames: the label is still there after 235 and gone after 245.
            driver.step(60 * 4 - 5);
            EXPECT_NE(scene->getChildByTag(45), nullptr);
            driver.step(10);
            EXPECT_EQ(scene->getChildByTag(45), nullptr);
        } else {
            EXPECT_EQ(scene->plateLabel->getString(), "36");
            EXPECT_FLOAT_EQ(scene->plateLabel->getScale(), 0.9f * c.k);
            EXPECT_EQ(scene->plateLabel->getPosition(), at);
            EXPECT_TRUE(scene->plateSprite->isVisible());
            driver.step(30);  // grown to 1.5 and back to 1.2 in 0.4 s
            EXPECT_FLOAT_EQ(scene->plateSprite->getScale(), 1.2f * c.k);
            // 30 + 140 = 170 frames, four short of the end; the eight after the check pass it.
            driver.step(174 - 30 - 4);  // 2.9 s (174 frames) in all
            EXPECT_TRUE(scene->plateSprite->isVisible());
            driver.step(8);
            EXPECT_FALSE(scene->plateLabel->isVisible());
            EXPECT_FALSE(scene->plateSprite->isVisible());
        }
    }
}

TEST_F(DoubleTimeTest, TheShakeEndsWhereTheSceneWas) {
    GameEvents::dispatch(GameEvents::SHAKESELF);
    // Without this flag a scene that stood still would meet the bounds as well.
    bool moved = false;
    for (int i = 0; i < 30; ++i) {
        driver.step();
        const Vec2 p = scene->getPosition();
        moved = moved || p.x != 0 || p.y != 0;
        EXPECT_LE(std::abs(p.x), 7.0f);
        EXPECT_LE(std::abs(p.y), 7.0f);
    }
    EXPECT_TRUE(moved);
    // After 50 frames in all the scene must be back at the origin, or repeated shakes would shift
    // it further and further.
    driver.step(20);
    EXPECT_EQ(scene->getPosition(), Vec2(0, 0));
}

TEST_F(DoubleTimeTest, CommonMusicRestartsEverySixtyOneSecondsUntilABossComes) {
    EXPECT_TRUE(scene->isScheduled("sche_bgmusic"));
    size_t plays = musicPlays();
    // Each direct call counts as one second, so no frames are needed. The 61st call is the one
    // that restarts the music.
    for (int s = 0; s < 60; ++s) scene->sche_bgmusic(1);
    EXPECT_EQ(musicPlays(), plays);
    scene->sche_bgmusic(1);
    EXPECT_EQ(musicPlays(), plays + 1);
    EXPECT_EQ(StaticFunc::musicNum, 2);

    GameEvents::dispatch(GameEvents::BOSSMUSIC);
    EXPECT_EQ(StaticFunc::musicNum, 4);
    EXPECT_FALSE(scene->isScheduled("sche_bgmusic"));
    plays = musicPlays();
    // 62 s is longer than the restart interval, so a timer still running would show up as another
    // start.
    driver.step(62 * 60);
    EXPECT_EQ(musicPlays(), plays) << "no restart while the boss music plays";
    GameEvents::dispatch(GameEvents::COMMONMUSIC);
    EXPECT_EQ(StaticFunc::musicNum, 2);
    EXPECT_TRUE(scene->isScheduled("sche_bgmusic"));
    // The count begins anew, so the next restart is a full 61 s away.
    EXPECT_EQ(scene->musicSeconds, 0);

    // The last minute of a match keeps its own music.
    GameScene::cGameType = 1;
    // At 60 seconds the boss music is refused and 2 stays; at 61 it is still let in.
    scene->onlineSeconds = 60;
    GameEvents::dispatch(GameEvents::BOSSMUSIC);
    EXPECT_EQ(StaticFunc::musicNum, 2);
    scene->onlineSeconds = 61;
    GameEvents::dispatch(GameEvents::BOSSMUSIC);
    EXPECT_EQ(StaticFunc::musicNum, 4);
    scene->beginMatchMusic();
    EXPECT_TRUE(GameScene::musicLock);
    EXPECT_EQ(StaticFunc::musicNum, 3);
    // Both are static and would otherwise carry over into later tests.
    GameScene::cGameType = 0;
    GameScene::musicLock = false;
}

TEST_F(DoubleTimeTest, TheOnlineTimerCountsToThreeEightAndTwentyMinutesADay) {
    const int today = 1800000000;  // some time of a day, midnight ahead
    // 1800000000 is 28800 s past a multiple of 86400, so the next multiple is 1800057600.
    GameClock::fake(today);
    const int midnight = GameClock::nextMidnight(today);
    ASSERT_EQ(midnight % 86400, 0);
    ASSERT_GT(midnight, today);
    // The stored seconds reach a reward at 180, 480 and 1200. The mark itself means ready and one
    // past it taken, so 181 counts towards the second reward: 480 - 181 = 299 s, or 04:59. The
    // stored time holds until preTime; in the last row that has passed, so the count starts from 0
    // and shows 03:00.
    const struct {
        const char* label;
        int stored;
        int preTime;
        const char* text;  // "" when the countdown is hidden
        bool ready;
        bool button;
    } cases[] = {
        {"a second before the first reward", 179, midnight, "00:01", false, true},
        {"the first reward is ready", 180, midnight, "", true, true},
        {"the first reward taken", 181, midnight, "04:59", false, true},
        {"a second before the second reward", 479, midnight, "00:01", false, true},
        {"the second reward is ready", 480, midnight, "", true, true},
        {"before the third reward", 481, midnight, "11:59", false, true},
        {"a second before the third reward", 1199, midnight, "00:01", false, true},
        {"the third reward is ready", 1200, midnight, "", true, true},
        {"all three taken", 1201, midnight, "", false, false},
        {"long after all three", 1300, midnight, "", false, false},
        {"a new day starts from nothing", 180, today - 5, "03:00", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PlayerPrefs::setInt("ZaiXianTime", c.stored);
        PlayerPrefs::setInt("preTime", c.preTime);
        freshScene();
        EXPECT_EQ(scene->jishiLabel->isVisible(), std::string(c.text) != "");
        if (scene->jishiLabel->isVisible()) { EXPECT_EQ(scene->jishiLabel->getString(), c.text); }
        EXPECT_EQ(scene->rewardReady, c.ready ? 1 : 0);
        ASSERT_NE(onlineButton(), nullptr);
        EXPECT_EQ(onlineButton()->isVisible(), c.button);
    }
    // The last row began with an expired preTime, so this shows that the scene moved it on to the
    // next midnight.
    EXPECT_EQ(PlayerPrefs::getInt("preTime"), midnight);

    // 179: one second later the glow shows and the label goes.
    PlayerPrefs::setInt("ZaiXianTime", 179);
    freshScene();
    // One second is still missing, so the claim brings up a notice and leaves the reward unready.
    scene->AddMoney(nullptr);
    EXPECT_EQ(noticeText(2100), "Not ready yet");
    EXPECT_EQ(scene->rewardReady, 0);
    // One frame over a second, enough for the timer to go from 179 to 180.
    driver.step(61);
    EXPECT_EQ(scene->rewardReady, 1);
    EXPECT_FALSE(scene->jishiLabel->isVisible());
    EXPECT_EQ(PlayerPrefs::getInt("ZaiXianTime"), 180);

    // Ready: the reward's pop-up (until the shop's is built, its notice) takes nothing itself.
    int askedLevel = 0;
    // Records the level asked for and shows a plain notice that pays nothing, so the flag stays
    // false until the test sets it.
    GameScene::onlineRewardFactory = [&](int level) -> tide::Node* {
        askedLevel = level;
        return Gongxi::create(2, "reward");
    };
    scene->AddMoney(nullptr);
    EXPECT_EQ(askedLevel, 1);
    EXPECT_FALSE(GameScene::lingjiangflag);
    GameScene::lingjiangflag = true;  // the pop-up paid
    // Within one frame the scene takes up the flag, clears it and moves the stored time past the
    // mark.
    driver.step();
    EXPECT_FALSE(GameScene::lingjiangflag);
    EXPECT_EQ(scene->rewardReady, 0);
    EXPECT_EQ(PlayerPrefs::getInt("ZaiXianTime"), 181);
    EXPECT_EQ(tide::UserDefault::getInstance()->pendingWrites(), 0u)
        << "the claim is flushed: a restart must not offer it again";
    EXPECT_TRUE(scene->jishiLabel->isVisible());
    EXPECT_EQ(scene->jishiLabel->getString(), "04:59");

    // Each mark offers its own level; the last claim hides the button for the day.
    const struct {
        int mark;
        int level;
        bool buttonAfter;
    } marks[] = {{480, 2, true}, {1200, 3, false}};
    for (const auto& m : marks) {
        SCOPED_TRACE(m.mark);
        PlayerPrefs::setInt("ZaiXianTime", m.mark);
        freshScene();
        driver.step(30);  // play has started
        ASSERT_EQ(scene->rewardReady, 1);
        askedLevel = 0;
        scene->AddMoney(nullptr);
        EXPECT_EQ(askedLevel, m.level);
        GameScene::lingjiangflag = true;
        driver.step();
        // Moving past the mark is what closes the claim. From 480 the countdown goes on to the
        // third reward; after 1200 none is left, so button and label disappear.
        EXPECT_EQ(PlayerPrefs::getInt("ZaiXianTime"), m.mark + 1);
        EXPECT_EQ(onlineButton()->isVisible(), m.buttonAfter);
        EXPECT_EQ(scene->jishiLabel->isVisible(), m.buttonAfter);
    }
}

// Minutes come first, then seconds, each padded with a zero to two digits.
TEST(OnlineClockTest, TheCountdownKeepsTwoDigitsEach) {
    EXPECT_EQ(GameScene::clockText(0, 1), "00:01");
    EXPECT_EQ(GameScene::clockText(11, 59), "11:59");
    EXPECT_EQ(GameScene::clockText(4, 5), "04:05");
}

}  // namespace
