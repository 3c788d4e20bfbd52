/*
 * Runs the player's station: it picks the starting multiplier, builds the panel and cannon, fires
 * and aims shots, and books every coin, diamond and experience change. A paid shot goes from
 * shootTo to GameCoinRefresh, which writes the coin file and, in game type 0, sends an event that
 * returns through GameExpRefresh to addExperience and perhaps a level-up. Balances live in files
 * for the player and in static arrays for robot seats. Multipliers, labels and _type are static,
 * so the wallet functions work without an instance; init must fill them before use.
 */
#include "game/CannonLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/GameEvents.h"
#include "app/InputGuards.h"
#include "app/LoadRes2.h"
#include "data/GameData.h"
#include "data/PlayerPrefs.h"
#include "data/SkillCannons.h"
#include "data/StaticFunc.h"
#include "data/Wallet.h"
#include "game/GameScene.h"
#include "game/PlayStats.h"
#include "hall/HallBase.h"
#include "shop/LvUp.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/core/Director.h"
#include "tide/core/EventCustom.h"
#include "tide/core/EventDispatcher.h"
#include "tide/scene/Label.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/ProgressTimer.h"
#include "tide/scene/Sprite.h"
#include "weapons/Cannon.h"
#include "weapons/ShotKinds.h"
#include "weapons/Weapon.h"

using namespace tide;

int CannonLayer::cBeiShu[20] = {};
int CannonLayer::cNowMaxPao = 0;
int CannonLayer::_type = 0;
int CannonLayer::GameLv = 1;
int CannonLayer::RobotMoney[4] = {};
int CannonLayer::RobotDiamond[4] = {};
// Slots 0..3 belong to the robot seats and slot 4 to the player. The pointers own nothing: the
// labels belong to the node tree, which is why the destructor clears them.
LabelAtlas* CannonLayer::GameCoinLabel[5] = {};
LabelAtlas* CannonLayer::GameDiamondLabel[5] = {};
LabelAtlas* CannonLayer::GameZuanshiLabel = nullptr;
char CannonLayer::cConinNum[14] = {};
int CannonLayer::iMoneyJiangchi = 0;
float CannonLayer::robotPos1 = 1024 * 0.28f;
float CannonLayer::robotPos2 = 1024 * 0.72f;

// Each entry is the experience needed to pass one level, not a running total; levelForExperience
// subtracts them one after another.
const int CannonLayer::kExpTable[kLevels] = {
    100,      200,       400,       1000,      4000,    6000,     8000,     10000,    30000,
    42420,    56160,     71940,     90480,     112500,  138720,   169860,   206640,   300000,
    600000,   716040,    849120,    1000680,   1172160, 1365000,  1580640,  1820520,  2086080,
    2378760,  2700000,   3051240,   3433920,   3849480, 4299360,  4785000,  5307840,  5869320,
    6470880,  7113960,   7800000,   8530440,   9306720, 10130280, 11002560, 18000000, 31498400,
    51498400, 121498400, 241498400, 1207492000};

namespace {

StaticFunc* files() {
    return StaticFunc::getInstance();
}

constexpr const char* kCoins = "quzer.txt";
constexpr const char* kDiamonds = "quzopl.txt";

// Accepts a null label, because the wallet may change while a counter isn't on screen. The shared
// 14-byte buffer holds any 32-bit int: at most 11 characters and the terminator.
void showNumber(LabelAtlas* label, int value) {
    if (!label) return;
    std::snprintf(CannonLayer::cConinNum, sizeof(CannonLayer::cConinNum), "%d", value);
    label->setString(CannonLayer::cConinNum);
}

LabelAtlas* counterLabel(int value) {
    LabelAtlas* label =
        LabelAtlas::create(std::to_string(value), "img/style_num_5.png", 36, 44, '0');
    if (label) {
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setScale(0.5f);
    }
    return label;
}

// Any game type other than 1 (match) and 2 (duel) counts as single play, whereas experience is
// granted only for type 0.
bool singlePlay() {
    return GameScene::cGameType != 1 && GameScene::cGameType != 2;
}

}  // namespace

