/*
 * Builds the main hall: backdrop, lanterns, counters, settings menu, bottom buttons and four
 * pages, of which one is in front. _page, set by the HALLSCENE event, decides which page that is
 * and what the start button does. Coin and diamond events add their amount to the stored balance
 * and rewrite the counter; profile events refresh the avatar, name and VIP buttons. Most buttons
 * open a panel through openPanel(). exit() and enterSingleRoom() leave through leaveFor(), which
 * drops the child pointers and event handlers, while the static room fields keep the choice across
 * the change of scene.
 */
#include "hall/HallBase.h"

#include <algorithm>
#include <ctime>
#include <string>

#include "account/GameBegin.h"
#include "app/Backdrop.h"
#include "app/GameClock.h"
#include "app/GameEvents.h"
#include "app/LoadRes1.h"
#include "app/Random.h"
#include "app/SoundSwitches.h"
#include "data/GameData.h"
#include "data/Language.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "data/Wallet.h"
#include "game/CannonLayer.h"
#include "game/GameScene.h"
#include "game/PlayStats.h"
#include "hall/GameHallLayer1.h"
#include "hall/HallBisai.h"
#include "hall/HallDuizhan.h"
#include "hall/HallNames.h"
#include "hall/HallPage.h"
#include "hall/HallPanels.h"
#include "hall/HallRoom.h"
#include "shop/Gongxi.h"
#include "tide/ui/FocusRing.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/core/Application.h"
#include "tide/core/Director.h"
#include "tide/core/EventCustom.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerKeyboard.h"
#include "tide/scene/Label.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/ParticleSystem.h"
#include "tide/scene/ProgressTimer.h"
#include "tide/scene/Scene.h"
#include "tide/scene/Sprite.h"
#include "tide/services/AudioEngine.h"
#include "tide/services/Settings.h"

using namespace tide;

// Static, so the room chosen here outlives the hall and can be read after the scene has changed.
// chooseSingleRoom() fills sceneLowPao and sceneHighPao for the room it puts in RoomType.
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

// The pressed picture of a button: "_d" before ".png".
std::string pressedName(const std::string& name) {
    return SoundSwitches::pressedPicture(name);
}

// A button of a picture and its pressed picture (none: the picture itself stays); when the pack
// lacks the picture (the missing name is logged) the button is still there, invisible, so that
// the layout and its handlers stay whole.
MenuItemSprite* button(const std::string& normal, const std::string& pressed,
                       std::function<void()> action) {
    MenuCallback callback = [action](Ref*) { action(); };
    Node* up = Sprite::create(normal);
    if (!up) {
        up = Node::create();
        up->setContentSize(Size(1, 1));
    }
    Node* down = pressed.empty() ? nullptr : Sprite::create(pressed);
    return MenuItemSprite::create(up, down, callback);
}

// Item positions are offsets from `at`, since the menu itself is moved there.
Menu* menuAt(Node* parent, const Vec2& at, int z, int tag = -1) {
    Menu* menu = Menu::create();
    menu->setPosition(at);
    parent->addChild(menu, z, tag);
    return menu;
}

void fitCounter(LabelAtlas* label) {
    // Long balances shrink to keep their panel's width.
    const float width = 36.0f * static_cast<float>(label->getString().size());
    // Ten digits end short of the "+" button beside them.
    label->setScale(std::min(0.6f, 92.0f / std::max(1.0f, width)));
}

// Seconds between the starts of two items; the sixth starts at 0.5 and the whole drop-down has
// moved by 0.65.
constexpr float kDropDownStep = 0.1f;
// Top to bottom: announcement, music, effects (under the music switch), language, about, exit.
constexpr int kDropDownOrder[] = {0, 1, 4, 5, 2, 3};
// The seconds an item's scaling takes, not a scale; the scale of an open item is _dropDownScale.
constexpr float kDropDownScale = 0.15f;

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
    // refreshScene() indexes an array of four pages with the result, so any payload has to end up
    // in 1 to 4: 0 gives 1 and 9 gives 4.
    return std::min(4, std::max(1, n));
}

int HallBase::avatarNumber(int stored) {
    // An unset or out-of-range choice falls back to the first face, so the picture name stays
    // within 1 to 8.
    return stored >= 1 && stored <= 8 ? stored : 1;
}

int HallBase::badgeVipLevel() {
    // Level 0 still gets picture 1; whether the badge shows at all is decided separately by
    // player_vip.
    return std::max(1, StaticFunc::calVipLevel());
}

