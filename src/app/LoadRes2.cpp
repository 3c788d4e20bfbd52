/*
 * Shows a loading screen while a room is left, then opens the hall that fits the room type. init
 * schedules delRes, which releases resources and starts loadRes; the ticks after that load nothing
 * and only fill the bar.
 */
#include "app/LoadRes2.h"

#include "app/LoadingScreen.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "fish/FishLayer.h"
#include "hall/HallBase.h"
#include "tide/core/Director.h"
#include "tide/scene/ProgressTimer.h"
#include "tide/scene/Scene.h"

using namespace tide;

Scene* LoadRes2::createScene() {
    Scene* scene = Scene::create();
    scene->addChild(LoadRes2::create());
    return scene;
}

LoadRes2* LoadRes2::create() {
    return createAutoreleased<LoadRes2>();
}

bool LoadRes2::init() {
    if (!Layer::init()) return false;
    _bar = buildLoadingScreen(this);
    scheduleOnce([this](float dt) { delRes(dt); }, 0.1f, "delRes");
    return true;
}

void LoadRes2::delRes(float) {
    StaticFunc::removeSouce(2);
    schedule([this](float dt) { loadRes(dt); }, 0.03f, "loadRes");
}

void LoadRes2::loadRes(float) {
    // Ticks 1 to 101 raise the counter, and the next one falls through to the scene change.
    if (_counter < 101) {
        _counter += 1;
        if (_bar) _bar->setPercentage(static_cast<float>(_counter));
        if (_counter == 2) StaticFunc::stopMusic();
        return;
    }
    removeAllChildren();
    _bar = nullptr;
    // Stops the repeating tick, so the change below is made once.
    unscheduleAllCallbacks();
    stopAllActions();
    StaticFunc::playMusic(0);
    int hall = 2;
    // Room types up to 11 return to hall 1 and store the fish layer's static value first; higher
    // ones open hall 2 and store nothing.
    if (HallBase::RoomType <= 11) {
        PlayerPrefs::setInt("time_fish_block", FishLayer::m_fUpdateFishYuZheng);
        PlayerPrefs::flush();
        hall = 1;
    }
    Director::getInstance()->replaceScene(HallBase::createScene(hall));
}
