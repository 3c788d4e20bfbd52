// GameScene's duel: the stakes paid one second in, the two-row scoreboard whose leader stands on
// top, the 120-second clock, and the opponent's driver: its target, its fire, its skill cannons
// and its speed and freeze skills.
#include <algorithm>
#include <cstdio>

#include "app/GameEvents.h"
#include "app/Random.h"
#include "data/GameData.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "fish/CoinAndAni.h"
#include "fish/Fish.h"
#include "fish/FishLayer.h"
#include "game/CannonLayer.h"
#include "game/GameScene.h"
#include "game/PlayStats.h"
#include "hall/HallBase.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/scene/Label.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Sprite.h"
#include "weapons/ShotKinds.h"
#include "weapons/Weapon.h"

using namespace tide;

// Runs a duel between the player and one robot in seat 0, from the stakes to the final whistle.
// init_duizhan builds the board and starts two timers: dz_naqian takes the stakes after a second,
// and updateDuiZhanTime counts down until the contest stops. Points enter through dz_jiafen, which
// swaps the rows when the lead changes. driveDuelRobot is the robot's step function; its cooldowns
// and skill times are counted in calls, not seconds. In the score arrays index 0 is the player and
// 1 the opponent, whereas the robot's seat number is 0.
int64_t GameScene::dz_jfb_num[2] = {};
LabelAtlas* GameScene::dz_jfb_l[2] = {};
Label* GameScene::dz_jfb_n[2] = {};
Sprite* GameScene::dz_lingxian = nullptr;
Sprite* GameScene::dz_luohou = nullptr;
// Set for ten seconds by the robot's speed skill. While it holds, driveDuelRobot reaches its
// firing part on every second step instead of every sixth.
bool GameScene::dz_isjisu = false;

namespace {

float rnd() {
    return Random::uniform01();
}

// These heights equal the starting ones in init_duizhan, 173 - 52 * row for scores and 200 - 52 *
// row for names. Change them together, or the rows jump at the first lead change.
constexpr float kUpperY = 173, kLowerY = 121, kUpperNameY = 200, kLowerNameY = 148;

}  // namespace

int GameScene::duelStake(int roomType) {
    static const int kStakes[4] = {5000, 20000, 50000, 100000};
    // Rooms 60 to 63 pick the four stakes in order, so room 62 costs 50000. Numbers outside that
    // range use the nearest end.
    return kStakes[std::min(3, std::max(0, roomType - 60))];
}

