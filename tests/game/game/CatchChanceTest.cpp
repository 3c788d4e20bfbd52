/*
 * Checks the chance, in percent, that a shot catches a fish, and what a catch then changes. A test
 * writes the state the calculation reads (game mode, double-time flags, coin and pool files,
 * stored counters), calls catchChance and compares the result with a table. This state is global
 * and outlives the call, so a row has to set what it depends on. An attempt can itself raise the
 * prize pool, which is why tables about the pool refill its file in each row. The last tests
 * follow onCaught into the pool, the trophies and the events it sends.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "app/GameEvents.h"
#include "app/Random.h"
#include "data/PlayerPrefs.h"
#include "fish/FishCatch.h"
#include "game/weapons/PlayFixture.h"
#include "tide/core/Director.h"
#include "tide/core/EventCustom.h"
#include "tide/core/EventDispatcher.h"

namespace {

class CatchChanceTest : public PlayTest {
  protected:
    // Static flags keep their values from one test to the next, so each test starts without server
    // tables, double time or novice period, and with an empty pool.
    CatchChanceTest() {
        GameScene::is_success_load = false;
        GameScene::is_jiafen = false;
        StaticFunc::isDoubleTime = false;
        StaticFunc::isXinshouTime = false;
        setFile("double_chi.txt", 0);
    }
    ~CatchChanceTest() override {
        GameScene::is_success_load = false;
        GameScene::is_jiafen = false;
    }
    // The highest cannon value of the test room (index 9).
    static float h() { return static_cast<float>(kRates[9]); }
};

TEST_F(CatchChanceTest, ChanceByModePeriodKindAndModifiers) {
    // Mode 0 is a single room, 1 a match and 2 a duel; seat 4 is the player's. The period comes
    // early in a row but last in the call.
    struct Case {
        const char* what;
        int mode;
        int period;
        int kind;
        int spawnKind;
        int seat;
        float cannonValue;
        bool doubleTime;
        bool novice;
        int coins;
        float chance;
    };
    // Kind 0 has 51.5 in period 1: the novice row raises it to 51.5 x 1.8 = 92.7 and the wealthy
    // row halves it to 25.75. Both match rows give 32.293 although the robot's row has 90000000
    // coins stored, so wealth does not damp a robot seat.
    const Case cases[] = {
        {"plain period 2", 0, 2, 5, 5, 4, 10, false, false, 10000, 32.333f},
        {"plain period 3", 0, 3, 23, 23, 4, 10, false, false, 10000, 0.792f},
        {"double fish index 26", 0, 1, 30, 30, 4, 10, false, false, 10000, 9.688f},
        {"disc 42 index 32", 0, 1, 42, 42, 4, 10, false, false, 10000, 1.291f},
        {"boss 25", 0, 1, 25, 25, 4, 10, false, false, 10000, 0.15f},
        {"double time small fish", 0, 2, 5, 5, 4, 10, true, false, 10000, 60},
        {"double time kind 15, period 2", 0, 2, 15, 15, 4, 10, true, false, 10000, 30.3125f},
        {"double time kind 15, period 1", 0, 1, 15, 15, 4, 10, true, false, 10000, 32.1875f},
        {"novice period", 0, 1, 0, 0, 4, 10, false, true, 10000, 51.5f * 1.8f},
        {"wealthy, small cannon", 0, 1, 0, 0, 4, 100, false, false, 90000000, 25.75f},
        {"match robot seat", 1, 1, 5, 5, 2, 10, false, false, 90000000, 32.293f},
        {"match player, no server tables", 1, 1, 5, 5, 4, 10, false, false, 10000, 32.293f},
        {"duel player, wealthy", 2, 1, 0, 0, 4, 10, false, false, 90000000, 24.22f},
    };
    for (const Case& c : cases) {
        GameScene::cGameType = static_cast<int8_t>(c.mode);
        StaticFunc::isDoubleTime = c.doubleTime;
        StaticFunc::isXinshouTime = c.novice;
        setFile("quzer.txt", c.coins);
        EXPECT_NEAR(FishCatch::catchChance(c.kind, c.spawnKind, c.seat, c.cannonValue, c.period),
                    c.chance, 1e-4)
            << c.what;
    }
}

TEST_F(CatchChanceTest, TheDoubleTimeFishFollowsThePrizePool) {
    // The chances 0.3, 0.45 and 0.75 are 2, 3 and 5 times the 0.15 listed for boss 25 above. A
    // counter of 5 still allows them; 6 cuts them to 0 unless the novice rule applies.
    struct Case {
        const char* what;
        float pool;  // in units of the room's highest cannon value
        int counter;
        int firstNovice;
        int coins;
        float chance;
    };
    const Case cases[] = {
        {"pool below 35 H", 34, 0, 0, 10000, 0},
        {"pool 250 H doubles", 250, 0, 0, 10000, 0.3f},
        {"pool 500 H triples", 500, 0, 0, 10000, 0.45f},
        {"pool 2000 H five times", 2000, 0, 0, 10000, 0.75f},
        {"counter at 5", 2000, 5, 0, 10000, 0.75f},
        {"counter above 5", 2000, 6, 0, 10000, 0},
        {"counter above 5 but the novice rule", 2000, 6, 1, 3999, 50},
        {"low coins with a small counter", 10, 0, 0, 1000, 30},
        {"low coins but the counter reached the threshold", 10, 1, 0, 1000, 0},
    };
    for (const Case& c : cases) {
        // The row's pool is scaled by the top cannon value H, so 34 stands for 34 x H, just under
        // the limit of 35 x H.
        setFile("double_chi.txt", static_cast<int>(c.pool * h()));
        PlayerPrefs::setInt("shuangbei_times_1", c.counter);
        PlayerPrefs::setInt("firstxinshou", c.firstNovice);
        setFile("quzer.txt", c.coins);
        EXPECT_NEAR(FishCatch::catchChance(51, 25, 4, 10, 2), c.chance, 1e-4) << c.what;
        EXPECT_EQ(file("double_chi.txt"), static_cast<int>(c.pool * h()) + 10)
            << "every attempt feeds the pool";
    }
}

TEST_F(CatchChanceTest, ThePrizePoolStopsAtItsLimits) {
    // Adding the shot's 10 would overflow an int; the pool has to stay at INT_MAX instead of
    // wrapping to a negative value.
    setFile("double_chi.txt", INT_MAX - 3);
    FishCatch::catchChance(51, 25, 4, 10, 2);
    EXPECT_EQ(file("double_chi.txt"), INT_MAX);
    StaticFunc::isDoubleTime = true;
    FishCatch::catchChance(5, 5, 4, 10, 2);
    EXPECT_EQ(file("double_chi.txt"), INT_MAX) << "a double-time attempt feeds it too";
    // Double time is still on from above, so the catch takes 6 x 50 = 300. Just 100 is left above
    // INT_MIN, and the subtraction has to stop there.
    setFile("double_chi.txt", INT_MIN + 100);
    FishCatch::onCaught(10, 10, 50);
    EXPECT_EQ(file("double_chi.txt"), INT_MIN) << "a double-time catch takes 300 from it";
}

// With an empty pool the double-time fish has no chance of its own: 30 is the low-coin help.
TEST_F(CatchChanceTest, LowCoinHelpNeedsTheRoomsVipLevel) {
    // The counter that ends the help differs by room: room 0 gives 30 at counter 0 and nothing at
    // 1, while room 1 still gives it at 1 but not at 2.
    struct Case {
        int room, vip, counter;
        float chance;
    };
    const Case cases[] = {
        {0, 0, 0, 30}, {0, 0, 1, 0},  {1, 0, 0, 0},  {1, 1, 0, 30},  {1, 1, 1, 30}, {1, 1, 2, 0},
        {2, 1, 0, 0},  {2, 2, 0, 30}, {3, 1, 0, 0},  {3, 2, 0, 30},  {4, 2, 0, 0},  {4, 3, 0, 30},
        {5, 2, 0, 0},  {5, 3, 0, 30}, {6, 3, 0, 0},  {6, 4, 0, 30},  {7, 3, 0, 0},  {7, 4, 0, 30},
        {8, 4, 0, 0},  {8, 5, 0, 30}, {11, 4, 0, 0}, {11, 5, 1, 30},
    };
    static int vip = 0;
    FishCatch::vipLevel = [] { return vip; };
    setFile("quzer.txt", 100);
    for (const Case& c : cases) {
        HallBase::RoomType = c.room;
        vip = c.vip;
        setFile("double_chi.txt", 0);
        // Counters are stored under the room index plus one, so room 0 uses shuangbei_times_1.
        PlayerPrefs::setInt("shuangbei_times_" + std::to_string(c.room + 1), c.counter);
        EXPECT_EQ(FishCatch::catchChance(51, 25, 4, 10, 2), c.chance)
            << "room " << c.room << ", VIP " << c.vip << ", " << c.counter << " double times";
    }
    // The hook is static; left in place, the replacement would answer later tests with the last
    // row's level.
    FishCatch::vipLevel = &StaticFunc::calVipLevel;
}

// In a single room the double-time fish and every shot during double time put the cannon's
// value into the prize pool; other shots, and every shot of a match or a duel, do not.
TEST_F(CatchChanceTest, WhichShotsFeedThePrizePool) {
    struct Case {
        int mode;
        bool doubleTime;
        int kind;
        int pool;
    };
    // Double time and the double-time fish together still add the value once: 1000 + 10 = 1010,
    // not 1020.
    const Case cases[] = {
        {0, false, 5, 1000},  {0, true, 5, 1010}, {0, false, 51, 1010}, {0, true, 51, 1010},
        {1, false, 51, 1000}, {1, true, 5, 1000}, {2, false, 51, 1000}, {2, true, 5, 1000},
    };
    for (const Case& c : cases) {
        GameScene::cGameType = static_cast<int8_t>(c.mode);
        StaticFunc::isDoubleTime = c.doubleTime;
        setFile("double_chi.txt", 1000);
        FishCatch::catchChance(c.kind, c.kind == 51 ? 25 : c.kind, 4, 10, 2);
        EXPECT_EQ(file("double_chi.txt"), c.pool)
            << "mode " << c.mode << ", kind " << c.kind << (c.doubleTime ? ", double time" : "");
    }
}

TEST_F(CatchChanceTest, WealthDampingOfTheBigCannonIsADraw) {
    setFile("quzer.txt", 90000000);
    Random::seed(7);
    int halved = 0;
    // An undamped shot has 51.5 and a halved one 25.75, so 50 tells them apart. Over 2000 draws
    // the share's standard deviation is about 0.01, which makes the tolerance roughly four of
    // them.
    for (int i = 0; i < 2000; ++i) halved += FishCatch::catchChance(0, 0, 4, 5000, 1) < 50;
    EXPECT_NEAR(halved / 2000.0, 0.7, 0.04);
}

TEST_F(CatchChanceTest, ServerTablesServeThePlayerOnlyAndATieIsNoCatch) {
    GameScene::cGameType = 1;
    // Filling the tables with 1 and 2 lets the result show which one was read: gailv_jia with
    // is_jiafen set, gailv_jian without. The 33 entries cover rate indexes 0 to 32.
    for (int i = 0; i < 33; ++i) {
        GameScene::gailv_jian[i] = 1;
        GameScene::gailv_jia[i] = 2;
    }
    GameScene::is_success_load = true;
    EXPECT_EQ(FishCatch::catchChance(5, 5, 4, 10, 1), 1);
    GameScene::is_jiafen = true;
    EXPECT_EQ(FishCatch::catchChance(5, 5, 4, 10, 1), 2);
    // Seat 0 is not the player's, so it keeps the built-in match chance although the tables are
    // loaded.
    EXPECT_NEAR(FishCatch::catchChance(5, 5, 0, 10, 1), 32.293f, 1e-4);

    // R equal to the chance is not a catch; just above it is.
    Random::seed(99);
    // Takes the first draw of seed 99. Seeding again before each ifCatchJ makes it compare the
    // same number, as long as its own draw comes first there.
    const float r = Random::fraction() * 100;
    GameScene::gailv_jia[5] = r;
    Random::seed(99);
    EXPECT_FALSE(FishCatch::ifCatchJ(5, 5, 4, 10, 1));
    GameScene::gailv_jia[5] = std::nextafter(r, 200.0f);
    Random::seed(99);
    EXPECT_TRUE(FishCatch::ifCatchJ(5, 5, 4, 10, 1));
}

// Also records the events a catch may send as name:number, in order of arrival, so one comparison
// checks kind, number and order.
class CatchEffectsTest : public CatchChanceTest {
  protected:
    CatchEffectsTest() {
        for (const char* name : {GameEvents::CALDOUBLEGOLD, GameEvents::BEGINDOUBLETIME,
                                 GameEvents::BOSSEND, GameEvents::COMMONMUSIC}) {
            tide::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
                name, [this, name](tide::EventCustom* e) {
                    events.push_back(
                        std::string(name) + ":" +
                        std::to_string(GameEvents::numberFromPayload(e->getUserData())));
                });
        }
    }
    std::vector<std::string> events;
};

TEST_F(CatchEffectsTest, DoubleTimeBossesAndTheDoubleTimeFish) {
    StaticFunc::isDoubleTime = true;
    setFile("double_chi.txt", 1000);
    FishCatch::onCaught(10, 10, 50);
    EXPECT_EQ(file("double_chi.txt"), 700) << "6 x 50 leaves the pool";
    // Off again, or the catches below would also take from the pool and send CALDOUBLEGOLD.
    StaticFunc::isDoubleTime = false;
    // Kind 51 is not treated as a boss despite its spawn kind 25: it sends BEGINDOUBLETIME alone
    // and adds no trophy, as the count of 1 after the next catch shows.
    FishCatch::onCaught(51, 25, 50);
    StaticFunc::isBossing = true;
    FishCatch::onCaught(25, 25, 50);
    EXPECT_FALSE(StaticFunc::isBossing);
    EXPECT_EQ(StaticFunc::musicIndex, 1);
    EXPECT_EQ(PlayerPrefs::getInt("bag_boss_1"), 1) << "a boss trophy for the room";
    FishCatch::onCaught(24, 24, 50);
    EXPECT_EQ(PlayerPrefs::getInt("bag_boss_1"), 1) << "only the odd boss counts";
    const std::vector<std::string> expected = {"CALDOUBLEGOLD:300", "BEGINDOUBLETIME:0",
                                               "BOSSEND:0",         "COMMONMUSIC:0",
                                               "BOSSEND:0",         "COMMONMUSIC:0"};
    EXPECT_EQ(events, expected);
}

TEST_F(CatchEffectsTest, RateIndexMapsEveryKindFamily) {
    struct Case {
        int kind, index;
    };
    // In these rows kinds 30 to 36 drop by 4 and 37 to 42 by 10, so the two families share
    // indexes: 31 and 37 both give 27, 36 and 42 both give 32. Kind 29 keeps its own number.
    for (const Case& c :
         {Case{0, 0}, Case{23, 23}, Case{24, 24}, Case{25, 25}, Case{30, 26}, Case{29, 29},
          Case{31, 27}, Case{32, 28}, Case{36, 32}, Case{37, 27}, Case{38, 28}, Case{42, 32}}) {
        EXPECT_EQ(FishCatch::rateIndex(c.kind), c.index) << c.kind;
    }
}

}  // namespace
