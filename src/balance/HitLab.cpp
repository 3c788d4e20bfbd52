/*
 * Works out what one net touching one fish pays back, exactly and by simulation. inputsFor() turns
 * a condition and a kind into the inputs of the catch code, and both ways start from it: the exact
 * one multiplies chance by mean payout, the simulated one draws hits. measure() crosses the
 * conditions with the kinds, fills in the exact figures and then simulates the rows, here or in
 * child processes. A row's seed depends only on the run's seed and the row's index, so it is the
 * same whichever process draws it.
 */
#include "balance/HitLab.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/Random.h"
#include "balance/CatchTable.h"
#include "balance/SeedMixer.h"
#include "fish/FishLayer.h"

namespace HitLab {

namespace {

// Any other word counts as a single room, including a misspelt one.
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
        // One row stands for two kinds, labelled for example "34/40"; the figures are computed
        // with the lower one.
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
    // A prefix test, so it holds for "wealthy" and "wealthy 5000+" alike; only the latter also
    // gets the big cannon. The rule texts must match those in conditions() exactly, as an unknown
    // rule quietly acts as "plain".
    const bool wealthy = condition.rule.rfind("wealthy", 0) == 0;
    in.cannonValue = condition.rule == "wealthy 5000+" ? kBigCannon : 1;
    // One coin past the threshold is enough to count as wealthy.
    in.coins = wealthy ? kWealthyCoins + 1 : 100000;
    in.novice = condition.rule == "novice";
    in.doubleTime = condition.rule == "double time";
    in.serverRates = condition.serverRates;
    return in;
}

namespace {

// Constant draws handed to chanceFor in place of random ones: this one lands on the undamped side,
// the one below on the damped side. They make the chance computable without using up random
// numbers.
float noDamping() {
    return 0.99f;
}
float damping() {
    return 0.0f;
}

// Whether the damping of a big cannon is drawn at every attempt under `in`.
bool drawsDamping(const CatchInputs& in) {
    // If both draws lead to the same chance, damping plays no part under these inputs and one
    // value is enough.
    return FishCatch::chanceFor(in, &noDamping) != FishCatch::chanceFor(in, &damping);
}

}  // namespace

double expectedChance(const Condition& condition, int kind) {
    const CatchInputs in = inputsFor(condition, kind);
    if (!drawsDamping(in)) return FishCatch::chanceFor(in, &damping);
    // The mean of both chances, weighted by how often damping strikes: with a share of 0.25 and
    // chances of 2 and 4 percent it would be 3.5.
    return kBigCannonDampedShare * FishCatch::chanceFor(in, &damping) +
           (1 - kBigCannonDampedShare) * FishCatch::chanceFor(in, &noDamping);
}

double expectedReturn(const Condition& condition, int kind) {
    // The chance is in percent, hence the division: 5 percent on a mean payout of 20 units returns
    // 1.0, the cost of the shot.
    return expectedChance(condition, kind) / 100.0 * FishReward::payoutUnits(kind).mean;
}

// Works out once what stays the same over all draws, so that the simulation loop does not repeat
// it.
PreparedHit prepare(const CatchInputs& in) {
    PreparedHit p;
    p.in = in;
    p.drawsDamping = drawsDamping(in);
    p.chance = FishCatch::chanceFor(in, &damping);
    const FishReward::PayoutUnits units = FishReward::payoutUnits(in.kind);
    int bonus = 0;
    // Set only when low and high agree; simulate() takes a value of 0 or more as the sign of a
    // fixed payout.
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
        // A miss adds nothing and each catch adds its payout squared: 5 catches at 20 units give a
        // sum of 100 and squares of 2000.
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
        // Continuing with that sum of 100 over 100 draws: the mean is 1, the variance (2000 - 100)
        // / 99 = 19.19 and the half-width 1.96 * sqrt(0.1919) = 0.86.
        e.mean = static_cast<double>(sum) / n;
        const double variance =
            draws > 1 ? (static_cast<double>(squares) - n * e.mean * e.mean) / (n - 1) : 0;
        // Rounding can push a variance near zero slightly below it, and sqrt would then give NaN.
        e.halfWidth = 1.96 * std::sqrt(std::max(0.0, variance) / n);
    }
    return e;
}

