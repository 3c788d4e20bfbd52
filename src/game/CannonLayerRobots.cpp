// CannonLayer's robot seats: the robots' wallets, cannons and skill cannons in a match or a duel,
// their shots and aim, the broke markers and the refills.
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/Random.h"
#include "data/GameData.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "game/CannonLayer.h"
#include "game/GameScene.h"
#include "hall/HallBase.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/core/Director.h"
#include "tide/scene/Label.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Sprite.h"
#include "weapons/Cannon.h"
#include "weapons/ShotKinds.h"
#include "weapons/Weapon.h"

using namespace tide;

namespace {

// Callers scale this and cut it to an int, so a factor just under a whole number sets the highest
// result: times 5.99f gives 0..5.
float rnd() {
    return Random::uniform01();
}

// Keeps an index within the twenty steps 0..19 before it is used on cBeiShu: -1 becomes 0 and 22
// becomes 19.
int clampIndex(int index) {
    return std::min(19, std::max(0, index));
}

// A robot's starting coins in match room `room` for the draw r (0..99).
int matchRobotCoins(int room, int r) {
    // One slice of the draw: upTo is its last r, inclusive, and the coins run from base to base +
    // span.
    struct Band {
        int upTo;
        float span;
        float base;
    };
    // Bands must stay sorted by upTo, because the first one that fits wins. In room 90, r = 25
    // passes 1, 9 and 19 and stops at 39, giving 10000 to 20000 coins.
    static const Band k90[] = {{1, 10000, 40000},  {9, 15000, 30000}, {19, 15000, 20000},
                               {39, 10000, 10000}, {79, 7000, 3000},  {99, 2000, 1000}};
    static const Band k91[] = {{1, 20000, 180000},  {9, 30000, 150000}, {19, 35000, 120000},
                               {49, 50000, 100000}, {79, 50000, 70000}, {99, 50000, 50000}};
    static const Band k92[] = {
        {19, 90000, 410000}, {49, 90000, 320000}, {79, 90000, 280000}, {99, 80000, 200000}};
    static const Band k93[] = {{1, 7000000, 3000000}, {6, 2000000, 1000000}, {19, 2000000, 800000},
                               {49, 1000000, 700000}, {79, 400000, 600000},  {99, 300000, 500000}};
    // Room 90's table also serves any room without one of its own.
    const Band* bands = k90;
    size_t n = std::size(k90);
    // Pointer and length change together; a stale length would run past a shorter table such as
    // room 92's four bands.
    if (room == 91) bands = k91, n = std::size(k91);
    if (room == 92) bands = k92, n = std::size(k92);
    if (room == 93) bands = k93, n = std::size(k93);
    for (size_t i = 0; i < n; ++i) {
        // The last band takes whatever is left, so an r above 99 still gets an amount and the
        // return after the loop is not reached with these tables.
        if (r <= bands[i].upTo || i + 1 == n) {
            return static_cast<int>(rnd() * bands[i].span + bands[i].base);
        }
    }
    return 0;
}

// Area and laser level (the same) of a match robot by its IQ, for j = 0..49.
int matchSkillLevel(int iq, int j) {
    // Out of 50 draws, IQ 1 gives level 0 thirty times, level 1 fifteen times and level 2 five
    // times. IQ 2 centres on level 2 with twenty, and IQ 3 never falls below 2 and gives 4 half
    // the time. Any other IQ stays at 0.
    switch (iq) {
        case 1:
            return j <= 29 ? 0 : (j <= 44 ? 1 : 2);
        case 2:
            return j <= 4 ? 0 : (j <= 14 ? 1 : (j <= 34 ? 2 : (j <= 44 ? 3 : 4)));
        case 3:
            return j <= 9 ? 2 : (j <= 24 ? 3 : 4);
        default:
            return 0;
    }
}

// Centred on its position, unlike the reward digits of the results panel, so a changing number
// stays in the middle of its box. The result may be null, and callers test it before placing it.
LabelAtlas* seatCounter(int value, float scale) {
    LabelAtlas* label =
        LabelAtlas::create(std::to_string(value), "img/style_num_5.png", 36, 44, '0');
    if (label) {
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setScale(scale);
    }
    return label;
}

// Seats 0 and 1 both read robot1. In the record, entry 1 is the avatar number and entry 2 the name
// number.
const int* robotRecordForSeat(int seat) {
    if (seat == 3) return HallBase::robot3;
    if (seat == 2) return HallBase::robot2;
    return HallBase::robot1;
}

std::string avatarFrame(int number, bool vip) {
    return (vip ? "scene_tou_v" : "scene_tou_") + std::to_string(HallBase::avatarNumber(number)) +
           ".png";
}

std::string robotName(int number) {
    char key[32];
    std::snprintf(key, sizeof(key), "robotNName%d", number);
    return GameData::sharedGameData()->stringFromKey(key);
}

}  // namespace