bool HallBase::init() {
    if (!Layer::init()) return false;
    _size = Director::getInstance()->getVisibleSize();
    _page = 1;
    // Reads the diamond balance, kept in quzopl.txt, before anything in the hall can change it.
    PlayStats::noteDiamondsStart(StaticFunc::getInstance()->getFileData("quzopl.txt"));
    initBackground();
    initLamps();
    initTopBar();
    initSettings();
    initBottomBar();
    initScene1();
    firstShow();
    // Comes after initScene1() because refreshScene() uses the four pages without testing them for
    // null.
    initEvents();
    addChild(ui::FocusRing::create(), ui::FocusRing::kZOrder);
    return true;
}

void HallBase::initBackground() {
    addBackdrop(this, "img/hall_bg.png", -10);
    const char* smokes[2] = {"left_yanwu.plist", "right_yanwu.plist"};
    for (int i = 0; i < 2; ++i) {
        if (ParticleSystem* smoke = ParticleSystem::create(smokes[i])) {
            smoke->setPosition(i == 0 ? 0 : _size.width, 0.1f * _size.height);
            addChild(smoke, -9);
        }
    }
}

void HallBase::initLamps() {
    Sprite* frame = Sprite::create("hall_deng_bg.png");
    if (frame) {
        frame->setPosition(_size.width / 2, _size.height - 50);
        frame->setName("topBar");
        addChild(frame, 50);
        // The lanterns hang from the bar's lower edge behind the bar and behind the pages: as
        // they swing they never cover the counters on the bar nor a page's title.
        Node* lamps = Node::create();
        lamps->setName("lamps");
        // The lower left corner of the bar becomes the origin, so hookX counts along its lower
        // edge.
        lamps->setPosition(frame->getBoundingBox().origin);
        addChild(lamps, -5);
        const float hookX[4] = {35, 116, 464, 544};
        for (int i = 0; i < 4; ++i) {
            Sprite* lamp =
                Sprite::create(Random::uniform01() < 0.5f ? "hall_deng_1.png" : "hall_deng_2.png");
            if (!lamp) continue;
            // The anchor at the top centre makes each lantern swing around its hook.
            lamp->setAnchorPoint(Vec2(0.5f, 1.0f));
            lamp->setPosition(hookX[i], 4);
            lamp->setRotation(-30);
            if (i == 1 || i == 2) lamp->setScale(0.6f);
            lamps->addChild(lamp);
            const float r = Random::uniform01();
            // One random number sets both, so a wider swing also takes longer: r = 0.5 gives 30
            // degrees in 1 second.
            const float angle = 20 + 20 * r, seconds = 0.8f + 0.4f * r;
            const auto dim = static_cast<uint8_t>(Random::uniform01() * 255);
            lamp->runAction(RepeatForever::create(Sequence::create(
                Spawn::create(FadeTo::create(seconds, dim), RotateTo::create(seconds, angle)),
                Spawn::create(FadeTo::create(seconds, 255), RotateTo::create(seconds, -angle)))));
        }
    }
    _topLight = Sprite::create("hall_deng_3.png");
    if (_topLight) {
        _topLight->setAnchorPoint(Vec2(0.5f, 1.0f));
        _topLight->setPosition(_size.width / 2, _size.height);
        addChild(_topLight, 40);
        _topLight->runAction(RepeatForever::create(
            Sequence::create(FadeTo::create(1.0f, 100), FadeTo::create(1.0f, 200))));
    }
}

void HallBase::setAvatar(bool vipFrame) {
    if (!_avatar) return;
    const int n = avatarNumber(PlayerPrefs::getInt("player_touxiang"));
    const std::string name = numberedName(vipFrame ? "scene_tou_v%d.png" : "scene_tou_%d.png", n);
    // If the new picture cannot be made, the button keeps the one it has.
    if (Sprite* face = Sprite::create(name)) _avatar->setNormalImage(face);
}

