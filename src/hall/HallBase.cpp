#include "hall/HallBase.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "account/GameBegin.h"
#include "app/GameEvents.h"
#include "app/LoadRes1.h"
#include "data/GameData.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "game/GameScene.h"
#include "game/MatchPlayer.h"
#include "game/MatchPlayer1.h"
#include "shop/Gongxi.h"
#include "tide/core/Director.h"
#include "tide/core/EventCustom.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerKeyboard.h"
#include "tide/scene/Label.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Scene.h"
#include "tide/scene/Sprite.h"

using namespace tide;

int HallBase::RoomType = 0;
int HallBase::bs_moshi = 1;
int HallBase::sceneLowPao = 0;
int HallBase::sceneHighPao = 0;
int HallBase::player_pos = 1;
int HallBase::robot1[4] = {0, 0, 0, 0};
int HallBase::robot2[4] = {0, 0, 0, 0};
int HallBase::robot3[4] = {0, 0, 0, 0};
bool HallBase::exitIsCun = false;
bool HallBase::isMoveing = false;
std::string HallBase::wordKind;

namespace {

std::string keyFor(const char* pattern, int n) {
    char key[64];
    std::snprintf(key, sizeof key, pattern, n);
    return key;
}

MenuItemLabel* textButton(const std::string& text, std::function<void()> action) {
    Label* label = Label::createWithSystemFont(text, HallBase::wordKind, 28);
    return MenuItemLabel::create(label, [action](Ref*) {
        StaticFunc::buttonSound();
        action();
    });
}

}  // namespace

Scene* HallBase::createScene(int) {
    Scene* scene = Scene::create();
    scene->setName("HallScene");
    scene->addChild(HallBase::create());
    return scene;
}

HallBase* HallBase::create() {
    return createAutoreleased<HallBase>();
}

int HallBase::clampPage(int n) {
    return std::min(4, std::max(1, n));
}

bool HallBase::init() {
    if (!Layer::init()) return false;
    const Size size = Director::getInstance()->getVisibleSize();
    _page = 1;

    if (Sprite* bg = Sprite::create("img/hall_bg.png")) {
        bg->setPosition(size.width / 2, size.height / 2);
        addChild(bg);
    }
    Label* title = Label::createWithSystemFont("HallBase", wordKind, 40);
    title->setPosition(size.width / 2, size.height - 60);
    addChild(title, 10);

    _coinLabel = Label::createWithSystemFont("", wordKind, 26);
    _coinLabel->setPosition(size.width * 0.3f, size.height - 120);
    addChild(_coinLabel, 10);
    _diamondLabel = Label::createWithSystemFont("", wordKind, 26);
    _diamondLabel->setPosition(size.width * 0.7f, size.height - 120);
    addChild(_diamondLabel, 10);
    _pageLabel = Label::createWithSystemFont("", wordKind, 22);
    _pageLabel->setPosition(size.width / 2, size.height - 160);
    addChild(_pageLabel, 10);
    StaticFunc* files = StaticFunc::getInstance();
    _coinLabel->setString("Coins " + std::to_string(files->getFileData("quzer.txt")));
    _diamondLabel->setString("Diamonds " + std::to_string(files->getFileData("quzopl.txt")));
    _pageLabel->setString("Page 1");

    Menu* menu = Menu::create();
    menu->addChild(textButton("Single room", [this] { enterSingleRoom(0); }));
    menu->addChild(textButton("Match room", [this] { enterMatchRoom(0); }));
    menu->addChild(textButton("Duel room", [this] { enterDuelRoom(0); }));
    menu->addChild(textButton("Exit", [this] { exit(); }));
    menu->alignItemsVerticallyWithPadding(18);
    menu->setPosition(size.width / 2, size.height * 0.4f);
    addChild(menu, 100);

    _events.add(GameEvents::HALLFRESHCOIN, [this](EventCustom* e) { refreshCoin(e); });
    _events.add(GameEvents::HALLFRESHDIAMOND, [this](EventCustom* e) { refreshDiamond(e); });
    _events.add(GameEvents::HALLSCENE, [this](EventCustom* e) { refreshScene(e); });

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](EventKeyboard::KeyCode code, Event*) {
        if (code != EventKeyboard::KeyCode::KEY_BACK) return;
        StaticFunc::buttonSound();
        exit();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                          this);
    return true;
}