// A duel puts both cannons in the middle of the screen. In a match, even seats stand at robotPos1
// and odd seats at robotPos2.
float CannonLayer::seatX(int seat) const {
    if (GameScene::cGameType == 2) return Director::getInstance()->getVisibleSize().width / 2;
    return seat % 2 == 0 ? robotPos1 : robotPos2;
}

// Seconds until a broke robot gets coins again; a higher IQ waits less. The 0 for an unknown IQ
// doesn't mean "at once": preAddMoney takes it as no refill at all.
float CannonLayer::refillDelay(int gameType, int iq) {
    if (gameType == 2) return 5;
    switch (iq) {
        case 1:
            return 11;
        case 2:
            return 8;
        case 3:
            return 5;
        default:
            return 0;
    }
}

// Returns the price and writes the cannon's kind through the pointer, which must not be null.
// Kinds below 20 are plain cannons, 20 and up area, 25 and up laser, and 30 the VIP cannon. Area
// is tested before laser and laser before VIP. With a multiplier of 100, an area level whose fwpYb
// entry is 3 costs 300, while a VIP shot costs the plain 100.
int CannonLayer::robotShotCost(const RobotSeat& seat, int* kind) const {
    const int multiplier = cBeiShu[clampIndex(seat.cannonIndex)];
    if (seat.areaUp) {
        *kind = seat.areaLevel + 20;
        return multiplier * _skillLevels.fwpYb[std::min(4, std::max(0, seat.areaLevel))];
    }
    if (seat.laserUp) {
        *kind = seat.laserLevel + 25;
        return multiplier * _skillLevels.jgpYb[std::min(4, std::max(0, seat.laserLevel))];
    }
    *kind = seat.vipUp ? 30 : clampIndex(seat.cannonIndex);
    return multiplier;
}

// Swaps the seat's cannon node for a new one, since kind and multiplier are given at creation. The
// old node must leave the layer first, or both would be drawn. The new one takes over cannonAngle,
// a single value for the layer that holds the last angle aimAtRobot worked out for any seat.
void CannonLayer::placeRobotCannon(int seat, int kind) {
    RobotSeat& s = robotSeats[seat];
    if (s.cannon) s.cannon->removeFromParent();
    s.cannon = Cannon::create(static_cast<unsigned char>(kind), cBeiShu[clampIndex(s.cannonIndex)],
                              static_cast<char>(seat));
    s.cannon->setPosition(seatX(seat), 0);
    s.cannon->setRot(cannonAngle);
    addChild(s.cannon, 100);
}

// Fills wallet, cannon step and skill levels, then places the plain cannon. Both builders reset
// the seat before calling, so no skill flag is up at this point.
void CannonLayer::dealRobotSeat(int seat) {
    RobotSeat& s = robotSeats[seat];
    const int room = HallBase::RoomType;
    if (GameScene::cGameType == 2) {
        // Each pair is span, then base. Room 61 is row 1: 50000 to 150000 coins, 500 to 2000
        // diamonds and cannon step 5. Room numbers outside 60..63 are pulled to the nearest row.
        static const float kCoins[4][2] = {
            {15000, 15000}, {100000, 50000}, {200000, 200000}, {1000000, 500000}};
        static const float kDiamonds[4][2] = {{500, 100}, {1500, 500}, {2500, 1000}, {3500, 5000}};
        static const int kIndex[4] = {3, 5, 8, 9};
        const int i = std::min(3, std::max(0, room - 60));
        RobotMoney[seat] = static_cast<int>(rnd() * kCoins[i][0] + kCoins[i][1]);
        RobotDiamond[seat] = static_cast<int>(rnd() * kDiamonds[i][0] + kDiamonds[i][1]);
        s.cannonIndex = static_cast<int8_t>(kIndex[i]);
        const int j = static_cast<int>(rnd() * 50);
        // Of the 50 draws, ten give level 0, ten give level 2 and thirty give level 4; 1 and 3
        // don't occur in a duel.
        s.areaLevel = s.laserLevel = j <= 9 ? 0 : (j <= 19 ? 2 : 4);
    } else {
        const int r = static_cast<int>(rnd() * 100);
        RobotMoney[seat] = matchRobotCoins(room, r);
        // Looks at the player's own balance, not the robot's, and matters only in the default room
        // below, where it fixes the robot at step 3.
        const bool poor = StaticFunc::getInstance()->getFileData("quzer.txt") <= 5000;
        int index = 0;
        // The fractions just under a whole number set the top step: room 91 gives 7..9, room 92
        // gives 9..17, room 93 gives 10..19, and the default room 2..7 for a player with more than
        // 5000 coins.
        switch (room) {
            case 91:
                index = static_cast<int>(rnd() * 2.99f + 7);
                break;
            case 92:
                index = static_cast<int>(rnd() * 8.99f + 9);
                break;
            case 93:
                index = static_cast<int>(rnd() * 9.99f + 10);
                break;
            default:
                index = poor ? 3 : static_cast<int>(rnd() * 5.99f + 2);
                break;
        }
        s.cannonIndex = static_cast<int8_t>(clampIndex(index));
        const int j = static_cast<int>(rnd() * 50);
        s.areaLevel = s.laserLevel = matchSkillLevel(GameScene::cRobotIQ[seat], j);
    }
    placeRobotCannon(seat, s.cannonIndex);
}

