#include "account/GameBegin.h"

#include "app/Backdrop.h"
#include "app/GameEvents.h"
#include "data/GameData.h"
#include "data/StaticFunc.h"
#include "hall/HallBase.h"
#include "shop/Gongxi.h"
#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerAcceleration.h"
#include "tide/core/EventListenerKeyboard.h"
#include "tide/core/EventListenerTouch.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/ParticleSystem.h"
#include "tide/scene/Scene.h"
#include "tide/scene/Sprite.h"

int GameBegin::WangW[6] = {2, 4, 6, 9, 12, 20};

using namespace tide;

Scene* GameBegin::createScene() {
    Scene* scene = Scene::create();
    scene->addChild(GameBegin::create());
    return scene;
}

GameBegin* GameBegin::create() {
    return createAutoreleased<GameBegin>();
}

bool GameBegin::init() {
    if (!Layer::init()) return false;
    const Size size = Director::getInstance()->getVisibleSize();
    StaticFunc::playMusic(0);

    addBackdrop(this, "img/hall_bg.png");
    if (Sprite* logo = Sprite::create("img/common_icon.png")) {
        logo->setPosition(size.width / 2, size.height * 0.55f);
        addChild(logo, 10);
    }
    for (float x : {0.25f, 0.75f}) {
        if (ParticleSystem* stars = ParticleSystem::create("star.plist")) {
            stars->setPosition(size.width * x, 0);
            addChild(stars);
        }
    }
    auto* start =
        MenuItemImage::create("hall_start.png", "hall_start_d.png", [this](Ref*) { goXiuxian(); });
    Menu* menu = Menu::create();
    menu->setPosition(0, 0);
    if (start) {
        start->setPosition(size.width / 2, size.height * 0.15f);
        menu->addChild(start);
    }
    addChild(menu, 100);

    initEvents();
    StaticFunc::getconfig();
    return true;
}

void GameBegin::initEvents() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();

    auto* touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [](Touch*, Event*) { return true; };
    dispatcher->addEventListenerWithSceneGraphPriority(touch, this);

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [](EventKeyboard::KeyCode code, Event*) {
        if (code != EventKeyboard::KeyCode::KEY_BACK) return;
        StaticFunc::buttonSound();
        Director::getInstance()->end();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);

    auto* tilt = EventListenerAcceleration::create([](Acceleration*, Event*) {});
    dispatcher->addEventListenerWithSceneGraphPriority(tilt, this);

    _events.add(GameEvents::DENGLUSUC, [this](EventCustom*) { enterRoom(); });
    _events.add(GameEvents::ZHUCESUC, [this](EventCustom*) { zhuceSuc(); });
}

void GameBegin::goXiuxian() {
    StaticFunc::buttonSound();
    toHall();
}

void GameBegin::enterRoom() {
    scheduleOnce([this](float dt) { enterRoom1(dt); }, 0.1f, "enterRoom1");
}

void GameBegin::enterRoom1(float) {
    toHall();
}

void GameBegin::toHall() {
    removeAllChildren();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
    Director::getInstance()->replaceScene(HallBase::createScene(1));
}

void GameBegin::zhuceSuc() {
    addChild(Gongxi::create(4, GameData::sharedGameData()->stringFromKey("zc_tishi_4")), 1000);
}
