// The station's six skills: freeze, speed-up and lock (timed effects), and the area, laser and
// VIP cannons that stand in for the player's cannon for a while. Each paid skill costs ten
// diamonds; in a match only VIP players may use them. Every timer here counts station ticks,
// which run once a frame.
#include <cstdio>

#include "app/Backdrop.h"
#include "app/GameEvents.h"
#include "app/Random.h"
#include "data/GameData.h"
#include "data/PlayerPrefs.h"
#include "data/SkillCannons.h"
#include "data/StaticFunc.h"
#include "fish/FishLayer.h"
#include "game/CannonLayer.h"
#include "game/GameScene.h"
#include "game/PlayStats.h"
#include "shop/Gongxi.h"
#include "tide/actions/ActionInterval.h"
#include "tide/core/Director.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/ParticleSystem.h"
#include "tide/scene/ProgressTimer.h"
#include "tide/scene/Sprite.h"
#include "weapons/Cannon.h"
#include "weapons/ShotKinds.h"

using namespace tide;

// Puts the skill buttons on the station and carries a skill from its press to the end of its
// countdown. buildSkills must run first; then a press runs its handler, which checks what is still
// running or cooling and whether the player may use the skill, and starts the countdown. A timed
// skill keeps one countdown in _timed, a skill cannon two in _cannonTimers: its time in place and
// its button's cooling. advanceSkills moves them on, and endTimedSkill or advanceSkillCannon
// undoes what the start did. Other classes learn of a timed skill through static flags and events.
const char* const CannonLayer::kSkillNames[kSkills] = {"menuDingping", "menuJiasu",   "menuSuoding",
                                                       "menuFanWei",   "menuJiGuang", "menuVipPao"};

namespace {

constexpr int kMenuZ = 99;
constexpr int kIceZ = 88;
// Both VIP intervals are station ticks per one of 100 steps. advanceSkillCannon steps on the first
// tick above the interval, so 4 means a step every 5 ticks and 8.4 a step every 9.
constexpr float kVipActiveInterval = 4;
constexpr float kVipCoolInterval = 8.4f;
// The icons of the six buttons, in skill order ("jineng_icon_%d.png", its "_h" twin for the timer).
constexpr int kIcons[CannonLayer::kSkills] = {1, 2, 6, 3, 4, 5};

int diamonds() {
    return StaticFunc::getInstance()->getFileData("quzopl.txt");
}

bool playerIsVip() {
    return PlayerPrefs::getInt("player_vip") == 1;
}

bool inDuel() {
    return GameScene::cGameType == 2;
}

// Turns the three cannon skills into indices 0 to 2 of _cannonTimers, the order buildSkills fills.
// A timed skill comes before kAreaCannon and would give a negative index, so it must not be passed
// here.
int timerIndex(CannonLayer::Skill skill) {
    return skill - CannonLayer::kAreaCannon;
}

void setBusy(MenuItem* button, bool busy) {
    if (!button) return;
    button->setEnabled(!busy);
    button->setScale(busy ? 0.9f : 1.0f);
}

void hideTimer(ProgressTimer* timer) {
    if (!timer) return;
    timer->setPercentage(0);
    timer->setVisible(false);
}

}  // namespace

// Levels count from 1 in the data keys and from 0 in the arrays: the value of "fwp_time_3" lands
// in fwpTime[2]. One key buffer serves all the reads, because each key is used before the next is
// written.
CannonLayer::SkillLevels CannonLayer::SkillLevels::load() {
    SkillLevels t;
    GameData* data = GameData::sharedGameData();
    char key[32];
    auto read = [&](const char* format, int level) {
        std::snprintf(key, sizeof(key), format, level);
        return data->intFromKey(key);
    };
    for (int level = 1; level <= SkillCannons::kLevels; ++level) {
        const int i = level - 1;
        t.fwpYb[i] = read("fwp_yb_%d", level);
        t.jgpYb[i] = read("jgp_yb_%d", level);
        t.fwpCdtime[i] = read("fwp_cdtime_%d", level);
        t.jgpCdtime[i] = read("jgp_cdtime_%d", level);
        t.fwpTime[i] = read("fwp_time_%d", level);
        t.jgpTime[i] = read("jgp_time_%d", level);
        t.fwpFishNum[i] = read("fwp_fish_num_%d", level);
        t.jgpFishNum[i] = read("jgp_fish_num_%d", level);
        t.fwpZuanshi[i] = read("fwp_zuanshi_%d", level);
        t.jgpZuanshi[i] = read("jgp_zuanshi_%d", level);
    }
    return t;
}

