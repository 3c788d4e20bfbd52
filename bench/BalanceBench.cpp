// Speed of the balance lab's per-hit simulation.
//
// BM_BalanceHits: one condition of the per-hit table, 10^6 draws of R a run; each draw meets all
// 33 kinds of the table (one row each). "draws_per_s" counts draws of R, "hits_per_s" the
// row-hits they serve. BM_BalanceHitOneKind: the lab's single hit (the game's attempt with its
// chance computed at every draw, and the payout of a catch), one kind, one draw a hit.
// Both run on one thread; the random source is the game's.
#include <benchmark/benchmark.h>

#include "app/Random.h"
#include "balance/HitLab.h"

static void BM_BalanceHits(benchmark::State& state) {
    Random::seed(1);
    const HitLab::Condition condition{"single", 2, "plain"};
    constexpr long long kDraws = 1000000;
    for (auto _ : state) {
        const std::vector<HitLab::Estimate> e = HitLab::simulate(condition, kDraws);
        benchmark::DoNotOptimize(e.data());
    }
    const double draws = static_cast<double>(state.iterations()) * kDraws;
    state.counters["draws_per_s"] = benchmark::Counter(draws, benchmark::Counter::kIsRate);
    state.counters["hits_per_s"] = benchmark::Counter(
        draws * static_cast<double>(HitLab::kinds().size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BalanceHits)->Unit(benchmark::kMillisecond);

static void BM_BalanceHitOneKind(benchmark::State& state) {
    Random::seed(1);
    const CatchInputs in = HitLab::inputsFor({"single", 2, "plain"}, 25);
    long long paid = 0;
    for (auto _ : state) {
        int units = 0;
        if (HitLab::hit(in, &units)) paid += units;
    }
    benchmark::DoNotOptimize(paid);
    state.counters["draws_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BalanceHitOneKind);
