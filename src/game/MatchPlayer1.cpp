#include "game/MatchPlayer1.h"

#include "game/GameScene.h"
#include "game/PlaceholderScreen.h"
#include "tide/core/Director.h"
#include "tide/scene/Scene.h"

using namespace tide;

Scene* MatchPlayer1::createScene() {
    Scene* scene = Scene::create();
    scene->addChild(MatchPlayer1::create());
    return scene;
}

MatchPlayer1* MatchPlayer1::create() {
    return createAutoreleased<MatchPlayer1>();
}

bool MatchPlayer1::init() {
    if (!Layer::init()) return false;
    buildPlaceholderScreen(this, "MatchPlayer1");
    scheduleOnce([this](float dt) { enterGame(dt); }, kWaitSeconds, "enterGame");
    return true;
}

void MatchPlayer1::enterGame(float) {
    removeAllChildren();
    unscheduleAllCallbacks();
    Director::getInstance()->replaceScene(GameScene::createScene());
}