// Deals the seats first and draws the name panels second, because initRobot prints the RobotMoney
// that dealRobotSeat has just set.
void CannonLayer::buildMatchSeats() {
    const Size win = Director::getInstance()->getWinSize();
    for (int seat = 0; seat < 4; ++seat) {
        // The reset also wipes the marker pointer, so the marker is stored at the end of the loop
        // body, after it. Seats without a robot keep zero wallets but still get a hidden marker.
        robotSeats[seat] = RobotSeat{};
        RobotMoney[seat] = 0;
        RobotDiamond[seat] = 0;
        if (GameScene::bRobotPos[seat]) dealRobotSeat(seat);
        Sprite* marker = ShotKinds::pictureOrEmpty("qiongshen1.png");
        marker->setPosition(seat % 2 == 0 ? robotPos1 : robotPos2, seat < 2 ? 50 : win.height - 50);
        marker->setVisible(false);
        addChild(marker, 1000);
        robotSeats[seat].brokeMarker = marker;
    }
    const bool poor = StaticFunc::getInstance()->getFileData("quzer.txt") <= 5000;
    switch (HallBase::RoomType) {
        case 91:
            _type = 6;
            break;
        case 92:
        case 93:
            _type = 10;
            break;
        default:
            // Gives 1..4 by chance, or a fixed 1 when the player holds 5000 coins or fewer.
            _type = poor ? 1 : static_cast<int>(rnd() * 3.99f + 1);
            break;
    }
    for (int seat = 0; seat < 4; ++seat) {
        // The player's seat is tested first, so it gets the player's panel even if bRobotPos is
        // set for it too.
        if (seat == GameScene::cSelfPos) {
            initRobot(seat, true);
        } else if (GameScene::bRobotPos[seat]) {
            initRobot(seat, false);
        }
    }
    const Size visible = Director::getInstance()->getVisibleSize();
    Sprite* arrow = ShotKinds::pictureOrEmpty("bs_jiantou_weizhi.png");
    arrow->setPosition(GameScene::cSelfPos != 0 ? robotPos2 : robotPos1, visible.height * 0.28f);
    // Ten blinks in five seconds point out the player's side, then the arrow removes itself.
    arrow->runAction(Sequence::create(Blink::create(5, 10), RemoveSelf::create()));
    addChild(arrow, 100);
}