// Sets the cannon timers from the owned levels, then creates the menus, buttons, ring timers and
// ice. The owned levels must lie between 1 and kLevels, since level - 1 indexes the tables. They
// are read once here, so the intervals stay as they are until this runs again.
void CannonLayer::buildSkills() {
    _skillLevels = SkillLevels::load();
    _areaLevel = SkillCannons::ownedLevel(SkillCannons::kAreaFile);
    _laserLevel = SkillCannons::ownedLevel(SkillCannons::kLaserFile);
    _freezeAllowance = kDuelFreezes;
    _cannonTimers[0].activeInterval = static_cast<float>(_skillLevels.fwpTime[_areaLevel - 1]);
    _cannonTimers[0].coolInterval = static_cast<float>(_skillLevels.fwpCdtime[_areaLevel - 1]);
    _cannonTimers[1].activeInterval = static_cast<float>(_skillLevels.jgpTime[_laserLevel - 1]);
    _cannonTimers[1].coolInterval = static_cast<float>(_skillLevels.jgpCdtime[_laserLevel - 1]);
    _cannonTimers[2].activeInterval = kVipActiveInterval;
    _cannonTimers[2].coolInterval = kVipCoolInterval;

    using Handler = void (CannonLayer::*)(Ref*);
    // The same order as kSkillNames and kIcons, because one index s picks the handler, the name
    // and the picture. For s = 2 that gives menuSuoding and jineng_icon_6.png.
    const Handler handlers[kSkills] = {&CannonLayer::menuDingping, &CannonLayer::menuJiasu,
                                       &CannonLayer::menuSuoding,  &CannonLayer::menuFanWei,
                                       &CannonLayer::menuJiGuang,  &CannonLayer::menuVipPao};
    // Two menus, so that placeSkillMenus can align the timed skills and the cannons apart from
    // each other.
    for (int g = 0; g < 2; ++g) {
        _skillMenus[g] = Menu::create();
        addChild(_skillMenus[g], kMenuZ);
    }
    for (int s = 0; s < kSkills; ++s) {
        const std::string icon = "jineng_icon_" + std::to_string(kIcons[s]);
        // Buttons are built from whatever the pack has, so a missing picture never removes one.
        MenuItemSprite* button = MenuItemSprite::create(
            ShotKinds::pictureOrEmpty(icon + ".png"), ShotKinds::pictureOrEmpty(icon + ".png"),
            [this, handler = handlers[s]](Ref* sender) { (this->*handler)(sender); });
        button->setName(kSkillNames[s]);
        _skillButtons[s] = button;
        _skillMenus[s < kAreaCannon ? 0 : 1]->addChild(button);
        ProgressTimer* timer = ProgressTimer::create(ShotKinds::pictureOrEmpty(icon + "_h.png"));
        const Size size = button->getContentSize();
        timer->setPosition(size.width / 2, size.height / 2);
        timer->setReverseProgress(true);
        timer->setPercentage(s < kAreaCannon ? 0 : 100);
        timer->setVisible(false);
        button->addChild(timer, 1);
        _skillTimers[s] = timer;
    }
    placeSkillMenus();

    MenuItem* freeze = _skillButtons[kFreeze];
    _freezeCounter =
        LabelAtlas::create(std::to_string(_freezeAllowance), "img/style_num_8.png", 35, 53, '0');
    if (_freezeCounter) {
        _freezeCounter->setPosition(35, 37);
        _freezeCounter->setScale(0.5f);
        _freezeCounter->setVisible(inDuel());
        freeze->addChild(_freezeCounter, 2);
    }

    // The ice covers the whole sea at any window shape, as the backdrop does.
    _iceOverlay = addBackdrop(this, "img/bindong.quz", kIceZ);
    // Without the picture an empty sprite takes its place, because startFreeze and endTimedSkill
    // use _iceOverlay without a null check.
    if (!_iceOverlay) {
        _iceOverlay = Sprite::create();
        addChild(_iceOverlay, kIceZ);
    }
    // The ice stays a child of the station for good and is shown and hidden by its opacity alone.
    _iceOverlay->setOpacity(0);
}

