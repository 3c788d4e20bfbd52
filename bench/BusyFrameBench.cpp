// A busy single room: 150 live fish on the generated tracks, 50 of the player's bullets in flight
// and 20 fresh nets, reached as a player reaches it (start-up, start screen, hall, loading
// screen, play). Each frame lasts one movement step (0.028 s), so every frame moves the fish once.
//
// BM_BusyFrameSingle times the play scene's own frame work: its update with the wall and
// collision passes, the weapon's tick that moves the bullets and the fish layer's movement step
// (catches, their payouts and the effects they start included). The rest of the frame (the
// actions and particle systems of everything on screen) runs between the timed parts.
// BM_BusyFrameWhole times the whole frame through the Director's loop (nothing is drawn);
// BM_BusyFrameWholeRecorded the same frame while the run is recorded.
// BM_BusyFrameMatch times BM_BusyFrameSingle's frame in the first match room (90): the same fish,
// bullets and nets, three robot seats that aim, fire and switch through the robot driver, and 15
// robot bullets more in flight (5 a seat). The match is built from the single room's loaded
// sheets (the hall's match page and the lobby are not part of it).
// BM_BusyFrameSkills (at the end) is BM_BusyFrameSingle with skills up.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "FishTopUp.h"
#include "app/Autoplay.h"
#include "app/GameEvents.h"
#include "app/LogoLayer.h"
#include "app/Random.h"
#include "app/Recording.h"
#include "app/RunRecorder.h"
#include "data/GameData.h"
#include "data/StaticFunc.h"
#include "fish/Fish.h"
#include "fish/FishArchive.h"
#include "fish/FishLayer.h"
#include "fish/FishNets.h"
#include "fish/FishTrack.h"
#include "game/AllRobot.h"
#include "game/CannonLayer.h"
#include "game/GameScene.h"
#include "game/PlayStats.h"
#include "hall/HallBase.h"
#include "tide/base/AutoreleasePool.h"
#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/resources/FileUtils.h"
#include "tide/scene/Scene.h"
#include "tide/services/UserDefault.h"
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
    if (GameScene::cGameType != 1) return;
    CannonLayer* station = scene->getCannonLayer();
    for (int seat = 0; seat < 4; ++seat) {
        if (!GameScene::bRobotPos[seat]) continue;
        CannonLayer::RobotMoney[seat] = 100000000;
        while (weapon->bulletsInFlight(seat) < 5) {
            station->RobotshootTo(
                tide::Vec2(Random::fraction() * v.width,
                           v.height * 0.2f + Random::fraction() * v.height * 0.6f),
                static_cast<char>(seat));
        }
    }
}

// The busy room of both benchmarks; reached() is false when the play scene never came.
class BusyRoom {
  public:
    explicit BusyRoom(bool match = false) {
        tide::setLogSink([](const std::string&) {});
        std::filesystem::create_directories(_data);
        tide::FileUtils::getInstance()->setWritablePath(_data);
        tide::FileUtils::getInstance()->setSearchPaths({DEEPSHOT_ASSETS_DIR});
        Random::seed(1);
        tide::Director* director = tide::Director::getInstance();
        director->reset();
        director->runWithScene(LogoLayer::createScene());
        Autoplay::start(0);
        for (int frame = 0; frame < 60 * 60 && !(_scene && _scene->isPlaying()); ++frame) {
            director->mainLoop(1.0f / 60.0f);
            tide::Scene* running = director->getRunningScene();
            _scene = running && !running->getChildren().empty()
                         ? dynamic_cast<GameScene*>(running->getChildren().front())
                         : nullptr;
        }
        Autoplay::stop();
        if (match && _scene) enterMatch(director);
        if (!reached()) return;
        StaticFunc::getInstance()->setFileData("quzer.txt", 1000000);
        FishLayer::bDingping =
            true;  // the timeline and spawners stay out; the bench fills the reef
        topUpLiveFish(_scene->getFishLayer());
        FishLayer::bDingping = false;
    }
    ~BusyRoom() {
        tide::Director::getInstance()->reset();
        GameScene::cGameType = 0;
        FishTrack::ClearAll();
        tide::FileUtils::getInstance()->syncDeferredWrites();
        tide::UserDefault::getInstance()->close();  // it lives in the directory removed next
        std::error_code ignored;
        std::filesystem::remove_all(_data, ignored);
        tide::setLogSink(nullptr);
    }
    BusyRoom(const BusyRoom&) = delete;
    BusyRoom& operator=(const BusyRoom&) = delete;