long rowSeed(unsigned long long seed, int row) {
    return SeedMixer::streamSeed(seed, static_cast<std::uint64_t>(row));
}

std::vector<Condition> conditions(const CatchTable* table) {
    std::vector<Condition> list = {
        {"single", 1, "plain"},       {"single", 2, "plain"},        {"single", 3, "plain"},
        {"match", 1, "plain"},        {"duel", 1, "plain"},          {"single", 1, "novice"},
        {"single", 2, "novice"},      {"single", 1, "double time"},  {"single", 2, "double time"},
        {"single", 3, "double time"}, {"single", 2, "wealthy"},      {"single", 2, "wealthy 5000+"},
        {"match", 1, "wealthy"},      {"match", 1, "wealthy 5000+"},
    };
    if (table) {
        // The table's conditions go last so that the rows before them keep their index, and with
        // it their seed, whether or not a table is given.
        list.push_back({"match", 1, "table minus", table->minus});
        list.push_back({"match", 1, "table plus", table->plus});
    }
    return list;
}

namespace {

Estimate simulateRow(const Row& row, size_t index, long long draws, unsigned long long seed) {
    // Seeding comes right before the draws, so nothing left over from an earlier row can affect
    // this one.
    Random::seed(rowSeed(seed, static_cast<int>(index)));
    return simulate(inputsFor(row.condition, row.kind.kind), draws);
}

// Simulates rows index % jobs == worker and writes them to `out` as (index, estimate) records.
void simulateShare(const std::vector<Row>& rows, int worker, int jobs, long long draws,
                   unsigned long long seed, int out) {
    for (size_t i = static_cast<size_t>(worker); i < rows.size(); i += static_cast<size_t>(jobs)) {
        // Sent as raw bytes, which works because parent and child are the same program. The fields
        // must match the record simulateInParallel reads.
        struct {
            std::uint64_t index;
            Estimate estimate;
        } record{i, simulateRow(rows[i], i, draws, seed)};
        const char* at = reinterpret_cast<const char*>(&record);
        size_t left = sizeof record;
        // write may take only part of the record, so it goes on until all bytes are out. After an
        // error the worker stops, and the parent makes up for its missing rows.
        while (left > 0) {
            const ssize_t n = write(out, at, left);
            if (n <= 0) return;
            at += n;
            left -= static_cast<size_t>(n);
        }
    }
}

// The rows' simulations shared out among `jobs` child processes; rows a worker did not deliver
// are simulated here, so the table is whole whatever happens to a worker.
void simulateInParallel(std::vector<Row>* rows, int jobs, long long draws,
                        unsigned long long seed) {
    struct Worker {
        pid_t pid = -1;
        int in = -1;
    };
    std::vector<Worker> workers;
    std::vector<bool> done(rows->size(), false);
    for (int w = 0; w < jobs; ++w) {
        int ends[2];
        // When no further worker can be started, those already running keep their shares, as the
        // split still goes by jobs; the rest falls to the loop at the end.
        if (pipe(ends) != 0) break;
        const pid_t pid = fork();
        if (pid < 0) {
            close(ends[0]);
            close(ends[1]);
            break;
        }
        if (pid == 0) {
            close(ends[0]);
            simulateShare(*rows, w, jobs, draws, seed, ends[1]);
            close(ends[1]);
            // _exit skips the exit handlers and does not flush output buffers copied from the
            // parent, which would otherwise be written twice.
            _exit(0);
        }
        // The parent has to give up its write end, or the read below would never see the end of
        // the data and would wait forever.
        close(ends[1]);
        workers.push_back({pid, ends[0]});
    }
    for (const Worker& worker : workers) {
        struct {
            std::uint64_t index;
            Estimate estimate;
        } record;
        std::string buffer;
        char chunk[4096];
        ssize_t n = 0;
        // Each pipe is emptied before waiting for its child: a child blocked on a full pipe would
        // never exit. Later workers may pause on a full pipe until their turn comes.
        while ((n = read(worker.in, chunk, sizeof chunk)) > 0)
            buffer.append(chunk, static_cast<size_t>(n));
        close(worker.in);
        int status = 0;
        waitpid(worker.pid, &status, 0);
        // Only whole records count; one cut short at the end is dropped. memcpy is used because
        // the buffer need not be aligned for the record.
        for (size_t at = 0; at + sizeof record <= buffer.size(); at += sizeof record) {
            std::memcpy(&record, buffer.data() + at, sizeof record);
            if (record.index >= rows->size()) continue;
            (*rows)[record.index].simulated = record.estimate;
            done[record.index] = true;
        }
    }
    // The row gets the same seed it would have had in a worker, so filling the gap here changes
    // only the time taken.
    for (size_t i = 0; i < rows->size(); ++i)
        if (!done[i]) (*rows)[i].simulated = simulateRow((*rows)[i], i, draws, seed);
}

}  // namespace

