// The per-hit figures of the balance lab: the exact ones against figures worked out by hand from
// the tables, the simulated ones against the exact ones, and the lab's hits against the game's
// own catch path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/Random.h"
#include "balance/HitLab.h"
#include "fish/FishCatch.h"
#include "fish/FishReward.h"
#include "game/weapons/PlayFixture.h"

namespace {

TEST(HitLabTest, ExactReturnsMatchTheHandFigures) {
    struct Case {
        const char* what;
        HitLab::Condition condition;
        int kind;
        double percent;  // chance x payout, by hand
    };
    const Case cases[] = {
        {"period 1, kind 0: 51.5 % x 2", {"single", 1, "plain"}, 0, 103.0},
        {"period 1, kind 23: 0.858 % x 120", {"single", 1, "plain"}, 23, 102.96},
        {"period 2, kind 5: 32.333 % x 3", {"single", 2, "plain"}, 5, 96.999},
        {"period 2, kind 0: 48.5 % x 2", {"single", 2, "plain"}, 0, 97.0},
        {"period 3, kind 0: 47.5 % x 2", {"single", 3, "plain"}, 0, 95.0},
        {"match, kind 0: 48.44 % x 2", {"match", 1, "plain"}, 0, 96.88},
        {"duel, kind 17: 9.688 % x 10", {"duel", 1, "plain"}, 17, 96.88},
        {"kind 24: 0.3 % x 250", {"single", 2, "plain"}, 24, 75.0},
        {"kind 25: 0.15 % x 374.5", {"single", 3, "plain"}, 25, 56.175},
        {"double fish 30: 9.688 % x 5", {"single", 1, "plain"}, 30, 48.44},
        {"disc 36/42: 1.291 % x 15", {"single", 1, "plain"}, 36, 19.365},
        {"novice, kind 0: 1.8 x 51.5 % x 2", {"single", 1, "novice"}, 0, 185.4},
        {"double time, kind 14: 60 % x 8", {"single", 3, "double time"}, 14, 480.0},
        {"double time, kind 15: 30.3125 % x 8", {"single", 2, "double time"}, 15, 242.5},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(HitLab::expectedReturn(c.condition, c.kind) * 100, c.percent, 0.01) << c.what;

    // The first room spends 30 % of its time in period 1 and the rest in period 2; the others
    // 15 %, 45 % and 40 % in periods 1, 2 and 3.
    EXPECT_NEAR(HitLab::roomReturn(0, 0) * 100, 0.3 * 103 + 0.7 * 97, 0.01);
    EXPECT_NEAR(HitLab::roomReturn(2, 0) * 100, 0.15 * 103 + 0.45 * 97 + 0.4 * 95, 0.01);
    EXPECT_NEAR(HitLab::roomReturn(11, 0), HitLab::roomReturn(2, 0), 1e-12);

    // The double-time fish: no chance below 35 highest cannons in the pool, then 0.15 % doubled
    // above 200 of them.
    EXPECT_EQ(HitLab::doubleTimeFishChance(2, 1, 34), 0);
    EXPECT_NEAR(HitLab::doubleTimeFishChance(2, 3, 250), 0.3, 1e-6);
}

TEST(HitLabTest, EveryRowIsSimulatedOnItsOwnStream) {
    // Rows are independent, so about one in twenty lies outside its 95 % interval by chance;
    // four half-widths hold them all, while a wrong chance or payout moves a row by many.
    constexpr long long kDraws = 100000;
    const std::vector<HitLab::Row> rows = HitLab::measure(kDraws, 11);
    ASSERT_EQ(rows.size(), HitLab::conditions().size() * HitLab::kinds().size());
    int outside = 0;
    for (const HitLab::Row& r : rows) {
        const std::string what = r.condition.mode + " " + std::to_string(r.condition.period) + " " +
                                 r.condition.rule + ", kind " + r.kind.label;
        ASSERT_EQ(r.simulated.draws, kDraws) << what;
        ASSERT_GT(r.simulated.halfWidth, 0) << what;
        EXPECT_NEAR(r.simulated.mean, r.expected, 4 * r.simulated.halfWidth) << what;
        if (std::abs(r.simulated.mean - r.expected) > r.simulated.halfWidth) ++outside;
    }
    EXPECT_LT(outside, static_cast<int>(rows.size()) / 5);

    // Kinds 0 to 3 share their chance and payout: on common draws their rows would be equal.
    EXPECT_NE(rows[0].simulated.mean, rows[1].simulated.mean);
    EXPECT_NE(rows[1].simulated.mean, rows[2].simulated.mean);
    // The seed decides the table, and another seed gives other draws.
    EXPECT_EQ(HitLab::measure(kDraws, 11)[5].simulated.mean, rows[5].simulated.mean);
    EXPECT_NE(HitLab::measure(kDraws, 12)[5].simulated.mean, rows[5].simulated.mean);
}

class LabAndGameTest : public PlayTest {};

TEST_F(LabAndGameTest, TheLabHitsAsTheGameDecides) {
    setFile("quzer.txt", 100000);
    struct Case {
        HitLab::Condition condition;
        int kind;
    };
    for (const Case& c : {Case{{"single", 2, "plain"}, 5}, Case{{"single", 3, "plain"}, 25},
                          Case{{"match", 1, "plain"}, 18}, Case{{"single", 1, "novice"}, 8},
                          Case{{"single", 2, "double time"}, 16}}) {
        GameScene::cGameType = static_cast<int8_t>(c.condition.mode == "match" ? 1 : 0);
        StaticFunc::isXinshouTime = c.condition.rule == "novice";
        StaticFunc::isDoubleTime = c.condition.rule == "double time";
        std::vector<int> game, lab;
        Random::seed(21);
        for (int i = 0; i < 3000; ++i) {
            int bonus = 0;
            const bool caught = FishCatch::ifCatchJ(c.kind, c.kind, 4, 1, c.condition.period);
            game.push_back(caught ? FishReward::payoutFor(c.kind, 1, &bonus) : -1);
        }
        Random::seed(21);
        const HitLab::PreparedHit in = HitLab::prepare(HitLab::inputsFor(c.condition, c.kind));
        for (int i = 0; i < 3000; ++i) {
            int paid = 0;
            lab.push_back(HitLab::hit(in, &paid) ? paid : -1);
        }
        EXPECT_EQ(game, lab) << c.condition.rule << ", kind " << c.kind;
        EXPECT_NE(std::count(game.begin(), game.end(), -1), 3000) << "some catches";
    }
    StaticFunc::isXinshouTime = StaticFunc::isDoubleTime = false;
    GameScene::cGameType = 0;
}

}  // namespace