void HallBase::refreshCoin(EventCustom* event) {
    if (PlayerPrefs::getInt("deng_flag") == 1) {
        PlayerPrefs::setInt("deng_flag", 2);
        PlayerPrefs::flush();
        const std::string text = GameData::sharedGameData()->format("denglu_success", 888, 0);
        Node* host = getParent() ? getParent() : this;
        host->addChild(Gongxi::create(1, text), 1000);
    }
    StaticFunc* files = StaticFunc::getInstance();
    const long long sum = static_cast<long long>(files->getFileData("quzer.txt")) +
                          GameEvents::numberFromPayload(event->getUserData());
    const int coins =
        static_cast<int>(std::max<long long>(INT32_MIN, std::min<long long>(INT32_MAX, sum)));
    if (_coinLabel) _coinLabel->setString("Coins " + std::to_string(coins));
    files->setFileData("quzer.txt", coins);
}

void HallBase::refreshDiamond(EventCustom* event) {
    StaticFunc* files = StaticFunc::getInstance();
    const long long sum = static_cast<long long>(files->getFileData("quzopl.txt")) +
                          GameEvents::numberFromPayload(event->getUserData());
    const int diamonds =
        static_cast<int>(std::max<long long>(INT32_MIN, std::min<long long>(INT32_MAX, sum)));
    if (_diamondLabel) _diamondLabel->setString("Diamonds " + std::to_string(diamonds));
    files->setFileData("quzopl.txt", diamonds);
}

void HallBase::refreshScene(EventCustom* event) {
    _page = clampPage(GameEvents::numberFromPayload(event->getUserData()));
    if (_pageLabel) _pageLabel->setString("Page " + std::to_string(_page));
}

void HallBase::leaveFor(Scene* next) {
    removeAllChildren();
    _coinLabel = _diamondLabel = _pageLabel = nullptr;
    unscheduleAllCallbacks();
    _events.removeAll();
    Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
    Director::getInstance()->replaceScene(next);
}

void HallBase::exit() {
    leaveFor(GameBegin::createScene());
}

void HallBase::enterSingleRoom(int roomIndex) {
    GameScene::cGameType = 0;
    RoomType = roomIndex;
    GameData* data = GameData::sharedGameData();
    sceneLowPao = data->intFromKey(keyFor("boss_low_odd_%d", roomIndex + 1));
    sceneHighPao = data->intFromKey(keyFor("boss_high_%d", roomIndex + 1));
    leaveFor(LoadRes1::createScene());
}

void HallBase::enterMatchRoom(int roomIndex) {
    GameScene::cGameType = 1;
    RoomType = 90 + roomIndex;
    bs_moshi = roomIndex + 1;
    GameData* data = GameData::sharedGameData();
    sceneLowPao = data->intFromKey(keyFor("bs_room_%d_zdbeilv", roomIndex + 1));
    sceneHighPao = data->intFromKey(keyFor("bs_room_%d_zgbeilv", roomIndex + 1));
    leaveFor(MatchPlayer::createScene());
}

void HallBase::enterDuelRoom(int roomIndex) {
    GameScene::cGameType = 2;
    RoomType = 60 + roomIndex;
    bs_moshi = roomIndex + 1;
    player_pos = 0;
    GameData* data = GameData::sharedGameData();
    sceneLowPao = data->intFromKey(keyFor("bs_room_%d_zdbeilv", roomIndex + 1));
    sceneHighPao = data->intFromKey(keyFor("bs_room_%d_zgbeilv", roomIndex + 1));
    leaveFor(MatchPlayer1::createScene());
}