CannonLayer* CannonLayer::create() {
    return createAutoreleased<CannonLayer>();
}

CannonLayer::~CannonLayer() {
    // The counters die with the layer; the wallet must not write into freed labels later.
    for (auto& label : GameCoinLabel) label = nullptr;
    for (auto& label : GameDiamondLabel) label = nullptr;
    GameZuanshiLabel = nullptr;
}

// The order matters: the multiplier table, _type, the seat positions and GameLv are set first,
// since the panel, the seats and the cannon read them while being built.
bool CannonLayer::init() {
    if (!Layer::init()) return false;
    lockTarget = -1;
    stopShooting = false;
    iMoneyJiangchi = 0;
    GameData* data = GameData::sharedGameData();
    char key[32];
    for (int i = 1; i <= 20; ++i) {
        // Table keys count from 1 and the array from 0: bljs_rate_1 fills cBeiShu[0].
        std::snprintf(key, sizeof(key), "bljs_rate_%d", i);
        cBeiShu[i - 1] = data->intFromKey(key);
    }
    // The file stores the highest unlocked multiplier counted from 1, while cNowMaxPao is an
    // index. A stored 3 becomes 2, which in room type 0 starts the player on _type 2; a stored 2
    // becomes 1 and starts on 0.
    cNowMaxPao = files()->getFileData("gameMaxPao.txt") - 1;
    if (singlePlay()) {
        if (cNowMaxPao >= HallBase::sceneHighPao) cNowMaxPao = HallBase::sceneHighPao - 1;
        if (HallBase::RoomType == 0) {
            _type = cNowMaxPao > 1 ? 2 : 0;
        } else if (HallBase::RoomType == 1) {
            _type = 3;
        } else {
            _type = HallBase::sceneLowPao;
        }
    } else {
        // In a match or duel the room's whole range counts as unlocked, so plus wraps at the top
        // of the range before it can reach the paid unlock in switchCannonBy.
        cNowMaxPao = HallBase::sceneHighPao - 1;
    }
    if (_type < 0) _type = 0;
    if (_type > 19) _type = 19;

    const Size visible = Director::getInstance()->getVisibleSize();
    robotPos1 = visible.width * 0.28f;
    robotPos2 = visible.width * 0.72f;
    GameLv = files()->getFileData("gamePlayerlv.txt");
    if (GameScene::cGameType == 1) {
        buildMatchSeats();
    } else if (GameScene::cGameType == 2) {
        buildDuelSeats();
    } else {
        buildPlayerPanel();
    }
    // Clamped once more after the seat set-up, because from here on _type indexes the 20 entries
    // of cBeiShu.
    _type = std::min(19, std::max(0, _type));
    buildSkills();

    // The weapon must exist before the tick is scheduled: updateCannonLayer uses it without a null
    // check.
    _weapon = Weapon::create(_type);
    addChild(_weapon, kWeaponZ);
    _events.add(GameEvents::refreshExp, [this](EventCustom* e) { GameExpRefresh(e); });
    _events.add(GameEvents::CANNONBINGFENG, [this](EventCustom* e) { bingfengRobot(e); });
    schedule([this](float dt) { updateCannonLayer(dt); }, 0.01f, "updateCannonLayer");
    buildCannonArea();
    return true;
}