void GameScene::init_duizhan() {
    const float h = visibleSize.height;
    const int d = std::min(3, std::max(0, roomNumber - 60));
    dz_isjisu = false;
    // The player counts as leading at 0 to 0, which matches the badge and row order set up below.
    islingxian = true;
    areaCooldown = laserCooldown = vipCooldown = speedCooldown = freezeCooldown = 0;
    freezeLeft = 2;
    chanceTicks = -1;
    _stakesPaid = false;
    StaticFunc::load_gailv1(static_cast<char>(d));

    for (int i = 0; i < 2; ++i) {
        stakeChips[i] = ShotKinds::pictureOrEmpty("dz_fama_" + std::to_string(d + 1) + ".png");
        stakeChips[i]->setPosition(52, h / 2 + (i == 0 ? 160 : -160));
        // Chips start almost invisible and grow when the coins from dz_naqian land on them. Chip 0
        // is the upper one, on the opponent's side.
        stakeChips[i]->setScale(0.01f);
        addChild(stakeChips[i], 1000);
    }
    scheduleOnce([this](float dt) { dz_naqian(dt); }, 1, "dz_naqian");

    duelBoardShown = true;
    duelBoard = MenuItemImage::create("dz_jifenban.png", "dz_jifenban.png",
                                      [this](Ref*) { dz_jifenban_hs(); });
    Node* board = duelBoard;
    if (duelBoard) {
        duelBoard->setAnchorPoint(Vec2(0, 0.5f));
        // Between the skill buttons below it and the opponent's seat above; on a short screen
        // (21:9) it shrinks to fit there.
        constexpr float kOverSkills = 140, kUnderSeat = 80;
        // With a height of 540 and a board 400 high, the room is 540 - 140 - 80 = 320, the scale
        // 0.8 and the centre 140 + 160 = 300. A board that fits keeps its size and sits at half
        // the height.
        const float room = h - kOverSkills - kUnderSeat;
        const float scale = std::min(1.0f, room / duelBoard->getContentSize().height);
        duelBoard->setScale(scale);
        duelBoard->setPosition(0, scale < 1 ? kOverSkills + room / 2 : h / 2);
        Menu* menu = Menu::create(duelBoard);
        menu->setPosition(0, 0);
        addChild(menu, 100);
    } else {
        // Without the board picture a plain node carries the labels and badges, so scoring still
        // works. duelBoard stays null then, and dz_jifenban_hs does nothing.
        board = Node::create();
        addChild(board, 100);
    }
    char key[32];
    std::snprintf(key, sizeof(key), "robotNName%d", HallBase::robot1[2]);
    const std::string names[2] = {PlayerPrefs::getString("player_name"),
                                  GameData::sharedGameData()->stringFromKey(key)};
    for (int r = 0; r < 2; ++r) {
        dz_jfb_num[r] = 0;
        dz_jfb_l[r] = LabelAtlas::create("0", "img/style_num_4.png", 24, 37, '0');
        if (dz_jfb_l[r]) {
            dz_jfb_l[r]->setScale(0.7f);
            dz_jfb_l[r]->setAnchorPoint(Vec2(0, 0.5f));
            dz_jfb_l[r]->setPosition(18, 173 - 52 * r);
            board->addChild(dz_jfb_l[r]);
        }
        dz_jfb_n[r] = Label::createWithSystemFont(names[r], HallBase::wordKind, 14);
        if (dz_jfb_n[r]) {
            dz_jfb_n[r]->setAnchorPoint(Vec2(0, 0.5f));
            dz_jfb_n[r]->setPosition(74, 200 - 52 * r);
            board->addChild(dz_jfb_n[r]);
        }
    }
    dz_lingxian = ShotKinds::pictureOrEmpty("dz_lingxian.png");
    dz_lingxian->setPosition(84, 84);
    board->addChild(dz_lingxian);
    dz_luohou = ShotKinds::pictureOrEmpty("dz_luohou.png");
    dz_luohou->setPosition(84, 84);
    // The trailing badge waits shrunken and hidden at the same spot as the leading one, ready for
    // dz_jiaohuan to exchange them.
    dz_luohou->setScale(0.01f);
    dz_luohou->setVisible(false);
    board->addChild(dz_luohou);
    Sprite* clock = ShotKinds::pictureOrEmpty("dz_clock.png");
    clock->setPosition(27, 27);
    board->addChild(clock);
    duelClockLabel = LabelAtlas::create("02:00", "img/style_num_3.png", 20, 25, '0');
    if (duelClockLabel) {
        duelClockLabel->setPosition(94, 27);
        board->addChild(duelClockLabel);
    }

    onlineSeconds = kDuelSeconds;
    clockMinutes = onlineSeconds / 60;
    clockSeconds = onlineSeconds % 60;
    initJishiLabel(2);
    schedule([this](float dt) { updateDuiZhanTime(dt); }, 1, "updateDuiZhanTime");

    prepareContest();
    // Makes visitedSeats include seat 0, so the robot's bullets take part in the wall and
    // collision passes.
    bRobotPos[0] = true;
    cRobotIQ[0] = 3;
    bRobotVip[0] = HallBase::robot1[3];
    robotSkillTimer[0] = 0;
    skillCheckSteps = 0;
    // The first end is drawn from 0 to 1999 steps. driveDuelRobot resets the skill timer when it
    // reaches this number.
    robotSkillEnd[0] = static_cast<int>(rnd() * 2000);
}

void GameScene::dz_naqian(float) {
    // Both stakes leave now, one second in, so that leaving from here on costs the stake; the
    // coins then carry them to the chips.
    const int stake = duelStake(roomNumber);
    // Seat 0 is the opponent and seat 4 the player. The coins below start from the matching sides,
    // index 0 at the top and 1 at the bottom.
    CannonLayer::GameCoinRefresh(-stake, false, false, 0);
    CannonLayer::GameCoinRefresh(-stake, true, false, 4);
    PlayStats::current().duelStakes += stake;
    _stakesPaid = true;
    const float h = visibleSize.height;
    const Vec2 from[2] = {Vec2(118, h - 28), Vec2(118, 28)};
    for (int i = 0; i < 2; ++i) {
        CoinAndAni* coin = CoinAndAni::create(3, 0);
        coin->setPosition(from[i]);
        addChild(coin, 1000);
        Sprite* chip = stakeChips[i];
        coin->runAction(Sequence::create(JumpTo::create(1, chip->getPosition(), 60, 1),
                                         CallFunc::create([chip] {
                                             StaticFunc::playSound("coin_huode", false);
                                             chip->runAction(ScaleTo::create(0.3f, 1));
                                         }),
                                         RemoveSelf::create()));
    }
}