    bool reached() const { return _scene && !FishTrack::m_mapVcBigTrackPoint.empty(); }
    GameScene* scene() const { return _scene; }

    void topUp() const {
        topUpLiveFish(_scene->getFishLayer());
        topUpShots(_scene);
    }

    void report(benchmark::State& state) const {
        state.counters["fish"] = static_cast<double>(_scene->getFishLayer()->fishLiveNums());
        Weapon* weapon = _scene->getCannonLayer()->getWeapon();
        state.counters["bullets"] = static_cast<double>(weapon->bulletsInFlight(4));
        if (GameScene::cGameType == 1) {
            size_t robots = 0;
            for (int seat = 0; seat < 4; ++seat) robots += weapon->bulletsInFlight(seat);
            state.counters["robot_bullets"] = static_cast<double>(robots);
        }
    }

  private:
    // The first match room with three robots, built on the sheets the single room loaded.
    void enterMatch(tide::Director* director) {
        GameScene::cGameType = 1;
        HallBase::RoomType = 90;
        HallBase::bs_moshi = 1;
        HallBase::sceneLowPao = GameData::sharedGameData()->intFromKey("bs_room_1_zdbeilv");
        HallBase::sceneHighPao = GameData::sharedGameData()->intFromKey("bs_room_1_zgbeilv");
        HallBase::player_pos = 1;
        const int records[3][4] = {{0, 2, 5, 0}, {2, 3, 6, 2}, {3, 4, 7, 0}};
        for (int i = 0; i < 4; ++i) {
            HallBase::robot1[i] = records[0][i];
            HallBase::robot2[i] = records[1][i];
            HallBase::robot3[i] = records[2][i];
        }
        director->replaceScene(GameScene::createScene());
        _scene = nullptr;
        for (int frame = 0; frame < 120 && !(_scene && _scene->isPlaying()); ++frame) {
            director->mainLoop(1.0f / 60.0f);
            tide::Scene* running = director->getRunningScene();
            _scene = running && !running->getChildren().empty()
                         ? dynamic_cast<GameScene*>(running->getChildren().front())
                         : nullptr;
        }
        if (_scene && !_scene->isPlaying()) _scene = nullptr;
    }

    const std::string _data = (std::filesystem::temp_directory_path() /
                               ("deepshot-bench-busy-" + std::to_string(getpid())))
                                  .string();
    GameScene* _scene = nullptr;
};

constexpr float kFrame = 0.028f;

}  // namespace

static void BM_BusyFrameSingle(benchmark::State& state) {
    BusyRoom room;
    if (!room.reached()) {
        state.SkipWithError("the play scene was not reached");
        return;
    }
    GameScene* scene = room.scene();
    CannonLayer* station = scene->getCannonLayer();
    FishLayer* fishLayer = scene->getFishLayer();
    // The bench runs the three passes itself, so the Director's loop must not run them again.
    scene->unschedule("updateScence");
    station->unschedule("updateCannonLayer");
    fishLayer->unschedule("updateFishMove");
    tide::Director* director = tide::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        room.topUp();
        director->mainLoop(kFrame);
        state.ResumeTiming();
        scene->updateScence(kFrame);
        station->updateCannonLayer(kFrame);
        fishLayer->updateFishMove(kFrame);
    }
    room.report(state);
}
BENCHMARK(BM_BusyFrameSingle)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

static void BM_BusyFrameMatch(benchmark::State& state) {
    BusyRoom room(true);
    if (!room.reached()) {
        state.SkipWithError("the match scene was not reached");
        return;
    }
    GameScene* scene = room.scene();
    CannonLayer* station = scene->getCannonLayer();
    FishLayer* fishLayer = scene->getFishLayer();
    scene->unschedule("updateScence");
    scene->unschedule("updateBossTime");  // the clock would end the match during the run
    station->unschedule("updateCannonLayer");
    fishLayer->unschedule("updateFishMove");
    tide::Director* director = tide::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        room.topUp();
        director->mainLoop(kFrame);
        state.ResumeTiming();
        scene->updateScence(kFrame);
        station->updateCannonLayer(kFrame);
        fishLayer->updateFishMove(kFrame);
    }
    room.report(state);
}
BENCHMARK(BM_BusyFrameMatch)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