// init calls this only outside matches and duels, so later code tests _expBar, _levelLabel and
// _title for null before using them.
void CannonLayer::buildPlayerPanel() {
    const Size visible = Director::getInstance()->getVisibleSize();
    Sprite* panel = ShotKinds::pictureOrEmpty("bs_txfont.png");
    // The avatar at the panel's left end stays inside the screen's left edge.
    panel->setPosition(150, visible.height - 50);
    addChild(panel, 100);
    claimTouchesOn(panel);
    const Size ps = panel->getContentSize();
    const bool vip = PlayerPrefs::getInt("player_vip") == 1;
    int face = PlayerPrefs::getInt("player_touxiang");
    // An unset or out-of-range preference falls back to face 1, since the number becomes part of a
    // picture name.
    if (face < 1 || face > 8) face = 1;
    Sprite* avatar = ShotKinds::pictureOrEmpty((vip ? "scene_tou_v" : "scene_tou_") +
                                               std::to_string(face) + ".png");
    avatar->setPosition(10, ps.height / 2);
    avatar->setScale(0.6f);
    panel->addChild(avatar);
    if (vip) {
        Sprite* badge = ShotKinds::pictureOrEmpty(
            "vip_logo_" + std::to_string(std::max(1, StaticFunc::calVipLevel())) + ".png");
        badge->setPosition(30, 0);
        badge->setScale(0.7f);
        avatar->addChild(badge);
    }
    if (Label* name = Label::createWithSystemFont(PlayerPrefs::getString("player_name"),
                                                  HallBase::wordKind, 14)) {
        name->setPosition(ps.width * 0.6f, ps.height * 0.7f);
        panel->addChild(name);
    }
    Sprite* ring = ShotKinds::pictureOrEmpty("common_tou_level_1.png");
    ring->setPosition(50, 55);
    panel->addChild(ring);
    if (Sprite* fill = Sprite::create("common_tou_level_2.png")) {
        _expBar = ProgressTimer::create(fill);
        _expBar->setType(ProgressTimer::Type::BAR);
        // Only the height changes, and the midpoint at the bottom edge makes the bar fill upwards.
        _expBar->setBarChangeRate(Vec2(0, 1));
        _expBar->setMidpoint(Vec2(0.5f, 0));
        _expBar->setPosition(50, 55);
        panel->addChild(_expBar);
    }
    Sprite* cap = ShotKinds::pictureOrEmpty("common_tou_level_3.png");
    cap->setPosition(52, 72);
    panel->addChild(cap);
    _levelLabel = LabelAtlas::create(std::to_string(GameLv), "img/style_num_1.png", 24, 38, '0');
    if (_levelLabel) {
        _levelLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        _levelLabel->setPosition(48, 59);
        _levelLabel->setScale(0.5f);
        panel->addChild(_levelLabel);
    }
    _title =
        ShotKinds::pictureOrEmpty("chenghao" + std::to_string(titleIndexForLevel(GameLv)) + ".png");
    _title->setPosition(ps.width * 0.6f, ps.height * 0.35f);
    panel->addChild(_title);
    float fraction = 0;
    // Only the fraction is wanted here; the level shown comes from its own file. With 250
    // experience, level 1 takes 100 and the remaining 150 of 200 set the bar to 75 percent.
    levelForExperience(files()->getFileData("gameExp.txt"), GameLv, &fraction);
    if (_expBar) _expBar->setPercentage(fraction * 100);

    // Builds one framed counter with its recharge button and returns the number label, or null if
    // the atlas couldn't be made. A negative iconAt.y means "centre the icon vertically", as the
    // diamond counter asks with (20, -1). The page goes to openShop: 0 from the coin counter, 1
    // from the diamond counter.
    auto box = [this, &visible](float x, const char* icon, Vec2 iconAt, float buttonX, int page,
                                int value) {
        Sprite* frame = ShotKinds::pictureOrEmpty("scene_dikuang.png");
        frame->setPosition(x, 28);
        addChild(frame, 100);
        Sprite* sign = ShotKinds::pictureOrEmpty(icon);
        sign->setPosition(iconAt.y < 0 ? Vec2(iconAt.x, frame->getContentSize().height / 2)
                                       : iconAt);
        frame->addChild(sign);
        if (auto* recharge = MenuItemImage::create(
                "common_chongzhi.png", "common_chongzhi_d.png", [this, page](Ref*) {
                    StaticFunc::buttonSound();
                    // The scene is looked up at the press, because the layer has no parent yet
                    // while init runs.
                    if (auto* scene = dynamic_cast<GameScene*>(getParent())) {
                        scene->openShop(page, 1000);
                    }
                })) {
            recharge->setName(page == 1 ? "recharge_diamonds" : "recharge_coins");
            Menu* menu = Menu::create();
            menu->addChild(recharge);
            menu->setPosition(buttonX, 8);  // its foot on the bottom edge
            frame->addChild(menu);
        }
        LabelAtlas* label = counterLabel(value);
        if (label) {
            label->setPosition(frame->getContentSize().width / 2 + 10,
                               frame->getContentSize().height / 2);
            frame->addChild(label);
        }
        (void)visible;
        return label;
    };
    GameCoinLabel[4] = box(visible.width * 0.25f, "common_jinbi.png", Vec2(0, 22), 20, 0,
                           files()->getFileData(kCoins));
    GameZuanshiLabel = box(visible.width * 0.75f, "common_zhuanshi.png", Vec2(20, -1), 40, 1,
                           files()->getFileData(kDiamonds));
}