std::vector<Row> measure(long long drawsPerRow, unsigned long long seed, int jobs,
                         const CatchTable* table) {
    std::vector<Row> rows;
    for (const Condition& condition : conditions(table)) {
        // With 33 kinds, the row index is 33 times the condition's position plus the kind's: the
        // second condition's kind 24 is row 57. Reordering either list changes the seeds.
        for (size_t k = 0; k < kinds().size(); ++k) {
            const KindOfIndex& kind = kinds()[k];
            Row row;
            row.condition = condition;
            row.kind = kind;
            row.chance = expectedChance(condition, kind.kind);
            row.payout = FishReward::payoutUnits(kind.kind);
            row.expected = expectedReturn(condition, kind.kind);
            rows.push_back(row);
        }
    }
    // Zero draws asks for the exact figures alone.
    if (drawsPerRow <= 0) return rows;
    // More workers than rows would leave some idle, and a count below 1 falls back to simulating
    // in this process.
    jobs = std::max(1, std::min(jobs, static_cast<int>(rows.size())));
    if (jobs == 1) {
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i].simulated = simulateRow(rows[i], i, drawsPerRow, seed);
    } else {
        simulateInParallel(&rows, jobs, drawsPerRow, seed);
    }
    return rows;
}

double doubleTimeFishChance(int room, int period, double poolInHighest) {
    CatchInputs in = inputsFor({"single", period, "plain"}, 51);
    in.spawnKind = 25;
    in.room = room;
    in.highestCannon = 100;
    // The pool is given in multiples of the highest cannon, so 35 becomes 3500 coins at a cannon
    // of 100.
    in.pool = static_cast<float>(poolInHighest * in.highestCannon);
    return FishCatch::chanceFor(in);
}

PeriodMix periodMix(int room) {
    PeriodMix mix;
    // Runs through the 100 possible draws, each worth 0.01: if 60 of them gave period 2, share[1]
    // would be 0.60. Periods count from 1 and the array from 0.
    for (int a = 0; a < 100; ++a) mix.share[FishLayer::periodForDraw(room, a) - 1] += 0.01;
    return mix;
}

// Weights each period's return by its share; the room counts from 0, as in periodMix().
double roomReturn(int room, int kind, const std::string& rule) {
    const PeriodMix mix = periodMix(room);
    double total = 0;
    for (int period = 1; period <= 3; ++period) {
        total += mix.share[period - 1] * expectedReturn({"single", period, rule}, kind);
    }
    return total;
}

double ordinaryReturn(const Condition& condition) {
    double total = 0;
    int n = 0;
    for (const KindOfIndex& k : kinds()) {
        // The list has no negative kinds, so this keeps exactly 0 to 23, each with equal weight.
        if (k.kind > 23) continue;
        total += expectedReturn(condition, k.kind);
        ++n;
    }
    return n ? total / n : 0;
}

int discMembers(int kind) {
    // Kinds outside the disc groups count as a single fish, and discGroupSize is not asked about
    // them.
    return kind >= 32 && kind <= 42 && kind != 37 ? FishLayer::discGroupSize(kind) : 1;
}

double discChainReturn(const Condition& condition, int kind, int alive) {
    // The living members are held between 1, the fish that was hit, and the group's size: 0.5 a
    // hit with 2 of 4 alive gives 1.0.
    return expectedReturn(condition, kind) * std::max(1, std::min(alive, discMembers(kind)));
}

double skillShotReturn(double perHit, int fish) {
    // Multiplying before dividing keeps the fraction, as perHit is a double: 0.9 a hit on 5 fish
    // gives 4.5 / 6 = 0.75.
    return fish <= 0 ? 0 : perHit * fish / (fish + 1);
}

}  // namespace HitLab
