#include "balance/HitLab.h"

#include <algorithm>
#include <cmath>

#include "fish/FishLayer.h"

namespace HitLab {

namespace {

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
    return chance / 100.0 * FishReward::payoutUnits(kind).mean;
}

bool hit(const CatchInputs& in, int* paid) {
    *paid = 0;
    if (!FishCatch::attempt([&](float) { return FishCatch::chanceFor(in); })) return false;
    int bonus = 0;
    *paid = FishReward::payoutFor(in.kind, static_cast<int>(in.cannonValue), &bonus);
    return true;
}

std::vector<Estimate> simulate(const Condition& condition, long long draws) {
    const std::vector<KindOfIndex>& all = kinds();
    struct Sums {
        int kind;
        float chance;
        int fixedPay;  // -1: the payout is drawn at every catch
        double sum = 0, squares = 0;
    };
    std::vector<Sums> sums;
    for (const KindOfIndex& k : all) {
        // The lab's shot draws nothing but R: its chance is the same at every draw, and so is
        // the payout of every kind but the odd boss.
        const FishReward::PayoutUnits units = FishReward::payoutUnits(k.kind);
        int bonus = 0;
        const int fixed = units.low == units.high ? FishReward::payoutFor(k.kind, 1, &bonus) : -1;
        sums.push_back({k.kind, FishCatch::chanceFor(inputsFor(condition, k.kind)), fixed});
    }
    for (long long i = 0; i < draws; ++i) {
        const float r = FishCatch::drawPercent();
        for (Sums& s : sums) {
            if (!FishCatch::caughtAt(s.chance, r)) continue;
            int bonus = 0;
            const double paid =
                s.fixedPay >= 0 ? s.fixedPay : FishReward::payoutFor(s.kind, 1, &bonus);
            s.sum += paid;
            s.squares += paid * paid;
        }
    }
    std::vector<Estimate> estimates;
    for (const Sums& s : sums) {
        Estimate e;
        e.draws = draws;
        if (draws > 0) {
            const double n = static_cast<double>(draws);
            e.mean = s.sum / n;
            const double variance = draws > 1 ? (s.squares - n * e.mean * e.mean) / (n - 1) : 0;
            e.halfWidth = 1.96 * std::sqrt(std::max(0.0, variance) / n);
        }
        estimates.push_back(e);
    }
    return estimates;
}

std::vector<Condition> conditions() {
    return {
        {"single", 1, "plain"},       {"single", 2, "plain"},       {"single", 3, "plain"},
        {"match", 1, "plain"},        {"duel", 1, "plain"},         {"single", 1, "novice"},
        {"single", 2, "novice"},      {"single", 1, "double time"}, {"single", 2, "double time"},
        {"single", 3, "double time"},
    };
}

std::vector<Row> measure(long long drawsPerRow) {
    std::vector<Row> rows;
    for (const Condition& condition : conditions()) {
        const std::vector<Estimate> estimates =
            drawsPerRow > 0 ? simulate(condition, drawsPerRow) : std::vector<Estimate>();
        for (size_t k = 0; k < kinds().size(); ++k) {
            const KindOfIndex& kind = kinds()[k];
            Row row;
            row.condition = condition;
            row.kind = kind;
            row.chance = FishCatch::chanceFor(inputsFor(condition, kind.kind));
            row.payout = FishReward::payoutUnits(kind.kind);
            row.expected = expectedReturn(condition, kind.kind);
            if (k < estimates.size()) row.simulated = estimates[k];
            rows.push_back(row);
        }
    }
    return rows;
}

double doubleTimeFishChance(int room, int period, double poolInHighest) {
    CatchInputs in = inputsFor({"single", period, "plain"}, 51);
    in.spawnKind = 25;
    in.room = room;
    in.highestCannon = 100;
    in.pool = static_cast<float>(poolInHighest * in.highestCannon);
    return FishCatch::chanceFor(in);
}

PeriodMix periodMix(int room) {
    PeriodMix mix;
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