void CannonLayer::buildCannonArea() {
    const Size win = Director::getInstance()->getWinSize();
    // In a match the player sits left or right according to cSelfPos, otherwise in the middle.
    // aimAt repeats this choice for its pivot, so the two must change together.
    const float seatX = GameScene::cGameType == 1
                            ? (GameScene::cSelfPos != 0 ? robotPos2 : robotPos1)
                            : win.width / 2;
    Node* area = Node::create();
    area->setPosition(seatX, 28);
    addChild(area, 100);
    // A duel plays one cannon: no minus and plus.
    if (GameScene::cGameType != 2) {
        _minusButton = MenuItemImage::create("scene_pao_jian.png", "scene_pao_jian_d.png",
                                             [this](Ref* s) { switchCannon(s); });
        _plusButton = MenuItemImage::create("scene_pao_jia.png", "scene_pao_jia_d.png",
                                            [this](Ref* s) { switchCannon(s); });
    }
    if (_minusButton && _plusButton) {
        _minusButton->setName(kMinusName);
        _plusButton->setName(kPlusName);
        Menu* menu = Menu::create();
        menu->addChild(_minusButton);
        menu->addChild(_plusButton);
        menu->alignItemsHorizontallyWithPadding(105);
        menu->setPosition(0, 0);
        area->addChild(menu, 101);
    }
    cannonAngle = 0;
    cannonPos = Vec2(seatX, 0);
    _cannon = Cannon::create(static_cast<unsigned char>(_type), cBeiShu[_type], 4);
    _cannon->setPosition(cannonPos);
    addChild(_cannon, kCannonZ);

    _lockIndicator = ShotKinds::pictureOrEmpty("jisu_buff.png");
    _lockIndicator->setVisible(false);
    _lockIndicator->setPosition(cannonPos + Vec2(0, 60));
    _lockIndicator->runAction(RepeatForever::create(RotateBy::create(1, 180)));
    addChild(_lockIndicator, 101);
    _switchFlash = ShotKinds::pictureOrEmpty("paoframe.png");
    _switchFlash->setVisible(false);
    _switchFlash->setScale(0.5f);
    addChild(_switchFlash, 100);
}

// Five levels share a title: 1..5 give 1, 6..10 give 2, and 46..50 give 10, which also serves
// everything above.
int CannonLayer::titleIndexForLevel(int level) {
    if (level > 50) return 10;
    return (level - 1) / 5 + 1;
}

// Takes each level's cost off the total until the rest no longer covers the next one. A rest equal
// to the cost passes the level: a total of 100 gives level 2 with fraction 0. Past the whole table
// the caller's current level comes back, so addExperience sees no gain there.
int CannonLayer::levelForExperience(long long total, int current, float* fraction) {
    long long rest = total;
    for (int level = 1; level <= kLevels; ++level) {
        if (rest < kExpTable[level - 1]) {
            if (fraction) *fraction = static_cast<float>(rest) / kExpTable[level - 1];
            return level;
        }
        rest -= kExpTable[level - 1];
    }
    if (fraction) *fraction = 0;
    return current;
}

// Builds a new cannon for the current _type and gives it the old position and angle, so a switch
// doesn't turn the barrel. _type must already lie within 0..19.
void CannonLayer::replaceCannon() {
    if (_cannon) _cannon->removeFromParent();
    _cannon = Cannon::create(static_cast<unsigned char>(_type), cBeiShu[_type], 4);
    _cannon->setPosition(cannonPos);
    _cannon->setRot(cannonAngle);
    addChild(_cannon, kCannonZ);
}

