#include "game/MatchPlayer.h"

#include "game/GameScene.h"
#include "game/PlaceholderScreen.h"
#include "tide/core/Director.h"
#include "tide/scene/Scene.h"

using namespace tide;

Scene* MatchPlayer::createScene() {
    Scene* scene = Scene::create();
    scene->addChild(MatchPlayer::create());
    return scene;
}

MatchPlayer* MatchPlayer::create() {
    return createAutoreleased<MatchPlayer>();
}

bool MatchPlayer::init() {
    if (!Layer::init()) return false;
    buildPlaceholderScreen(this, "MatchPlayer");
    scheduleOnce([this](float dt) { enterGame(dt); }, kWaitSeconds, "enterGame");
    return true;
}

void MatchPlayer::enterGame(float) {
    removeAllChildren();
    unscheduleAllCallbacks();
    Director::getInstance()->replaceScene(GameScene::createScene());
}