// Lays out both button groups for the kind of game and the current window size. It does nothing
// until buildSkills has made the menus. Outside a match the groups are centred on a quarter and
// three quarters of the width: at 1000 wide, x 250 and 750.
void CannonLayer::placeSkillMenus() {
    if (!_skillMenus[0] || !_skillMenus[1]) return;
    const Size visible = Director::getInstance()->getVisibleSize();
    if (GameScene::cGameType == 1) {
        _skillMenus[0]->alignItemsHorizontallyWithPadding(0);
        _skillMenus[0]->setPosition(visible.width * 0.5f + 10, 40);
        const bool right = GameScene::cSelfPos == 1;
        const float seatX = right ? robotPos2 : robotPos1;
        // Over the player's seat panel (84 high at y 30), not into it: at y 100 the skill
        // cannons' 72-point buttons reached 8 points into the panel. A short screen (21:9)
        // has no room above them, where the gear stands.
        _skillMenus[1]->alignItemsHorizontallyWithPadding(-10);
        _skillMenus[1]->setPosition(right ? seatX + 180 : seatX - 180,
                                    visible.height < 576 ? 100 : 110);
    } else {
        _skillMenus[0]->alignItemsHorizontallyWithPadding(10);
        _skillMenus[0]->setPosition(visible.width * 0.25f, 95);
        _skillMenus[1]->alignItemsHorizontallyWithPadding(5);
        _skillMenus[1]->setPosition(visible.width * 0.75f, 95);
    }
}

void CannonLayer::skillNotice(const char* key, int z) {
    addChild(Gongxi::create(2, GameData::sharedGameData()->stringFromKey(key)), z, kNoticeTag);
}

// Tells whether a paid skill may start and shows the reason when it may not; it takes no diamonds
// itself. Diamonds are checked before VIP standing, so a player who lacks both sees the diamond
// notice. With the price at ten, 9 diamonds are refused and 10 pass.
bool CannonLayer::skillGateOpen(int lowDiamondsZ, int notVipZ) {
    if (diamonds() <= kSkillPrice - 1) {
        skillNotice("gamehall_zuanshi_low", lowDiamondsZ);
        return false;
    }
    if (!playerIsVip() && GameScene::cGameType == 1) {
        skillNotice("bushi_vip", notVipZ);
        return false;
    }
    return true;
}

// Reads the balance again, so a payment cannot take it below zero even without the gate before it.
// The skill count in PlayStats goes up here, so the VIP cannon and a robot's freeze, which are not
// paid for, are not counted.
bool CannonLayer::paySkill() {
    if (diamonds() < kSkillPrice) return false;
    GameCoinZuanshi(-kSkillPrice, 4);
    PlayStats::current().skills += 1;
    return true;
}

// Starts or restarts the single countdown of a timed skill. frames must be above zero:
// advanceSkills passes over an entry with nothing left, so a skill started with 0 would never
// reach endTimedSkill.
void CannonLayer::startTimedSkill(Skill skill, int frames) {
    _timed[skill].frames = frames;
    _timed[skill].framesLeft = frames;
    setBusy(_skillButtons[skill], true);
    if (ProgressTimer* timer = _skillTimers[skill]) {
        timer->setPercentage(0);
        timer->setVisible(true);
    }
}

