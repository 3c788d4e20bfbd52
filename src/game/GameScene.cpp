#include "game/GameScene.h"

#include "app/GameClock.h"
#include "app/GameEvents.h"
#include "app/LoadRes2.h"
#include "data/GameData.h"
#include "data/StaticFunc.h"
#include "fish/FishLayer.h"
#include "game/PlaceholderScreen.h"
#include "hall/HallBase.h"
#include "shop/Gongxi.h"
#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerKeyboard.h"
#include "tide/core/EventListenerTouch.h"
#include "tide/scene/Label.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Scene.h"
#include "tide/scene/Sprite.h"

using namespace tide;

int8_t GameScene::cGameType = 0;
int GameScene::houtaiTime = 0;
int GameScene::qiantaiTime = 0;
bool GameScene::isduankai = false;
bool GameScene::lingjiangflag = false;
bool GameScene::bSaJingbi = false;
int8_t GameScene::cSelfPos = 0;
bool GameScene::musicLock = false;

Scene* GameScene::createScene() {
    Scene* scene = Scene::create();
    scene->setName("GameScene");
    scene->addChild(GameScene::create());
    return scene;
}

GameScene* GameScene::create() {
    return createAutoreleased<GameScene>();
}

bool GameScene::init() {
    if (!Layer::init()) return false;
    const Size size = Director::getInstance()->getVisibleSize();
    qiantaiTime = houtaiTime = GameClock::now();
    HallBase::exitIsCun = false;
    StaticFunc::resume();
    StaticFunc::musicIndex = 2;
    StaticFunc::playMusic(2);

    // The reef and its fish; the shooting, the stations and the skills come on top of them.
    if (Sprite* reef = Sprite::create("img/scenedj.png")) {
        reef->setPosition(size.width / 2, size.height / 2);
        addChild(reef, -1);
    } else {
        buildPlaceholderScreen(this, "GameScene");
    }
    _fishLayer = FishLayer::create();
    addChild(_fishLayer, 1);
    Label* leaveText = Label::createWithSystemFont("Leave room", HallBase::wordKind, 28);
    auto* leaveItem = MenuItemLabel::create(leaveText, [this](Ref*) {
        StaticFunc::buttonSound();
        queding();
    });
    Menu* menu = Menu::create();
    menu->addChild(leaveItem);
    menu->setPosition(size.width - 110, size.height - 30);
    addChild(menu, 100);

    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    auto* touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [this](Touch*, Event*) {
        _fingerDown = true;
        return true;
    };
    touch->onTouchEnded = [this](Touch*, Event*) { _fingerDown = false; };
    dispatcher->addEventListenerWithSceneGraphPriority(touch, this);

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](EventKeyboard::KeyCode code, Event*) {
        if (code != EventKeyboard::KeyCode::KEY_BACK || HallBase::exitIsCun) return;
        HallBase::exitIsCun = true;
        StaticFunc::buttonSound();
        showLeaveBox(Gongxi::create(3, GameData::sharedGameData()->stringFromKey("fisheries_exit")),
                     1111);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);

    _events.add(GameEvents::REMOVETOUCH, [this](EventCustom* e) { removeTouch(e); });
    schedule([this](float dt) { updateScence(dt); }, "updateScence");
    return true;
}

void GameScene::removeTouch(EventCustom*) {
    _fingerDown = false;
}

void GameScene::updateScence(float) {
    if (lingjiangflag) lingjiangflag = false;
    if (!(isduankai && cGameType == 1)) return;
    // The match was suspended too long: it is over; the notice's button leaves the room.
    unscheduleAllCallbacks();
    isduankai = false;
    showLeaveBox(Gongxi::create(7, GameData::sharedGameData()->stringFromKey("bisai_over")), 10000);
}

void GameScene::showLeaveBox(Gongxi* box, int z) {
    Node* panel = box->getChildByTag(Gongxi::kBackgroundTag);
    auto* confirm = MenuItemImage::create("common_queren.png", "common_queren_d.png", [this](Ref*) {
        StaticFunc::buttonSound();
        queding();
    });
    if (confirm && panel) {
        Menu* menu = Menu::create();
        menu->addChild(confirm);
        menu->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height / 4);
        panel->addChild(menu, 100);
    }
    addChild(box, z, kLeaveBoxTag);
}

void GameScene::queding() {
    bSaJingbi = false;
    StaticFunc::stopMusic();
    removeAllChildren();
    unscheduleAllCallbacks();
    _events.removeAll();
    Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
    Director::getInstance()->replaceScene(LoadRes2::createScene());
}
