/*
 * Runs one stay in a fishing room, from building the scene to the confirmed exit. init reads
 * cGameType to choose the layout and creates the fish, net and station layers; input starts later,
 * when OpenTouch registers the listeners and schedules updateScence. A touch goes through
 * cannonShootTo and cannonAimAt to the station, and updateScence repeats held or locked fire,
 * plays the effects asked for through static flags and checks for hits. Every second run it also
 * calls updateTouchLayer, which drives the robots and the tap cadence. queding takes everything
 * down, clearing the layer pointers together with the callbacks that use them.
 */
#include "game/GameScene.h"

#include <algorithm>
#include <cmath>

#include "account/Gonggao.h"
#include "account/RightGG.h"
#include "account/RightGY.h"
#include "app/Backdrop.h"
#include "app/GameClock.h"
#include "app/GameEvents.h"
#include "app/LoadRes2.h"
#include "app/Random.h"
#include "app/SoundSwitches.h"
#include "data/GameData.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "fish/Fish.h"
#include "fish/FishLayer.h"
#include "fish/FishNets.h"
#include "game/AllRobot.h"
#include "game/BossMission.h"
#include "game/CannonLayer.h"
#include "game/GameKeys.h"
#include "game/PadHelp.h"
#include "game/PadSeat.h"
#include "tide/ui/FocusRing.h"
#include "game/Mission.h"
#include "game/Paytable.h"
#include "game/PlayStats.h"
#include "hall/HallBase.h"
#include "shop/Gongxi.h"
#include "shop/Shop.h"
#include "tide/actions/ActionEase.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/core/EventCustom.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerKeyboard.h"
#include "tide/core/EventListenerTouch.h"
#include "tide/core/Touch.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/ParticleSystem.h"
#include "tide/scene/Scene.h"
#include "tide/scene/Sprite.h"
#include "tide/services/AudioEngine.h"
#include "weapons/ShotKinds.h"
#include "weapons/Weapon.h"

using namespace tide;

// 0 is single play, 1 a match and 2 a duel. It has to be set before create, because init chooses
// the backdrop, the panels and the contest setup by it.
int8_t GameScene::cGameType = 0;
// 8 lies outside the four seats 0 to 3. init puts it back for each new scene, since a static
// outlives the scene that set it.
int8_t GameScene::cSelfPos = 8;
bool GameScene::bRobotPos[4] = {};
int GameScene::bRobotVip[4] = {};
int8_t GameScene::cRobotIQ[4] = {};
int GameScene::houtaiTime = 0;
int GameScene::qiantaiTime = 0;
// A request to end the match, taken up by updateScence in a match only.
bool GameScene::isduankai = false;
bool GameScene::lingjiangflag = false;
// bSaJingbi, bSajinlong and bBaoZha ask for an effect that updateScence plays on its next second
// run. Two requests before that run give one effect, placed at the latest DeadFishPos where the
// effect uses it.
bool GameScene::bSaJingbi = false;
bool GameScene::bSajinlong = false;
bool GameScene::bBaoZha = false;
Vec2 GameScene::DeadFishPos;
bool GameScene::musicLock = false;
float GameScene::gailv_jian[33] = {};
float GameScene::gailv_jia[33] = {};
float GameScene::jian_gailv = 0;
float GameScene::jia_gailv = 0;
int GameScene::gailv_shijian = 0;
bool GameScene::is_success_load = false;
bool GameScene::is_jiafen = false;

namespace {

// Makes an effect that waits silently in the scene until restart plays it, so it is loaded once.
// The parent owns it through the batch node. A missing plist gives null, which restart accepts.
ParticleSystem* stoppedEffect(Node* parent, const char* plist, int z) {
    ParticleSystem* effect = ParticleSystem::create(plist);
    if (!effect) return nullptr;
    effect->stopSystem();
    ParticleBatchNode* batch = ParticleBatchNode::create("", 500);
    batch->addChild(effect);
    parent->addChild(batch, z);
    return effect;
}

// Playing again before the last burst is over moves the same emitter and starts it afresh, so
// bursts of one effect do not add up.
void restart(ParticleSystem* effect, const Vec2& at) {
    if (!effect) return;
    effect->setPosition(at);
    effect->resetSystem();
}

}  // namespace

Scene* GameScene::createScene() {
    Scene* scene = Scene::create();
    scene->setName("GameScene");
    scene->addChild(GameScene::create());
    return scene;
}

GameScene* GameScene::create() {
    return createAutoreleased<GameScene>();
}

