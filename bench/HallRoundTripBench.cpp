// Resident memory over twenty round trips from the start screen through the hall into a single
// room and back, driven by touches on the real screens with the generated asset pack. The
// figure to watch is the growth from the fifth round trip to the twentieth; the first trip also
// reports the resident memory on each screen (start, hall, room) and the run its peak. Pictures'
// pixels are kept as a headless run keeps them (read again only for a picture); no window and no
// sound device are in the process, so a windowed game holds more.
//
// DEEPSHOT_SHOTS=<dir> also writes pictures of the first two round trips into <dir>/0 and <dir>/1:
// start.png, hall.png, settings.png, rooms.png, locked.png and room.png.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "account/GameBegin.h"
#include "app/GameClock.h"
#include "app/LoadRes1.h"
#include "app/LogoLayer.h"
#include "data/PlayerPrefs.h"
#include "fish/FishArchive.h"
#include "game/GameScene.h"
#include "hall/GameHallLayer1.h"
#include "hall/HallBase.h"
#include "hall/HallRoom.h"
#include "tide/backend/ScreenshotCapture.h"
#include "tide/backend/headless/HeadlessDriver.h"
#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/resources/FileUtils.h"
#include "tide/resources/MissingAssets.h"
#include "tide/resources/Texture2D.h"
#include "tide/scene/Scene.h"
#include "tide/services/AudioEngine.h"
#include "tide/services/UserDefault.h"

namespace {

long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Bytes the allocator has handed out and not had back: a leak shows here even when the pages
// it sits on were already resident.
long heapInUseKilobytes() {
    return static_cast<long>(mallinfo2().uordblks / 1024);
}

// The process's peak resident memory so far (VmHWM).
long peakResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

// Resident memory on each screen of a round trip.
struct Phases {
    long start = 0, hall = 0, room = 0;
};

template <typename T>
T* running(tide::Director* director) {
    tide::Scene* scene = director->getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<T*>(scene->getChildren().front());
}

class RoundTrip {
  public:
    explicit RoundTrip(tide::HeadlessDriver& driver) : _driver(driver) {}

    template <typename T>
    T* reach(int maxFrames) {
        _driver.stepUntil([this] { return running<T>(director()) != nullptr; }, maxFrames);
        return running<T>(director());
    }

    // One trip from the start screen back to the hall; the screen it stopped before, or null.
    const char* run(const std::string& shots, Phases* phases = nullptr) {
        const tide::Size s = director()->getVisibleSize();
        if (phases) phases->start = residentKilobytes();
        if (!shots.empty()) tide::ScreenshotCapture::saveRunningScene(shots + "/start.png");
        if (running<GameBegin>(director())) _driver.tap(tide::Vec2(s.width / 2, s.height * 0.15f));
        HallBase* hall = reach<HallBase>(30);
        if (!hall) return "the hall";
        _driver.step(40);
        if (phases) phases->hall = residentKilobytes();
        if (!shots.empty()) {
            tide::ScreenshotCapture::saveRunningScene(shots + "/hall.png");
            _driver.tap(tide::Vec2(s.width - 50, s.height - 50));  // the settings drop-down
            _driver.step(40);
            tide::ScreenshotCapture::saveRunningScene(shots + "/settings.png");
            _driver.tap(tide::Vec2(s.width - 50, s.height - 50));
            _driver.step(40);
        }

        // The front card of the carousel: single play.
        if (hall->getHallRoom()->getCurrentIndex() != 0) hall->getHallRoom()->displayRoom(0);
        _driver.step(40);
        _driver.tap(tide::Vec2(s.width / 2, s.height / 4 + 100));
        _driver.step(45);
        GameHallLayer1* list = hall->getRoomList();
        if (!list->isVisible() || list->getPositionY() != 0) return "the room list";
        if (!shots.empty()) {
            tide::ScreenshotCapture::saveRunningScene(shots + "/rooms.png");
            // The locked room to the right: step to it, touch it, look at the notice, close it.
            _driver.tap(list->listCentre() + tide::Vec2(GameHallLayer1::kPitch, 0));
            _driver.step(40);
            _driver.tap(list->listCentre());
            _driver.step(20);
            tide::ScreenshotCapture::saveRunningScene(shots + "/locked.png");
            _driver.tap(tide::Vec2(20, s.height / 2));
            _driver.step(20);
            _driver.tap(list->listCentre() - tide::Vec2(GameHallLayer1::kPitch, 0));
            _driver.step(40);
        }

        // The room in the centre; the start button when it is closed to this cannon.
        _driver.tap(list->listCentre());
        _driver.step();
        if (!running<LoadRes1>(director())) _driver.tap(tide::Vec2(s.width - 150, 68));
        if (!reach<LoadRes1>(5)) return "the loading screen";
        if (!reach<GameScene>(60 * 10)) return "the room";
        _driver.step(180);
        if (phases) phases->room = residentKilobytes();
        if (!shots.empty()) tide::ScreenshotCapture::saveRunningScene(shots + "/room.png");

        // Leave the room as a player does: the back key, then the box's confirm button.
        _driver.pressKey(tide::EventKeyboard::KeyCode::KEY_BACK);
        _driver.step(30);
        if (GameScene* scene = running<GameScene>(director())) scene->queding();
        return reach<HallBase>(60 * 10) ? nullptr : "the hall on the way back";
    }

