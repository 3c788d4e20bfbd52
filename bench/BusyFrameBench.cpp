// One frame of a busy single room through the Director's frame loop (nothing is drawn): the play
// scene's update with its wall and collision passes, the station's tick that moves the bullets,
// one movement step of the fish layer and the frame's actions, with 150 live fish on the
// generated tracks, 50 of the player's bullets in flight and 20 fresh nets. The frame lasts one
// movement step (0.028 s), so every frame moves the fish once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "FishTopUp.h"
#include "app/Autoplay.h"
#include "app/LogoLayer.h"
#include "app/Random.h"
#include "data/GameData.h"
#include "data/StaticFunc.h"
#include "fish/Fish.h"
#include "fish/FishArchive.h"
#include "fish/FishLayer.h"
#include "fish/FishNets.h"
#include "fish/FishTrack.h"
#include "game/CannonLayer.h"
#include "game/GameScene.h"
#include "hall/HallBase.h"
#include "tide/base/AutoreleasePool.h"
#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/resources/FileUtils.h"
#include "tide/scene/Scene.h"
#include "weapons/FishingNet.h"
#include "weapons/Weapon.h"

namespace {

constexpr int kLiveFish = 150;
constexpr size_t kBullets = 50;
constexpr int kNets = 20;

void topUpLiveFish(FishLayer* layer) {
    topUpFish(layer, kLiveFish);
    if (layer->fishList.size() > 400) layer->clearDeadFish();
}

void topUpShots(GameScene* scene) {
    Weapon* weapon = scene->getCannonLayer()->getWeapon();
    const tide::Size v = tide::Director::getInstance()->getVisibleSize();
    while (weapon->bulletsInFlight(4) < kBullets) {
        weapon->shootTo(tide::Vec2(Random::fraction() * v.width,
                                   v.height * 0.4f + Random::fraction() * v.height * 0.6f),
                        static_cast<char>(CannonLayer::_type), -1);
    }
    // Twenty nets waiting for the net pass (their pop-up and particles are not part of it).
    FishNets* nets = scene->getNets();
    int fresh = 0;
    for (FishingNet* net : nets->netList) fresh += !net->tested;
    for (; fresh < kNets; ++fresh) {
        FishingNet* net = FishingNet::create(static_cast<unsigned char>(CannonLayer::_type), 4, -1);
        net->cannonIndex = static_cast<int8_t>(CannonLayer::_type);
        net->setPosition(Random::fraction() * v.width, Random::fraction() * v.height);
        nets->addChild(net, FishNets::kNetZ);
        nets->netList.push_back(net);
    }
    if (nets->netList.size() > 50) nets->ClearNet();
}

}  // namespace

static void BM_BusyFrameSingle(benchmark::State& state) {
    tide::setLogSink([](const std::string&) {});
    const std::string data =
        (std::filesystem::temp_directory_path() / "deepshot-bench-busy").string();
    std::filesystem::create_directories(data);
    tide::FileUtils::getInstance()->setWritablePath(data);
    tide::FileUtils::getInstance()->setSearchPaths({DEEPSHOT_ASSETS_DIR});
    Random::seed(1);
    // The room as a player reaches it: start-up, start screen, hall, loading screen, play.
    tide::Director* director = tide::Director::getInstance();
    director->reset();
    director->runWithScene(LogoLayer::createScene());
    Autoplay::start(0);
    GameScene* scene = nullptr;
    for (int frame = 0; frame < 60 * 60 && !(scene && scene->isPlaying()); ++frame) {
        director->mainLoop(1.0f / 60.0f);
        tide::Scene* running = director->getRunningScene();
        scene = running && !running->getChildren().empty()
                    ? dynamic_cast<GameScene*>(running->getChildren().front())
                    : nullptr;
    }
    Autoplay::stop();
    if (!scene || FishTrack::m_mapVcBigTrackPoint.empty()) {
        state.SkipWithError("the play scene was not reached");
        return;
    }
    StaticFunc::getInstance()->setFileData("quzer.txt", 1000000);
    FishLayer* fishLayer = scene->getFishLayer();
    CannonLayer* station = scene->getCannonLayer();
    FishLayer::bDingping = true;  // the timeline and spawners stay out; the bench fills the reef
    topUpLiveFish(fishLayer);
    FishLayer::bDingping = false;
    const float dt = 0.028f;
    for (auto _ : state) {
        state.PauseTiming();
        topUpLiveFish(fishLayer);
        topUpShots(scene);
        state.ResumeTiming();
        director->mainLoop(dt);
    }
    state.counters["fish"] = static_cast<double>(fishLayer->fishLiveNums());
    state.counters["bullets"] = static_cast<double>(station->getWeapon()->bulletsInFlight(4));
    director->reset();
    FishTrack::ClearAll();
    std::filesystem::remove_all(data);
    tide::setLogSink(nullptr);
}
BENCHMARK(BM_BusyFrameSingle)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