// Resets the statics and counters an earlier scene may have left, then builds from the backdrop
// upwards. No touch or key is heard yet; that begins with OpenTouch.
bool GameScene::init() {
    if (!Layer::init()) return false;
    tide::log("start game 1");
    HallBase::exitIsCun = false;
    // A match broken in an earlier scene must not end this one.
    isduankai = false;
    _gameOver = false;
    StaticFunc::resume();
    roomNumber = HallBase::RoomType;
    // A negative value means no start balance has been noted. Entering another room later keeps
    // the first one, so the statistics can span several rooms.
    if (PlayStats::current().coinsStart < 0) {
        PlayStats::current().coinsStart = StaticFunc::getInstance()->getFileData("quzer.txt");
    }
    PlayStats::noteDiamondsStart(StaticFunc::getInstance()->getFileData("quzopl.txt"));
    // Single play has no robots, so seats still marked from an earlier match are freed.
    if (cGameType == 0) {
        for (bool& seat : bRobotPos) seat = false;
    }
    visibleSize = Director::getInstance()->getVisibleSize();
    qiantaiTime = houtaiTime = GameClock::now();
    touchReady = true;
    cSelfPos = 8;
    robotCheckCount = 0;
    leaving = false;

    addBackdrop(this, cGameType == 0 ? "img/scenedj.png" : "img/scenebs.png", -1);
    const float w = visibleSize.width, h = visibleSize.height;
    // Bubbles rise near three corners: bottom left, top left and bottom right. The x is drawn from
    // the outer fifth of the screen; at 1000 wide a draw of 0.5 gives 100 on the left and 900 on
    // the right.
    const Vec2 ambient[3] = {{w * Random::uniform01() * 0.2f, h * 0.05f},
                             {w * Random::uniform01() * 0.2f, h * 0.9f},
                             {w * (1 - Random::uniform01() * 0.2f), h * 0.05f}};
    for (const Vec2& at : ambient) {
        for (const char* plist : {"scene_dian.plist", "screen_paopao.plist"}) {
            if (ParticleSystem* p = ParticleSystem::create(plist)) {
                p->setPosition(at);
                addChild(p, 0);
            }
        }
    }
    initMenu();
    if (cGameType == 1) {
        init_bisai();
        init_jishi();
    } else if (cGameType == 2) {
        init_duizhan();
    }
    lockFiring = false;
    lockTimer = 0;
    holdTimer = 0;
    fireReady = true;
    holdFire = false;
    duelFireCount = matchFireSteps = 0;
    bSaJingbi = false;

    coinBurst = stoppedEffect(this, "jinbi.plist", 1000);
    explosionA = stoppedEffect(this, "baoza05.plist", 1000);
    explosionB = stoppedEffect(this, "baoza02.plist", 1000);

    fishLayer = FishLayer::create();
    fishLayer->noticeFactory = [](int kind) -> Node* { return Gonggao::create(kind); };
    addChild(fishLayer, 10);
    nets = FishNets::create();
    // The nets are a child of the fish layer and go with it, so the nets pointer must be cleared
    // whenever fishLayer is.
    fishLayer->addChild(nets, FishNets::kNetZ);
    cannonLayer = CannonLayer::create();
    addChild(cannonLayer, 99);
    initDoubleTime();
    if (cGameType == 0) {
        init_danji();
        init_jishi1();
    }
    // Until this fires the room is visible but neither listens nor updates.
    scheduleOnce([this](float dt) { OpenTouch(dt); }, kOpenTouchDelay, "OpenTouch");
    return true;
}

namespace {
// How far the right-hand buttons' centres stand from the right edge: half a scaled button and a
// few pixels more, so none is cut by the edge of the window.
constexpr float kEdgeInset = 36;
constexpr float kFanRadius = 110;
}  // namespace