// Builds one name panel, mirrored for odd seats so that the avatar is on the right edge instead of
// the left. Player and robots share the layout and differ in their sources: saved preferences for
// the player, the HallBase record and GameScene's arrays for a robot.
void CannonLayer::initRobot(int seat, bool isPlayer) {
    if (seat < 0 || seat > 3) return;
    const Size visible = Director::getInstance()->getVisibleSize();
    const bool odd = seat % 2 == 1;
    // Remembers the balance at the start of the match; MatchoverAni later subtracts the final
    // balance from it to find the loss.
    if (isPlayer) iMoneyJiangchi = StaticFunc::getInstance()->getFileData("quzer.txt");
    Sprite* panel = ShotKinds::pictureOrEmpty("bs_txfont.png");
    panel->setPosition(odd ? robotPos2 + 215 : robotPos1 - 215,
                       seat < 2 ? 30 : visible.height - 30);
    addChild(panel, 99);
    const Size ps = panel->getContentSize();
    const int* record = robotRecordForSeat(seat);
    const bool vip =
        isPlayer ? PlayerPrefs::getInt("player_vip") == 1 : GameScene::bRobotVip[seat] != 0;
    Sprite* avatar = ShotKinds::pictureOrEmpty(
        avatarFrame(isPlayer ? PlayerPrefs::getInt("player_touxiang") : record[1], vip));
    avatar->setPosition(odd ? ps.width - 40 : 40, ps.height / 2);
    avatar->setScale(0.6f);
    panel->addChild(avatar);
    const int vipLevel = isPlayer ? StaticFunc::calVipLevel() : GameScene::bRobotVip[seat];
    // Level 0 has to name some picture too, so it borrows badge 1 and the badge is then hidden.
    Sprite* badge =
        ShotKinds::pictureOrEmpty("vip_logo_" + std::to_string(std::max(1, vipLevel)) + ".png");
    const Size as = avatar->getContentSize();
    badge->setPosition(as.width * (odd ? 0.25f : 0.75f), as.height * 0.3f);
    badge->setScale(0.7f);
    badge->setVisible(isPlayer ? vip : vipLevel != 0);
    avatar->addChild(badge);
    const float textX = odd ? 60 : 125;
    const std::string name =
        isPlayer ? PlayerPrefs::getString("player_name") : robotName(record[2]);
    if (Label* label = Label::createWithSystemFont(name, HallBase::wordKind, 15)) {
        label->setPosition(textX, 45);
        panel->addChild(label);
    }
    // The player's seat gets this counter as well, but hidden: the visible number at the same spot
    // is the one stored in slot 4 below, which starts from the saved balance rather than
    // RobotMoney.
    if (LabelAtlas* counter = seatCounter(RobotMoney[seat], 0.4f)) {
        counter->setPosition(textX, 24);
        panel->addChild(counter);
        GameCoinLabel[seat] = counter;
        if (isPlayer) counter->setVisible(false);
    }
    if (isPlayer) {
        if (LabelAtlas* own =
                seatCounter(StaticFunc::getInstance()->getFileData("quzer.txt"), 0.4f)) {
            own->setPosition(textX, 24);
            panel->addChild(own);
            GameCoinLabel[4] = own;
        }
    }
}

// A duel uses seat 0 alone for the robot. It must be dealt before initRobotDZ(1) runs, since that
// prints its coins and diamonds.
void CannonLayer::buildDuelSeats() {
    robotSeats[0] = RobotSeat{};
    for (int seat = 0; seat < 4; ++seat) RobotMoney[seat] = RobotDiamond[seat] = 0;
    const Size visible = Director::getInstance()->getVisibleSize();
    if (GameScene::bRobotPos[0]) dealRobotSeat(0);
    // Set to the same cannon step as the opponent's, 3, 5, 8 or 9 by room once a robot has been
    // dealt.
    _type = clampIndex(robotSeats[0].cannonIndex);
    Sprite* marker = ShotKinds::pictureOrEmpty("qiongshen1.png");
    marker->setPosition(visible.width / 2, visible.height - 50);
    marker->setVisible(false);
    addChild(marker, 1000);
    robotSeats[0].brokeMarker = marker;
    initRobotDZ(0);
    initRobotDZ(1);
}

