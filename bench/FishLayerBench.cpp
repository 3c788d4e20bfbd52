// One movement step of the fish layer with 300 live fish on the generated tracks.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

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

constexpr int kLiveFish = 300;

// Fills the layer up to kLiveFish live fish, each on a random big track of its kind, entered
// at a random point so that the fish do not all end together.
void topUp(FishLayer* layer) {
    while (layer->fishLiveNums() < kLiveFish) {
        const int kind = static_cast<int>(Random::fraction() * 20.0f);
        const int track = FishTrack::GetRandTrackID(kind);
        const VectorTrackInfo* info = FishTrack::FindTrack(track, true);
        if (!info || info->points.empty()) continue;
        const int start =
            static_cast<int>(Random::fraction() * static_cast<float>(info->points.size() / 2));
        layer->AddTrackFish(Fish::create(static_cast<unsigned char>(kind), -1, 1), kind, true,
                            layer->GetFishMainID(), 0, track, start, 0);
    }
}

}  // namespace

static void BM_FishLayerStep300(benchmark::State& state) {
    tide::setLogSink([](const std::string&) {});
    FishArchive::SetArchivePath(std::string(DEEPSHOT_ASSETS_DIR) + "/mimi.zip");
    FishTrack::ClearAll();
    FishTrack::LoadAllTrackData();
    if (FishTrack::m_mapVcBigTrackPoint.empty()) {
        state.SkipWithError("the data archive did not load; build the assets first");
        return;
    }
    Random::seed(1);
    tide::Director* director = tide::Director::getInstance();
    director->reset();
    tide::Scene* scene = tide::Scene::create();
    FishLayer* layer = FishLayer::create();
    scene->addChild(layer);
    director->runWithScene(scene);
    director->mainLoop(0);
    topUp(layer);
    for (auto _ : state) {
        layer->MoveStep();
        if (layer->fishLiveNums() < kLiveFish) {
            state.PauseTiming();
            topUp(layer);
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