// Builds the buttons along the right edge. The menu stands at 0, 0, so item positions are scene
// positions. The button helper returns null when a picture is missing, which is why each result is
// tested before use.
void GameScene::initMenu() {
    const float w = visibleSize.width, h = visibleSize.height;
    Menu* menu = Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 200);
    auto button = [menu](const char* normal, const char* pressed, const Vec2& at, int z,
                         std::function<void()> action) -> MenuItem* {
        MenuItem* item = MenuItemImage::create(normal, pressed, [action](Ref*) { action(); });
        if (!item) return nullptr;
        item->setPosition(at);
        menu->addChild(item, z);
        return item;
    };
    auto glow = [this](const Vec2& at, float scale, int z) {
        Sprite* light = ShotKinds::pictureOrEmpty("bgguang.png");
        light->setPosition(at);
        light->setScale(scale);
        light->runAction(RepeatForever::create(RotateBy::create(1, 20)));
        addChild(light, z);
        return light;
    };
    _vipButton = button("hall_menu_item4.png", "hall_menu_item4_d.png",
                        Vec2(w - kEdgeInset - 70, h - 30), 200, [this] {
                            StaticFunc::buttonSound();
                            openShop(kVipOfferPage, 1012);
                        });
    _vipGlow = glow(Vec2(w - kEdgeInset - 70, h - 30), 0.85f, 199);
    // Hides the offer for a player who is VIP already. It has to follow the creation of both the
    // button and its glow.
    if (PlayerPrefs::getInt("player_vip") == 1) sceneVipEnd(nullptr);
    _shopButton = button("hall_menu_item1.png", "hall_menu_item1_d.png",
                         Vec2(w - kEdgeInset, h - 30), 200, [this] {
                             StaticFunc::buttonSound();
                             openShop(0, 1012);
                         });
    if (_shopButton) _shopButton->setScale(0.8f);
    if (_vipButton) _vipButton->setScale(0.8f);
    _shopGlow = glow(Vec2(w - kEdgeInset, h - 30), 0.85f, 199);
    MenuItem* online = nullptr;
    if (cGameType == 0) {
        online = button("chongzhi.png", "chongzhi_d.png", Vec2(w - kEdgeInset, h - 120), 200,
                        [this] { AddMoney(nullptr); });
        if (online) {
            online->setScale(0.8f);
            online->setName(kOnlineName);
        }
    }
    initOnlineWidgets(online);
    if (MenuItem* paytable = button("paytable.png", "paytable_d.png",
                                    Vec2(w - kEdgeInset - 65, h - 120), 200, [this] {
                                        StaticFunc::buttonSound();
                                        openPaytable();
                                    })) {
        paytable->setName(kPaytableName);
    }
    // The gear and its fan stand fully inside the right edge, between the skill buttons below
    // and the column above: in single play the online timer's figures, in a match or a duel the
    // VIP offer at h - 190 (prepareContest). The fan's arc reaches 0.95 of its radius and half a
    // button more above and below the gear; where the edge is too short for it (21:9, and a
    // contest's column below 4:3) the fan opens as a row to the left of the gear instead.
    constexpr float kFanReach = 0.951f * kFanRadius + 33, kHalfButton = 36;
    const float floor = cGameType == 0 ? 45 : 140;
    const float ceiling = cGameType == 0 ? h - 188 : h - 225;
    // The arc needs 2 * 137.6, about 275 points, between floor and ceiling. In single play at 768
    // high there are 580 - 45 = 535, so the fan is an arc and the gear stands at 384. In a contest
    // at 576 high there are 351 - 140 = 211, so it opens as a row with the gear at 288.
    _fanInRow = ceiling - floor < 2 * kFanReach;
    const float gearY =
        _fanInRow ? std::max(floor + kHalfButton - 2, std::min(h / 2, ceiling - kHalfButton))
                  : std::min(h / 2, ceiling - kFanReach);
    // The fan items start at the gear's own place and below it in z order. GameSetox moves them by
    // offsets from there.
    const Vec2 gearAt(w - kEdgeInset - 2, gearY);
    _settingsButton =
        button("menu_item_0.png", "menu_item_0_d.png", gearAt, 210, [this] { GameSetox(); });
    _fan[0] = button("menu_item_4.png", "menu_item_4_d.png", gearAt, 209, [this] { GameQuit(); });
    _fan[1] = button("menu_item_1.png", "menu_item_1_d.png", gearAt, 208, [this] { GameHelp(); });
    // Held in a local string because the button call takes a plain pointer into it.
    const std::string music = SoundSwitches::musicPicture();
    _fan[2] = button(music.c_str(), SoundSwitches::pressedPicture(music).c_str(), gearAt, 207,
                     [this] { GameSet(); });
    _fan[3] = button("menu_item_3.png", "menu_item_3_d.png", gearAt, 206, [this] { GameLipin(); });
    const std::string effects = SoundSwitches::effectsPicture();
    _fan[4] = button(effects.c_str(), SoundSwitches::pressedPicture(effects).c_str(), gearAt, 205,
                     [this] { GameSoundEffects(); });
    // Hidden means closed: GameSetox reads the state of the whole fan from the visibility of the
    // first item.
    for (MenuItem* item : _fan) {
        if (item) item->setVisible(false);
    }
    if (_settingsButton) _settingsButton->setName(kSettingsName);
    if (_fan[0]) _fan[0]->setName(kQuitName);
    if (_fan[1]) _fan[1]->setName(kHelpName);
    if (_fan[2]) _fan[2]->setName(kMusicName);
    if (_fan[3]) _fan[3]->setName(kGiftName);
    if (_fan[4]) _fan[4]->setName(kEffectsName);
}