// Here 0 means the player at the bottom and 1 the opponent at the top. These are not seat numbers:
// the opponent's data sits in seat 0.
void CannonLayer::initRobotDZ(int which) {
    const Size visible = Director::getInstance()->getVisibleSize();
    const bool opponent = which == 1;
    const float y = opponent ? visible.height - 30 : 30;
    const bool vip =
        opponent ? GameScene::bRobotVip[0] != 0 : PlayerPrefs::getInt("player_vip") == 1;
    Sprite* avatar = ShotKinds::pictureOrEmpty(
        avatarFrame(opponent ? HallBase::robot1[1] : PlayerPrefs::getInt("player_touxiang"), vip));
    // The scale has to be set before the bounding box is measured below. A picture 120 high is
    // then 72 on screen and hangs 36 from the top edge, and 18 is the least distance.
    avatar->setScale(0.6f);
    // The opponent's seat hangs from the top edge: the whole picture stays on screen.
    const float fromTop = std::max(18.0f, avatar->getBoundingBox().size.height / 2);
    avatar->setPosition(80, opponent ? visible.height - fromTop : 80);
    avatar->setName(kDuelAvatarName[which]);
    addChild(avatar, 100);
    // Builds a framed icon with a number and returns the number's label, which the caller keeps so
    // that later changes can reach it. If no label could be made, null is returned and the frame
    // stays.
    auto box = [this, y](float x, const char* icon, int value) {
        Sprite* frame = ShotKinds::pictureOrEmpty("scene_dikuang.png");
        frame->setPosition(x, y);
        addChild(frame, 100);
        Sprite* sign = ShotKinds::pictureOrEmpty(icon);
        sign->setPosition(20, frame->getContentSize().height / 2);
        frame->addChild(sign);
        LabelAtlas* label = seatCounter(value, 0.5f);
        if (label) {
            label->setPosition(frame->getContentSize().width / 2 + 10,
                               frame->getContentSize().height / 2);
            frame->addChild(label);
        }
        return label;
    };
    StaticFunc* files = StaticFunc::getInstance();
    LabelAtlas* coins = box(visible.width * 0.25f, "common_jinbi.png",
                            opponent ? RobotMoney[0] : files->getFileData("quzer.txt"));
    LabelAtlas* diamonds = box(visible.width * 0.75f, "common_zhuanshi.png",
                               opponent ? RobotDiamond[0] : files->getFileData("quzopl.txt"));
    // The opponent's labels go to index 0, the robot's seat. The player's coins go to slot 4, as
    // in a match, and the diamonds to a field of their own.
    if (opponent) {
        GameCoinLabel[0] = coins;
        GameDiamondLabel[0] = diamonds;
    } else {
        GameCoinLabel[4] = coins;
        GameZuanshiLabel = diamonds;
    }
}

// Returns 0 whenever no shot is fired: no robot in the seat, shooting stopped, a seat waiting for
// coins, or too few coins. Otherwise it passes on the weapon's result.
int CannonLayer::RobotshootTo(const Vec2& point, char seat) {
    if (seat < 0 || seat > 3 || !GameScene::bRobotPos[static_cast<int>(seat)]) return 0;
    RobotSeat& s = robotSeats[static_cast<int>(seat)];
    if (stopShooting || s.waitingTopUp) return 0;
    int kind = 0;
    const int cost = robotShotCost(s, &kind);
    if (RobotMoney[static_cast<int>(seat)] < cost) {
        // Setting waitingTopUp makes later calls return before this point, so one shortage asks
        // for one refill. Where refillDelay gives 0, nothing is scheduled and the seat stays
        // silent with its marker showing. Coins equal to the cost still buy the shot.
        s.broke = s.waitingTopUp = true;
        if (s.brokeMarker) s.brokeMarker->setVisible(true);
        preAddMoney(seat);
        return 0;
    }
    // The price is taken before the shot leaves, and both use the same robotShotCost result, so
    // what is charged matches the kind that is fired.
    GameCoinRefresh(-cost, false, false, seat);
    return _weapon->RobotshootTo(point, static_cast<char>(kind), seat, s.cannonIndex);
}

// Turns the seat's cannon towards the point, measuring from 50 inside its screen edge. Upper seats
// take the angle from straight down and lower seats from straight up, so 0 means facing into the
// screen for both.
void CannonLayer::aimAtRobot(const Vec2& point, char seat) {
    if (seat < 0 || seat > 3) return;
    const Size win = Director::getInstance()->getWinSize();
    Vec2 origin(seatX(seat), seat < 2 ? 50 : win.height - 50);
    bool top = seat >= 2;
    // The duel opponent has seat number 0, which in a match is a lower seat, yet it plays from the
    // top. Without this case it would aim from the wrong edge.
    if (GameScene::cGameType == 2 && seat == 0) {
        origin = Vec2(win.width / 2, win.height - 50);
        top = true;
    }
    const Vec2 d = point - origin;
    cannonAngle = ShotKinds::angleFrom(d, top ? Vec2(0, -1) : Vec2(0, 1));
    // cannonAngle is updated even when the seat has no cannon. The direction is cut to a length of
    // 8, so the distance to the point has no effect on it.
    if (Cannon* cannon = robotSeats[static_cast<int>(seat)].cannon) {
        cannon->aimAt(cannonAngle, d.getNormalized() * 8, false);
    }
}

