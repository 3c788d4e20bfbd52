#pragma once

#include <string>
#include <vector>

#include "fish/FishCatch.h"
#include "fish/FishReward.h"

// The return of one net touching one fish: for a play mode, a period and a fish kind, the chance
// of the catch times what it pays, in cannon units (1.0 = the shot's cost back). The exact figure
// comes from the game's own chance and payout functions; the simulated one draws the game's own
// attempts through the game's random source, so a fault in either shows as a disagreement.
namespace HitLab {

// Where the hit happens: the play mode and period, and the rule in force.
struct Condition {
    std::string mode;  // "single", "match", "duel"
    int period = 1;    // single rooms only
    std::string rule;  // "plain", "novice", "double time"
};

// One fish kind for every rate index (the two disc families share theirs).
struct KindOfIndex {
    int kind;
    std::string label;
};
const std::vector<KindOfIndex>& kinds();

// The shot the lab fires: the player's seat, a cannon value of 1, a wallet that neither the
// low-coin help nor the wealth damping touches.
CatchInputs inputsFor(const Condition& condition, int kind);

// Chance x mean payout, in cannon units.
double expectedReturn(const Condition& condition, int kind);

// One fish under fixed inputs, prepared once: its chance (the lab's shots never draw for the
// rich player's damping, so the chance is the same at every attempt) and, for every kind but the
// odd boss, its payout.
struct PreparedHit {
    int kind = 0;
    float chance = 0;
    int fixedPay = -1;  // -1: the payout is drawn at every catch
};
PreparedHit prepare(const CatchInputs& in);

// One hit through the game's attempt and payout: whether the fish was caught and the cannon
// units paid.
inline bool hit(const PreparedHit& p, int* paid) {
    *paid = 0;
    if (!FishCatch::attempt([&p](float) { return p.chance; })) return false;
    int bonus = 0;
    *paid = p.fixedPay >= 0 ? p.fixedPay : FishReward::payoutFor(p.kind, 1, &bonus);
    return true;
}

struct Estimate {
    double mean = 0;
    double halfWidth = 0;  // of the 95 % confidence interval
    long long draws = 0;
};
// `draws` hits of one fish under `in`, drawn from the game's random source as it stands (seed it
// first); an ordinary Monte Carlo mean of the units paid.
Estimate simulate(const CatchInputs& in, long long draws);

// The seed of the stream of draws of the table's row `row`, derived from the lab's seed: every
// row draws on a stream of its own, so the rows' estimates are independent.
long rowSeed(unsigned long long seed, int row);

struct Row {
    Condition condition;
    KindOfIndex kind;
    double chance = 0;  // percent
    FishReward::PayoutUnits payout;
    double expected = 0;
    Estimate simulated;  // draws 0: exact only
};
// The conditions reported: every period of a single room, match and duel, plain; the novice
// period and double time.
std::vector<Condition> conditions();
// The table: every kind of every condition; with `drawsPerRow` above 0, each row also simulated
// on its own stream (rowSeed of `seed` and the row's place in the table).
std::vector<Row> measure(long long drawsPerRow, unsigned long long seed);

// The double-time fish pays nothing; its catch starts double time. Its chance per hit in a
// single room (0-based) of `period`, with the prize pool at `poolInHighest` times the room's
// highest cannon, for a player who has had no double time today and neither the beginner's nor
// the low-coin help.
double doubleTimeFishChance(int room, int period, double poolInHighest);

// The share of play time a single room (0-based) spends in period 1, 2 and 3.
struct PeriodMix {
    double share[3] = {0, 0, 0};
};
PeriodMix periodMix(int room);
// The per-hit return of `kind` in a single room, its periods mixed as the room mixes them.
double roomReturn(int room, int kind);

}  // namespace HitLab
