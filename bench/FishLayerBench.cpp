// One movement step of the fish layer with 300 live fish on the generated tracks.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "FishTopUp.h"
#include "app/Random.h"
#include "fish/Fish.h"
#include "fish/FishArchive.h"
#include "fish/FishLayer.h"
#include "fish/FishTrack.h"
#include "tide/base/AutoreleasePool.h"
#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/scene/Scene.h"

namespace {

// Both the starting number of fish and the level the loop refills to, so each timed step begins
// with at least this many alive.
constexpr int kLiveFish = 300;

}  // namespace

static void BM_FishLayerStep300(benchmark::State& state) {
    tide::setLogSink([](const std::string&) {});
    FishArchive::SetArchivePath(std::string(DEEPSHOT_ASSETS_DIR) + "/mimi.zip");
    FishTrack::ClearAll();
    FishTrack::LoadAllTrackData();
    // This check must come before topUpFish: that loop skips a fish whose track is not found and
    // tries again, so with no tracks loaded it would never reach its count.
    if (FishTrack::m_mapVcBigTrackPoint.empty()) {
        state.SkipWithError("the data archive did not load; build the assets first");
        return;
    }
    // A fixed seed, set before the first fill, so the draws of kinds, tracks and entry points
    // start from the same sequence in every repetition.
    Random::seed(1);
    tide::Director* director = tide::Director::getInstance();
    director->reset();
    tide::Scene* scene = tide::Scene::create();
    FishLayer* layer = FishLayer::create();
    scene->addChild(layer);
    director->runWithScene(scene);
    director->mainLoop(0);
    topUpFish(layer, kLiveFish);
    for (auto _ : state) {
        layer->MoveStep();
        // A step can leave fewer live fish; at 299, one is added. The refill and the emptying of
        // the pool are kept out of the measured time.
        if (layer->fishLiveNums() < kLiveFish) {
            state.PauseTiming();
            topUpFish(layer, kLiveFish);
            tide::AutoreleasePool::current().clear();
            state.ResumeTiming();
        }
    }
    state.counters["fish"] = static_cast<double>(layer->fishLiveNums());
    director->reset();
    FishTrack::ClearAll();
    FishArchive::SetArchivePath("");
    tide::setLogSink(nullptr);
}
BENCHMARK(BM_FishLayerStep300)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
