// The per-hit figures of the balance lab: the exact ones against figures worked out by hand from
// the tables, the simulated ones against the exact ones, and the lab's hits against the game's
// own catch path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/Random.h"
#include "balance/CatchTable.h"
#include "balance/HitLab.h"
#include "data/PlayerPrefs.h"
#include "fish/FishCatch.h"
#include "fish/FishReward.h"
#include "game/game/PlaySceneFixture.h"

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
        {"rich, kind 0: 48.5 % / 2 x 2", {"single", 2, "wealthy"}, 0, 48.5},
        {"rich, 5000+: (0.7 / 2 + 0.3) x 48.5 % x 2", {"single", 2, "wealthy 5000+"}, 0, 63.05},
        {"rich in a match, kind 17: 9.688 % / 2 x 10", {"match", 1, "wealthy"}, 17, 48.44},
        {"rich, boss 24, 5000+: 0.65 x 0.3 % x 250", {"match", 1, "wealthy 5000+"}, 24, 48.75},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(HitLab::expectedReturn(c.condition, c.kind) * 100, c.percent, 0.01) << c.what;

    // The first room spends 30 % of its time in period 1 and the rest in period 2; the others
    // 15 %, 45 % and 40 % in periods 1, 2 and 3.
    EXPECT_NEAR(HitLab::roomReturn(0, 0) * 100, 0.3 * 103 + 0.7 * 97, 0.01);
    EXPECT_NEAR(HitLab::roomReturn(2, 0) * 100, 0.15 * 103 + 0.45 * 97 + 0.4 * 95, 0.01);
    EXPECT_NEAR(HitLab::roomReturn(11, 0), HitLab::roomReturn(2, 0), 1e-12);

    EXPECT_NEAR(HitLab::roomReturn(2, 0, "wealthy 5000+") * 100,
                0.65 * (0.15 * 103 + 0.45 * 97 + 0.4 * 95), 0.01);
    EXPECT_NEAR(HitLab::ordinaryReturn({"match", 1, "plain"}) * 100, 96.88, 0.01);

    // The double-time fish: no chance below 35 highest cannons in the pool, then 0.15 % doubled
    // above 200 of them.
    EXPECT_EQ(HitLab::doubleTimeFishChance(2, 1, 34), 0);
    EXPECT_NEAR(HitLab::doubleTimeFishChance(2, 3, 250), 0.3, 1e-6);
}

// A caught disc pays every live member of its group; a net or beam costs one multiplier more
// than the fish it tries.
TEST(HitLabTest, DiscChainsAndSkillNets) {
    struct Disc {
        int kind, members, alive;
        double percent;
    };
    const HitLab::Condition plain{"single", 2, "plain"};
    for (const Disc& d : {Disc{32, 3, 3, 3.588 * 9 * 3}, Disc{34, 3, 3, 5.382 * 6 * 3},
                          Disc{35, 4, 4, 2.018 * 12 * 4}, Disc{36, 5, 5, 1.291 * 15 * 5},
                          Disc{36, 5, 2, 1.291 * 15 * 2}, Disc{36, 5, 9, 1.291 * 15 * 5},
                          Disc{41, 4, 1, 2.018 * 12}, Disc{42, 5, 5, 1.291 * 15 * 5}}) {
        EXPECT_EQ(HitLab::discMembers(d.kind), d.members) << d.kind;
        EXPECT_NEAR(HitLab::discChainReturn(plain, d.kind, d.alive) * 100, d.percent, 0.001)
            << d.kind << " with " << d.alive << " alive";
    }
    EXPECT_EQ(HitLab::discMembers(5), 1);
    EXPECT_NEAR(HitLab::discChainReturn(plain, 5, 3) * 100, 96.999, 0.001) << "no chain";

    EXPECT_DOUBLE_EQ(HitLab::skillShotReturn(0.97, 0), 0) << "a net that tries nothing";
    EXPECT_DOUBLE_EQ(HitLab::skillShotReturn(0.97, 1), 0.485);
    EXPECT_DOUBLE_EQ(HitLab::skillShotReturn(0.97, 4), 0.776);
    EXPECT_DOUBLE_EQ(HitLab::skillShotReturn(0.97, 9), 0.873);
}

// The server's table replaces the player's match chances: its rows are the table's chances.
TEST(HitLabTest, AServerTableGivesTheMatchRows) {
    CatchTable table;
    for (int i = 0; i < FishCatch::kRates; ++i) {
        table.minus[i] = FishCatch::modeRates[i] / 2;
        table.plus[i] = FishCatch::modeRates[i] * 1.5f;
    }
    table.plusShare = 20;
    const std::vector<HitLab::Condition> list = HitLab::conditions(&table);
    ASSERT_EQ(list.size(), HitLab::conditions().size() + 2);
    EXPECT_NEAR(HitLab::ordinaryReturn(list[list.size() - 2]) * 100, 48.44, 0.01);
    EXPECT_NEAR(HitLab::ordinaryReturn(list.back()) * 100, 145.32, 0.01);
    // Robots keep the built-in table whatever the server says.
    CatchInputs robot = HitLab::inputsFor(list.back(), 0);
    robot.seat = 1;
    EXPECT_FLOAT_EQ(FishCatch::chanceFor(robot), FishCatch::modeRates[0]);
}