void GameScene::openPaytable() {
    Paytable::open(this, cGameType, HallBase::RoomType, CannonLayer::cBeiShu[CannonLayer::_type]);
}

// The offset from the gear to item i when the fan is open. On the arc, 18 degrees becomes 198 and
// gives about (-34, -105), below the gear; 90 gives (-110, 0), straight to the left; 162 gives
// (-34, 105), above it.
Vec2 GameScene::fanOffset(int i) const {
    // Quit, help, music, gift, effects; the effects switch stands between music and gift.
    static const float angles[kFanItems] = {18, 54, 90, 162, 126};
    // The angles are 36 degrees apart, so the items stand 72 points apart: 18 gives -108, 54 gives
    // -180 and 162 gives -396.
    if (_fanInRow) return Vec2(-72 * (1 + angles[i] / 36), 0);  // quit nearest, gift farthest
    const float a = (angles[i] + 180) * 3.14159265f / 180;
    return Vec2(kFanRadius * std::sin(a), kFanRadius * std::cos(a));
}

void GameScene::GameHelp() {
    StaticFunc::buttonSound();
    // The help can be pressed only while the fan is open, so this toggle closes it.
    GameSetox();
    // With a pad in hand the help shows what its buttons do.
    if (Director::getInstance()->getEventDispatcher()->getPadState(0).connected)
        addChild(PadHelp::create(), 1000);
    else
        addChild(RightGG::create(), 1000);
}

void GameScene::GameLipin() {
    StaticFunc::buttonSound();
    GameSetox();
    addChild(RightGY::create(), 1000);
}

// Opens the fan when it is closed and closes it when it is open. Nothing happens without the first
// item, because its action is the one that ends the movement; _fanMoving would otherwise stay set.
void GameScene::GameSetox() {
    StaticFunc::buttonSound();
    if (!_fan[0] || _fanMoving || _gameOver) return;
    const bool open = !_fan[0]->isVisible();
    // The moves are relative, so a second toggle in mid-movement would leave the items off their
    // places. Presses are dropped until the movement is over.
    _fanMoving = true;
    if (_settingsButton) _settingsButton->setEnabled(false);
    for (int i = 0; i < kFanItems; ++i) {
        MenuItem* item = _fan[i];
        if (!item) continue;
        item->setEnabled(false);
        item->setVisible(true);
        // Closing plays the opposite offset, which brings each item back exactly to the gear.
        // fanOffset must therefore give the same result for both directions, so _fanInRow must not
        // change while the fan is open.
        auto* move =
            EaseBackInOut::create(MoveBy::create(0.5f, open ? fanOffset(i) : -fanOffset(i)));
        // All moves take the same half second, so one callback on the first item settles the whole
        // fan.
        if (i == 0) {
            item->runAction(Sequence::create(move, CallFunc::create([this, open] {
                                                 _fanMoving = false;
                                                 if (_settingsButton)
                                                     _settingsButton->setEnabled(true);
                                                 for (MenuItem* fanned : _fan) {
                                                     if (!fanned) continue;
                                                     fanned->setEnabled(open);
                                                     fanned->setVisible(open);
                                                 }
                                             })));
        } else {
            item->runAction(move);
        }
    }
}

// Flips the music, changes the picture to match the new state and closes the fan. The picture is
// asked for after the switch, because musicPicture takes no argument and has to see the new state.
void GameScene::GameSet() {
    StaticFunc::buttonSound();
    StaticFunc::setMusicOn(!StaticFunc::canPlayMusic);
    SoundSwitches::show(dynamic_cast<MenuItemSprite*>(_fan[2]), SoundSwitches::musicPicture());
    GameSetox();
}

void GameScene::GameSoundEffects() {
    StaticFunc::setEffectsOn(!StaticFunc::canPlayEffects);
    SoundSwitches::show(dynamic_cast<MenuItemSprite*>(_fan[4]), SoundSwitches::effectsPicture());
    GameSetox();  // its button sound is heard when the effects come on
}