void CannonLayer::menuDingping(Ref*) {
    if (stopShooting) return;
    StaticFunc::buttonSound();
    // A press during a running freeze is dropped before the gate, so it costs neither diamonds nor
    // a duel freeze.
    if (_timed[kFreeze].framesLeft > 0) return;
    if (!skillGateOpen(1000, 1000)) return;
    if (inDuel()) {
        // The allowance is looked at before paySkill, so a duel player with no freezes left pays
        // nothing.
        if (_freezeAllowance < 1) return;
        _freezeAllowance -= 1;
        if (_freezeCounter) _freezeCounter->setString(std::to_string(_freezeAllowance));
    }
    if (!paySkill()) return;
    startFreeze();
}

// A freeze that arrives as an event skips the gate, the price and the duel allowance, but it
// shares the player's countdown and turns the player's freeze button off as well.
void CannonLayer::bingfengRobot(EventCustom*) {
    startFreeze();
}

void CannonLayer::startFreeze() {
    StaticFunc::playSound("shootok22");
    StaticFunc::playSound("ice");
    const Size visible = Director::getInstance()->getVisibleSize();
    // One flake stands in the middle, one in the left 30 percent of the screen and one in the
    // right 30 percent. At 1000 wide, r1 = 0.5 gives x 150 and r3 = 0.5 gives x 850.
    const float r1 = Random::uniform01(), r2 = Random::uniform01();
    const float r3 = Random::uniform01(), r4 = Random::uniform01();
    const Vec2 flakes[3] = {{visible.width / 2, visible.height / 2},
                            {visible.width * r1 * 0.3f, visible.height * r2},
                            {visible.width * (1 - r3 * 0.3f), visible.height * r4}};
    for (const Vec2& at : flakes) {
        if (ParticleSystem* snow = ParticleSystem::create("xuehua.plist")) {
            snow->setPosition(at);
            snow->setAutoRemoveOnFinish(true);
            addChild(snow, 100);
        }
    }
    // A fade still running from an earlier freeze is stopped first, or two fades would set the
    // opacity at once.
    _iceOverlay->stopAllActions();
    _iceOverlay->runAction(FadeTo::create(0.5f, 255));
    FishLayer::bDingping = true;
    // A freeze that starts while one runs starts the ten seconds again: one countdown, so the
    // fish stay frozen and the button stays off to the end of the newer freeze.
    startTimedSkill(kFreeze, kFreezeFrames);
}

void CannonLayer::menuJiasu(Ref*) {
    if (stopShooting) return;
    StaticFunc::buttonSound();
    if (_timed[kSpeedUp].framesLeft > 0) return;
    if (!skillGateOpen(1000, 1000) || !paySkill()) return;
    // The wait between two shots of held or locked fire, counted in runs of
    // GameScene::updateScence. The usual wait is 8, which endTimedSkill puts back, so 40 runs give
    // 8 shots instead of 5.
    StaticFunc::zidanJiange = 5;
    startTimedSkill(kSpeedUp, kSpeedUpFrames);
}

void CannonLayer::menuSuoding(Ref*) {
    if (stopShooting) return;
    StaticFunc::buttonSound();
    // The lock and the laser cannon exclude each other: this refuses while the laser is up, and
    // menuJiGuang refuses while bSuoding is set.
    if (_timed[kLock].framesLeft > 0 || laserCannonActive) return;
    if (!skillGateOpen(1000, 1000) || !paySkill()) return;
    FishLayer::bSuoding = true;
    StaticFunc::suodingClear = true;
    // Cancels the delay left over from an earlier lock. Otherwise advanceSkills would switch
    // suodingClear off in the middle of this one.
    _lockClearFrames = 0;
    if (_lockIndicator) _lockIndicator->setVisible(true);
    if (GameScene::cGameType == 0) GameEvents::dispatch(GameEvents::CLEARDEADFISH);
    startTimedSkill(kLock, kLockFrames);
}

