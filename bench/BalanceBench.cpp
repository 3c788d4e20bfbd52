// Speed of the balance lab's per-hit simulation, on one thread, with the game's random source.
//
// BM_BalanceHits: one row of the per-hit table (period 2, kind 5: a fixed payout), 10^6 hits a
// run through the game's attempt; "draws_per_s" counts hits, each one draw of R. This is the loop
// `deepshot-balance --hits` runs for 32 of every 33 rows. BM_BalanceHitsOddBoss: the same for the
// odd boss, whose catches also draw their payout. BM_BalanceHitOneKind: the unprepared hit, the
// game's chance worked out again at every draw as the game's catch does.
//
// BM_BalanceTable/jobs:N: the whole per-hit table (every row of every condition, 10^5 draws a
// row) shared out among N processes, as `deepshot-balance --hits 100000 --jobs N` does it;
// "draws_per_s" counts the hits of all rows over the wall time, "draws_per_s_per_job" divides it
// by N. The table's exact figures and the processes' start and hand-back are included; the
// lab's report is not. On a shared machine the rate per job falls once N passes the free cores.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/Random.h"
#include "balance/HitLab.h"

namespace {

void runRow(benchmark::State& state, int kind) {
    Random::seed(1);
    const CatchInputs in = HitLab::inputsFor({"single", 2, "plain"}, kind);
    constexpr long long kDraws = 1000000;
    for (auto _ : state) {
        const HitLab::Estimate e = HitLab::simulate(in, kDraws);
        benchmark::DoNotOptimize(e.mean);
    }
    state.counters["draws_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kDraws, benchmark::Counter::kIsRate);
}

}  // namespace

static void BM_BalanceHits(benchmark::State& state) {
    runRow(state, 5);
}
BENCHMARK(BM_BalanceHits)->Unit(benchmark::kMillisecond);

static void BM_BalanceHitsOddBoss(benchmark::State& state) {
    runRow(state, 25);
}
BENCHMARK(BM_BalanceHitsOddBoss)->Unit(benchmark::kMillisecond);

static void BM_BalanceHitOneKind(benchmark::State& state) {
    Random::seed(1);
    const CatchInputs in = HitLab::inputsFor({"single", 2, "plain"}, 25);
    long long paid = 0;
    for (auto _ : state) {
        if (FishCatch::attempt([&](float) { return FishCatch::chanceFor(in); })) {
            int bonus = 0;
            paid += FishReward::payoutFor(in.kind, 1, &bonus);
        }
    }
    benchmark::DoNotOptimize(paid);
    state.counters["draws_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BalanceHitOneKind);

static void BM_BalanceTable(benchmark::State& state) {
    const int jobs = static_cast<int>(state.range(0));
    constexpr long long kDraws = 100000;
    size_t rows = 0;
    for (auto _ : state) {
        const std::vector<HitLab::Row> table = HitLab::measure(kDraws, 1, jobs);
        rows = table.size();
        benchmark::DoNotOptimize(table.back().simulated.mean);
    }
    const double draws =
        static_cast<double>(state.iterations()) * kDraws * static_cast<double>(rows);
    state.counters["draws_per_s"] = benchmark::Counter(draws, benchmark::Counter::kIsRate);
    state.counters["draws_per_s_per_job"] =
        benchmark::Counter(draws / jobs, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BalanceTable)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
