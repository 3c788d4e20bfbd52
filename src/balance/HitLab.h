#pragma once

#include <string>
#include <vector>

#include "fish/FishCatch.h"
#include "fish/FishReward.h"

struct CatchTable;

// The return of one net touching one fish: for a play mode, a period and a fish kind, the chance
// of the catch times what it pays, in cannon units (1.0 = the shot's cost back). The exact figure
// comes from the game's own chance and payout functions; the simulated one draws the game's own
// attempts through the game's random source, so a fault in either shows as a disagreement.
namespace HitLab {

// Where the hit happens: the play mode and period, and the rule in force: "plain", "novice",
// "double time", "wealthy" (a player above 80,000,000 coins: every chance halved), "wealthy 5000+"
// (the same with a cannon of 5000 or more: halved in 70 % of attempts), "table minus" and
// "table plus" (a match's server table in its two states, `serverRates`).
struct Condition {
    std::string mode;  // "single", "match", "duel"
    int period = 1;    // single rooms only
    std::string rule;
    const float* serverRates = nullptr;
};

// A rich player: the coins above which every chance is damped, and the share of attempts a
// cannon of 5000 or more is damped in (the rule's fresh draw below 70 of 100).
constexpr int kWealthyCoins = 80000000;
constexpr int kBigCannon = 5000;
constexpr double kBigCannonDampedShare = 0.70;

// One fish kind for every rate index (the two disc families share theirs).
struct KindOfIndex {
    int kind;
    std::string label;
};
const std::vector<KindOfIndex>& kinds();

// The shot the lab fires: the player's seat, a cannon value of 1 (5000 for "wealthy 5000+"), a
// wallet that neither the low-coin help nor (but for the wealthy rules) the damping touches.
CatchInputs inputsFor(const Condition& condition, int kind);

// The chance in percent averaged over the damping's draw, and chance x mean payout in cannon
// units.
double expectedChance(const Condition& condition, int kind);
double expectedReturn(const Condition& condition, int kind);

// One fish under fixed inputs, prepared once: its chance (unless a rich player's big cannon draws
// its damping at every attempt) and, for every kind but the odd boss, its payout.
struct PreparedHit {
    CatchInputs in;
    float chance = 0;
    bool drawsDamping = false;  // the chance is worked out again at every attempt
    int fixedPay = -1;          // -1: the payout is drawn at every catch
};
PreparedHit prepare(const CatchInputs& in);

// One hit through the game's attempt and payout: whether the fish was caught and the cannon
// units paid.
inline bool hit(const PreparedHit& p, int* paid) {
    *paid = 0;
    const bool caught = p.drawsDamping
                            ? FishCatch::attempt([&p](float) { return FishCatch::chanceFor(p.in); })
                            : FishCatch::attempt([&p](float) { return p.chance; });
    if (!caught) return false;
    int bonus = 0;
    *paid = p.fixedPay >= 0 ? p.fixedPay : FishReward::payoutFor(p.in.kind, 1, &bonus);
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
// period, double time, the rich player; with a server table, a match's two states under it.
std::vector<Condition> conditions(const CatchTable* table = nullptr);
// The table: every kind of every condition; with `drawsPerRow` above 0, each row also simulated
// on its own stream (rowSeed of `seed` and the row's place in the table), the rows shared out
// among `jobs` processes. The figures do not depend on `jobs`.
std::vector<Row> measure(long long drawsPerRow, unsigned long long seed, int jobs = 1,
                         const CatchTable* table = nullptr);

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
// The per-hit return of `kind` in a single room, its periods mixed as the room mixes them, under
// `rule` ("plain", "wealthy" or "wealthy 5000+").
double roomReturn(int room, int kind, const std::string& rule = "plain");
// The mean per-hit return of the ordinary kinds 0..23 under `condition`.
double ordinaryReturn(const Condition& condition);

// A caught formation disc and the chain it pays: every other live disc of its family is caught
// with it and paid. Per hit on one disc, with `alive` discs of its group on the screen (the one
// hit included): chance x value x alive; a full group is the disc's figure.
int discMembers(int kind);
double discChainReturn(const Condition& condition, int kind, int alive);

// An area net or a laser beam is charged one multiplier more than the fish it tries: trying
// `fish` fish whose per-hit return is `perHit` returns fish x perHit / (fish + 1) of its cost.
double skillShotReturn(double perHit, int fish);

}  // namespace HitLab
