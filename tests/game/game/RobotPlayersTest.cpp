/*
 * Checks the computer-run players in two places: the ranked field of AllRobot, and the robot seats
 * that CannonLayer deals when a match or duel station is created. Seat tests first set static
 * room, game type and seat values, then create the layer, which reads them while dealing coins,
 * cannons and skill levels. Random draws are either seeded, with results checked as ranges, or
 * held at one value so that exact results can be computed. Shots, refills and skill changes then
 * act on that layer and on the static RobotMoney and RobotDiamond arrays, which outlive it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/Random.h"
#include "game/AllRobot.h"
#include "game/weapons/PlayFixture.h"
#include "tide/core/Director.h"
#include "tide/resources/Plist.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/Scene.h"
#include "tide/scene/Sprite.h"
#include "weapons/Cannon.h"
#include "weapons/Weapon.h"

using tide::Vec2;

namespace {

TEST(AllRobotTest, TenEntrantsMakeElevenRecordsInFourTiersWithThePlayerLast) {
    Random::seed(3);
    AllRobot field;
    field.initplayer(10, 0, "me");
    const auto& p = field.getPlayers();
    // Ten entrants plus the player make 11 records, split by index into tiers of 1, 2, 6 and 2.
    // The player takes the last record and has a bet from the lowest tier like the one before it.
    ASSERT_EQ(p.size(), 11u);
    const std::set<int> tier0{85, 75}, tier1{65, 50}, tier2{30, 10}, tier3{1, 2, 5, 10};
    EXPECT_TRUE(tier0.count(p[0].bet));
    for (int i : {1, 2}) EXPECT_TRUE(tier1.count(p[i].bet)) << i;
    for (int i = 3; i < 9; ++i) EXPECT_TRUE(tier2.count(p[i].bet)) << i;
    for (int i : {9, 10}) EXPECT_TRUE(tier3.count(p[i].bet)) << i;
    EXPECT_TRUE(p[10].isPlayer);
    EXPECT_EQ(p[10].name, "me");
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(p[i].isPlayer);
}

TEST(AllRobotTest, WindowTicksFollowEachMarkAndNeverTheFirstTick) {
    for (long seed : {1L, 2L, 3L}) {
        Random::seed(seed);
        AllRobot field;
        field.initplayer(20, 1, "me");
        // The marks are at least 50, so no window can reach the first tick.
        EXPECT_FALSE(field.isWindowTick(1));
        for (int i = 0; i < AllRobot::kWindows; ++i) {
            const int m = field.windowMarks()[i];
            EXPECT_GE(m, 50);
            // A window covers the ticks just after its mark: for a mark of 100, ticks 101 and 104
            // must be inside.
            EXPECT_TRUE(field.isWindowTick(m + 1));
            EXPECT_TRUE(field.isWindowTick(m + 4));
        }
        const int first = field.windowMarks()[0];
        bool anyOther = false;
        for (int i = 1; i < AllRobot::kWindows; ++i) {
            const int m = field.windowMarks()[i];
            // The first mark is outside its own window but may fall into another one. The check
            // for it is skipped when another mark lies within 4 of it: a mark of 200 rules out
            // first marks from 196 to 204.
            if (first > m - 5 && first <= m + 4) anyOther = true;
        }
        if (!anyOther) { EXPECT_FALSE(field.isWindowTick(first)) << seed; }
    }
}

TEST(AllRobotTest, ThePlayerKeepsTheHandedInScoreAndRanksAmongTheSortedField) {
    Random::seed(11);
    AllRobot field;
    field.initplayer(2000, 3, "me");
    const int64_t huge = 5000000000LL;  // beyond 32 bits
    // The player is handed 0 on each tick except the last, so the jump to first place has to come
    // from that single call while the robots have been scoring all along.
    for (int t = 0; t < 300; ++t) field.sortandshoot(t == 299 ? huge : 0);
    const auto& p = field.getPlayers();
    for (size_t i = 1; i < p.size(); ++i) EXPECT_GE(p[i - 1].score, p[i].score);
    // The rank counts from 1 and is published twice, through getmyrank() and the static myrank,
    // which have to agree.
    EXPECT_EQ(field.getmyrank(), 1);
    EXPECT_EQ(AllRobot::myrank, 1);
    EXPECT_EQ(p[0].score, huge);
    EXPECT_TRUE(p[0].isPlayer);
    EXPECT_GT(p[1].score, 0);

    // A score of 0 drops the player from first to last place, so the number handed in replaces the
    // old score and is not added to it.
    field.sortandshoot(0);
    EXPECT_EQ(field.getmyrank(), static_cast<int>(p.size()));
}

// Puts a bare scene on the director, without a GameScene, so that a CannonLayer can be created and
// examined alone. The helpers write static game state and do not restore it themselves, so each
// test builds its station through them before relying on any seat.
class RobotSeatsTest : public PlayTest {
  protected:
    RobotSeatsTest() {
        // The existing messages are read first and written back with the additions, which keeps
        // the other entries of the file. The added values run from 11 to 15 and from 21 to 25, so
        // a cost shows which entry was used.
        tide::ValueMap messages =
            tide::readPlistFile(deepshot::test::testAssetsDir() + "gameinfo.plist");
        for (int i = 1; i <= 5; ++i) {
            messages["fwp_yb_" + std::to_string(i)] = tide::Value(10 + i);
            messages["jgp_yb_" + std::to_string(i)] = tide::Value(20 + i);
        }
        tide::writePlistFile(messages, deepshot::test::testAssetsDir() + "gameinfo.plist");
        // Purged after the file is written, so that values loaded earlier do not hide the new
        // entries.
        GameData::purge();
        director()->runWithScene(tide::Scene::create());
        driver.step();
        Random::seed(5);
    }
    // A match station in `room` with robots on every seat but the player's (seat 1).
    CannonLayer* matchStation(int room, int iq = 2) {
        // These statics have to be set before add(), because the layer deals the seats while it is
        // being created.
        GameScene::cGameType = 1;
        GameScene::cSelfPos = 1;
        HallBase::RoomType = room;
        HallBase::sceneLowPao = 1;
        HallBase::sceneHighPao = 20;
        for (int s = 0; s < 4; ++s) {
            GameScene::bRobotPos[s] = s != 1;
            GameScene::cRobotIQ[s] = static_cast<int8_t>(iq);
        }
        return add();
    }
    // Sets the game type, the room and the robot flag of seat 0. The remaining statics, such as
    // the multiplier range, keep the values they had.
    CannonLayer* duelStation(int room) {
        GameScene::cGameType = 2;
        HallBase::RoomType = room;
        GameScene::bRobotPos[0] = true;
        return add();
    }
    CannonLayer* add() {
        // The scene holds the layer once it is added. Tests that build several stations remove
        // each one before creating the next.
        CannonLayer* layer = CannonLayer::create();
        director()->getRunningScene()->addChild(layer);
        return layer;
    }
    // Seconds of frames at 60 a second.
    void wait(float seconds) { driver.step(static_cast<int>(seconds * 60 + 0.5f)); }
    // Every draw from now on is `d`; returns the engine value the rules see.
    static float holdDraws(double d) {
        // The raw source works in steps of 1/2^31, so d = 0.5 becomes 1073741824. The float that
        // comes back from uniform01() is what tests must use for expected values, since it went
        // through the same rounding as the draws in the rules.
        const long raw = static_cast<long>(d * 2147483648.0);
        // The number is captured by value because the source stays installed after this function
        // returns, until setRawSource(nullptr) is called.
        Random::setRawSource([raw] { return raw; });
        return Random::uniform01();
    }
    // Also runs when an ASSERT leaves a test early, so a held draw cannot leak into the next test.
    ~RobotSeatsTest() override { Random::setRawSource(nullptr); }
};

// One row of a coin table. A band starts one above the upTo of the row before it, and a draw d
// inside it gives trunc(d x span + base) coins. In room 90, {9, 15000, 30000} covers r from 2 to
// 9, and d = 0.025 gives about 30375.
struct Band {
    int upTo;  // the last r (0..99) of the band
    float span, base;
};

TEST_F(RobotSeatsTest, WalletsAndCannonsAreDealtByRoom) {
    struct Case {
        int room;
        int coinsLow, coinsHigh, indexLow, indexHigh, playerIndex;
    };
    // The upper coin limit is exclusive while the upper cannon index is inclusive. A playerIndex
    // of -1 means that the room draws the player's cannon, so it is not compared.
    const Case cases[] = {
        {90, 1000, 50000, 2, 7, -1},
        {91, 50000, 200000, 7, 9, 6},
        {92, 200000, 500000, 9, 17, 10},
        {93, 500000, 10000000, 10, 19, 10},
    };
    for (const Case& c : cases) {
        // Draws are free here, so eight stations per room sample the ranges. The edges themselves
        // are covered by the band test below.
        for (int round = 0; round < 8; ++round) {
            CannonLayer* layer = matchStation(c.room);
            for (int s : {0, 2, 3}) {
                EXPECT_GE(CannonLayer::RobotMoney[s], c.coinsLow) << c.room;
                EXPECT_LT(CannonLayer::RobotMoney[s], c.coinsHigh) << c.room;
                const int index = layer->robotSeat(s).cannonIndex;
                EXPECT_GE(index, c.indexLow) << c.room;
                EXPECT_LE(index, c.indexHigh) << c.room;
                ASSERT_NE(layer->robotSeat(s).cannon, nullptr);
                // Even seats stand at robotPos1 and odd ones at robotPos2, so seats 0 and 2 share
                // an x and seat 3 has the other.
                EXPECT_EQ(layer->robotSeat(s).cannon->getPositionX(),
                          s % 2 == 0 ? CannonLayer::robotPos1 : CannonLayer::robotPos2);
            }
            // Seat 1 is the player's and must not receive a robot cannon.
            EXPECT_EQ(layer->robotSeat(1).cannon, nullptr);
            if (c.playerIndex >= 0) { EXPECT_EQ(CannonLayer::_type, c.playerIndex); }
            layer->removeFromParent();
        }
    }
    // A poor player in the first room: cannon 2 (index 1), the robots cannon index 3.
    setFile("quzer.txt", 5000);
    // The balance is lowered before the station is created because dealing depends on it: the
    // robots get index 3 where room 90 otherwise draws from 2 to 7.
    CannonLayer* poor = matchStation(90);
    EXPECT_EQ(CannonLayer::_type, 1);
    EXPECT_EQ(poor->robotSeat(0).cannonIndex, 3);
    EXPECT_EQ(CannonLayer::iMoneyJiangchi, 5000);
}

// Each room's coin bands at both edges of every band (r = the draw x 100), with the robots'
// cannon index and the player's, every draw held at the same value d.
TEST_F(RobotSeatsTest, MatchRobotCoinsAndCannonsFollowTheRoomsBandsAtTheirEdges) {
    struct Room {
        int room;
        std::vector<Band> bands;
        float indexSpan, indexBase;
        int playerIndex;  // -1: drawn as trunc(d x 3.99 + 1)
    };
    const Room rooms[] = {
        {90,
         {{1, 10000, 40000},
          {9, 15000, 30000},
          {19, 15000, 20000},
          {39, 10000, 10000},
          {79, 7000, 3000},
          {99, 2000, 1000}},
         5.99f,
         2,
         -1},
        {91,
         {{1, 20000, 180000},
          {9, 30000, 150000},
          {19, 35000, 120000},
          {49, 50000, 100000},
          {79, 50000, 70000},
          {99, 50000, 50000}},
         2.99f,
         7,
         6},
        {92, {{19, 90000, 410000}, {49, 90000, 320000}, {79, 90000, 280000}, {99, 80000, 200000}},
         8.99f,
         9,
         10},
        {93,
         {{1, 7000000, 3000000},
          {6, 2000000, 1000000},
          {19, 2000000, 800000},
          {49, 1000000, 700000},
          {79, 400000, 600000},
          {99, 300000, 500000}},
         9.99f,
         10,
         10},
    };
    deepshot::test::addBlankPicture("img/style_num_5.png", 36 * 11, 44);  // the seats' counters
    for (const Room& room : rooms) {
        int first = 0;
        for (const Band& band : room.bands) {
            // Testing the first and last r of each band catches a limit that is off by one. The
            // third band of room 90, for instance, is tried at 10 and 19.
            for (int r : {first, band.upTo}) {
                SCOPED_TRACE(::testing::Message() << "room " << room.room << " r " << r);
                // Half a step is added so that d lies in the middle of its hundredth. For r = 19,
                // d is 0.195 and d x 100 is 19.5, which truncates to 19 whatever the last float
                // digit is.
                const float d = holdDraws((r + 0.5) / 100);
                CannonLayer* layer = matchStation(room.room);
                // The held draw is needed only while the station deals its seats, so normal draws
                // return before the checks.
                Random::setRawSource(nullptr);
                // In room 91 at r = 49, d is 0.495: coins are 50000 x 0.495 + 100000 = 124750, and
                // the index is trunc(2.99 x 0.495 + 7) = 8.
                const int coins = static_cast<int>(d * band.span + band.base);
                const int index = static_cast<int>(d * room.indexSpan + room.indexBase);
                for (int s : {0, 2, 3}) {
                    EXPECT_EQ(CannonLayer::RobotMoney[s], coins) << s;
                    // The counter on screen is checked along with the stored amount, since the two
                    // are kept separately and must agree from the start.
                    EXPECT_EQ(CannonLayer::GameCoinLabel[s]->getString(), std::to_string(coins));
                    EXPECT_EQ(layer->robotSeat(s).cannonIndex, index) << s;
                    EXPECT_EQ(layer->robotSeat(s).cannon->kind, index) << s;
                }
                EXPECT_EQ(CannonLayer::_type, room.playerIndex >= 0
                                                  ? room.playerIndex
                                                  : static_cast<int>(d * 3.99f + 1));
                layer->removeFromParent();
            }
            first = band.upTo + 1;
        }
    }
}

// Area and laser levels (the same) by the robot's IQ at the edges of j = trunc(d x 50).
TEST_F(RobotSeatsTest, SkillLevelsFollowTheRobotsIq) {
    struct Case {
        int iq, j, level;
    };
    // Each pair of neighbouring j values straddles a limit. For IQ 1, levels 0, 1 and 2 start at j
    // = 0, 30 and 45, which is 60, 30 and 10 percent of the draws. A higher IQ moves the levels
    // up, and IQ 3 never gets below 2.
    const Case cases[] = {
        {1, 0, 0},  {1, 29, 0}, {1, 30, 1}, {1, 44, 1}, {1, 45, 2}, {1, 49, 2},
        {2, 4, 0},  {2, 5, 1},  {2, 14, 1}, {2, 15, 2}, {2, 34, 2}, {2, 35, 3},
        {2, 44, 3}, {2, 45, 4}, {3, 0, 2},  {3, 9, 2},  {3, 10, 3}, {3, 24, 3},
        {3, 25, 4}, {3, 49, 4},
    };
    for (const Case& c : cases) {
        // Aims at the middle of the step: j = 29 gives d = 0.59, and 0.59 x 50 = 29.5 truncates to
        // 29.
        holdDraws((c.j + 0.5) / 50);
        CannonLayer* layer = matchStation(90, c.iq);
        Random::setRawSource(nullptr);
        for (int s : {0, 2, 3}) {
            EXPECT_EQ(layer->robotSeat(s).areaLevel, c.level) << c.iq << " j " << c.j;
            EXPECT_EQ(layer->robotSeat(s).laserLevel, c.level) << c.iq << " j " << c.j;
        }
        layer->removeFromParent();
    }
}

// The duel opponent by room: coins and diamonds from one draw each, a fixed cannon index that
// the player shares, and skill levels 0, 2 or 4 at the edges of j = trunc(d x 50).
TEST_F(RobotSeatsTest, TheDuelOpponentIsDealtByRoom) {
    struct Room {
        int room;
        float coinSpan, coinBase, diamondSpan, diamondBase;
        int index;
    };
    const Room rooms[] = {{60, 15000, 15000, 500, 100, 3},
                          {61, 100000, 50000, 1500, 500, 5},
                          {62, 200000, 200000, 2500, 1000, 8},
                          {63, 1000000, 500000, 3500, 5000, 9}};
    // Pairs of j and expected level, on both sides of the limits at 10 and 20. Odd levels do not
    // occur in a duel.
    const std::pair<int, int> levels[] = {{0, 0}, {9, 0}, {10, 2}, {19, 2}, {20, 4}, {49, 4}};
    for (const Room& room : rooms) {
        for (const auto& [j, level] : levels) {
            SCOPED_TRACE(::testing::Message() << "room " << room.room << " j " << j);
            const float d = holdDraws((j + 0.5) / 50);
            CannonLayer* layer = duelStation(room.room);
            Random::setRawSource(nullptr);
            // In room 61 at j = 49, d is 0.99, so the opponent gets 149000 coins and 1985
            // diamonds.
            EXPECT_EQ(CannonLayer::RobotMoney[0], static_cast<int>(d * room.coinSpan + room.coinBase));
            EXPECT_EQ(CannonLayer::RobotDiamond[0],
                      static_cast<int>(d * room.diamondSpan + room.diamondBase));
            EXPECT_EQ(layer->robotSeat(0).cannonIndex, room.index);
            EXPECT_EQ(CannonLayer::_type, room.index);
            EXPECT_EQ(layer->robotSeat(0).areaLevel, level);
            EXPECT_EQ(layer->robotSeat(0).laserLevel, level);
            layer->removeFromParent();
        }
    }
}

// A refill pays kRobotTopUp[trunc(d x 5.99)]: every one of the six, 5,000,000 included.
TEST_F(RobotSeatsTest, ARefillPaysTheTopUpOfItsDraw) {
    // The draws sit on both sides of each multiple of 1/5.99. For the first, 0.1669 x 5.99 =
    // 0.9997 picks entry 0 and 0.1670 x 5.99 = 1.0003 picks entry 1. The largest draw gives 5.99
    // at most, so the index stays below 6.
    const std::pair<double, int> cases[] = {
        {0.0, 60000},      {0.1669, 60000},   {0.1670, 200000},  {0.3338, 200000},
        {0.3340, 350000},  {0.5008, 350000},  {0.5009, 800000},  {0.6677, 800000},
        {0.6679, 1800000}, {0.8347, 1800000}, {0.8348, 5000000}, {0.99999, 5000000},
    };
    for (int room : {90, 63}) {
        CannonLayer* layer = room == 63 ? duelStation(room) : matchStation(room);
        for (const auto& [d, topUp] : cases) {
            // The leftover 7 shows that a refill is added to the coins and does not replace them.
            // The waiting flags are set by hand so that AddRobotMoney can be called without
            // running out the delay.
            CannonLayer::RobotMoney[0] = 7;
            layer->robotSeat(0).waitingTopUp = layer->robotSeat(0).broke = true;
            holdDraws(d);
            layer->AddRobotMoney(0);
            Random::setRawSource(nullptr);
            EXPECT_EQ(CannonLayer::RobotMoney[0], 7 + topUp) << room << " d " << d;
            EXPECT_FALSE(layer->robotSeat(0).waitingTopUp);
        }
        layer->removeFromParent();
    }
}

// A pause's multiplier step: up by one for a draw below one half, else down by one, within the
// room's range (low .. high - 1).
TEST_F(RobotSeatsTest, AMultiplierStepGoesOneUpOrDownWithinTheRoom) {
    struct Case {
        int index, low, high;
        double d;
        int after;
    };
    // At either end the step is dropped and does not wrap: index 19 stays at 19 with a high of 20,
    // and index 3 stays at 3 with a low of 3.
    const Case cases[] = {
        {5, 1, 20, 0.49, 6}, {5, 1, 20, 0.5, 4}, {19, 1, 20, 0.1, 19}, {1, 1, 20, 0.9, 1},
        {7, 3, 8, 0.2, 7},   {3, 3, 8, 0.7, 3},  {6, 3, 8, 0.0, 7},
    };
    for (const Case& c : cases) {
        CannonLayer* layer = matchStation(90);
        // Set after the station exists because matchStation() writes its own range of 1 to 20. The
        // step reads the range when it is taken.
        HallBase::sceneLowPao = c.low;
        HallBase::sceneHighPao = c.high;
        layer->robotSeat(0).cannonIndex = static_cast<int8_t>(c.index);
        holdDraws(c.d);
        layer->changeRobotBase(0);
        Random::setRawSource(nullptr);
        EXPECT_EQ(layer->robotSeat(0).cannonIndex, c.after) << c.index << " d " << c.d;
        // The cannon shown has to follow the new index, or the picture and the price of a shot
        // would differ.
        EXPECT_EQ(layer->robotSeat(0).cannon->kind, c.after);
        layer->removeFromParent();
    }
}

TEST_F(RobotSeatsTest, AShotCostsTheMultiplierTimesTheSkillFactor) {
    CannonLayer* layer = matchStation(90);
    // A local seat is enough, since the cost is worked out from the seat passed in and no seat of
    // the layer is touched.
    CannonLayer::RobotSeat seat;
    seat.cannonIndex = 5;  // multiplier 10
    seat.areaLevel = 2;
    seat.laserLevel = 4;
    int kind = -1;
    EXPECT_EQ(layer->robotShotCost(seat, &kind), 10);
    EXPECT_EQ(kind, 5);
    seat.vipUp = true;
    EXPECT_EQ(layer->robotShotCost(seat, &kind), 10);
    // The VIP cannon changes the bullet kind to 30 but keeps the plain price.
    EXPECT_EQ(kind, 30);
    seat.vipUp = false;
    seat.areaUp = true;
    // Area level 2 uses the third fwp_yb entry written by the fixture, 13, and its kind is 20 + 2.
    EXPECT_EQ(layer->robotShotCost(seat, &kind), 10 * 13);
    EXPECT_EQ(kind, 22);
    seat.areaUp = false;
    seat.laserUp = true;
    // Laser level 4 uses the fifth jgp_yb entry, 25, and its kind is 25 + 4. The area flag was
    // cleared first, so one skill is up at a time.
    EXPECT_EQ(layer->robotShotCost(seat, &kind), 10 * 25);
    EXPECT_EQ(kind, 29);
}

TEST_F(RobotSeatsTest, CoinsEqualToTheCostShootFewerMakeTheSeatBrokeUntilItsRefill) {
    struct Case {
        int iq;
        float delay;  // 0: never refilled
    };
    for (const Case& c : {Case{1, 11}, Case{2, 8}, Case{3, 5}, Case{4, 0}}) {
        CannonLayer* layer = matchStation(90, c.iq);
        const int cost = CannonLayer::cBeiShu[layer->robotSeat(0).cannonIndex];
        // Exactly the price of one shot: the first shot must go through and leave 0, and the
        // second must be refused. It is the refused attempt that marks the seat broke and starts
        // the refill delay.
        CannonLayer::RobotMoney[0] = cost;
        EXPECT_EQ(layer->RobotshootTo(Vec2(500, 300), 0), 1) << c.iq;
        EXPECT_EQ(CannonLayer::RobotMoney[0], 0);
        EXPECT_EQ(layer->getWeapon()->bulletsInFlight(0), 1u);
        EXPECT_EQ(layer->RobotshootTo(Vec2(500, 300), 0), 0);
        EXPECT_TRUE(layer->robotSeat(0).broke);
        EXPECT_TRUE(layer->robotSeat(0).brokeMarker->isVisible());
        if (c.delay > 0) {
            // The two waits stop a tenth of a second before and after the delay, so a refill that
            // is early or late by more than that fails.
            wait(c.delay - 0.1f);
            EXPECT_TRUE(layer->robotSeat(0).waitingTopUp) << c.iq;
            wait(0.2f);
            EXPECT_FALSE(layer->robotSeat(0).waitingTopUp) << c.iq;
            EXPECT_FALSE(layer->robotSeat(0).brokeMarker->isVisible());
            const std::set<int> topUps(std::begin(CannonLayer::kRobotTopUp),
                                       std::end(CannonLayer::kRobotTopUp));
            // The seat had 0 coins, so its amount after the refill has to be exactly one of the
            // table's entries.
            EXPECT_TRUE(topUps.count(CannonLayer::RobotMoney[0])) << CannonLayer::RobotMoney[0];
        } else {
            // 15 seconds is longer than the slowest refill of 11, so a seat of IQ 4 that is still
            // waiting then is taken as one that gets none.
            wait(15);
            EXPECT_TRUE(layer->robotSeat(0).waitingTopUp);
            EXPECT_EQ(CannonLayer::RobotMoney[0], 0);
        }
        layer->removeFromParent();
    }
}

TEST_F(RobotSeatsTest, TwoBrokeSeatsAreRefilledOnTheirOwnDelays) {
    CannonLayer* layer = matchStation(90);
    // The IQs are changed after the seats were dealt, so the delays below depend on the values in
    // force once a seat goes broke and not on those at creation.
    GameScene::cRobotIQ[0] = 1;  // 11 s
    GameScene::cRobotIQ[2] = 3;  // 5 s
    CannonLayer::RobotMoney[0] = CannonLayer::RobotMoney[2] = 0;
    // With 0 coins the attempt is refused and starts the wait at once. Seat 0 is due at 11 s, and
    // seat 2, broke 2 s later, at 7 s. Checking at 7.2 s and 11.2 s shows that the second wait
    // neither restarts nor shortens the first.
    layer->RobotshootTo(Vec2(500, 300), 0);
    wait(2);
    layer->RobotshootTo(Vec2(500, 300), 2);
    wait(5.2f);  // 7.2 s after the first
    EXPECT_TRUE(layer->robotSeat(0).waitingTopUp);
    EXPECT_FALSE(layer->robotSeat(2).waitingTopUp);
    wait(4);  // 11.2 s
    EXPECT_FALSE(layer->robotSeat(0).waitingTopUp);
}

TEST_F(RobotSeatsTest, TheDuelOpponentPaysDiamondsForAreaAndLaserButNotTheVipCannon) {
    CannonLayer* layer = duelStation(61);
    EXPECT_EQ(layer->robotSeat(0).cannonIndex, 5);
    EXPECT_EQ(CannonLayer::_type, 5);
    ASSERT_NE(layer->robotSeat(0).cannon, nullptr);
    EXPECT_TRUE(layer->robotSeat(0).cannon->isTopCannon());
    CannonLayer::RobotDiamond[0] = 25;
    // The last argument picks the skill: 0 for area, 1 for laser, 2 for the VIP cannon. Area and
    // laser take 10 diamonds each when switched on, so 25 goes to 15 and then to 5, while the VIP
    // cannon leaves it at 5.
    layer->changeRobotEx(0, true, 0);
    EXPECT_EQ(CannonLayer::RobotDiamond[0], 15);
    layer->changeRobotEx(0, false, 66);
    layer->changeRobotEx(0, true, 1);
    EXPECT_EQ(CannonLayer::RobotDiamond[0], 5);
    EXPECT_EQ(layer->robotSeat(0).cannon->kind, 25 + layer->robotSeat(0).laserLevel);
    layer->changeRobotEx(0, true, 2);
    EXPECT_EQ(CannonLayer::RobotDiamond[0], 5);
    EXPECT_EQ(layer->robotSeat(0).cannon->kind, 30);
    // The price of 10 is more than the 5 left, so the rest is taken and the count stops at 0.
    layer->changeRobotEx(0, true, 0);
    EXPECT_EQ(CannonLayer::RobotDiamond[0], 0);  // never below zero
    // Switching off with 66 returns the cannon to the kind of the seat's index, which is 5 in this
    // room.
    layer->changeRobotEx(0, false, 66);
    EXPECT_EQ(layer->robotSeat(0).cannon->kind, 5);
    // Broke in a duel: refilled after 5 s.
    CannonLayer::RobotMoney[0] = 0;
    layer->RobotshootTo(Vec2(500, 300), 0);
    wait(4.9f);
    EXPECT_TRUE(layer->robotSeat(0).waitingTopUp);
    wait(0.2f);
    EXPECT_FALSE(layer->robotSeat(0).waitingTopUp);
}

TEST_F(RobotSeatsTest, RobotsAimFromTheirSeats) {
    CannonLayer* layer = matchStation(90);
    const float h = director()->getWinSize().height;
    // A target straight above the cannon, at the same x, gives angle 0.
    layer->aimAtRobot(Vec2(CannonLayer::robotPos1, 300), 0);
    EXPECT_NEAR(layer->cannonAngle, 0, 0.01);
    // Seats 2 and 3 aim from the top edge and seats 0 and 1 from the bottom, so the same sideways
    // offset turns the sign. A target 100 across and 150 from the edge gives 45 degrees when the
    // pivot is 50 in from that edge: 100 across and 150 - 50 = 100 along.
    layer->aimAtRobot(Vec2(CannonLayer::robotPos2 + 100, h - 150), 3);
    EXPECT_NEAR(layer->cannonAngle, -45, 0.01);
    layer->aimAtRobot(Vec2(CannonLayer::robotPos1 + 100, h - 150), 2);
    EXPECT_NEAR(layer->cannonAngle, -45, 0.01);
    layer->aimAtRobot(Vec2(CannonLayer::robotPos2 + 100, 150), 1);
    EXPECT_NEAR(layer->cannonAngle, 45, 0.01);
}

}  // namespace
