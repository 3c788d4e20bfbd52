#include "app/AppDelegate.h"

#include "tide/core/Director.h"
#include "tide/scene/Scene.h"
#include "tide/services/AudioEngine.h"

using namespace tide;

bool AppDelegate::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    director->setDesignResolutionSize(Director::DESIGN_WIDTH, Director::DESIGN_HEIGHT,
                                      ResolutionPolicy::FIXED_WIDTH);
    director->setAnimationInterval(1.0 / 60.0);
    Scene* scene = Scene::create();
    if (!scene) return false;
    director->runWithScene(scene);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
}
