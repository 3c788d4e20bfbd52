#include "app/AppDelegate.h"

#include <limits>

#include "app/Autoplay.h"

#include "app/GameClock.h"
#include "app/GameEvents.h"
#include "app/LogoLayer.h"
#include "app/Random.h"
#include "app/RunRecorder.h"
#include "data/PlayerPrefs.h"
#include "game/GameScene.h"
#include "tide/base/Log.h"
#include "tide/core/Application.h"
#include "tide/core/Director.h"
#include "tide/core/Scheduler.h"
#include "tide/resources/FileUtils.h"
#include "tide/services/AudioEngine.h"
#include "tide/services/Settings.h"

using namespace tide;

AppDelegate::~AppDelegate() {
    if (Application::getInstance()->getHostBridge() == &_host) {
        Application::getInstance()->setHostBridge(nullptr);
    }
}

bool AppDelegate::applicationDidFinishLaunching() {
    Application::getInstance()->setHostBridge(&_host);
    if (_options.seed) {
        Random::seed(static_cast<long>(*_options.seed));
        LogoLayer::seedFromClock = false;
    }
    startClock();
    RunRecorder::attach();
    GameScene::houtaiTime = GameScene::qiantaiTime = GameClock::now();
    Director* director = Director::getInstance();
    director->setDesignResolutionSize(Director::DESIGN_WIDTH, Director::DESIGN_HEIGHT,
                                      ResolutionPolicy::FIXED_WIDTH);
    director->setAnimationInterval(1.0 / 60.0);
    director->runWithScene(LogoLayer::createScene());
    if (_options.autoplay) {
        Autoplay::setRoute(_options.autoplayRoute);
        Autoplay::start();
    }
    return true;
}

void AppDelegate::startClock() {
    const std::string start = Settings::getInstance()->getString(Settings::kClock);
    if (!start.empty()) {
        GameClock::runOnFrameTime(Settings::getInstance()->getInt(Settings::kClock, 0));
    } else if (_options.headless) {
        // A headless run races through its game time: a wall clock would let the online timer,
        // the gifts and the day boundary depend on how fast the machine is.
        GameClock::runOnFrameTime(GameClock::now());
    }
    if (!GameClock::runsOnFrameTime()) return;
    static int clockTarget;  // the scheduler's key for the clock's per-frame callback
    // Before every other update, so that the whole frame reads the same time.
    Director::getInstance()->getScheduler()->scheduleUpdate(
        &clockTarget, std::numeric_limits<int>::min(), [](float dt) { GameClock::tick(dt); });
}

void AppDelegate::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    if (GameScene::cGameType == 1) {
        GameScene::qiantaiTime = GameClock::now();
        // A match left in the background for more than ten minutes after it started is over.
        if (GameScene::qiantaiTime > GameScene::houtaiTime + 600) GameScene::isduankai = true;
    }
    AudioEngine::pauseBackgroundMusic();
    GameEvents::dispatch(GameEvents::REMOVETOUCH);
    // A game in the background may be killed without notice: its value files go to the disk now.
    FileUtils::getInstance()->syncDeferredWrites();
}

void AppDelegate::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    // Back from the store page: the hall's coin event pays the rating's coins it announces.
    if (PlayerPrefs::getInt("deng_flag") == 1)
        GameEvents::dispatchNumber(GameEvents::HALLFRESHCOIN, 0);
    log("qian tai ");
    AudioEngine::resumeBackgroundMusic();
}