// Undoes what the start of a timed skill set. advanceSkills calls it once, on the tick that brings
// the countdown to zero.
void CannonLayer::endTimedSkill(Skill skill) {
    MenuItem* button = _skillButtons[skill];
    setBusy(button, false);
    hideTimer(_skillTimers[skill]);
    switch (skill) {
        case kFreeze:
            FishLayer::bDingping = false;
            _iceOverlay->stopAllActions();
            _iceOverlay->setOpacity(0);
            // In a duel the allowance may be used up: the button stays off for the rest of it.
            if (inDuel() && _freezeAllowance < 1 && button) button->setEnabled(false);
            break;
        case kSpeedUp:
            StaticFunc::zidanJiange = 8;
            break;
        case kLock:
            if (_lockIndicator) _lockIndicator->setVisible(false);
            // The flag is off before the event goes out, so a listener that asks finds the lock
            // ended. suodingClear stays on for another kLockClearFrames ticks, which advanceSkills
            // counts.
            FishLayer::bSuoding = false;
            GameEvents::dispatch(GameEvents::SUODINGENDSCENE);
            _lockClearFrames = kLockClearFrames;
            break;
        default:
            break;
    }
}

// Replaces the current cannon with a skill cannon that keeps its place, its angle and the player's
// multiplier. The caller has already checked and set its own active flag; advanceSkillCannon
// clears that flag when the time is up. kind must fit in an unsigned char.
void CannonLayer::raiseSkillCannon(Skill skill, int kind, int z) {
    if (_cannon) _cannon->removeFromParent();
    _cannon = Cannon::create(static_cast<unsigned char>(kind), cBeiShu[_type], 4);
    _cannon->setPosition(cannonPos);
    _cannon->setRot(cannonAngle);
    addChild(_cannon, z);
    SkillCannonTimer& t = _cannonTimers[timerIndex(skill)];
    // Both countdowns start on the same tick and then run independently: active ends the cannon,
    // cooling gives the button back.
    t.active = t.cooling = true;
    t.activeTicks = t.coolTicks = 0;
    t.remainder = 100;
    t.progress = 0;
    setBusy(_skillButtons[skill], true);
    if (ProgressTimer* timer = _skillTimers[skill]) {
        timer->setPercentage(0);
        timer->setVisible(true);
    }
    if (!inDuel()) setMultiplierButtonsVisible(false);
}

void CannonLayer::menuFanWei(Ref*) {
    if (stopShooting) return;
    StaticFunc::buttonSound();
    // Cooling alone is not enough as a test, because the cannon in place may belong to another
    // skill.
    if (anySkillCannonUp() || _cannonTimers[timerIndex(kAreaCannon)].cooling) return;
    if (!skillGateOpen(1000, 2000) || !paySkill()) return;
    areaCannonActive = true;
    raiseSkillCannon(kAreaCannon, _areaLevel + SkillCannons::kAreaKindBase, kCannonZ);
}

void CannonLayer::menuJiGuang(Ref*) {
    if (stopShooting) return;
    StaticFunc::buttonSound();
    if (anySkillCannonUp() || FishLayer::bSuoding ||
        _cannonTimers[timerIndex(kLaserCannon)].cooling) {
        return;
    }
    if (!skillGateOpen(2000, 2000) || !paySkill()) return;
    laserCannonActive = true;
    raiseSkillCannon(kLaserCannon, _laserLevel + SkillCannons::kLaserKindBase, kCannonZ);
}