void HallBase::initTopBar() {
    const bool vip = PlayerPrefs::getInt("player_vip") == 1;
    StaticFunc* files = StaticFunc::getInstance();

    Node* people = Node::create();
    people->setPosition(125, _size.height - 50);
    addChild(people, 100, 1);
    if (Sprite* plate = Sprite::create(vip ? "common_dikuang_vip.png" : "common_dikuang.png"))
        people->addChild(plate);
    const int face = avatarNumber(PlayerPrefs::getInt("player_touxiang"));
    _avatar = button(numberedName(vip ? "scene_tou_v%d.png" : "scene_tou_%d.png", face), "",
                     [this] { openBag(); });
    _avatar->setScale(0.6f);
    _avatar->setPosition(-85, 0);
    menuAt(people, Vec2(0, 0), 1)->addChild(_avatar);

    // Made for non-members too and only hidden, so refreshVIP() has just to show it.
    _vipBadge = Sprite::create(numberedName("vip_logo_%d.png", badgeVipLevel()));
    if (_vipBadge) {
        _vipBadge->setScale(0.65f);
        _vipBadge->setPosition(60, -22);
        _vipBadge->setVisible(vip);
        people->addChild(_vipBadge, 2);
    }
    const Vec2 ringAt(-50, -24);
    if (Sprite* ring = Sprite::create("common_tou_level_1.png")) {
        ring->setPosition(ringAt);
        people->addChild(ring, 3);
    }
    if (Sprite* fill = Sprite::create("common_tou_level_2.png")) {
        _levelRing = ProgressTimer::create(fill);
        _levelRing->setType(ProgressTimer::Type::RADIAL);
        // The share of the current level the experience covers (none beyond the whole table).
        float fraction = 0;
        CannonLayer::levelForExperience(std::max(0, files->getFileData("gameExp.txt")), 1,
                                        &fraction);
        _levelRing->setPercentage(100.0f * fraction);
        _levelRing->setPosition(ringAt);
        people->addChild(_levelRing, 4);
    }
    if (Sprite* cap = Sprite::create("common_tou_level_3.png")) {
        cap->setPosition(ringAt + Vec2(0, 20));
        people->addChild(cap, 5);
    }
    // The number comes from its own stored figure, not from the experience that fills the ring.
    _levelLabel = LabelAtlas::create(std::to_string(files->getFileData("gamePlayerlv.txt")),
                                     "img/style_num_1.png", 24, 38, '0');
    if (_levelLabel) {
        _levelLabel->setScale(0.5f);
        _levelLabel->setPosition(ringAt);
        people->addChild(_levelLabel, 6);
    }
    _nameLabel = Label::createWithSystemFont(PlayerPrefs::getString("player_name"), wordKind, 20);
    if (_nameLabel) {
        _nameLabel->setPosition(25, 12);
        people->addChild(_nameLabel, 2);
    }

    // Builds one counter panel with its icon, figure and plus button, all placed relative to the
    // panel, and returns the label so that refreshCoin() and refreshDiamond() can rewrite it
    // later. The label may be null.
    auto counterPanel = [this](int tag, float x, const char* icon, int value,
                               std::function<void()> plus) {
        Node* panel = Node::create();
        panel->setPosition(x, _size.height - 50);
        addChild(panel, 100, tag);
        if (Sprite* sprite = Sprite::create(icon)) {
            sprite->setPosition(-62, 0);
            panel->addChild(sprite);
        }
        LabelAtlas* label =
            LabelAtlas::create(std::to_string(value), "img/style_num_5.png", 36, 44, '0');
        if (label) {
            // With the anchor at the left middle, the figure keeps its left edge when fitCounter()
            // scales it.
            label->setAnchorPoint(Vec2(0, 0.5f));
            label->setPosition(-38, 0);
            fitCounter(label);
            panel->addChild(label);
        }
        MenuItemSprite* add = button("common_chongzhi.png", "common_chongzhi_d.png", plus);
        add->setPosition(78, 0);
        menuAt(panel, Vec2(0, 0), 1)->addChild(add);
        return label;
    };
    // quzer.txt holds the coin balance and quzopl.txt the diamonds; the refresh handlers write the
    // same two files.
    _coinLabel = counterPanel(2, 305, "common_jinbi.png", files->getFileData("quzer.txt"),
                              [this] { shop(); });
    _diamondLabel = counterPanel(3, 490, "common_zhuanshi.png", files->getFileData("quzopl.txt"),
                                 [this] { openDiamondShop(); });

    Menu* extras = menuAt(this, Vec2(0, 0), 100);
    MenuItemSprite* freeGold = button("mf_button.png", "", [this] { openFreeGold(); });
    freeGold->setName("FreeGold");
    freeGold->setName("freeGold");
    freeGold->setPosition(_size.width - 170, _size.height - 50);
    extras->addChild(freeGold);
    if (StaticFunc::payOpenurl.start == 1) {
        MenuItemSprite* link =
            button("img/hall_item_facebook_3.png", "", [this] { openExternalLink(); });
        link->setPosition(_size.width - 300, _size.height - 50);
        extras->addChild(link);
    }
}