// A null sender counts as plus, so code can ask for the next multiplier without a button.
void CannonLayer::switchCannon(Ref* sender) {
    switchCannonBy(sender == nullptr || sender == _plusButton);
}

void CannonLayer::switchCannonBy(bool plus) {
    ShowGuangAni(4, GameScene::cGameType == 1);
    StaticFunc::playSound("changecannon", false);
    // Both bounds become indexes here, as the room's limits count from 1.
    const int low = HallBase::sceneLowPao - 1;
    const int high = HallBase::sceneHighPao - 1;
    if (plus) {
        _type += 1;
        if (_type > high) _type = low;
        if (_type > cNowMaxPao) {
            char key[32];
            // The table counts multipliers from 1, so _type 5 reads its required level from
            // bljs_dj_6 and its price from bljs_zuanshi_6.
            std::snprintf(key, sizeof(key), "bljs_dj_%d", _type + 1);
            const int needLevel = GameData::sharedGameData()->intFromKey(key);
            std::snprintf(key, sizeof(key), "bljs_zuanshi_%d", _type + 1);
            const int needDiamonds = GameData::sharedGameData()->intFromKey(key);
            if (files()->getFileData("gamePlayerlv.txt") >= needLevel &&
                files()->getFileData(kDiamonds) >= needDiamonds) {
                // The multiplier priced is the one unlocked, also past a gap that a quick entry
                // into a higher room leaves below the room's range.
                cNowMaxPao = _type;
                // The stored unlock only ever rises here; a higher value already in the file is
                // kept.
                if (files()->getFileData("gameMaxPao.txt") < _type + 1)
                    files()->setFileData("gameMaxPao.txt", _type + 1);
                GameCoinZuanshi(-needDiamonds, 4);
                PlayStats::current().unlocks += 1;
            } else {
                // A plus the player can't unlock wraps to the room's lowest multiplier instead of
                // staying put.
                _type = low;
            }
        }
    } else {
        _type -= 1;
        // Below the lowest, minus wraps to the top and is then cut to what is unlocked: with low
        // 0, high 9 and cNowMaxPao 3, it goes from 0 to -1, to 9, to 3.
        if (_type < low) _type = high;
        // Down to the highest unlocked one, but never out of the room's range.
        if (_type > cNowMaxPao) _type = std::max(cNowMaxPao, low);
    }
    if (_type < 0) _type = 0;
    if (_type > 19) _type = 19;
    replaceCannon();
}

// Counts only bullets of the player's seat, so robot fire never uses up the player's allowance.
bool CannonLayer::tooManyBulletsInFlight() const {
    const int limit = GameScene::cGameType == 2 ? kMaxDuelBulletsInFlight : kMaxBulletsInFlight;
    return _weapon->bulletsInFlight(ShotKinds::kPlayerSeat) > static_cast<size_t>(limit);
}

// Returns 0 when shooting is stopped or the coins don't cover the multiplier, 1 when too many
// bullets are flying, and otherwise the weapon's own result. The lock target is stored first, so
// it changes even if no shot leaves.
int CannonLayer::shootTo(const Vec2& point, int target) {
    lockTarget = target;
    if (stopShooting) return 0;
    // Held fire asks every few frames: the limit holds for it as for a touch.
    if (tooManyBulletsInFlight()) return 1;
    const int cost = cBeiShu[_type];
    const int coins = files()->getFileData(kCoins);
    if (coins < cost) return 0;
    int kind = _type;
    // Area goes before laser, and laser before VIP. Area and laser shots take no coins here,
    // though the balance check above applies to them too. A VIP shot changes only the bullet kind
    // and is paid like a normal one.
    if (areaCannonActive) {
        kind = _areaLevel + SkillCannons::kAreaKindBase;
    } else if (laserCannonActive) {
        kind = _laserLevel + SkillCannons::kLaserKindBase;
    } else {
        if (vipCannonActive) kind = SkillCannons::kVipCannonKind;
        GameCoinRefresh(-cost, singlePlay(), false, 4);
        PlayStats::current().spent += cost;
    }
    PlayStats::current().shots += 1;
    return _weapon->shootTo(point, static_cast<char>(kind), target);
}