// Serves both as the handler of SCENEFRESHVIP and as a direct call with null from initMenu, so the
// event must not be read here.
void GameScene::sceneVipEnd(EventCustom*) {
    if (_vipButton) _vipButton->setVisible(false);
    if (_vipGlow) _vipGlow->setVisible(false);
}

// The second half of the setup, run once. The counters in updateScence count its calls, not
// seconds, so a change to its schedule changes the rate of fire.
void GameScene::OpenTouch(float) {
    StaticFunc::musicIndex = 2;
    StaticFunc::playMusic(2);
    registerListeners();
    frameParity = 0;
    musicSeconds = 0;
    _playing = true;
    schedule([this](float dt) { updateScence(dt); }, 0.01f, "updateScence");
    schedule([this](float dt) { sche_bgmusic(dt); }, 1.0f, "sche_bgmusic");
}

void GameScene::registerListeners() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    auto* keys = EventListenerKeyboard::create();
    // The back key opens the same box as GameQuit. exitIsCun is set before the box appears, so
    // repeated presses do not stack boxes.
    keys->onKeyReleased = [this](EventKeyboard::KeyCode code, Event*) {
        if (code != EventKeyboard::KeyCode::KEY_BACK || HallBase::exitIsCun || _gameOver) return;
        HallBase::exitIsCun = true;
        StaticFunc::buttonSound();
        showLeaveBox(Gongxi::create(3, GameData::sharedGameData()->stringFromKey("fisheries_exit")),
                     1111);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    GameKeys::listen(this);
    addChild(PadSeat::create(this), kPadSeatZ);
    // The room's own keys and pad aim and shoot; its pop-ups take the focus.
    addChild(ui::FocusRing::create(true), ui::FocusRing::kZOrder);

    auto* touch = EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t->getLocation()); };
    touch->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t->getLocation()); };
    touch->onTouchEnded = [this](Touch*, Event*) { onTouchEnded(); };
    // A cancelled touch counts as a release. Otherwise holdFire would stay on and the cannon would
    // go on firing with no finger down.
    touch->onTouchCancelled = [this](Touch*, Event*) { onTouchEnded(); };
    dispatcher->addEventListenerWithSceneGraphPriority(touch, this);

    // The handlers capture this scene, so _events has to let go of them when the scene is left;
    // queding does that.
    _events.add(GameEvents::missionDone, [this](EventCustom* e) { missionHavaDone(e); });
    _events.add(GameEvents::REMOVETOUCH, [this](EventCustom* e) { removeTouch(e); });
    _events.add(GameEvents::SUODINGENDSCENE, [this](EventCustom* e) { suodingEndScene(e); });
    _events.add(GameEvents::SUODINGWAITSCENE, [this](EventCustom* e) { suodingWaitScene(e); });
    _events.add(GameEvents::SCENEFRESHVIP, [this](EventCustom* e) { sceneVipEnd(e); });
    _events.add(GameEvents::SHAKESELF, [this](EventCustom* e) { shakeSelf(e); });
    _events.add(GameEvents::BOSSMUSIC, [this](EventCustom* e) { beginBossMusic(e); });
    _events.add(GameEvents::COMMONMUSIC, [this](EventCustom* e) { beginCommonMusic(e); });
    _events.add(GameEvents::BEGINDOUBLETIME, [this](EventCustom* e) { beginDoubleTime(e); });
    _events.add(GameEvents::CALDOUBLEGOLD, [this](EventCustom* e) { calDoubleGold(e); });
    _events.add(AudioEngine::kMuteChanged, [this](EventCustom*) {
        SoundSwitches::showBoth(dynamic_cast<MenuItemSprite*>(_fan[2]),
                                dynamic_cast<MenuItemSprite*>(_fan[4]));
    });
}