// Moves the cannon one step up or down with equal chance, within the room's range from sceneLowPao
// to sceneHighPao - 1. With a high limit of 10, step 9 stays at 9, and the cannon is still rebuilt
// with its sound and glow.
void CannonLayer::changeRobotBase(char seat) {
    if (seat < 0 || seat > 3 || !GameScene::bRobotPos[static_cast<int>(seat)]) return;
    RobotSeat& s = robotSeats[static_cast<int>(seat)];
    if (!s.cannon) return;
    int index = s.cannonIndex;
    if (rnd() < 0.5f) {
        index = std::min(index + 1, HallBase::sceneHighPao - 1);
    } else {
        index = std::max(index - 1, HallBase::sceneLowPao);
    }
    s.cannonIndex = static_cast<int8_t>(clampIndex(index));
    int kind = 0;
    // Called for the kind alone; the price is dropped. Going through robotShotCost keeps an active
    // area, laser or VIP cannon in place while its multiplier changes.
    robotShotCost(s, &kind);
    placeRobotCannon(seat, kind);
    StaticFunc::playSound("changecannon", false);
    ShowGuangAni(seat, false);
}

// Switches a skill cannon: 0 is area, 1 laser and 2 VIP. With on false, or another number, the
// seat returns to its plain cannon.
void CannonLayer::changeRobotEx(char seat, bool on, int which) {
    if (seat < 0 || seat > 3 || !GameScene::bRobotPos[static_cast<int>(seat)]) return;
    RobotSeat& s = robotSeats[static_cast<int>(seat)];
    if (!s.cannon) return;
    // All three flags drop first, so at most one is up afterwards and robotShotCost's order of
    // tests doesn't hide the new choice.
    s.areaUp = s.laserUp = s.vipUp = false;
    if (on) {
        if (which == 0) s.areaUp = true;
        if (which == 1) s.laserUp = true;
        if (which == 2) s.vipUp = true;
        // Area and laser cost the duel opponent 10 diamonds, or what it has left: with 6 it pays 6
        // and still gets the cannon. Match robots and the VIP cannon pay no diamonds here.
        if (GameScene::cGameType == 2 && which != 2) {
            // The counter has no minus sign: the opponent's diamonds stop at 0.
            GameCoinZuanshi(-std::min(10, std::max(0, RobotDiamond[static_cast<int>(seat)])), seat);
        }
    }
    // Read after the flags are set, so the new node gets the kind just chosen.
    int kind = 0;
    robotShotCost(s, &kind);
    placeRobotCannon(seat, kind);
    StaticFunc::playSound("changecannon", false);
    ShowGuangAni(seat, false);
}

// Plans the refill for a seat that RobotshootTo found short of coins.
void CannonLayer::preAddMoney(char seat) {
    if (seat < 0 || seat > 3) return;
    const float delay =
        refillDelay(GameScene::cGameType, GameScene::cRobotIQ[static_cast<int>(seat)]);
    if (delay <= 0) return;
    // The seat number is part of the timer's name, so robots that run dry together each keep their
    // own timer.
    scheduleOnce([this, seat](float) { AddRobotMoney(seat); }, delay,
                 "AddRobotMoney" + std::to_string(static_cast<int>(seat)));
}

// Runs from the timer, seconds after the shortage, so it checks again that the seat has a robot
// and is still waiting.
void CannonLayer::AddRobotMoney(char seat) {
    if (seat < 0 || seat > 3) return;
    RobotSeat& s = robotSeats[static_cast<int>(seat)];
    if (!GameScene::bRobotPos[static_cast<int>(seat)] || !s.waitingTopUp) return;
    const int room = HallBase::RoomType;
    // Refills exist only in match rooms 90..93 and duel rooms 60..63. Elsewhere the seat keeps
    // waiting and its marker stays.
    if ((room < 90 || room > 93) && (room < 60 || room > 63)) return;
    // The draw gives 0..5, each about equally likely, so kRobotTopUp needs at least six entries.
    // The coins arrive before waitingTopUp is cleared, so the seat can shoot again only with the
    // new amount in its wallet. If that is still below the cost, the next shot starts another
    // wait.
    GameCoinRefresh(kRobotTopUp[std::min(5, static_cast<int>(rnd() * 5.99f))], false, false, seat);
    s.broke = s.waitingTopUp = false;
    if (s.brokeMarker) s.brokeMarker->setVisible(false);
}