static void BM_BusyFrameWhole(benchmark::State& state) {
    BusyRoom room;
    if (!room.reached()) {
        state.SkipWithError("the play scene was not reached");
        return;
    }
    tide::Director* director = tide::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        room.topUp();
        state.ResumeTiming();
        director->mainLoop(kFrame);
    }
    room.report(state);
}
BENCHMARK(BM_BusyFrameWhole)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// BM_BusyFrameWholeRecorded: BM_BusyFrameWhole while the run is recorded (a digest every 600th
// frame, written and flushed to a file in the temporary directory). The recording's start, with
// its copy of the data directory, is written before the timing begins and is not in it.
static void BM_BusyFrameWholeRecorded(benchmark::State& state) {
    BusyRoom room;
    if (!room.reached()) {
        state.SkipWithError("the play scene was not reached");
        return;
    }
    std::error_code error;
    const std::string file =
        (std::filesystem::temp_directory_path(error) / ("deepshot-bench-" +
                                                        std::to_string(::getpid()) + ".rec"))
            .string();
    if (!RunRecorder::record(file, Recording())) {
        state.SkipWithError("the recording cannot be written");
        return;
    }
    RunRecorder::attach();
    tide::Director* director = tide::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        room.topUp();
        state.ResumeTiming();
        director->mainLoop(kFrame);
    }
    RunRecorder::finish();
    std::filesystem::remove(file, error);
    room.report(state);
}
BENCHMARK(BM_BusyFrameWholeRecorded)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// BM_BusyFrameSkills: the busy room of BM_BusyFrameSingle with the area cannon up (its shots land
// as area nets that catch and are charged), the lock on a live fish (lock bullets home on it
// every firing interval) and double time running (catches pay double and report to its
// counter). Timed as BM_BusyFrameSingle: the scene's update, the station's tick, the fish step;
// the effects the skills start (banners, digits, the ice, particles) run untimed between them.
static void BM_BusyFrameSkills(benchmark::State& state) {
    BusyRoom room;
    if (!room.reached()) {
        state.SkipWithError("the play scene was not reached");
        return;
    }
    GameScene* scene = room.scene();
    CannonLayer* station = scene->getCannonLayer();
    FishLayer* fishLayer = scene->getFishLayer();
    StaticFunc::getInstance()->setFileData("quzopl.txt", 1000);
    PlayStats::reset();  // the double times counted below are this run's
    station->menuFanWei(nullptr);
    station->menuSuoding(nullptr);
    GameEvents::dispatch(GameEvents::BEGINDOUBLETIME);
    scene->unschedule("updateScence");
    station->unschedule("updateCannonLayer");
    fishLayer->unschedule("updateFishMove");
    tide::Director* director = tide::Director::getInstance();
    const tide::Size v = director->getVisibleSize();
    bool lockedOnce = false;
    for (auto _ : state) {
        state.PauseTiming();
        room.topUp();
        // Phases that ran out start again, so every timed frame has all three.
        station->areaCannonActive = true;
        FishLayer::bSuoding = true;
        if (!StaticFunc::isDoubleTime) GameEvents::dispatch(GameEvents::BEGINDOUBLETIME);
        if (!scene->lockFiring) {
            for (Fish* fish : fishLayer->fishList) {
                if (fish->dead || !fishLayer->checkSuoding(fish->getCollisionPoint())) continue;
                scene->lockFiring = true;
                lockedOnce = true;
                break;
            }
        }
        if (station->getWeapon()->bulletsInFlight(4) < kBullets + 5) {
            station->shootTo(tide::Vec2(Random::fraction() * v.width, v.height * 0.6f), -1);
        }
        director->mainLoop(kFrame);
        state.ResumeTiming();
        scene->updateScence(kFrame);
        station->updateCannonLayer(kFrame);
        fishLayer->updateFishMove(kFrame);
    }
    room.report(state);
    state.counters["locked"] = lockedOnce ? 1 : 0;
    state.counters["double_times"] = static_cast<double>(PlayStats::current().doubleTimes);
}
BENCHMARK(BM_BusyFrameSkills)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