// Turns a touch into a shot or, while the lock skill is on, into the choice of a target. It
// returns true even when nothing is fired, so the touch stays with this scene and its end still
// reaches onTouchEnded. lockNearest picks checkSuodingNearest over checkSuoding for that choice.
bool GameScene::onTouchBegan(const Vec2& location, bool lockNearest) {
    if (!touchReady) return true;
    // Taps are limited to one per two runs of updateScence, which sets touchReady again.
    touchReady = false;
    touchPoint = convertToNodeSpace(location);
    if (leaving) return true;
    // With the lock on, a touch that finds no fish fires nothing and leaves an earlier target as
    // it was.
    if (FishLayer::bSuoding) {
        Director* director = Director::getInstance();
        const Rect sea(convertToNodeSpace(director->getVisibleOrigin()), director->getVisibleSize());
        if (lockNearest ? fishLayer->checkSuodingNearest(touchPoint, sea)
                        : fishLayer->checkSuoding(touchPoint)) {
            // The weapon gets the new target before the first shot at it. The timer starts from
            // zero, so the next shot follows a full interval later.
            cannonLayer->getWeapon()->updateButtleSD(fishLayer->lockIndex);
            lockFiring = true;
            lockTimer = 0;
            const Vec2 p = fishLayer->getSuodingPoint();
            cannonAimAt(p, cannonShootTo(p, fishLayer->lockIndex));
        }
        return true;
    }
    // At the duel's limit of shots in flight the touch does not start held fire either.
    if (cGameType == 2 && cannonLayer->tooManyBulletsInFlight()) return true;
    // The tap fires whether or not fireReady is set; fireReady decides only whether held fire may
    // start from it.
    cannonAimAt(touchPoint, cannonShootTo(touchPoint, -1));
    if (fireReady) {
        holdTimer = 0;
        holdFire = true;
        fireReady = false;
        tapSteps = 0;
        // updateTouchLayer counts a step every fourth run of updateScence, so three steps take 9
        // to 12 runs, unless held fire sets fireReady sooner.
        tapStepsNeeded = 3;
    }
    return true;
}

void GameScene::onTouchMoved(const Vec2& location) {
    touchPoint = convertToNodeSpace(location);
}

void GameScene::onTouchEnded() {
    holdFire = false;
}

// Fires at a point; target is the index of the locked fish, or -1 for a free shot. A result of 0
// opens the shop, and the result is passed on so that cannonAimAt knows whether a shot went off.
int GameScene::cannonShootTo(const Vec2& point, int target) {
    const int result = cannonLayer->shootTo(point, target);
    if (result == 0) openShop(0, 20000);
    return result;
}

// Callers write the shot as the second argument, so it is fired before the cannon is told to aim.
void GameScene::cannonAimAt(const Vec2& point, int fired) {
    cannonLayer->aimAt(point, fired != 0);
}

void GameScene::openShop(int page, int z) {
    // One shop at a time. Held fire can fail again every few runs and would otherwise pile up
    // shops.
    if (getChildByTag(kShopTag)) return;
    addChild(page == kVipOfferPage ? Shop::create(5, false) : Shop::create(2, page == 1), z,
             kShopTag);
}

// The heartbeat of the room: requests first, then held and locked fire, effects and robots, and
// last the walls and hits, so a shot fired in this run is already there for the checks.
void GameScene::updateScence(float) {
    if (isduankai && cGameType == 1) {
        // The match was suspended too long: it is over; the notice's button leaves the room.
        unscheduleAllCallbacks();
        // Stays false from here on, because the method that would set it again has just been
        // unscheduled. Touches therefore no longer shoot behind the notice.
        touchReady = false;
        isduankai = false;
        showLeaveBox(Gongxi::create(7, GameData::sharedGameData()->stringFromKey("bisai_over")),
                     10000);
        return;
    }
    if (lingjiangflag) onlineRewardTaken();
    if (holdFire) {
        holdTimer += 1;
        // With an interval of 8 this fires on every eighth run while the finger is down, and on
        // every fifth during the speed-up. It aims at the latest touchPoint, so dragging steers
        // the fire.
        if (holdTimer >= StaticFunc::zidanJiange) {
            fireReady = true;
            holdTimer = 0;
            cannonAimAt(touchPoint, cannonShootTo(touchPoint, -1));
        }
    }
    if (lockFiring) {
        lockTimer += 1;
        if (lockTimer >= StaticFunc::zidanJiange) {
            lockTimer = 0;
            // The position is asked for again at each shot, so the fire follows the locked fish as
            // it swims.
            const Vec2 p = fishLayer->getSuodingPoint();
            cannonAimAt(p, cannonShootTo(p, fishLayer->lockIndex));
        }
    }
    StaticFunc::cUpdateShootSound += 1;
    // Greater than, not at least: with an interval of 8, shootEffect is raised on every ninth run.
    if (StaticFunc::cUpdateShootSound > StaticFunc::zidanJiange) {
        StaticFunc::cUpdateShootSound = 0;
        StaticFunc::shootEffect = true;
    }
    frameParity += 1;
    if (frameParity >= 2) {
        frameParity = 0;
        touchReady = true;
        if (bSajinlong) {
            // Each flag is cleared as it is taken up, so one request plays once.
            bSajinlong = false;
            if (ParticleSystem* shower = ParticleSystem::create("33333.plist")) {
                shower->setPosition(DeadFishPos);
                shower->setAutoRemoveOnFinish(true);
                addChild(shower, 1000);
            }
        }
        if (bSaJingbi) {
            bSaJingbi = false;
            restart(coinBurst, Vec2(visibleSize.width * 0.5f, visibleSize.height * 0.45f));
        }
        if (bBaoZha) {
            bBaoZha = false;
            restart(explosionA, DeadFishPos);
            restart(explosionB, DeadFishPos);
        }
        updateTouchLayer(0);
    }
    checkOutWall();
    checkOutCollision();
}