// The one skill without a price, so neither skillGateOpen nor paySkill is called. VIP standing is
// asked for in every kind of game, not just in a match, and other players get a notice whose
// button leads to the VIP offer.
void CannonLayer::menuVipPao(Ref*) {
    if (stopShooting) return;
    StaticFunc::buttonSound();
    if (anySkillCannonUp() || _cannonTimers[timerIndex(kVipCannon)].cooling) return;
    if (!playerIsVip()) {
        auto* notice = Gongxi::create(2, GameData::sharedGameData()->stringFromKey("bushi_vip"));
        Node* panel = notice->getChildByTag(Gongxi::kBackgroundTag);
        auto* confirm =
            MenuItemImage::create("common_queren.png", "common_queren_d.png", [this, notice](Ref*) {
                StaticFunc::buttonSound();
                if (auto* scene = dynamic_cast<GameScene*>(getParent()))
                    scene->openShop(GameScene::kVipOfferPage, 1000);
                // This comes last because the button and its callback live inside the notice and
                // may go with it.
                notice->removeFromParent();
            });
        if (confirm && panel) {
            confirm->setName("bushi_vip_confirm");
            confirm->setScale(0.8f);
            Menu* menu = Menu::create();
            menu->addChild(confirm);
            menu->setPosition(panel->getContentSize().width * 0.5f,
                              panel->getContentSize().height * 0.25f);
            panel->addChild(menu, 100);
        }
        addChild(notice, 2000, kNoticeTag);
        return;
    }
    vipCannonActive = true;
    raiseSkillCannon(kVipCannon, SkillCannons::kVipCannonKind, 100);
}

void CannonLayer::setMultiplierButtonsVisible(bool visible) {
    if (_minusButton) _minusButton->setVisible(visible);
    if (_plusButton) _plusButton->setVisible(visible);
}

// Moves one skill cannon on by a tick. For the VIP cannon a step of active time takes 5 ticks, so
// 100 steps keep it up for 500; a cooling step takes 9, so the button returns after 900 ticks, 400
// after the cannon has gone. flag is the skill's own active flag.
void CannonLayer::advanceSkillCannon(Skill skill, bool* flag) {
    SkillCannonTimer& t = _cannonTimers[timerIndex(skill)];
    if (t.active) {
        t.activeTicks += 1;
        if (static_cast<float>(t.activeTicks) > t.activeInterval) {
            t.activeTicks = 0;
            t.remainder -= 1;
            if (t.remainder == 0) {
                t.remainder = 100;
                t.active = false;
                *flag = false;
                if (!inDuel()) setMultiplierButtonsVisible(true);
                replaceCannon();
                // A held plus is acted on once the normal cannon is back. _plusHeld is cleared
                // first, so it gives a single switch.
                if (_plusHeld && !anySkillCannonUp()) {
                    _plusHeld = false;
                    switchCannonBy(true);
                }
            }
        }
    }
    // Not an else branch: cooling also runs while the cannon is up, and data with a short cooling
    // time can end it first.
    if (t.cooling) {
        t.coolTicks += 1;
        if (static_cast<float>(t.coolTicks) > t.coolInterval) {
            t.coolTicks = 0;
            t.progress += 1;
            if (_skillTimers[skill])
                _skillTimers[skill]->setPercentage(static_cast<float>(t.progress));
            if (t.progress >= 100) {
                t.progress = 0;
                t.cooling = false;
                hideTimer(_skillTimers[skill]);
                setBusy(_skillButtons[skill], false);
            }
        }
    }
}

void CannonLayer::advanceSkills() {
    // Counted before the loop, so a lock that ends in this same call still gets its full
    // kLockClearFrames further ticks.
    if (_lockClearFrames > 0 && --_lockClearFrames == 0) StaticFunc::suodingClear = false;
    for (int s = kFreeze; s <= kLock; ++s) {
        TimedSkill& t = _timed[s];
        if (t.framesLeft <= 0) continue;
        t.framesLeft -= 1;
        if (ProgressTimer* timer = _skillTimers[s]) {
            // The ring shows the time used, not the time left: with 600 frames and 450 left it
            // stands at 25.
            timer->setPercentage(100.0f * static_cast<float>(t.frames - t.framesLeft) /
                                 static_cast<float>(t.frames));
        }
        if (t.framesLeft == 0) endTimedSkill(static_cast<Skill>(s));
    }
    advanceSkillCannon(kAreaCannon, &areaCannonActive);
    advanceSkillCannon(kVipCannon, &vipCannonActive);
    advanceSkillCannon(kLaserCannon, &laserCannonActive);
}