TEST(HitLabTest, EveryRowIsSimulatedOnItsOwnStream) {
    // Rows are independent, so about one in twenty lies outside its 95 % interval by chance;
    // four half-widths hold them all, while a wrong chance or payout moves a row by many.
    constexpr long long kDraws = 100000;
    const std::vector<HitLab::Row> rows = HitLab::measure(kDraws, 11, 3);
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
    EXPECT_NE(HitLab::measure(kDraws, 12)[5].simulated.mean, rows[5].simulated.mean);
    // However many processes share the rows, every row is the same.
    for (int jobs : {1, 4}) {
        const std::vector<HitLab::Row> again = HitLab::measure(kDraws, 11, jobs);
        ASSERT_EQ(again.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            ASSERT_EQ(again[i].simulated.mean, rows[i].simulated.mean)
                << jobs << " jobs, row " << i;
            ASSERT_EQ(again[i].simulated.halfWidth, rows[i].simulated.halfWidth) << i;
        }
    }
}

class LabAndGameTest : public PlayTest {};

TEST_F(LabAndGameTest, TheLabHitsAsTheGameDecides) {
    struct Case {
        HitLab::Condition condition;
        int kind;
    };
    for (const Case& c : {Case{{"single", 2, "plain"}, 5}, Case{{"single", 3, "plain"}, 25},
                          Case{{"match", 1, "plain"}, 18}, Case{{"single", 1, "novice"}, 8},
                          Case{{"single", 2, "double time"}, 16}, Case{{"single", 2, "wealthy"}, 3},
                          Case{{"match", 1, "wealthy 5000+"}, 12}}) {
        const CatchInputs inputs = HitLab::inputsFor(c.condition, c.kind);
        setFile("quzer.txt", inputs.coins);
        GameScene::cGameType = static_cast<int8_t>(c.condition.mode == "match" ? 1 : 0);
        StaticFunc::isXinshouTime = c.condition.rule == "novice";
        StaticFunc::isDoubleTime = c.condition.rule == "double time";
        std::vector<int> game, lab;
        Random::seed(21);
        for (int i = 0; i < 3000; ++i) {
            int bonus = 0;
            const bool caught =
                FishCatch::ifCatchJ(c.kind, c.kind, 4, inputs.cannonValue, c.condition.period);
            game.push_back(caught ? FishReward::payoutFor(c.kind, 1, &bonus) : -1);
        }
        Random::seed(21);
        const HitLab::PreparedHit in = HitLab::prepare(inputs);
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

// The same figures through the game's own entry point for a hit: the fish asks the catch with
// the fish layer's period and the cannon level's multiplier, and a catch credits the wallet. The
// draw R is held just under and just over the lab's chance, so a wrong period, cannon or payout
// in the game shows.
class LabThroughTheFishTest : public PlaySceneTest {};

TEST_F(LabThroughTheFishTest, BeCaughtDecidesAndPaysAsTheLabSays) {
    FishCatch::chanceSource = &FishCatch::catchChance;
    StaticFunc::isXinshouTime = StaticFunc::isDoubleTime = false;
    PlayerPrefs::setInt("firstxinshou", 2);
    struct Case {
        int period, kind, cannonLevel;
    };
    const Case cases[] = {{1, 5, 5},  {2, 5, 9},  {3, 5, 15}, {2, 17, 15},
                          {3, 23, 3}, {1, 24, 5}, {2, 32, 0}, {3, 30, 19}};
    for (const Case& c : cases) {
        SCOPED_TRACE("period " + std::to_string(c.period) + ", kind " + std::to_string(c.kind) +
                     ", cannon level " + std::to_string(c.cannonLevel));
        FishLayer::fishlayerPeriod = c.period;
        const HitLab::PreparedHit lab =
            HitLab::prepare(HitLab::inputsFor({"single", c.period, "plain"}, c.kind));
        ASSERT_GE(lab.fixedPay, 0);
        const int multiplier = CannonLayer::cBeiShu[c.cannonLevel];
        for (const bool under : {true, false}) {
            const double r = lab.chance * (under ? 0.9999 : 1.0001) / 100;
            Random::setRawSource([r] { return static_cast<long>(r * 2147483648.0); });
            setFile("quzer.txt", 100000);
            Fish* fish = addFish(c.kind, tide::Vec2(400, 300));
            const bool caught =
                fish->beCaught(false, static_cast<char>(c.cannonLevel), false, false, 4, false);
            Random::setRawSource(nullptr);
            EXPECT_EQ(caught, under) << (under ? "R just under the chance" : "R just over it");
            EXPECT_EQ(StaticFunc::getInstance()->getFileData("quzer.txt"),
                      100000 + (under ? lab.fixedPay * multiplier : 0));
            if (caught) EXPECT_EQ(fish->payout, lab.fixedPay * multiplier);
            driver.step();
        }
    }
}