void GameScene::updateTouchLayer(float) {
    // The robots of a match drive their seats from here; every way to play keeps the tap cadence.
    robotStep += 1;
    // Match robots are driven on every call but fire on every second one, which is every fourth
    // run of updateScence.
    if (cGameType == 1) driveMatchRobots();
    if (cGameType == 2) driveDuelRobot();
    if (robotStep % 2 == 0) {
        if (cGameType == 1) fireMatchRobots();
        if (!fireReady) {
            tapSteps += 1;
            if (tapSteps >= tapStepsNeeded) fireReady = true;
        }
    }
}

// Gives a robot seat its target: the live fish of the highest kind on screen. Among equals the
// first in the list wins, so kinds 3, 7, 7 give the second fish. A paused seat keeps the target it
// has; any other seat loses its old one first and stays without if nothing fits.
void GameScene::CheckRobotShoot(int seat) {
    if (seat < 0 || seat > 3 || !fishLayer) return;
    if (cannonLayer && cannonLayer->robotSeat(seat).paused) return;
    fishLayer->robotTargets[seat] = nullptr;
    if (fishLayer->fishLiveNums() <= 0) return;
    Fish* best = nullptr;
    for (Fish* fish : fishLayer->fishList) {
        if (fish->dead || fish->kind <= 0) continue;
        const Vec2 p = fish->getCollisionPoint();
        // Fish within one point of an edge or beyond it are passed over, so a robot does not aim
        // outside the screen.
        if (p.x <= 1 || p.y <= 1 || p.x >= visibleSize.width - 1 || p.y >= visibleSize.height - 1) {
            continue;
        }
        if (!best || fish->kind > best->kind) best = fish;
    }
    if (best) fishLayer->robotTargets[seat] = best;
}

// Draws a robot's level by room, with r as a percentage. In room 90, r below 10 gives 3, 10 to 49
// gives 2 and 50 upwards gives 1: shares of 10, 40 and 50 percent. Room 92 gives 15, 75 and 10 for
// the same levels.
int GameScene::GetRobotIQ() const {
    const int r = static_cast<int>(Random::uniform01() * 100);
    switch (roomNumber) {
        case 90:
            return r < 10 ? 3 : (r > 49 ? 1 : 2);
        case 91:
            return r < 10 ? 3 : (r > 69 ? 1 : 2);
        case 92:
            return r < 15 ? 3 : (r < 90 ? 2 : 1);
        case 93:
            return r < 20 ? 3 : (r > 69 ? 1 : 2);
        default:
            return r;
    }
}

// Ends held fire as a release would, for code that reaches the scene through an event.
void GameScene::removeTouch(EventCustom*) {
    holdFire = false;
}

// The answer to endTimedSkill when the lock runs out: the fire stops, and both the fish layer and
// the weapon drop the target.
void GameScene::suodingEndScene(EventCustom*) {
    lockTimer = 0;
    lockFiring = false;
    fishLayer->suodingEnd();
    cannonLayer->getWeapon()->removeButtleSD(0);
}

// Pauses the locked fire without ending the lock. The next touch that finds a fish starts it again
// in onTouchBegan.
void GameScene::suodingWaitScene(EventCustom*) {
    lockTimer = 0;
    lockFiring = false;
}