void GameScene::updateDuiZhanTime(float) {
    onlineSeconds -= 1;
    // Whole minutes and the rest are derived anew each second from onlineSeconds: 119 gives 1 and
    // 59, 60 gives 1 and 0.
    clockMinutes = onlineSeconds / 60;
    clockSeconds = onlineSeconds % 60;
    initJishiLabel(2);
    // An equality test is enough, since the count drops by exactly one per call and meets the
    // value once.
    if (onlineSeconds == kWarningSeconds) showOneMinuteWarning();
    if (onlineSeconds > 0) return;
    stopContest();
    for (Sprite* chip : stakeChips) {
        if (chip) chip->setVisible(false);
    }
    if (cannonLayer) cannonLayer->ShowMatchOver1();
}

void GameScene::dz_jiafen(int row, int amount) {
    if (row < 0 || row > 1) return;
    // The total is 64-bit and is kept even if the label could not be made. The text buffer of 24
    // holds the longest such number with its sign.
    dz_jfb_num[row] += amount;
    if (dz_jfb_l[row]) {
        char text[24];
        std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(dz_jfb_num[row]));
        dz_jfb_l[row]->setString(text);
    }
    // Both tests are strict, so a tie leaves the leader in place: going from 200:300 to 300:300
    // changes nothing, and the next point for the player swaps the rows.
    if (!islingxian && dz_jfb_num[0] > dz_jfb_num[1]) {
        dz_jiaohuan(true);
    } else if (islingxian && dz_jfb_num[1] > dz_jfb_num[0]) {
        dz_jiaohuan(false);
    }
}

void GameScene::dz_jiaohuan(bool playerLeads) {
    islingxian = playerLeads;
    if (!dz_lingxian || !dz_luohou) return;
    const float badge = playerLeads ? 0.1f : 0.2f;
    Sprite* going = playerLeads ? dz_luohou : dz_lingxian;
    Sprite* coming = playerLeads ? dz_lingxian : dz_luohou;
    // Pending steps are dropped first. Otherwise, after two quick lead changes, an old Hide could
    // blank the badge that is now coming in.
    going->stopAllActions();
    coming->stopAllActions();
    going->runAction(Sequence::create(ScaleTo::create(badge, 0.01f), Hide::create()));
    // The wait equals the other badge's shrinking time, so one is gone before the next shows.
    coming->runAction(
        Sequence::create(DelayTime::create(badge), Show::create(), ScaleTo::create(badge, 1)));
    const int upper = playerLeads ? 0 : 1;
    const int lower = 1 - upper;
    auto move = [](Node* node, float y) {
        if (node) node->runAction(MoveTo::create(0.1f, Vec2(node->getPositionX(), y)));
    };
    move(dz_jfb_l[upper], kUpperY);
    move(dz_jfb_l[lower], kLowerY);
    move(dz_jfb_n[upper], kUpperNameY);
    move(dz_jfb_n[lower], kLowerNameY);
}

void GameScene::dz_jifenban_hs() {
    if (!duelBoard) return;
    duelBoardShown = !duelBoardShown;
    // The slide is relative, 170 to the left to hide and 170 back to show, so it works from
    // whatever position the layout chose.
    duelBoard->runAction(MoveBy::create(0.5f, Vec2(duelBoardShown ? 170.0f : -170.0f, 0)));
}

// Picks a skill cannon for the robot at step 60 of its cycle. It needs a roll below 50 out of 100
// and more than 20 living fish, then prefers laser, area and VIP in that order among those off
// cooldown.
void GameScene::jisuanPao(int seat) {
    const int r = static_cast<int>(rnd() * 100);
    if (r >= 50 || !fishLayer || fishLayer->fishLiveNums() <= 20 || !cannonLayer) {
        // With no cannon's end ahead (after a "none ready" round) nothing would bring the steps
        // back to this chance: the cycle starts again.
        if (robotSkillEnd[seat] < robotSkillTimer[seat]) robotSkillTimer[seat] = 0;
        return;
    }
    const CannonLayer::RobotSeat& s = cannonLayer->robotSeat(seat);
    const CannonLayer::SkillLevels& t = cannonLayer->skillLevels();
    const int area = std::min(4, std::max(0, s.areaLevel));
    const int laser = std::min(4, std::max(0, s.laserLevel));
    if (laserCooldown <= 0) {
        cannonLayer->changeRobotEx(static_cast<char>(seat), true, 1);
        // Times from the table are multiplied by 60 to give steps. A laser time of 10 chosen at
        // step 60 ends at step 660. The cooldown starts now as well, so it runs during the
        // cannon's own use.
        robotSkillEnd[seat] = robotSkillTimer[seat] + 60 * t.jgpTime[laser];
        laserCooldown = static_cast<float>(60 * t.jgpCdtime[laser]);
    } else if (areaCooldown <= 0) {
        cannonLayer->changeRobotEx(static_cast<char>(seat), true, 0);
        robotSkillEnd[seat] = robotSkillTimer[seat] + 60 * t.fwpTime[area];
        areaCooldown = static_cast<float>(60 * t.fwpCdtime[area]);
    } else if (vipCooldown <= 0) {
        cannonLayer->changeRobotEx(static_cast<char>(seat), true, 2);
        robotSkillEnd[seat] = robotSkillTimer[seat] + 420;
        vipCooldown = 840;
    } else {
        robotSkillTimer[seat] = 0;
        // Nothing was ready. The timer restarts and -1 is an end it can't reach by counting up, so
        // the next chance comes 60 steps later.
        robotSkillEnd[seat] = -1;
    }
}

