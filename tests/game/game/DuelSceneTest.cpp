/*
 * Plays a duel against the computer opponent in a real scene and checks its money, scores, clock,
 * skills, fire limits and endings. The fixture removes chance from the reef, and start() runs a
 * new GameScene whose statics the tests then read and write. Two kinds of time are used:
 * driver.step() runs whole frames, while ticks() moves only the duel's clock. Scores go in through
 * dz_jiafen, and opponent decisions are forced by setting a timer or cool-down and calling
 * jisuanPao or jisuanJineng directly. Much of the state is static and outlives a scene, so start()
 * refills the opponent's purse, loops reset what they compare, and the destructor puts the global
 * hooks back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/Random.h"
#include "data/PlayerPrefs.h"
#include "fish/CoinAndAni.h"
#include "fish/Fish.h"
#include "fish/FishArchive.h"
#include "fish/FishCatch.h"
#include "fish/FishLayer.h"
#include "game/weapons/PlayFixture.h"
#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/resources/Plist.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Scene.h"
#include "tide/scene/Sprite.h"
#include "tide/services/RecordingAudioBackend.h"
#include "tide/services/UserDefault.h"
#include "weapons/Bullet.h"
#include "weapons/Cannon.h"
#include "weapons/ShotKinds.h"
#include "weapons/Weapon.h"

using tide::Vec2;

namespace {

// A duel in room 61 (stake 20000) against an opponent with plenty of coins and diamonds; the
// reef is frozen and catches never happen unless the test scores them.
class DuelSceneTest : public PlayTest {
  protected:
    // Everything here has to be in place before start() creates the scene. The room, the stake
    // balance and the message table are set through statics and files, not passed to the scene.
    DuelSceneTest() {
        FishArchive::SetExitHandler([](int) {});
        tide::setLogSink([](const std::string&) {});
        FishCatch::chanceSource = [](int, int, int, float, int, float) { return 0.0f; };
        using deepshot::test::addBlankFrame;
        using deepshot::test::addBlankPicture;
        // Each digit strip is eleven cells wide, so the first picture measures 20 * 11 = 220 by
        // 25.
        addBlankPicture("img/style_num_3.png", 20 * 11, 25);
        addBlankPicture("img/style_num_4.png", 24 * 11, 37);
        addBlankPicture("img/style_num_5.png", 36 * 11, 44);
        addBlankFrame("dz_jifenban.png", 230, 230);
        addBlankFrame("common_queren.png", 120, 50);
        addBlankFrame("common_queren_d.png", 120, 50);
        tide::ValueMap messages =
            tide::readPlistFile(deepshot::test::testAssetsDir() + "gameinfo.plist");
        // The four durations all differ, so a test can tell which one was used: the laser's end
        // and cool-down come out as 60 * 4 and 60 * 6, the area cannon's as 60 * 3 and 60 * 5.
        for (int i = 1; i <= 5; ++i) {
            messages["fwp_time_" + std::to_string(i)] = tide::Value(3);
            messages["jgp_time_" + std::to_string(i)] = tide::Value(4);
            messages["fwp_cdtime_" + std::to_string(i)] = tide::Value(5);
            messages["jgp_cdtime_" + std::to_string(i)] = tide::Value(6);
        }
        // The table is written before GameData::purge(), so that the data read afterwards comes
        // from the changed file and not from a copy loaded earlier.
        tide::writePlistFile(messages, deepshot::test::testAssetsDir() + "gameinfo.plist");
        GameData::purge();
        GameScene::cGameType = 2;
        HallBase::RoomType = 61;
        HallBase::bs_moshi = 2;
        HallBase::sceneLowPao = HallBase::sceneHighPao = 6;
        HallBase::player_pos = 0;
        HallBase::robot1[0] = 1;
        HallBase::robot1[3] = 0;
        // With 100000 coins and a stake of 20000, a balance of 80000 means the stake was paid
        // exactly once.
        setFile("quzer.txt", 100000);
        Random::seed(8);
    }
    // These hooks and flags are static and would carry over into the next test in the same
    // process, so each is put back here, the real catch chance included.
    ~DuelSceneTest() override {
        FishCatch::chanceSource = &FishCatch::catchChance;
        FishArchive::SetExitHandler(nullptr);
        tide::setLogSink(nullptr);
        FishLayer::bDingping = false;
        GameScene::musicLock = false;
        GameScene::dz_isjisu = false;
    }
    // Can be called several times in one test: each call runs a new scene and points `scene` at
    // it. The opponent's purse is set after the scene exists, so the tests start from known
    // amounts whatever the scene gave it. The function returns void because ASSERT_NE leaves by a
    // plain return.
    void start() {
        director()->runWithScene(GameScene::createScene());
        driver.step();
        scene = deepshot::test::runningLayer<GameScene>(director());
        ASSERT_NE(scene, nullptr);
        // The freeze is set only once the scene is running, and again on each start().
        FishLayer::bDingping = true;
        CannonLayer::RobotMoney[0] = 10000000;
        CannonLayer::RobotDiamond[0] = 1000;
    }
    // Calls the clock's own update n times without running a frame: seconds pass on the clock
    // while coins, bullets and animations stay where they are.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) scene->updateDuiZhanTime(1);
    }
    // Puts a fish at a fixed place, both among the layer's children and in its fishList. These are
    // two separate containers, and the opponent's skill rules depend on how many fish there are.
    Fish* addFish(int kind, const Vec2& at) {
        Fish* fish = Fish::create(static_cast<unsigned char>(kind), -1, 1);
        fish->fishSprite->setPosition(at);
        scene->getFishLayer()->addChild(fish, 10);
        scene->getFishLayer()->fishList.push_back(fish);
        return fish;
    }
    // Not owned. It points into the running scene and is renewed by start(), so it must not be
    // used once a test has left that scene.
    GameScene* scene = nullptr;
};

TEST_F(DuelSceneTest, BothSidesPayTheStakeOneSecondIn) {
    start();
    // The opponent's shots are paid from RobotMoney too, so it has to hold its fire for the stake
    // to be the only change in that sum.
    scene->getCannonLayer()->robotSeat(0).waitingTopUp = true;  // it holds its fire meanwhile
    const int opponent = CannonLayer::RobotMoney[0];
    // start() has already run one frame, so this is frame 58, just short of a second; the four
    // frames below reach 62, just past it.
    driver.step(57);
    EXPECT_EQ(file("quzer.txt"), 100000);
    EXPECT_EQ(CannonLayer::RobotMoney[0], opponent);
    EXPECT_FALSE(scene->areStakesPaid());
    driver.step(4);  // one second in
    EXPECT_EQ(file("quzer.txt"), 80000);
    EXPECT_EQ(CannonLayer::RobotMoney[0], opponent - 20000);
    EXPECT_EQ(PlayStats::current().duelStakes, 20000);
    // The stake has its own total, duelStakes, and does not count as coins spent on shots.
    EXPECT_EQ(PlayStats::current().spent, 0);
    EXPECT_TRUE(scene->areStakesPaid());
    // The coins then jump to the chips for a second, which grow when they land.
    EXPECT_FLOAT_EQ(scene->getStakeChip(0)->getScale(), 0.01f);
    // Sixty frames for the coins' flight and twenty more for the chips to grow to full size.
    driver.step(60 + 20);
    EXPECT_FLOAT_EQ(scene->getStakeChip(0)->getScale(), 1);
    EXPECT_FLOAT_EQ(scene->getStakeChip(1)->getScale(), 1);
    EXPECT_EQ(file("quzer.txt"), 80000) << "paid once";
    // One cannon each, no minus and plus: the opponent's at the top.
    ASSERT_NE(scene->getCannonLayer()->robotSeat(0).cannon, nullptr);
    EXPECT_TRUE(scene->getCannonLayer()->robotSeat(0).cannon->isTopCannon());
    // With a single cannon on the player's side, it stands at the middle of the width.
    EXPECT_EQ(scene->getCannonLayer()->getCannon()->getPositionX(),
              director()->getVisibleSize().width / 2);
    // The duel's clock is on its board: the online clock's place under the shop stays empty.
    ASSERT_NE(scene->getClockLabel(), nullptr);
    EXPECT_FALSE(scene->getClockLabel()->isVisible());
}

TEST_F(DuelSceneTest, TheLeaderStandsOnTopAndEqualTotalsNeverSwap) {
    start();
    struct Catch {
        int row, amount;
        bool playerLeads;
    };
    const Catch catches[] = {
        {1, 100, false},  // the opponent goes ahead
        {0, 100, false},  // level: no swap
        {0, 1, true},     // the player ahead
        {1, 1, true},     // level again: the player stays the leader
        {1, 5000, false},
    };
    // Row 0 is the player and row 1 the opponent. The totals run 0:100, 100:100, 101:100, 101:101
    // and 101:5101, so each level score is reached once from either side, and the leader must stay
    // as it was.
    for (const Catch& c : catches) {
        GameScene::dz_jiafen(c.row, c.amount);
        // The two score rows need these frames to glide to their new places before their heights
        // are compared.
        driver.step(30);
        EXPECT_EQ(GameScene::islingxian, c.playerLeads) << c.row << " " << c.amount;
        EXPECT_EQ(GameScene::dz_lingxian->isVisible(), c.playerLeads);
        EXPECT_EQ(GameScene::dz_luohou->isVisible(), !c.playerLeads);
        const int upper = c.playerLeads ? 0 : 1;
        EXPECT_NEAR(GameScene::dz_jfb_l[upper]->getPositionY(), 173, 0.5);
        EXPECT_NEAR(GameScene::dz_jfb_l[1 - upper]->getPositionY(), 121, 0.5);
    }
    // The opponent's row shows the sum of its catches, 100 + 1 + 5000.
    EXPECT_EQ(GameScene::dz_jfb_l[1]->getString(), "5101");
}

TEST_F(DuelSceneTest, TheClockWarnsAtOneMinuteAndHidesTheChipsAtZero) {
    start();
    ASSERT_NE(scene->duelClockLabel, nullptr);
    EXPECT_EQ(scene->duelClockLabel->getString(), "02:00");
    // The clock opens at 120 seconds, so 59 ticks leave 01:01, one second before the warning. The
    // same 59 + 1 pattern below stops one tick short of the end.
    ticks(59);
    EXPECT_FALSE(GameScene::musicLock);
    ticks(1);
    EXPECT_EQ(scene->duelClockLabel->getString(), "01:00");
    EXPECT_TRUE(GameScene::musicLock);
    ticks(59);
    EXPECT_TRUE(scene->getStakeChip(0)->isVisible());
    ticks(1);
    EXPECT_EQ(scene->duelClockLabel->getString(), "00:00");
    EXPECT_TRUE(scene->isGameOver());
    EXPECT_FALSE(scene->getStakeChip(0)->isVisible());
    EXPECT_FALSE(scene->getStakeChip(1)->isVisible());
    EXPECT_EQ(scene->getChildByTag(CannonLayer::kResultsTag), nullptr) << "the coins fly first";
}

TEST_F(DuelSceneTest, SkillCannonsComeByReadinessWithEnoughFish) {
    start();
    // Forces one chance per try by setting the timer to 60 and clearing the end, then returns the
    // end that jisuanPao wrote, or 0 if nothing was taken. A draw succeeds about half the time, so
    // a hundred misses in a row are practically impossible. An end of -1 is also returned, as it
    // marks a round with no cannon ready.
    auto takeOne = [this](int tries) {
        for (int i = 0; i < tries; ++i) {
            scene->robotSkillTimer[0] = 60;
            scene->robotSkillEnd[0] = 0;
            scene->jisuanPao(0);
            if (scene->robotSkillEnd[0] != 0) return scene->robotSkillEnd[0];
        }
        return 0;
    };
    for (int i = 0; i < 20; ++i) addFish(3, Vec2(100 + 20 * i, 300));
    // The limit is more than 20 fish, so the 21st, added next, is the one that opens the skill
    // cannons.
    EXPECT_EQ(takeOne(100), 0) << "20 fish are not enough";
    addFish(3, Vec2(600, 300));
    // Only draws r < 50 take one.
    auto drawAt = [&](int r) {
        // Aims at the middle of slot r when 2^31 is cut into 100 equal parts, so rounding cannot
        // move the draw to a neighbour. For r = 49 that is 0.495 * 2147483648, cut to 1063004405.
        Random::setRawSource([r] { return static_cast<long>((r + 0.5) / 100.0 * 2147483648.0); });
        const int end = takeOne(1);
        Random::setRawSource(nullptr);
        return end;
    };
    EXPECT_EQ(drawAt(50), 0);
    const CannonLayer::RobotSeat& seat = scene->getCannonLayer()->robotSeat(0);
    // The end is the timer plus the cannon's time: 60 + 60 * 4 = 300 for the laser. Each cannon
    // taken starts its cool-down, so the following calls move on to the area cannon, then the VIP
    // cannon, and at last find none ready.
    EXPECT_EQ(drawAt(49), 60 + 60 * 4);
    EXPECT_TRUE(seat.laserUp);
    EXPECT_EQ(scene->laserCooldown, 60 * 6);
    EXPECT_EQ(takeOne(100), 60 + 60 * 3);
    EXPECT_TRUE(seat.areaUp);
    EXPECT_EQ(scene->areaCooldown, 60 * 5);
    EXPECT_EQ(takeOne(100), 60 + 420);
    EXPECT_TRUE(seat.vipUp);
    EXPECT_EQ(scene->vipCooldown, 840);
    EXPECT_EQ(takeOne(100), -1) << "none ready: the cycle restarts";
    EXPECT_EQ(scene->robotSkillTimer[0], 0);
}

// A chance that takes no cannon while no cannon's end lies ahead (a "none ready" round leaves
// the end at -1) starts the cycle again; with an end ahead the steps count on to it.
TEST_F(DuelSceneTest, AChanceThatTakesNothingRestartsTheCycleUnlessAnEndLiesAhead) {
    struct Case {
        const char* label;
        int end;
        int r;
        int fish;
        int timerAfter;
        int endAfter;
    };
    const Case cases[] = {
        {"a missed draw after none ready", -1, 50, 21, 0, -1},
        {"too few fish after none ready", -1, 0, 20, 0, -1},
        {"a missed draw with the first end ahead", 500, 50, 21, 60, 500},
        {"a missed draw at the first end itself", 60, 50, 21, 60, 60},
        {"a taken draw after none ready", -1, 49, 21, 60, 60 + 60 * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new scene for each case, so that no fish or cool-down is left over from the one
        // before.
        start();
        for (int i = 0; i < c.fish; ++i) addFish(3, Vec2(100 + 20 * i, 300));
        scene->robotSkillTimer[0] = 60;
        scene->robotSkillEnd[0] = c.end;
        const long held = static_cast<long>((c.r + 0.5) / 100.0 * 2147483648.0);
        Random::setRawSource([held] { return held; });
        scene->jisuanPao(0);
        Random::setRawSource(nullptr);
        EXPECT_EQ(scene->robotSkillTimer[0], c.timerAfter);
        EXPECT_EQ(scene->robotSkillEnd[0], c.endAfter);
        // An end of 300 occurs only in the row whose draw is taken, so it also tells whether the
        // laser should be up.
        EXPECT_EQ(scene->getCannonLayer()->robotSeat(0).laserUp, c.endAfter == 60 + 60 * 4);
    }
    // Played out: after a "none ready" round and a missed chance the next chance, sixty
    // driver steps (two frames each) later, still comes.
    start();
    ASSERT_TRUE(driver.stepUntil([this] { return scene->isPlaying(); }, 60));
    for (int i = 0; i < 25; ++i) addFish(3, Vec2(100 + 20 * i, 300));
    // The draws held at 0 further down would also buy speed and freeze, so both are put out of
    // reach.
    scene->speedCooldown = scene->freezeCooldown = 1e9f;
    // The state that a "none ready" round leaves behind.
    scene->robotSkillTimer[0] = 0;
    scene->robotSkillEnd[0] = -1;
    // 0.505 of the range is draw 50, the lowest one that misses.
    const long miss = static_cast<long>(0.505 * 2147483648.0);
    Random::setRawSource([miss] { return miss; });
    // 124 frames are 62 driver steps, enough to pass the chance at sixty once, which the held draw
    // misses. The same span with draws of 0 must then bring the laser.
    driver.step(2 * 60 + 4);
    EXPECT_FALSE(scene->getCannonLayer()->robotSeat(0).laserUp);
    Random::setRawSource([] { return 0L; });
    EXPECT_TRUE(driver.stepUntil(
        [this] { return scene->getCannonLayer()->robotSeat(0).laserUp; }, 2 * 60 + 4));
    Random::setRawSource(nullptr);
}

TEST_F(DuelSceneTest, SpeedAndFreezeCostTenDiamondsAndTheFreezeComesTwiceAtMost) {
    start();
    int speeds = 0, freezes = 0;
    // One call can buy both skills for 20 diamonds, so the loop stops below that and a short purse
    // never hides a purchase.
    for (int round = 0; round < 400 && CannonLayer::RobotDiamond[0] >= 20; ++round) {
        const int before = CannonLayer::RobotDiamond[0];
        const bool wasFast = GameScene::dz_isjisu;
        const int freezeLeft = scene->getFreezeLeft();
        scene->speedCooldown = scene->freezeCooldown = 0;
        scene->jisuanJineng(0);
        const int paid = before - CannonLayer::RobotDiamond[0];
        // The number of freezes left falls only when one is used, which shows a purchase without
        // looking at the reef.
        const bool froze = scene->getFreezeLeft() < freezeLeft;
        if (GameScene::dz_isjisu && !wasFast) ++speeds;
        freezes += froze;
        EXPECT_EQ(paid, 10 * ((GameScene::dz_isjisu && !wasFast) + froze)) << round;
        // Speed is cleared by hand so that the next round can buy it again; otherwise wasFast
        // would hide any later purchase.
        GameScene::dz_isjisu = false;
    }
    EXPECT_GT(speeds, 50);
    EXPECT_EQ(freezes, 2);
    EXPECT_EQ(scene->getFreezeLeft(), 0);
    // The speed skill ends by its own ten seconds.
    CannonLayer::RobotDiamond[0] = 1000;
    // Both freezes are used up by now, so only speed can be bought here.
    for (int round = 0; round < 200 && !GameScene::dz_isjisu; ++round) {
        scene->speedCooldown = 0;
        scene->jisuanJineng(0);
    }
    ASSERT_TRUE(GameScene::dz_isjisu);
    // 595 frames are still inside the ten seconds; the ten after them make 605 and pass the end.
    driver.step(60 * 10 - 5);
    EXPECT_TRUE(GameScene::dz_isjisu);
    driver.step(10);
    EXPECT_FALSE(GameScene::dz_isjisu);
    // With 9 diamonds neither skill; skill cannons still come, and the diamonds stop at 0.
    CannonLayer::RobotDiamond[0] = 9;
    for (int round = 0; round < 100; ++round) {
        scene->speedCooldown = 0;
        scene->jisuanJineng(0);
    }
    EXPECT_FALSE(GameScene::dz_isjisu);
    EXPECT_EQ(CannonLayer::RobotDiamond[0], 9);
    scene->getCannonLayer()->changeRobotEx(0, true, 0);
    EXPECT_EQ(CannonLayer::RobotDiamond[0], 0);
}

TEST_F(DuelSceneTest, TheOpponentSpeedsUpMoreOftenWhenThePlayerLeads) {
    start();
    scene->freezeCooldown = 1e9f;  // speed only
    for (bool leading : {true, false}) {
        GameScene::islingxian = leading;
        int speeds = 0;
        const int rounds = 2000;
        for (int round = 0; round < rounds; ++round) {
            // Without a refill the purse would be empty after a hundred purchases and the rest of
            // the 2000 rounds would count as refusals.
            CannonLayer::RobotDiamond[0] = 1000;
            GameScene::dz_isjisu = false;
            scene->speedCooldown = 0;
            scene->jisuanJineng(0);
            speeds += GameScene::dz_isjisu;
        }
        // Over 2000 draws the standard deviation is about 0.011 at 0.40 and 0.009 at 0.20, so 0.04
        // leaves more than three of them while still telling the two rates apart.
        EXPECT_NEAR(speeds / double(rounds), leading ? 0.40 : 0.20, 0.04) << leading;
    }
}

// The opponent's skill draws at the edges of their ranges, the draw r (0..99) held by the test.
// A freeze comes at r <= 2 whoever leads, or while trailing at r <= 49 with at most 19 fish; the
// speed skill at r < 40 while the player leads, r < 20 while the opponent does.
TEST_F(DuelSceneTest, TheOpponentsSpeedAndFreezeDrawsAtTheEdgesOfTheirRanges) {
    enum Skill { Speed, Freeze };
    struct Row {
        Skill skill;
        bool playerLeads;
        int fish;
        int diamonds;
        int r;
        bool taken;
    };
    // The rows come in pairs on either side of a limit. With the opponent trailing nothing but the
    // fish count matters at r = 49, so 19 fish allow it; with 20 fish even r = 3 fails, as only r
    // <= 2 is left. Ten diamonds are just enough and nine are not.
    const Row rows[] = {
        {Freeze, true, 25, 1000, 0, true},   {Freeze, true, 25, 1000, 2, true},
        {Freeze, false, 25, 1000, 2, true},  {Freeze, true, 0, 1000, 3, false},
        {Freeze, true, 19, 1000, 3, false},  {Freeze, false, 19, 1000, 49, true},
        {Freeze, false, 0, 1000, 49, true},  {Freeze, false, 19, 1000, 50, false},
        {Freeze, false, 20, 1000, 3, false}, {Freeze, true, 25, 10, 0, true},
        {Freeze, true, 25, 9, 0, false},     {Speed, true, 0, 1000, 39, true},
        {Speed, true, 0, 1000, 40, false},   {Speed, false, 0, 1000, 19, true},
        {Speed, false, 0, 1000, 20, false},  {Speed, true, 0, 9, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << (row.skill == Speed ? "speed" : "freeze") << " leads=" << row.playerLeads
                     << " fish=" << row.fish << " diamonds=" << row.diamonds << " r=" << row.r);
        start();
        for (int i = 0; i < row.fish; ++i) addFish(3, Vec2(100 + 10 * i, 300));
        GameScene::islingxian = row.playerLeads;
        CannonLayer::RobotDiamond[0] = row.diamonds;
        // The held draw applies to both skills, so the one not under test is shut out by a huge
        // cool-down and cannot spend diamonds.
        scene->speedCooldown = row.skill == Speed ? 0 : 1e9f;
        scene->freezeCooldown = row.skill == Freeze ? 0 : 1e9f;
        const long held = static_cast<long>((row.r + 0.5) / 100.0 * 2147483648.0);
        Random::setRawSource([held] { return held; });
        scene->jisuanJineng(0);
        // A duel starts with two freezes, so one left means this call used one.
        const bool taken = row.skill == Speed ? GameScene::dz_isjisu : scene->getFreezeLeft() == 1;
        EXPECT_EQ(taken, row.taken);
        EXPECT_EQ(CannonLayer::RobotDiamond[0], row.diamonds - (row.taken ? 10 : 0));
        if (row.skill == Freeze && row.taken) {
            // Not again until the cool-down has run, and never a third time.
            scene->jisuanJineng(0);
            EXPECT_EQ(scene->getFreezeLeft(), 1);
            CannonLayer::RobotDiamond[0] = 1000;
            // Three tries with the cool-down cleared can use only the one freeze left: the purse
            // goes from 1000 to 990 and stays there.
            for (int i = 0; i < 3; ++i) {
                scene->freezeCooldown = 0;
                scene->jisuanJineng(0);
            }
            EXPECT_EQ(scene->getFreezeLeft(), 0);
            EXPECT_EQ(CannonLayer::RobotDiamond[0], 990);
        }
        Random::setRawSource(nullptr);
        // The flag is static, so it is cleared before the next row reads it as a sign of a
        // purchase.
        GameScene::dz_isjisu = false;
    }
}

TEST_F(DuelSceneTest, TheOpponentFiresEveryTwelveFramesFourWithSpeedAndStopsAtTwenty) {
    start();
    driver.step(2 * 60 * 60 / 60);  // past the stakes
    addFish(12, Vec2(500, 250));
    Weapon* weapon = scene->getCannonLayer()->getWeapon();
    // Counts shots by what they cost: the coins that left the opponent's purse divided by the
    // price of its current cannon. This holds only while nothing else is paid from the purse and
    // the cannon stays the same.
    auto shotsIn = [&](int frames) {
        const int64_t before = CannonLayer::RobotMoney[0];
        driver.step(frames);
        const int cost = CannonLayer::cBeiShu[scene->getCannonLayer()->robotSeat(0).cannonIndex];
        return static_cast<int>((before - CannonLayer::RobotMoney[0]) / cost);
    };
    // An end far ahead keeps jisuanPao from bringing a skill cannon, and the long cool-downs below
    // keep speed from starting by itself.
    scene->robotSkillEnd[0] = 1000000;  // no skill cannon during the count
    scene->speedCooldown = scene->freezeCooldown = 1000000;
    // 120 frames at one shot every twelve give 10, and at one every four give 30; the bounds allow
    // for where in the interval the count begins.
    const int normal = shotsIn(120);
    EXPECT_GE(normal, 9);
    EXPECT_LE(normal, 11);
    GameScene::dz_isjisu = true;
    const int fast = shotsIn(120);
    EXPECT_GE(fast, 28);
    EXPECT_LE(fast, 31);
    // Twenty of its bullets in flight: no more.
    while (weapon->bulletsInFlight(0) < 20) weapon->RobotshootTo(Vec2(500, 300), 5, 0, 5);
    // Bullets that stand still neither leave the screen nor reach a fish, so the count stays at
    // twenty.
    for (auto* b : weapon->seatBullets[0]) b->velocity = Vec2(0, 0);
    // 24 frames are six intervals at the fast rate, so a missing limit would show.
    EXPECT_EQ(shotsIn(24), 0);
}

TEST_F(DuelSceneTest, HeldFireStopsOnceMoreThanTwentyOfThePlayersBulletsAreInFlight) {
    start();
    ASSERT_TRUE(driver.stepUntil([this] { return scene->isPlaying(); }, 60 * 5));
    driver.step(120);  // past the stakes
    const Vec2 at(300, 400);
    // The touch is repeated, at most four times, until the scene reports the finger as down.
    for (int tries = 0; tries < 4 && !scene->isFingerDown(); ++tries) {
        driver.touchEnded(at);
        driver.touchBegan(at);
        driver.step();
    }
    ASSERT_TRUE(scene->isFingerDown());
    Weapon* weapon = scene->getCannonLayer()->getWeapon();
    for (int frame = 0; frame < 60 * 10; ++frame) {
        // Stopping the bullets before each frame keeps them all in flight, so only the limit can
        // end the firing.
        for (Bullet* b : weapon->seatBullets[ShotKinds::kPlayerSeat]) b->velocity = Vec2(0, 0);
        driver.step();
    }
    // With 20 in flight the limit is not yet exceeded and one more shot goes out, so it ends at
    // 21. The equal shot count shows that no bullet vanished and was replaced.
    EXPECT_EQ(weapon->bulletsInFlight(ShotKinds::kPlayerSeat), 21u);
    EXPECT_EQ(PlayStats::current().shots, 21);
}

// The leader at the end wins; level totals leave the lead with whoever held it last.
TEST_F(DuelSceneTest, AWonDuelPaysTwiceTheStakeALostOneNothingBothCounted) {
    struct Ending {
        const char* name;
        std::vector<std::pair<int, int>> catches;  // row, amount
        bool won;
    };
    const Ending endings[] = {
        {"the player ahead", {{0, 500}}, true},
        {"the opponent ahead", {{1, 500}}, false},
        {"level after the opponent took the lead", {{1, 100}, {0, 100}}, false},
        {"level after the player took it back", {{1, 100}, {0, 101}, {1, 1}}, true},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        start();
        // By now the stake is gone, so the balance read below already lacks it and a victory adds
        // the full 40000.
        driver.step(150);
        for (const auto& [row, amount] : e.catches) GameScene::dz_jiafen(row, amount);
        const int coins = file("quzer.txt");
        // The middle number of the key is the room less 59, the last is 1 for duels won and 2 for
        // duels lost. The counts grow through the loop, so they are compared with their earlier
        // values.
        const int won = PlayerPrefs::getInt("bag_duizhan_2_1");
        const int lost = PlayerPrefs::getInt("bag_duizhan_2_2");
        while (!scene->isGameOver()) ticks(1);
        ASSERT_TRUE(driver.stepUntil(
            [this] { return item(CannonLayer::kResultsConfirmName) != nullptr; }, 60 * 5));
        EXPECT_EQ(file("quzer.txt"), coins + (e.won ? 40000 : 0));
        EXPECT_EQ(PlayerPrefs::getInt("bag_duizhan_2_1"), won + e.won);
        EXPECT_EQ(PlayerPrefs::getInt("bag_duizhan_2_2"), lost + !e.won);
        EXPECT_EQ(tide::UserDefault::getInstance()->pendingWrites(), 0u) << "flushed";
        // The reference keeps the button alive after the first press, which may take its panel
        // away, so that the second press still has an object to act on. Pressing twice must
        // neither pay nor leave twice.
        tide::RefPtr<tide::MenuItem> confirm(item(CannonLayer::kResultsConfirmName));
        confirm->activate();
        confirm->activate();
        driver.step(2);
        EXPECT_EQ(deepshot::test::runningLayer<GameScene>(director()), nullptr);
        EXPECT_EQ(file("quzer.txt"), coins + (e.won ? 40000 : 0)) << "paid once";
    }
    // The statistics add up over the four endings: two victories at 40000 make 80000.
    EXPECT_EQ(PlayStats::current().duels, 4);
    EXPECT_EQ(PlayStats::current().duelsWon, 2);
    EXPECT_EQ(PlayStats::current().duelCoins, 80000);
}

// From the end on the skills do nothing, by key or by button, while the coins fly and over the
// results.
TEST_F(DuelSceneTest, AfterTheEndNoSkillKeyOrButtonDoesAnything) {
    setFile("quzopl.txt", 100);
    start();
    driver.step(150);
    // Some two seconds have been played already, so the full length of a duel is more than enough
    // to reach the end.
    ticks(GameScene::kDuelSeconds);
    ASSERT_TRUE(scene->isGameOver());
    CannonLayer* station = scene->getCannonLayer();
    // Both stages use the same ended duel; the second first waits for the results panel.
    for (const char* stage : {"the coin flight", "the results"}) {
        SCOPED_TRACE(stage);
        if (std::string(stage) == "the results") {
            ASSERT_TRUE(driver.stepUntil(
                [this] { return item(CannonLayer::kResultsConfirmName) != nullptr; }, 60 * 5));
        }
        pressEverySkill();
        EXPECT_EQ(file("quzopl.txt"), 100);
        EXPECT_EQ(PlayStats::current().skills, 0);
        EXPECT_EQ(station->freezeAllowance(), CannonLayer::kDuelFreezes);
        for (int s = 0; s < CannonLayer::kSkills; ++s) {
            // A skill that had started would have switched its button off, so an enabled button
            // shows that the press did nothing.
            EXPECT_TRUE(station->skillButton(static_cast<CannonLayer::Skill>(s))->isEnabled())
                << CannonLayer::kSkillNames[s] << " started";
        }
        EXPECT_FALSE(station->anySkillCannonUp());
    }
}

// The twenty coins of the end fly from the board's two corners to the winner's counter, the
// player's or the opponent's; the panel follows the last of them.
TEST_F(DuelSceneTest, TwentyCoinsFlyToTheWinnersCounter) {
    const float h = director()->getVisibleSize().height;
    struct Case {
        bool playerWins;
        Vec2 counter;
    };
    // The opponent's counter mirrors the player's across the middle of the height: 28 from the
    // bottom against 28 from the top.
    for (const Case& c : {Case{true, Vec2(118, 28)}, Case{false, Vec2(118, h - 28)}}) {
        SCOPED_TRACE(c.playerWins ? "the player wins" : "the opponent wins");
        start();
        driver.step(150);  // the stakes' coins have landed
        GameScene::dz_jiafen(c.playerWins ? 0 : 1, 500);
        ticks(GameScene::kDuelSeconds);
        // The references keep the coins alive after they leave the scene, so that their last
        // position can still be read.
        std::vector<tide::RefPtr<CoinAndAni>> coins;
        int low = 0, high = 0;
        for (tide::Node* child : scene->getChildren()) {
            auto* coin = dynamic_cast<CoinAndAni*>(child);
            if (!coin) continue;
            coins.emplace_back(coin);
            // ticks() runs no frame, so the coins are still exactly at their starting corners and
            // can be compared without a tolerance.
            low += coin->getPosition() == Vec2(50, 125);
            high += coin->getPosition() == Vec2(50, h - 125);
        }
        EXPECT_EQ(coins.size(), 20u);
        EXPECT_EQ(low, 10);
        EXPECT_EQ(high, 10);
        ASSERT_TRUE(driver.stepUntil(
            [&] {
                return std::all_of(coins.begin(), coins.end(),
                                   [](const auto& coin) { return !coin->getParent(); });
            },
            60 * 5))
            << "each removes itself on arrival";
        for (const auto& coin : coins) EXPECT_EQ(coin->getPosition(), c.counter);
        // Checked in the same frame in which the last coin was found gone, so the panel may not
        // come later than that.
        EXPECT_NE(item(CannonLayer::kResultsConfirmName), nullptr);
    }
}

// Both clocks count one second of game time a tick, from the scene's start.
TEST_F(DuelSceneTest, TheDuelClockTicksOnceASecond) {
    start();
    ASSERT_TRUE(driver.stepUntil([this] { return scene->onlineSeconds == 119; }, 62));
    // One second of frame times: 60 frames, or 61 where their float sum falls just short.
    for (int left = 118; left >= 115; --left) {
        int frames = 0;
        // The cap of 70 frames ends the wait if the clock stands still, and the upper bound below
        // then fails.
        while (scene->onlineSeconds != left && frames < 70) {
            driver.step();
            ++frames;
        }
        EXPECT_GE(frames, 60) << left;
        EXPECT_LE(frames, 61) << left;
    }
    // 115 seconds left read as 01:55, which ties the label to the same counter.
    EXPECT_EQ(scene->duelClockLabel->getString(), "01:55");
}

// The opponent's speed and freeze each wait 600 driver steps (two frames each) once used.
TEST_F(DuelSceneTest, TheOpponentsSpeedAndFreezeCoolDownForSixHundredSteps) {
    start();
    ASSERT_TRUE(driver.stepUntil([this] { return scene->isPlaying(); }, 60));
    GameScene::islingxian = false;
    // A draw of 0 is inside both ranges whoever leads, so one call buys speed and a freeze
    // together.
    Random::setRawSource([] { return 0L; });  // every draw takes its skill
    scene->jisuanJineng(0);
    Random::setRawSource(nullptr);
    ASSERT_TRUE(GameScene::dz_isjisu);
    ASSERT_EQ(scene->getFreezeLeft(), 1);
    EXPECT_EQ(scene->speedCooldown, 600);
    EXPECT_EQ(scene->freezeCooldown, 600);
    // 200 frames are 100 driver steps, which bring 600 down to 500.
    driver.step(200);
    EXPECT_EQ(scene->speedCooldown, 500);
    EXPECT_EQ(scene->freezeCooldown, 500);
    // A cool-down above zero holds the skill back; at zero it may come again.
    for (float left : {1.0f, 0.0f}) {
        CannonLayer::RobotDiamond[0] = 1000;
        GameScene::dz_isjisu = false;
        scene->speedCooldown = scene->freezeCooldown = left;
        Random::setRawSource([] { return 0L; });
        scene->jisuanJineng(0);
        Random::setRawSource(nullptr);
        EXPECT_EQ(GameScene::dz_isjisu, left <= 0) << left;
        EXPECT_EQ(scene->getFreezeLeft(), left <= 0 ? 0 : 1) << left;
    }
}

// A leave box opened before the end closes at the end: a tap where its confirm button stood,
// while the coins fly, leaves nothing, and the victory is paid and recorded.
TEST_F(DuelSceneTest, ALeaveBoxOpenedBeforeTheEndClosesThereAndTheVictoryIsPaid) {
    start();
    driver.step(150);  // past the stakes
    scene->GameQuit();
    driver.step(30);
    tide::MenuItem* confirm = item(GameScene::kConfirmName);
    ASSERT_NE(confirm, nullptr);
    // Taps are given in world coordinates, and the button's own position is relative to its
    // parent. It has to be read now, since the box is gone after the end.
    const Vec2 at = confirm->getParent()->convertToWorldSpace(confirm->getPosition());
    const int coins = file("quzer.txt");
    GameScene::dz_jiafen(0, 500);
    ticks(GameScene::kDuelSeconds);
    ASSERT_TRUE(scene->isGameOver());
    EXPECT_EQ(scene->getChildByTag(GameScene::kLeaveBoxTag), nullptr);
    EXPECT_FALSE(HallBase::exitIsCun);
    driver.step(10);
    driver.tap(at);
    driver.step(2);
    // The tap fell where the button had been, so the same scene must still be running for the
    // victory to be paid.
    ASSERT_EQ(deepshot::test::runningLayer<GameScene>(director()), scene) << "left unpaid";
    ASSERT_TRUE(driver.stepUntil(
        [this] { return item(CannonLayer::kResultsConfirmName) != nullptr; }, 60 * 5));
    EXPECT_EQ(file("quzer.txt"), coins + 40000);
    EXPECT_EQ(PlayerPrefs::getInt("bag_duizhan_2_1"), 1);
}

// In every duel room both sides stake its amount one second in, and a victory pays twice it.
TEST_F(DuelSceneTest, EveryRoomStakesItsAmountAndAVictoryPaysTwiceIt) {
    const std::pair<int, int> rooms[] = {{60, 5000}, {61, 20000}, {62, 50000}, {63, 100000}};
    for (const auto& [room, stake] : rooms) {
        SCOPED_TRACE(room);
        EXPECT_EQ(GameScene::duelStake(room), stake);
        EXPECT_EQ(CannonLayer::duelReward(room), 2 * stake);
        HallBase::RoomType = room;
        // The balance is set anew for each room, so the result is always one stake above it: in
        // room 63, 1000000 - 100000 + 200000 = 1100000.
        setFile("quzer.txt", 1000000);
        start();
        scene->getCannonLayer()->robotSeat(0).waitingTopUp = true;  // it holds its fire
        const int opponent = CannonLayer::RobotMoney[0];
        driver.step(150);
        EXPECT_EQ(file("quzer.txt"), 1000000 - stake);
        EXPECT_EQ(CannonLayer::RobotMoney[0], opponent - stake);
        GameScene::dz_jiafen(0, 100);
        ticks(GameScene::kDuelSeconds);
        ASSERT_TRUE(driver.stepUntil(
            [this] { return item(CannonLayer::kResultsConfirmName) != nullptr; }, 60 * 5));
        EXPECT_EQ(file("quzer.txt"), 1000000 + stake);
        // Rooms 60 to 63 use the keys 1 to 4, so each counter is touched by one room only and must
        // read 1.
        EXPECT_EQ(PlayerPrefs::getInt("bag_duizhan_" + std::to_string(room - 59) + "_1"), 1);
    }
}

TEST_F(DuelSceneTest, QuittingMidDuelRecordsNothing) {
    start();
    driver.step(150);
    scene->queding();
    driver.step(5);
    EXPECT_EQ(PlayerPrefs::getInt("bag_duizhan_2_1") + PlayerPrefs::getInt("bag_duizhan_2_2"), 0);
    EXPECT_EQ(PlayStats::current().duels, 0);
    EXPECT_EQ(file("quzer.txt"), 80000) << "the stake is lost";
    // Leaving before the first second costs nothing; from it on, while the coins still fly,
    // the stake is gone.
    struct Leave {
        int frames;
        bool staked;
    };
    // The duel left above has already put 20000 into the statistics, which run on through the
    // loop; the three staked leaves bring them to 80000.
    int stakes = 20000;
    // start() adds one frame, so leaving after 57 means frame 58, before the stake, and after 62
    // means frame 63, just past it. The last two leave while the coins are on their way.
    for (const Leave& leave : {Leave{30, false}, Leave{57, false}, Leave{62, true},
                               Leave{90, true}, Leave{118, true}}) {
        SCOPED_TRACE(leave.frames);
        setFile("quzer.txt", 100000);
        start();
        scene->getCannonLayer()->robotSeat(0).waitingTopUp = true;  // it holds its fire
        const int opponent = CannonLayer::RobotMoney[0];
        driver.step(leave.frames);
        scene->queding();
        // These frames outlast the rest of the coins' flight, so a payment or refund that came
        // after leaving would show in the balances.
        driver.step(120);
        EXPECT_EQ(file("quzer.txt"), leave.staked ? 80000 : 100000);
        EXPECT_EQ(CannonLayer::RobotMoney[0], opponent - (leave.staked ? 20000 : 0));
        stakes += leave.staked ? 20000 : 0;
        EXPECT_EQ(PlayStats::current().duelStakes, stakes);
    }
    EXPECT_EQ(PlayStats::current().duels, 0);
}

}  // namespace