void GameScene::init_danji() {
    const float h = visibleSize.height;
    mission = Mission::create();
    const int newest = PlayerPrefs::getInt("unlockRoomNum", 1) - 1;
    // The boss mission belongs to the newest unlocked room alone. The stored number counts from 1
    // and RoomType from 0: with 4 stored, room 3 has it and room 2 does not.
    bossMission = newest == HallBase::RoomType && newest < 11 ? BossMission::create() : nullptr;
    // The two panels stack below the player panel, above the skill buttons and inside the left
    // edge; where the screen is too short for both (21:9) they shrink.
    constexpr float kTop = 115, kFloor = 135, kGap = 2;
    const float missionHeight = mission ? mission->panelSize().height : 0;
    const float bossHeight = bossMission ? bossMission->panelSize().height : 0;
    // Shrinks the panels but never enlarges them. At 576 high there are 326 points; panels of 200
    // and 180 with the gap need 382, so the scale is about 0.85. kGap also keeps the divisor above
    // zero when there is no panel.
    const float scale = std::min(1.0f, (h - kTop - kFloor) / (missionHeight + bossHeight + kGap));
    float top = h - kTop;
    for (Node* panel : {static_cast<Node*>(mission), static_cast<Node*>(bossMission)}) {
        if (!panel) continue;
        const Size size = panel == mission ? mission->panelSize() : bossMission->panelSize();
        panel->setScale(scale);
        // The position is the panel's centre, so half the scaled size puts it against the left
        // edge and just under top.
        panel->setPosition(scale * size.width / 2, top - scale * size.height / 2);
        top -= scale * (size.height + kGap);
        addChild(panel, 1000);
    }
    // A stored set may already be complete (the game ended between a catch's count and the
    // level's advance, or the file was edited): it completes now instead of never.
    if (mission) {
        // checkSuc may take the panel out of the scene, which could free it. The extra reference
        // keeps it alive for the getParent test that follows.
        RefPtr<Mission> keep(mission);
        mission->checkSuc();
        if (!mission->getParent()) mission = nullptr;  // that was the day's last level
    }
}

// Forgets a finished mission so that no pointer to it is used later. The payload is 1 for the
// mission and 2 for the boss mission; other numbers change nothing.
void GameScene::missionHavaDone(EventCustom* event) {
    const int which = GameEvents::numberFromPayload(event ? event->getUserData() : nullptr);
    if (which == 1) mission = nullptr;
    if (which == 2) bossMission = nullptr;
}

void GameScene::GameQuit() {
    if (HallBase::exitIsCun || _gameOver) return;
    HallBase::exitIsCun = true;
    // Closes the fan behind the box. While the fan is still moving GameSetox ignores the call.
    if (_fan[0] && _fan[0]->isVisible()) GameSetox();
    const char* key = cGameType == 1 ? "bs_exit" : "fisheries_exit";
    showLeaveBox(Gongxi::create(3, GameData::sharedGameData()->stringFromKey(key)), 10000);
}

// Adds the confirm button that leaves the room to a notice and shows it; the back key, the quit
// button and a match broken off all end here. If the button's picture or the panel is missing, the
// notice is shown without it.
void GameScene::showLeaveBox(Gongxi* box, int z) {
    Node* panel = box->getChildByTag(Gongxi::kBackgroundTag);
    auto* confirm = MenuItemImage::create("common_queren.png", "common_queren_d.png", [this](Ref*) {
        StaticFunc::buttonSound();
        queding();
    });
    if (confirm && panel) {
        confirm->setName(kConfirmName);
        Menu* menu = Menu::create();
        menu->addChild(confirm);
        menu->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height / 4);
        panel->addChild(menu, 100);
    }
    addChild(box, z, kLeaveBoxTag);
}

void GameScene::onExit() {
    // Settled while isDoubleTime still holds its value; the flag is static and must be off for the
    // next scene.
    settleDoubleTime();
    StaticFunc::isDoubleTime = false;
    Layer::onExit();
}

// Leaves the room for the loading scene. leaving is set first, so a touch that still arrives fires
// nothing.
void GameScene::queding() {
    leaving = true;
    _playing = false;
    // These requests are static and would otherwise play in the next room.
    bSaJingbi = bSajinlong = bBaoZha = false;
    StaticFunc::stopMusic();
    removeAllChildren();
    // The children have just been removed, so these pointers no longer have anything to rely on
    // and are cleared at once.
    fishLayer = nullptr;
    cannonLayer = nullptr;
    nets = nullptr;
    mission = nullptr;
    bossMission = nullptr;
    unscheduleAllCallbacks();
    _events.removeAll();
    // This drops the listeners of the whole dispatcher, not just this scene's, so it has to come
    // before the next scene registers its own.
    Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
    Director::getInstance()->replaceScene(LoadRes2::createScene());
}