  private:
    tide::Director* director() const { return _driver.director(); }
    tide::HeadlessDriver& _driver;
};

void BM_HallRoundTrips(benchmark::State& state) {
    char dir[] = "/tmp/deepshot-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary data directory");
        return;
    }
    const char* shotsDir = std::getenv("DEEPSHOT_SHOTS");
    tide::setLogSink([](const std::string&) {});
    tide::FileUtils* files = tide::FileUtils::getInstance();
    const std::vector<std::string> savedPaths = files->getSearchPaths();
    files->setSearchPaths({DEEPSHOT_ASSETS_DIR});
    files->setWritablePath(std::string(dir) + "/");
    tide::UserDefault::getInstance()->reopen(dir);
    tide::AudioEngine::start(tide::AudioEngine::Backend::Silent);
    FishArchive::SetArchivePath(std::string(DEEPSHOT_ASSETS_DIR) + "/mimi.zip");

    std::vector<long> rss, heap;
    Phases phases;
    tide::Texture2D::setPixelPolicy(tide::Texture2D::PixelPolicy::ReleaseAtOnce);
    for (auto _ : state) {
        tide::HeadlessDriver driver;
        driver.director()->runWithScene(LogoLayer::createScene());
        RoundTrip trip(driver);
        if (!trip.reach<GameBegin>(60 * 30)) {
            state.SkipWithError("the start screen never came");
            break;
        }
        // A returning player: the profile exists and today's reward is collected, so the hall
        // opens nothing by itself (the first run's set-up has just run).
        PlayerPrefs::setInt("firstdjuese", 1);
        PlayerPrefs::setInt("LoginDays", 1);
        PlayerPrefs::setInt("prevTime", GameClock::nextMidnightUtc8(GameClock::now()));
        PlayerPrefs::flush();
        for (int i = 0; i < 20; ++i) {
            std::string shots;
            if (shotsDir && i <= 1) {
                shots = std::string(shotsDir) + "/" + std::to_string(i);
                std::filesystem::create_directories(shots);
            }
            if (const char* stop = trip.run(shots, i == 0 ? &phases : nullptr)) {
                state.SkipWithError((std::string("a round trip stopped before ") + stop).c_str());
                break;
            }
            // Back to the start screen each time, as the flow begins there.
            running<HallBase>(driver.director())->exit();
            trip.reach<GameBegin>(5);
            driver.step(2);
            rss.push_back(residentKilobytes());
            heap.push_back(heapInUseKilobytes());
        }
    }
    // Names the screens asked for that the pack lacks.
    for (const auto& missing : tide::MissingAssets::list())
        std::fprintf(stderr, "missing from the pack: %s\n", missing.name.c_str());
    if (rss.size() == 20) {
        state.counters["rss_kb_start_screen"] = static_cast<double>(phases.start);
        state.counters["rss_kb_hall"] = static_cast<double>(phases.hall);
        state.counters["rss_kb_room"] = static_cast<double>(phases.room);
        state.counters["peak_rss_kb"] = static_cast<double>(peakResidentKilobytes());
        state.counters["rss_kb_trip1"] = static_cast<double>(rss[0]);
        state.counters["rss_kb_trip5"] = static_cast<double>(rss[4]);
        state.counters["rss_kb_trip10"] = static_cast<double>(rss[9]);
        state.counters["rss_kb_trip20"] = static_cast<double>(rss[19]);
        state.counters["growth_kb_5_to_20"] = static_cast<double>(rss[19] - rss[4]);
        state.counters["heap_growth_kb_5_to_20"] = static_cast<double>(heap[19] - heap[4]);
        for (size_t i = 0; i < rss.size(); ++i)
            std::fprintf(stderr, "round trip %2zu: resident %ld kB, heap in use %ld kB\n", i + 1,
                         rss[i], heap[i]);
    }
    tide::Texture2D::setPixelPolicy(tide::Texture2D::PixelPolicy::Keep);
    tide::AudioEngine::end();
    tide::UserDefault::getInstance()->close();
    files->setSearchPaths(savedPaths);
    FishArchive::SetArchivePath("");
    tide::setLogSink(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

}  // namespace

BENCHMARK(BM_HallRoundTrips)->Iterations(1)->Unit(benchmark::kSecond);