// Turns the cannon towards the point and gives the weapon the same angle, so both agree on the
// direction. The pivot is 50 above the screen's bottom edge, while the cannon node itself stands
// at 0.
void CannonLayer::aimAt(const Vec2& point, bool fired) {
    const Size win = Director::getInstance()->getWinSize();
    const float x = GameScene::cGameType == 1 ? (GameScene::cSelfPos != 0 ? robotPos2 : robotPos1)
                                              : win.width / 2;
    const Vec2 d = point - Vec2(x, 50);
    // A point on the pivot itself leaves the cannon where it points.
    const bool aimless = d.lengthSquared() < 1e-6f;
    if (!aimless) cannonAngle = ShotKinds::angleFrom(d);
    if (_weapon) _weapon->cannonAngle = cannonAngle;
    const float radians = cannonAngle * 3.14159265358979f / 180.0f;
    // The angle is measured from straight up, so sine gives x and cosine gives y: 0 degrees is (0,
    // 1) and 90 is (1, 0). Without a usable direction the recoil follows the angle already held;
    // either way its length is 10.
    const Vec2 recoil = aimless ? Vec2(std::sin(radians), std::cos(radians)) : d.getNormalized();
    if (_cannon) _cannon->aimAt(cannonAngle, recoil * 10, fired);
}

// Seats 0..3 change a robot's balance in memory; any other seat, normally 4, changes the player's
// coin file. The change is signed, and a cost is passed as a negative amount.
void CannonLayer::GameCoinRefresh(int amount, bool addExp, bool, char seat) {
    if (seat >= 0 && seat <= 3) {
        int& wallet = RobotMoney[static_cast<int>(seat)];
        wallet = Wallet::addClamped(wallet, amount);
        showNumber(GameCoinLabel[static_cast<int>(seat)], RobotMoney[static_cast<int>(seat)]);
        return;
    }
    const int now = Wallet::addToFile(kCoins, amount);
    showNumber(GameCoinLabel[4], now);
    // Coins spent become experience one for one: an amount of -50 sends 50. It travels as an event
    // because this function is static and has no station to call. Widening before the negation
    // keeps even the lowest int from overflowing.
    if (amount < 0 && GameLv <= kLevels && addExp && GameScene::cGameType == 0) {
        GameEvents::dispatchNumber(GameEvents::refreshExp, -static_cast<long long>(amount));
    }
    if (GameScene::cGameType == 0 && now > 4499) {
        StaticFunc::isXinshouTime = false;
    }
}

// Works like GameCoinRefresh for diamonds. The player's balances before and after both go to
// PlayStats, and in a match the file still changes though the counter isn't redrawn.
void CannonLayer::GameCoinZuanshi(int amount, char seat) {
    if (seat >= 0 && seat <= 3) {
        int& wallet = RobotDiamond[static_cast<int>(seat)];
        wallet = Wallet::addClamped(wallet, amount);
        showNumber(GameDiamondLabel[static_cast<int>(seat)], RobotDiamond[static_cast<int>(seat)]);
        return;
    }
    const int before = files()->getFileData(kDiamonds);
    const int now = Wallet::addToFile(kDiamonds, amount);
    PlayStats::countDiamonds(before, now);
    if (GameScene::cGameType != 1) showNumber(GameZuanshiLabel, now);
}

void CannonLayer::GameExpRefresh(EventCustom* event) {
    addExperience(GameEvents::numberFromPayload(event ? event->getUserData() : nullptr));
}