void HallBase::initSettings() {
    // items, actions and _dropDown share one index: 0 announcement, 1 music, 2 about, 3 exit, 4
    // effects, 5 language. kDropDownOrder alone decides the order on the screen, so a new item
    // needs an entry in each.
    const std::string items[kDropDownItems] = {
        "menu_item_1.png", SoundSwitches::musicPicture(),   "menu_item_3.png",
        "menu_item_4.png", SoundSwitches::effectsPicture(), "menu_item_6.png"};
    std::function<void()> actions[kDropDownItems] = {[this] { gonggao(); },
                                                     [this] { shengyin(); },
                                                     [this] { guanyu(); },
                                                     [this] {
                                                         // exit() itself is silent, so the click is played
                                                         // here, as it is for the back key.
                                                         StaticFunc::buttonSound();
                                                         exit();
                                                     },
                                                     [this] { soundEffects(); },
                                                     [this] { switchLanguage(); }};
    // Laid out under the gear and above the start button, then folded away; where the screen
    // is too short for them (21:9) the items shrink to fit there.
    constexpr float kPadding = 4, kUnderGear = 88, kOverStart = 110;
    // On a 640-high screen 442 points are free between the gear and the start button, and the menu
    // is centred in them at y = 331.
    const float room = _size.height - kUnderGear - kOverStart;
    Menu* dropDown = menuAt(this, Vec2(_size.width - 50, kOverStart + room / 2), 100, 4);
    // Starts one padding short because six items have only five gaps: six of 70 need 6 x 74 - 4 =
    // 440.
    float needed = -kPadding;
    for (int i = 0; i < kDropDownItems; ++i) {
        _dropDown[i] = button(items[i], pressedName(items[i]), actions[i]);
        needed += _dropDown[i]->getContentSize().height + kPadding;
    }
    // The alignment below goes through the children in the order they were added, so the order on
    // the screen is fixed here.
    for (int i : kDropDownOrder) dropDown->addChild(_dropDown[i]);
    _soundItem = static_cast<MenuItemSprite*>(_dropDown[1]);
    _effectsItem = static_cast<MenuItemSprite*>(_dropDown[4]);
    // The language switch names the language in use, in that language.
    if (Label* name = Label::createWithSystemFont(Language::ownName(), wordKind, 12)) {
        const Size item = _dropDown[5]->getContentSize();
        name->setPosition(item.width / 2, 11);
        // As a child of the item, the name scales and hides with it.
        _dropDown[5]->addChild(name, 1);
    }
    // Never enlarges: with the 440 above and a 540-high screen, 342 / 440 gives about 0.78.
    _dropDownScale = std::min(1.0f, room / needed);
    for (MenuItem* item : _dropDown) item->setScale(_dropDownScale);
    // The items already have their open scale here; they fold to 0.1 only afterwards, so the
    // layout is right for the open menu.
    dropDown->alignItemsVerticallyWithPadding(kPadding * _dropDownScale);
    for (MenuItem* item : _dropDown) {
        item->setVisible(false);
        item->setScale(0.1f);
    }

    Menu* toggle = menuAt(this, Vec2(_size.width - 50, _size.height - 50), 100, 5);
    MenuItemSprite* gear = button("menu_item_0.png", "menu_item_0_d.png", [this] { shezhi(); });
    toggle->addChild(gear);
    _toggle = gear;
}

void HallBase::setStartFrames(bool quickPlay) {
    if (!_start) return;
    const char* normal = quickPlay ? "hall_start1.png" : "hall_start.png";
    // Each picture is replaced only if the new one can be made; otherwise the button keeps the old
    // one.
    if (Sprite* up = Sprite::create(normal)) _start->setNormalImage(up);
    if (Sprite* down = Sprite::create(pressedName(normal))) _start->setSelectedImage(down);
}

