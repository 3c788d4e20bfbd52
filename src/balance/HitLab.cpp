/*
 * Works out what one hit on a fish returns, both exactly and by drawing. The exact figure is the
 * catch chance over 100 times the mean payout. The drawn one repeats the game's attempt through
 * prepare and hit, on the random source as it was last seeded. measure crosses conditions with
 * kinds, turns each pair into catch inputs and reseeds before each simulated row. roomReturn
 * weighs the plain exact figures of the three periods by the shares periodMix finds.
 */
#include "balance/HitLab.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/Random.h"
#include "fish/FishLayer.h"

namespace HitLab {

namespace {

// A name other than "match" and "duel" counts as a single room.
int modeNumber(const std::string& mode) {
    if (mode == "match") return 1;
    if (mode == "duel") return 2;
    return 0;
}

}  // namespace

const std::vector<KindOfIndex>& kinds() {
    static const std::vector<KindOfIndex> all = [] {
        std::vector<KindOfIndex> list;
        for (int kind = 0; kind <= 25; ++kind) list.push_back({kind, std::to_string(kind)});
        list.push_back({30, "30"});
        list.push_back({31, "31"});
        // Five labels naming both kinds, from "32/38" to "36/42"; rows carry the lower number as
        // their kind.
        for (int kind = 32; kind <= 36; ++kind)
            list.push_back({kind, std::to_string(kind) + "/" + std::to_string(kind + 6)});
        return list;
    }();
    return all;
}

CatchInputs inputsFor(const Condition& condition, int kind) {
    CatchInputs in;
    in.mode = modeNumber(condition.mode);
    in.period = condition.period;
    in.kind = kind;
    in.spawnKind = kind;
    in.seat = 4;
    in.cannonValue = 1;
    in.coins = 100000;
    in.novice = condition.rule == "novice";
    in.doubleTime = condition.rule == "double time";
    return in;
}

double expectedReturn(const Condition& condition, int kind) {
    const double chance = FishCatch::chanceFor(inputsFor(condition, kind));
    // A chance of 20 with a mean payout of 5 gives 0.2 x 5 = 1.0, the shot's cost back.
    return chance / 100.0 * FishReward::payoutUnits(kind).mean;
}

PreparedHit prepare(const CatchInputs& in) {
    PreparedHit p;
    p.kind = in.kind;
    p.chance = FishCatch::chanceFor(in);
    const FishReward::PayoutUnits units = FishReward::payoutUnits(in.kind);
    int bonus = 0;
    // Equal bounds mean the payout needs no draw, so it is taken once here for a cannon value of
    // 1. Otherwise fixedPay stays -1 and hit asks for a payout at each catch.
    if (units.low == units.high) p.fixedPay = FishReward::payoutFor(in.kind, 1, &bonus);
    return p;
}

Estimate simulate(const CatchInputs& in, long long draws) {
    const PreparedHit p = prepare(in);
    long long sum = 0, squares = 0;
    int paid = 0;
    if (p.fixedPay >= 0) {
        // Every catch pays the same: count them, without a branch on the catch.
        long long caught = 0;
        for (long long i = 0; i < draws; ++i) caught += hit(p, &paid);
        sum = caught * p.fixedPay;
        squares = caught * p.fixedPay * p.fixedPay;
    } else {
        for (long long i = 0; i < draws; ++i) {
            if (!hit(p, &paid)) continue;
            sum += paid;
            squares += static_cast<long long>(paid) * paid;
        }
    }
    Estimate e;
    e.draws = draws;
    if (draws > 0) {
        const double n = static_cast<double>(draws);
        e.mean = static_cast<double>(sum) / n;
        // Sample variance from the two running sums. Four draws with one catch paying 10 give sum
        // 10, squares 100, mean 2.5, variance (100 - 25) / 3 = 25 and a half width of 1.96 x
        // sqrt(25 / 4) = 4.9.
        const double variance =
            draws > 1 ? (static_cast<double>(squares) - n * e.mean * e.mean) / (n - 1) : 0;
        // Rounding can push a variance near zero below it; the clamp keeps the root real.
        e.halfWidth = 1.96 * std::sqrt(std::max(0.0, variance) / n);
    }
    return e;
}

long rowSeed(unsigned long long seed, int row) {
    // splitmix64 of the pair: streams of neighbouring rows and seeds start far apart on the
    // generator's cycle (srand48 keeps 32 bits of it).
    std::uint64_t z = seed * 0x9E3779B97F4A7C15ULL + static_cast<std::uint64_t>(row) + 1;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<long>(z & 0xFFFFFFFFULL);
}

std::vector<Condition> conditions() {
    return {
        {"single", 1, "plain"},       {"single", 2, "plain"},       {"single", 3, "plain"},
        {"match", 1, "plain"},        {"duel", 1, "plain"},         {"single", 1, "novice"},
        {"single", 2, "novice"},      {"single", 1, "double time"}, {"single", 2, "double time"},
        {"single", 3, "double time"},
    };
}

std::vector<Row> measure(long long drawsPerRow, unsigned long long seed) {
    std::vector<Row> rows;
    for (const Condition& condition : conditions()) {
        for (size_t k = 0; k < kinds().size(); ++k) {
            const KindOfIndex& kind = kinds()[k];
            Row row;
            row.condition = condition;
            row.kind = kind;
            row.chance = FishCatch::chanceFor(inputsFor(condition, kind.kind));
            row.payout = FishReward::payoutUnits(kind.kind);
            row.expected = expectedReturn(condition, kind.kind);
            if (drawsPerRow > 0) {
                // The row's index is the table's size before the push, so reordering conditions or
                // kinds changes the stream a row draws on. With 33 kinds, the second condition
                // starts at row 33.
                Random::seed(rowSeed(seed, static_cast<int>(rows.size())));
                row.simulated = simulate(inputsFor(condition, kind.kind), drawsPerRow);
            }
            rows.push_back(row);
        }
    }
    return rows;
}

double doubleTimeFishChance(int room, int period, double poolInHighest) {
    CatchInputs in = inputsFor({"single", period, "plain"}, 51);
    // Set after inputsFor, which copies the kind into spawnKind.
    in.spawnKind = 25;
    in.room = room;
    in.highestCannon = 100;
    in.pool = static_cast<float>(poolInHighest * in.highestCannon);
    return FishCatch::chanceFor(in);
}

PeriodMix periodMix(int room) {
    PeriodMix mix;
    // Each of the hundred draws is worth one per cent, and period 1 lands in share[0]. If 37 draws
    // give period 2, share[1] comes to 0.37.
    for (int a = 0; a < 100; ++a) mix.share[FishLayer::periodForDraw(room, a) - 1] += 0.01;
    return mix;
}

double roomReturn(int room, int kind) {
    const PeriodMix mix = periodMix(room);
    double total = 0;
    for (int period = 1; period <= 3; ++period) {
        total += mix.share[period - 1] * expectedReturn({"single", period, "plain"}, kind);
    }
    return total;
}

}  // namespace HitLab
