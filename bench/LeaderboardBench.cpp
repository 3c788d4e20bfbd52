// One leaderboard tick of a match's simulated field: every entrant's chance draws for the second,
// the sort of the 2001 records (2000 entrants and the player) and the player's rank. Names come
// from the generated message table.
#include <benchmark/benchmark.h>

#include "app/Random.h"
#include "data/GameData.h"
#include "game/AllRobot.h"
#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"

static void BM_LeaderboardTick(benchmark::State& state) {
    tide::setLogSink([](const std::string&) {});
    tide::FileUtils::getInstance()->setSearchPaths({DEEPSHOT_ASSETS_DIR});
    GameData::purge();
    Random::seed(3);
    AllRobot field;
    field.initplayer(2000, 3, "me");
    int64_t score = 0;
    for (auto _ : state) {
        score += 1500;
        field.sortandshoot(score);
        benchmark::DoNotOptimize(field.getmyrank());
    }
    state.counters["records"] = static_cast<double>(field.getPlayers().size());
    tide::setLogSink(nullptr);
}
BENCHMARK(BM_LeaderboardTick)->Unit(benchmark::kMicrosecond);