void HallBase::initBottomBar() {
    Sprite* bar = Sprite::create("hall_room_di.png");
    if (!bar) {
        bar = Sprite::create();
        bar->setContentSize(Size(_size.width, 84));
    }
    bar->setPosition(_size.width / 2, 40);
    bar->setName("bottomBar");
    addChild(bar, 100);
    _start = button("hall_start.png", "hall_start_d.png", [this] { startGame(); });
    _start->setPosition(_size.width - 150, 70);
    menuAt(bar, Vec2(0, 0), 1)->addChild(_start);

    struct Entry {
        const char* picture;
        std::function<void()> action;
    };
    // The order matters: constants such as kVipPack and kRedeemCode index _bottom, which is filled
    // from these rows.
    const Entry entries[kBottomItemCount] = {
        {"hall_menu_item1.png", [this] { shop(); }},
        {"hall_menu_item2.png", [this] { jineng(); }},
        {"hall_menu_item3.png", [this] { unlock(); }},
        {"hall_menu_item7.png", [this] { openBag(); }},
        {"hall_menu_item8.png", [this] { openVipPower(); }},
        {"hall_menu_item4.png", [this] { vip(); }},
        {"hall_menu_item5.png", [this] { yiyuan(); }},
        {"hall_menu_item6.png", [this] { duihuama(); }},
    };
    Menu* row = menuAt(this, Vec2(50, HallPage::bottomRowY(_size.height)), 100, kBottomMenuTag);
    for (int i = 0; i < kBottomItemCount; ++i) {
        MenuItemSprite* item =
            button(entries[i].picture, pressedName(entries[i].picture), entries[i].action);
        item->setPosition(80.0f * i, 0);
        row->addChild(item);
        _bottom[i] = item;
    }
    for (int i : {kVipPack, kStarterPack}) {
        const Vec2 middle(_bottom[i]->getContentSize().width / 2,
                          _bottom[i]->getContentSize().height / 2);
        Sprite* glow = Sprite::create("commmon_faguang.png");
        Sprite* pulse = Sprite::create("commmon_faguang.png");
        if (!glow || !pulse) continue;
        for (Sprite* s : {glow, pulse}) {
            s->setPosition(middle);
            _bottom[i]->addChild(s, -1);
            s->runAction(RepeatForever::create(RotateBy::create(1.0f, 20)));
        }
        // The pulse grows and fades for 0.8 s, then goes back to full size while hidden, so the
        // return is not seen; with the wait a cycle lasts 1.5 s.
        pulse->runAction(RepeatForever::create(Sequence::create(
            Spawn::create(FadeTo::create(0.8f, 50), ScaleTo::create(0.8f, 1.4f)), Hide::create(),
            Spawn::create(FadeTo::create(0.2f, 255), ScaleTo::create(0.2f, 1.0f)),
            DelayTime::create(0.5f), Show::create())));
    }
    auto shiftLeft = [this](int i) {
        _bottom[i]->setPosition(_bottom[i]->getPosition() + Vec2(-80, 0));
    };
    // yiyuangoumai is 1 once the starter pack is bought; its button goes and the redeem button
    // closes the gap.
    if (PlayerPrefs::getInt("yiyuangoumai") == 1) {
        _bottom[kStarterPack]->setVisible(false);
        shiftLeft(kRedeemCode);
    }
    // Exactly one of the two VIP buttons is visible, which frees one slot. The two unconditional
    // shifts below close it, so the redeem button ends 80 points left of its place, or 160 when
    // the starter pack is gone.
    if (PlayerPrefs::getInt("player_vip") == 1) {
        _bottom[kVipPack]->setVisible(false);
    } else {
        _bottom[kVipPower]->setVisible(false);
        shiftLeft(kVipPack);
    }
    shiftLeft(kStarterPack);
    shiftLeft(kRedeemCode);
}

void HallBase::initScene1() {
    _list = GameHallLayer1::create();
    _bisai = HallBisai::create();
    _duizhan = HallDuizhan::create();
    for (Layer* page : std::initializer_list<Layer*>{_list, _bisai, _duizhan}) {
        // Parked one screen below and hidden; GameHallLayer1 takes a position under -10 as a sign
        // that it is not in front.
        page->setPosition(0, -_size.height);
        page->setVisible(false);
        addChild(page, 0);
    }
    _room = HallRoom::create();
    _room->setPosition(0, 0);
    addChild(_room, 0);
}

void HallBase::firstShow() {
    // A new player gets only the profile panel here; refreshPeople() opens the first login reward
    // once HALLFRESHNAME arrives.
    if (PlayerPrefs::getInt("firstdjuese") == 0) {
        HallPanels::openUnasked(this, {"InitPlayer", 0, 0});
        return;
    }
    const int days = std::max(0, PlayerPrefs::getInt("LoginDays"));
    if (days == 0) {
        HallPanels::openUnasked(this, {"LoginReward", 1, 0});
        return;
    }
    // The rewards repeat every seven days: LoginDays 3 opens day 4, 6 opens day 7 and 7 starts
    // again at day 1.
    if (GameClock::duePassed(PlayerPrefs::getInt("prevTime"), StaticFunc::rewardTime()))
        HallPanels::openUnasked(this, {"LoginReward", days % 7 + 1, 0});
}

