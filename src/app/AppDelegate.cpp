#include "app/AppDelegate.h"

#include "app/Autoplay.h"

#include "app/GameClock.h"
#include "app/GameEvents.h"
#include "app/LogoLayer.h"
#include "app/Random.h"
#include "data/PlayerPrefs.h"
#include "game/GameScene.h"
#include "tide/base/Log.h"
#include "tide/core/Application.h"
#include "tide/core/Director.h"
#include "tide/resources/FileUtils.h"
#include "tide/services/AudioEngine.h"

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