// May buy both skills in one call, at 10 diamonds each. The speed skill is likelier while the
// player leads, 40 in 100 against 20.
void GameScene::jisuanJineng(int seat) {
    if (seat < 0 || seat > 3 || CannonLayer::RobotDiamond[seat] < 10) return;
    if (speedCooldown <= 0) {
        const int r = static_cast<int>(rnd() * 100);
        if ((islingxian && r < 40) || (!islingxian && r < 20)) {
            CannonLayer::GameCoinZuanshi(-10, static_cast<char>(seat));
            dz_isjisu = true;
            speedCooldown = 600;
            scheduleOnce([](float) { dz_isjisu = false; }, 10, "dz_jisu_end");
        }
    }
    // Checked again because the speed skill may have just been paid: a robot with 15 diamonds has
    // 5 left and can't afford the freeze.
    if (CannonLayer::RobotDiamond[seat] < 10) return;
    if (freezeCooldown <= 0 && freezeLeft >= 1) {
        const int r = static_cast<int>(rnd() * 100);
        const bool fewFish = fishLayer && fishLayer->fishLiveNums() <= 19;
        // The freeze normally has 3 chances in 100, as rolls 0 to 2 pass. When the robot isn't
        // behind and at most 19 fish live, that rises to 50 in 100. freezeLeft allows two per
        // duel.
        if (r <= 2 || (!islingxian && r <= 49 && fewFish)) {
            CannonLayer::GameCoinZuanshi(-10, static_cast<char>(seat));
            GameEvents::dispatch(GameEvents::CANNONBINGFENG);
            freezeCooldown = 600;
            freezeLeft -= 1;
        }
    }
}

void GameScene::driveDuelRobot() {
    if (!fishLayer || !cannonLayer) return;
    robotCheckCount += 1;
    // A target is sought at once when there is none, and otherwise reconsidered every 50 steps.
    if (robotCheckCount >= 50 || !fishLayer->robotTargets[0]) {
        robotCheckCount = 0;
        CheckRobotShoot(0);
    }
    for (float* cooldown :
         {&areaCooldown, &laserCooldown, &vipCooldown, &speedCooldown, &freezeCooldown}) {
        *cooldown -= 1;
    }
    robotSkillTimer[0] += 1;
    skillCheckSteps += 1;
    // The chance comes before the end test below, so an end set by jisuanPao in this step is the
    // one compared.
    if (robotSkillTimer[0] == 60) jisuanPao(0);
    if (skillCheckSteps > 59) {
        skillCheckSteps = 0;
        jisuanJineng(0);
    }
    if (robotSkillTimer[0] == robotSkillEnd[0]) {
        robotSkillTimer[0] = 0;
        cannonLayer->changeRobotEx(0, false, 66);
    }

    duelFireCount += 1;
    // The count must pass 5, or 1 with the speed skill, so the steps between shots are 6 or 2.
    if (duelFireCount <= (dz_isjisu ? 1 : 5)) return;
    duelFireCount = 0;
    // The robot holds its fire at 20 bullets in flight. The count has already been reset, so it
    // waits a full interval before trying again.
    if (cannonLayer->getWeapon()->bulletsInFlight(0) >= 20) return;
    const CannonLayer::RobotSeat& seat = cannonLayer->robotSeat(0);
    Fish* target = fishLayer->robotTargets[0];
    if (!target || seat.paused) {
        if (Random::uniform01() < 0.7f && !seat.waitingTopUp) {
            // Without a usable target, about 7 in 10 turns fire at a random point. One number
            // serves both axes, so the point lies on the screen's diagonal: 0.5 gives the centre.
            const float r = Random::uniform01();
            const Vec2 p(visibleSize.width * r, visibleSize.height * r);
            RobotCannonShootTo(p, 0);
            RobotcannonAimAt(p, 0);
        }
    } else if (target->dead || seat.waitingTopUp) {
        // A dead target or a pending top-up costs this shot; the turn goes to choosing a target
        // instead.
        CheckRobotShoot(0);
    } else {
        const Vec2 p = target->getCollisionPoint();
        RobotCannonShootTo(p, 0);
        RobotcannonAimAt(p, 0);
    }
}