void HallBase::initEvents() {
    // These handlers hold the hall by raw pointer; leaveFor() removes them with
    // _events.removeAll().
    _events.add(GameEvents::HALLFRESHCOIN, [this](EventCustom* e) { refreshCoin(e); });
    _events.add(GameEvents::HALLFRESHDIAMOND, [this](EventCustom* e) { refreshDiamond(e); });
    _events.add(GameEvents::HALLFRESHYIYUAN, [this](EventCustom* e) { refreshYiyuan(e); });
    _events.add(GameEvents::HALLFRESHVIP, [this](EventCustom* e) { refreshVIP(e); });
    _events.add(GameEvents::HALLFRESHNAME, [this](EventCustom* e) { refreshPeople(e); });
    _events.add(GameEvents::HALLGONGGAO, [this](EventCustom*) { gonggao(); });
    _events.add(GameEvents::HALLSCENE, [this](EventCustom* e) { refreshScene(e); });
    // Both switch pictures follow this event, so they also match a mute state that was changed
    // elsewhere.
    _events.add(AudioEngine::kMuteChanged,
                [this](EventCustom*) { SoundSwitches::showBoth(_soundItem, _effectsItem); });
    StaticFunc::checkGG();

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](EventKeyboard::KeyCode code, Event*) {
        if (code != EventKeyboard::KeyCode::KEY_BACK) return;
        StaticFunc::buttonSound();
        exit();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                          this);
}

// ---- panels -------------------------------------------------------------------------------

void HallBase::openPanel(const std::string& panel, int mode, int flag) {
    HallPanels::open(this, {panel, mode, flag});
}

void HallBase::shop() {
    StaticFunc::buttonSound();
    // The first press, while the starter pack is not bought, opens mode 6, the view that yiyuan()
    // opens. yiyuangoumai1 records that and is flushed before the panel opens, so it happens once;
    // later presses open mode 1.
    if (PlayerPrefs::getInt("yiyuangoumai") == 0 && PlayerPrefs::getInt("yiyuangoumai1") == 0) {
        PlayerPrefs::setInt("yiyuangoumai1", 1);
        PlayerPrefs::flush();
        openPanel("Shop", 6);
    } else {
        openPanel("Shop", 1);
    }
}

void HallBase::openDiamondShop() {
    StaticFunc::buttonSound();
    openPanel("Shop", 1, 1);
}

void HallBase::jineng() {
    StaticFunc::buttonSound();
    openPanel("UnlockWeapon");
}

void HallBase::unlock() {
    StaticFunc::buttonSound();
    openPanel("UnLockLayer", 1);
}

void HallBase::openBag() {
    StaticFunc::buttonSound();
    openPanel("Bag");
}

void HallBase::openVipPower() {
    StaticFunc::buttonSound();
    openPanel("VIPPower");
}

void HallBase::vip() {
    StaticFunc::buttonSound();
    openPanel("Shop", 4);
}

void HallBase::yiyuan() {
    StaticFunc::buttonSound();
    openPanel("Shop", 6);
}

void HallBase::duihuama() {
    StaticFunc::buttonSound();
    openPanel("RightDHM", 1);
}

void HallBase::gonggao() {
    StaticFunc::buttonSound();
    openPanel("RightGG");
}

void HallBase::switchLanguage() {
    StaticFunc::buttonSound();
    const std::string language = Language::next(Language::current());
    // Must come before createScene(), which builds the new labels at once.
    Language::set(language);
    tide::Settings::getInstance()->remember({{tide::Settings::kLanguage, language}});
    // The hall reads its texts as it is built: a new one shows the new language throughout.
    Director::getInstance()->replaceScene(createScene(1));
}

void HallBase::guanyu() {
    StaticFunc::buttonSound();
    openPanel("RightGY");
}

void HallBase::openFreeGold() {
    StaticFunc::buttonSound();
    StaticFunc::requestRewardTime();
    openPanel("FreeGold");
}

void HallBase::openExternalLink() {
    StaticFunc::buttonSound();
    Application::getInstance()->openURL(StaticFunc::payOpenurl.url);
}