// Adds to the stored total and works out the level afresh, so one large gain can pass several
// levels. From level 1, a total of 300 covers 100 and 200 and lands on level 3: two levels gained,
// 100 coins and 10 diamonds.
void CannonLayer::addExperience(int amount) {
    const int total = Wallet::addToFile("gameExp.txt", amount);
    float fraction = 0;
    const int level = levelForExperience(total, GameLv, &fraction);
    if (_expBar) _expBar->setPercentage(fraction * 100);
    if (level > GameLv) {
        const int gained = level - GameLv;
        const int coins = Wallet::addToFile(kCoins, gained * 50LL);
        showNumber(GameCoinLabel[4], coins);
        PlayStats::current().bonus += gained * 50;
        showLevel(level, fraction);
        // Over the scene's coin shower, which would otherwise cover the ribbon's text.
        Node* host = getParent() ? getParent() : this;
        host->addChild(LvUp::create(2, level, gained * 50, gained * 5), kLevelUpZ);
        // Credited before the plus press below, so that these diamonds count towards the unlock
        // price.
        GameCoinZuanshi(gained * 5, 4);
        GameLv = level;
        // Must be written before the plus press below, because switchCannonBy checks the level in
        // the file, not GameLv.
        files()->setFileData("gamePlayerlv.txt", level);
        // A new early level offers the next multiplier at once. Only on a level gained: pressing
        // plus after every shot would turn the beginner's cannon round with each shot.
        // While a skill cannon is up the press waits for it to go: the normal cannon must not
        // come back while area or laser shots are still flying.
        if (level <= 4 && files()->getFileData("gameMaxPao.txt") <= 4) {
            if (anySkillCannonUp()) {
                _plusHeld = true;
            } else {
                switchCannonBy(true);
            }
        }
    }
}

// The fraction is ignored, as addExperience has already set the bar.
void CannonLayer::showLevel(int level, float) {
    showNumber(_levelLabel, level);
    if (_title) {
        _title->setSpriteFrame("chenghao" + std::to_string((level - 1) / 5 + 1) + ".png");
    }
}

// Flashes at the seat that switched. In a match, seats 0 and 2 are on the left, 1 and 3 on the
// right, with 2 and 3 at the top; seat 4 follows cSelfPos, but only if matchSeat is set. In a
// duel, seat 0 is at the top centre. Everything else flashes at the bottom centre.
void CannonLayer::ShowGuangAni(char seat, bool matchSeat) {
    if (!_switchFlash) return;
    const Size win = Director::getInstance()->getWinSize();
    Vec2 at(win.width / 2, 55);
    if (GameScene::cGameType == 1 && (matchSeat || seat != 4)) {
        const bool left = seat == 0 || (seat == 4 && GameScene::cSelfPos == 0);
        at = Vec2(left || seat == 2 ? robotPos1 : robotPos2,
                  seat >= 2 && seat <= 3 ? win.height - 55 : 55);
    } else if (GameScene::cGameType == 2 && seat == 0) {
        at = Vec2(win.width / 2, win.height - 55);
    }
    _switchFlash->setPosition(at);
    _switchFlash->setVisible(true);
    _switchFlash->stopAllActions();
    // Once grown, the flash is hidden and set back to half size, ready for the next switch.
    _switchFlash->runAction(Sequence::create(ScaleTo::create(0.2f, 2), Hide::create(),
                                             FadeTo::create(0.01f, 255),
                                             ScaleTo::create(0.01f, 0.5f)));
}

void CannonLayer::updateCannonLayer(float dt) {
    _weapon->updateWeapon(dt);
    advanceSkills();
}

void CannonLayer::Match_exit() {
    // A second call, such as a button press after a timer has already left, must not replace the
    // scene twice.
    if (_leaving) return;
    _leaving = true;
    // A timer or button of this station may call it: the station outlives its own removal.
    RefPtr<CannonLayer> keep(this);
    StaticFunc::buttonSound();
    if (Node* scene = getParent()) {
        scene->stopAllActions();
        scene->unscheduleAllCallbacks();
        scene->removeAllChildren();
    }
    // Clears every listener of the dispatcher, not just this layer's. It comes before createScene,
    // so that listeners registered while the next scene is built survive.
    Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
    Director::getInstance()->replaceScene(LoadRes2::createScene());
}
