// The catch chance and the payout as pure functions of their inputs: what the game and the
// balance lab both ask.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Random.h"
#include "fish/FishCatch.h"
#include "fish/FishReward.h"

namespace {

constexpr float kHighest = 100;  // the room's highest cannon value in these cases

// A plain shot that each case then alters: 10000 coins are far below the rich limit, and no flag
// is set. Kind 51 gets spawn kind 25, the same pair that Fish::create gives.
CatchInputs shot(int mode, int period, int kind) {
    CatchInputs in;
    in.mode = mode;
    in.period = period;
    in.kind = kind;
    in.spawnKind = kind == 51 ? 25 : kind;
    in.cannonValue = 10;
    in.coins = 10000;
    in.highestCannon = kHighest;
    in.room = 2;
    return in;
}

// Passed as the draw wherever the chance must be settled without one. The failure is not fatal, so
// a number still has to be returned and the remaining cases run.
float never() {
    ADD_FAILURE() << "no fresh draw expected";
    return 0;
}
float low() {
    return 0.69f;
}
float high() {
    return 0.70f;
}

TEST(CatchDecisionTest, ChanceByTableAndRule) {
    struct Case {
        const char* what;
        CatchInputs in;
        float (*draw)();
        float chance;
    };
    // Takes the inputs by value and returns the changed copy, so a case can be written in one
    // expression.
    auto with = [](CatchInputs in, auto change) {
        change(in);
        return in;
    };
    // All entries are equal, so a result of 7 shows that the server's table was used, whichever
    // entry was picked.
    const float served[FishCatch::kRates] = {7, 7, 7, 7, 7, 7};
    const Case cases[] = {
        {"period 2, kind 5", shot(0, 2, 5), never, 32.333f},
        {"period 1, kind 0", shot(0, 1, 0), never, 51.5f},
        {"period 3, kind 23", shot(0, 3, 23), never, 0.792f},
        {"a disc of the second family", shot(0, 1, 40), never, 5.382f},
        {"double time, kind 5", with(shot(0, 2, 5), [](auto& in) { in.doubleTime = true; }), never,
         60},
        {"double time, kind 15, period 2",
         with(shot(0, 2, 15), [](auto& in) { in.doubleTime = true; }), never, 30.3125f},
        {"double time, kind 15, period 1",
         with(shot(0, 1, 15), [](auto& in) { in.doubleTime = true; }), never, 32.1875f},
        {"novice period", with(shot(0, 1, 5), [](auto& in) { in.novice = true; }), never,
         34.333f * 1.8f},
        {"double time wins over the novice period",
         with(shot(0, 1, 5),
              [](auto& in) {
                  // With both flags set the result is double time's flat 60 and not the novice
                  // product, 34.333 * 1.8 = 61.8.
                  in.doubleTime = true;
                  in.novice = true;
              }),
         never, 60},
        {"match table", shot(1, 3, 5), never, 32.293f},
        {"duel table", shot(2, 1, 24), never, 0.3f},
        {"server table for the player",
         with(shot(1, 1, 5), [&](auto& in) { in.serverRates = served; }), never, 7},
        {"robot seat ignores the server table and wealth",
         with(shot(1, 1, 5),
              [&](auto& in) {
                  // Seat 2 gets the plain match value of 32.293: neither the served 7 nor the
                  // halving that 90000000 coins bring a player applies.
                  in.seat = 2;
                  in.serverRates = served;
                  in.coins = 90000000;
              }),
         never, 32.293f},
        {"rich player, small cannon: halved",
         with(shot(0, 2, 5), [](auto& in) { in.coins = 80000001; }), never, 32.333f / 2},
        {"80000000 coins exactly: not rich",
         with(shot(0, 2, 5), [](auto& in) { in.coins = 80000000; }), never, 32.333f},
        {"rich player, 5000 cannon, draw below 70: halved",
         with(shot(0, 2, 5),
              [](auto& in) {
                  // With a cannon of 5000 the halving depends on a draw; with the cannon of 10
                  // above it happens without one.
                  in.coins = 90000000;
                  in.cannonValue = 5000;
              }),
         low, 32.333f / 2},
        {"rich player, 5000 cannon, draw at 70: whole",
         with(shot(0, 2, 5),
              [](auto& in) {
                  // The threshold itself belongs to the upper side, so a draw of exactly 70 keeps
                  // the full 32.333.
                  in.coins = 90000000;
                  in.cannonValue = 5000;
              }),
         high, 32.333f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FishCatch::chanceFor(c.in, c.draw), c.chance, 1e-4) << c.what;
}

TEST(CatchDecisionTest, TheDoubleTimeFishFollowsPoolCounterAndHelp) {
    struct Case {
        const char* what;
        float pool;  // in highest cannon values
        int counter;
        bool firstNovice;
        int room;
        int vipLevel;
        int coins;
        float chance;
    };
    // From 35 H the base chance of 0.15 is multiplied by 2, 4 and 5 at the higher pools tested.
    // With a highest cannon of 100, 35 H is 3500, which is also where the low-coin help stops: 100
    // coins get 30, 3500 coins get nothing. The beginner rule gives 50 even with the counter at 6,
    // but ends at 4000 coins.
    const Case cases[] = {
        {"pool below 35 H", 34, 0, false, 2, 0, 10000, 0},
        {"pool at 35 H", 35, 0, false, 2, 0, 10000, 0.15f},
        {"pool 250 H doubles", 250, 0, false, 2, 0, 10000, 0.3f},
        {"pool 900 H four times", 900, 0, false, 2, 0, 10000, 0.6f},
        {"pool 2000 H five times", 2000, 0, false, 2, 0, 10000, 0.75f},
        {"counter 6 shuts it", 2000, 6, false, 2, 0, 10000, 0},
        {"counter 6, beginner in the first room", 2000, 6, true, 0, 0, 3999, 50},
        {"beginner with 4000 coins: no beginner rule", 2000, 6, true, 0, 0, 4000, 0},
        // The help asks for fewer double times than its threshold (1 or 2), so counter 6 never
        // gets it.
        {"counter 6, low coins", 0, 6, false, 0, 0, 100, 0},
        {"first room, low coins, counter 0", 0, 0, false, 0, 0, 100, 30},
        {"room 3 without the VIP level", 0, 0, false, 2, 1, 100, 0},
        {"room 3 with VIP level 2", 0, 1, false, 2, 2, 100, 30},
        {"room 3 with VIP level 2, counter at the threshold", 0, 2, false, 2, 2, 100, 0},
        {"coins at 35 H: no help", 0, 0, false, 0, 0, 3500, 0},
    };
    for (const Case& c : cases) {
        CatchInputs in = shot(0, 2, 51);
        // The table counts the pool in cannon values while the inputs take coins, so 35 becomes
        // 3500.
        in.pool = c.pool * kHighest;
        in.doubleTimesInRoom = c.counter;
        in.firstNovice = c.firstNovice;
        in.room = c.room;
        in.vipLevel = c.vipLevel;
        in.coins = c.coins;
        // Passing never also checks that no path of this fish asks for a draw.
        EXPECT_NEAR(FishCatch::chanceFor(in, never), c.chance, 1e-5) << c.what;
    }
}

TEST(CatchDecisionTest, AnAttemptDrawsFirstAndATieIsNoCatch) {
    Random::seed(5);
    // Reseeding with the same number makes the attempt below draw this very value, so the two can
    // be compared exactly.
    const float first = Random::fraction() * 100;
    Random::seed(5);
    float seen = -1;
    // Returning the drawn number as the chance makes a perfect tie, which must lose.
    EXPECT_FALSE(FishCatch::attempt([&](float r) {
        seen = r;
        return r;
    }));
    EXPECT_EQ(seen, first) << "the chance is asked after R is drawn";
    Random::seed(5);
    // nextafter gives the smallest float above r, so even the narrowest possible lead is a catch.
    EXPECT_TRUE(FishCatch::attempt([](float r) { return std::nextafter(r, 200.0f); }));
}

TEST(CatchDecisionTest, PayoutsInCannonUnits) {
    int bonus = -1;
    // Kind 10 is worth 6 units, so a cannon value of 50 pays 6 * 50 = 300.
    EXPECT_EQ(FishReward::payoutFor(10, 50, &bonus), 300);
    // For this kind the units also come back through bonus: 250 units times cannon value 10 is
    // 2500.
    EXPECT_EQ(FishReward::payoutFor(24, 10, &bonus), 2500);
    EXPECT_EQ(bonus, 250);
    EXPECT_EQ(FishReward::payoutFor(51, 10, &bonus), 0);
    EXPECT_EQ(FishReward::payoutFor(41, 10, &bonus), 120) << "a disc pays its own value";
    Random::seed(3);
    // The units of kind 25 are drawn anew on each call, so a thousand seeded draws check the
    // range, and each payment must match the bonus reported with it. The asserts stop at the first
    // bad draw.
    for (int i = 0; i < 1000; ++i) {
        const int paid = FishReward::payoutFor(25, 10, &bonus);
        ASSERT_GE(bonus, 250);
        ASSERT_LE(bonus, 500);
        ASSERT_EQ(paid, bonus * 10);
    }
    struct Case {
        int kind, low, high;
        double mean;
    };
    // The mean is a value of its own and not the middle of low and high: for kind 25 it is 374.5,
    // while the middle of 250 and 500 is 375.
    for (const Case& c : {Case{0, 2, 2, 2}, Case{23, 120, 120, 120}, Case{24, 250, 250, 250},
                          Case{25, 250, 500, 374.5}, Case{31, 4, 4, 4}, Case{51, 0, 0, 0}}) {
        const FishReward::PayoutUnits u = FishReward::payoutUnits(c.kind);
        EXPECT_EQ(u.low, c.low) << c.kind;
        EXPECT_EQ(u.high, c.high) << c.kind;
        EXPECT_DOUBLE_EQ(u.mean, c.mean) << c.kind;
    }
}

}  // namespace