// ---- settings -----------------------------------------------------------------------------

void HallBase::shezhi() {
    StaticFunc::buttonSound();
    // A press during the animation makes the click but changes nothing; the last item's action
    // enables the gear again.
    if (!_toggle->isEnabled()) return;
    _toggle->setEnabled(false);
    // Item 0 stands for the whole menu: it is first in kDropDownOrder, so it is the first to show
    // and to hide.
    const bool opening = !_dropDown[0]->isVisible();
    for (int step = 0; step < kDropDownItems; ++step) {
        MenuItem* item = _dropDown[kDropDownOrder[step]];
        item->stopAllActions();
        // Each item gets this action, but only the last in order acts, 0.65 s after the press: 5 x
        // 0.1 delay and 0.15 scaling.
        FiniteTimeAction* done = CallFunc::create([this, step] {
            if (step == kDropDownItems - 1) _toggle->setEnabled(true);
        });
        if (opening)
            item->runAction(
                Sequence::create(DelayTime::create(kDropDownStep * step), Show::create(),
                                 ScaleTo::create(kDropDownScale, _dropDownScale), done));
        else
            item->runAction(Sequence::create(DelayTime::create(kDropDownStep * step),
                                             ScaleTo::create(kDropDownScale, 0.1f), Hide::create(),
                                             done));
    }
}

void HallBase::shengyin() {
    StaticFunc::buttonSound();
    StaticFunc::setMusicOn(!StaticFunc::canPlayMusic);
    SoundSwitches::show(_soundItem, SoundSwitches::musicPicture());
}

void HallBase::soundEffects() {
    StaticFunc::setEffectsOn(!StaticFunc::canPlayEffects);
    StaticFunc::buttonSound();  // heard when they come on
    SoundSwitches::show(_effectsItem, SoundSwitches::effectsPicture());
}

// ---- pages and leaving --------------------------------------------------------------------

void HallBase::startGame() {
    // Page 1 plays the click here, while page 2's speedEnterRoom() plays its own. _page stays
    // within 1 to 4, so default means _duizhan.
    switch (_page) {
        case 1:
            StaticFunc::buttonSound();
            _room->enterRoom(_room->getCurrentIndex());
            break;
        case 2:
            _list->speedEnterRoom();
            break;
        case 3:
            _bisai->speedEnterRoom();
            break;
        default:
            _duizhan->speedEnterRoom();
            break;
    }
}

void HallBase::refreshScene(EventCustom* event) {
    _page = clampPage(GameEvents::numberFromPayload(event->getUserData()));
    Layer* pages[4] = {_room, _list, _bisai, _duizhan};
    // All pages drop to the same level before the chosen one rises to 10, so no earlier page stays
    // in front.
    for (Layer* page : pages) reorderChild(page, 0);
    Layer* shown = pages[_page - 1];
    reorderChild(shown, 10);
    if (shown == _room)
        _room->arrive();
    else
        HallPage::arrive(shown);
    // Pages 2 to 4 use the quick-play picture. A payload of 3, for example, brings _bisai forward
    // and hides the top light, which shows on pages 1 and 2 only.
    setStartFrames(_page != 1);
    if (_topLight) _topLight->setVisible(_page <= 2);
}

void HallBase::leaveFor(const std::function<Scene*()>& next) {
    // The hall has to stay alive until this returns, since the lines below still write its
    // members.
    HallPage::leaveHall(this, next);
    // Handlers such as setAvatar() and refreshYiyuan() test these pointers, so a late call after
    // this point leaves the widgets alone.
    _room = nullptr;
    _list = nullptr;
    _bisai = nullptr;
    _duizhan = nullptr;
    _coinLabel = _diamondLabel = _levelLabel = nullptr;
    _nameLabel = nullptr;
    _start = nullptr;
    _topLight = nullptr;
    _toggle = nullptr;
    _soundItem = nullptr;
    _effectsItem = nullptr;
    _avatar = nullptr;
    _vipBadge = nullptr;
    _levelRing = nullptr;
    std::fill(std::begin(_dropDown), std::end(_dropDown), nullptr);
    std::fill(std::begin(_bottom), std::end(_bottom), nullptr);
    _events.removeAll();
}

void HallBase::exit() {
    leaveFor([] { return GameBegin::createScene(); });
}

