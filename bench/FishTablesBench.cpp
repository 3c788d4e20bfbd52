// Start-up cost of the fish tables: all four loaded from the generated data archive.
#include <benchmark/benchmark.h>

#include <string>

#include "fish/FishArchive.h"
#include "fish/FishLineup.h"
#include "fish/FishRandSwatch.h"
#include "fish/FishScript.h"
#include "fish/FishTrack.h"
#include "tide/base/Log.h"

static void BM_LoadFishTables(benchmark::State& state) {
    FishArchive::SetArchivePath(std::string(DEEPSHOT_ASSETS_DIR) + "/mimi.zip");
    tide::setLogSink([](const std::string&) {});
    for (auto _ : state) {
        // The tables are static and outlive a pass, so they are emptied first and each pass loads
        // from nothing. The clearing is inside the timed loop and counts towards the result.
        FishTrack::ClearAll();
        FishScript::ClearAll();
        FishLineup::ClearAll();
        FishRandSwatch::ClearAll();
        FishTrack::LoadAllTrackData();
        FishScript::LoadAllScriptData();
        FishLineup::LoadAllFishLieupData();
        FishRandSwatch::LoadAllRandSwatchData();
        // Tested on every pass, so an archive that gives no tracks or no swatches ends the run
        // with an error instead of reporting the short time of loading nothing.
        if (FishTrack::m_mapVcBigTrackPoint.empty() ||
            FishRandSwatch::m_mapVCFishInSwatch.empty()) {
            state.SkipWithError("the data archive did not load; build the assets first");
            break;
        }
        benchmark::DoNotOptimize(FishTrack::m_mapVcBigTrackPoint.size());
    }
    tide::setLogSink(nullptr);
    FishArchive::SetArchivePath("");
}
BENCHMARK(BM_LoadFishTables)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