void HallBase::chooseSingleRoom(int index) {
    RoomType = index;
    GameData* data = GameData::sharedGameData();
    // index counts from 0 and the keys from 1: index 4 reads boss_low_odd_5 and boss_high_5.
    sceneLowPao = data->intFromKey(numberedName("boss_low_odd_%d", index + 1));
    sceneHighPao = data->intFromKey(numberedName("boss_high_%d", index + 1));
}

void HallBase::enterSingleRoom(int index) {
    chooseSingleRoom(index);
    StaticFunc::stopMusic();
    GameScene::cGameType = 0;
    leaveFor([] { return LoadRes1::createScene(); });
}

// ---- wallet and profile events --------------------------------------------------------------

void HallBase::refreshCoin(EventCustom* event) {
    // The rating's reward: shown and paid by the first coin event after the store page opened
    // (the foreground's own event carries 0, so it is paid once whichever event comes first).
    long long delta = GameEvents::numberFromPayload(event->getUserData());
    if (PlayerPrefs::getInt("deng_flag") == 1) {
        // Marked as paid and flushed before the coins are added, so a later event finds 2 and pays
        // nothing.
        PlayerPrefs::setInt("deng_flag", 2);
        PlayerPrefs::flush();
        const std::string text =
            GameData::sharedGameData()->format("denglu_success", kRatingCoins, 0);
        Node* host = getParent() ? getParent() : this;
        host->addChild(Gongxi::create(1, text), kPopupZ);
        delta += kRatingCoins;
    }
    StaticFunc* files = StaticFunc::getInstance();
    const int before = files->getFileData("quzer.txt");
    // The clamped sum can differ from before + delta, so the statistics below use the difference
    // of the balances. They count only once coinsStart is set, that is from the first play scene
    // on.
    const int coins = Wallet::addClamped(before, delta);
    if (PlayStats::current().coinsStart >= 0)
        PlayStats::current().credited += static_cast<long long>(coins) - before;
    // A cleared label only skips the display; the balance is still stored below.
    if (_coinLabel) {
        _coinLabel->setString(std::to_string(coins));
        fitCounter(_coinLabel);
    }
    if (_vipBadge) _vipBadge->setSpriteFrame(numberedName("vip_logo_%d.png", badgeVipLevel()));
    files->setFileData("quzer.txt", coins);
}

void HallBase::refreshDiamond(EventCustom* event) {
    StaticFunc* files = StaticFunc::getInstance();
    const int before = files->getFileData("quzopl.txt");
    const int diamonds =
        Wallet::addClamped(before, GameEvents::numberFromPayload(event->getUserData()));
    // Takes the balance after the clamp, so only the real change is counted as spent or won.
    PlayStats::countDiamonds(before, diamonds);
    if (_diamondLabel) {
        _diamondLabel->setString(std::to_string(diamonds));
        fitCounter(_diamondLabel);
    }
    files->setFileData("quzopl.txt", diamonds);
}

void HallBase::refreshYiyuan(EventCustom*) {
    // leaveFor() clears the whole array, so this one test covers the redeem button too.
    if (!_bottom[kStarterPack]) return;
    _bottom[kStarterPack]->setVisible(false);
    // Slides by the same 80 points that initBottomBar() takes off when it finds the pack already
    // bought, so a rebuilt hall looks the same.
    _bottom[kRedeemCode]->runAction(MoveBy::create(0.5f, Vec2(-80, 0)));
}

void HallBase::refreshVIP(EventCustom*) {
    setAvatar(true);
    if (_vipBadge) {
        _vipBadge->setSpriteFrame(numberedName("vip_logo_%d.png", badgeVipLevel()));
        _vipBadge->setVisible(true);
    }
    // The pack button was moved one slot left when the bar was built, so the power button appears
    // in the place it leaves.
    if (_bottom[kVipPower]) _bottom[kVipPower]->setVisible(true);
    if (_bottom[kVipPack]) _bottom[kVipPack]->setVisible(false);
}

void HallBase::refreshPeople(EventCustom*) {
    if (_nameLabel) _nameLabel->setString(PlayerPrefs::getString("player_name"));
    setAvatar(PlayerPrefs::getInt("player_vip") == 1);
    // Only the first profile event goes on to the login reward; the flag is flushed first, so
    // later changes of name just refresh the display.
    if (PlayerPrefs::getInt("firstdjuese") == 0) {
        PlayerPrefs::setInt("firstdjuese", 1);
        PlayerPrefs::flush();
        HallPanels::openUnasked(this, {"LoginReward", 1, 0});
    }
}
