/*
 * Checks the station's six skills, from pressing a button to the end of its countdown. A press
 * passes a gate that takes diamonds or raises a notice; an accepted skill then changes shared
 * static state or swaps the cannon, and running the driver a set number of frames brings it to its
 * end. Durations are pinned by checking the last frame before a change and then the frame of the
 * change. Game type, VIP flag, diamonds and cannon levels are set before a station is created, and
 * the static flags outlive a station, so tests that build several clear them in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlaySceneFixture.h"
#include "app/DigitLabel.h"
#include "app/GameEvents.h"
#include "app/OwnedListeners.h"
#include "data/PlayerPrefs.h"
#include "shop/Gongxi.h"
#include "shop/Shop.h"
#include "support/LogCapture.h"
#include "tide/scene/Label.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/ProgressTimer.h"
#include "weapons/Cannon.h"

using tide::Vec2;

namespace {

// The station alone in a scene, with diamonds to spend and a listener count for the skills'
// events.
class SkillsTest : public PlayTest {
  protected:
    // The defaults describe a free-play player without VIP who has 100 diamonds, enough for ten
    // paid skills. The flags are cleared here as well as in the destructor because they are static
    // and may have been left set before this test.
    SkillsTest() {
        for (const char* name : {"scene_pao_jian.png", "scene_pao_jian_d.png", "scene_pao_jia.png",
                                 "scene_pao_jia_d.png"}) {
            deepshot::test::addBlankFrame(name, 60, 40);
        }
        setFile("quzopl.txt", 100);
        // Levels count from 1 while the duration tables count from 0, so area level 3 is read at
        // index 2 and fires kind 22, and laser level 5 is read at index 4 and fires kind 29.
        setFile("typeFanWei.txt", 3);
        setFile("typeJiGuang.txt", 5);
        PlayerPrefs::setInt("player_vip", 0);
        GameScene::cGameType = 0;
        StaticFunc::resume();
        FishLayer::bDingping = FishLayer::bSuoding = false;
        for (const char* name : {GameEvents::CLEARDEADFISH, GameEvents::SUODINGENDSCENE}) {
            // The listener keeps only the name, so the tests can count events but cannot tell what
            // data came with them. The list is not cleared during a test, and counts therefore run
            // on across several stations.
            events.add(name, [this, name](tide::EventCustom*) { heard.push_back(name); });
        }
    }
    ~SkillsTest() override {
        GameScene::cGameType = 0;
        FishLayer::bDingping = FishLayer::bSuoding = false;
        StaticFunc::resume();
    }

    // Builds a new station in a scene of its own. The step comes before getRunningScene so that
    // the layer is added to the new scene. Everything the station reads while it is built, such as
    // game type and levels, must be set before this call.
    CannonLayer* station() {
        director()->runWithScene(tide::Scene::create());
        driver.step();
        CannonLayer* layer = CannonLayer::create();
        director()->getRunningScene()->addChild(layer);
        return layer;
    }
    static bool busy(CannonLayer* layer, CannonLayer::Skill skill) {
        return !layer->skillButton(skill)->isEnabled();
    }
    // The notice the station shows (tag 999), with its text and z-order.
    static Gongxi* notice(CannonLayer* layer) {
        return dynamic_cast<Gongxi*>(layer->getChildByTag(CannonLayer::kNoticeTag));
    }
    // Gives the empty string both when there is no notice and when the notice has no line label,
    // so a test that must rule out a notice checks notice() for null instead.
    static std::string noticeText(CannonLayer* layer) {
        Gongxi* box = notice(layer);
        return box && box->lineLabel ? box->lineLabel->getString() : "";
    }
    // Counts the minus and plus buttons whose own visible flag is set, so the result is 2 in
    // normal play and 0 while they are hidden. A hidden parent would not lower the count.
    static int multiplierButtonsShown(CannonLayer* layer) {
        std::vector<tide::MenuItem*> items;
        deepshot::test::collect(layer, &items);
        int shown = 0;
        for (auto* item : items) {
            const std::string& name = item->getName();
            shown += item->isVisible() &&
                     (name == CannonLayer::kMinusName || name == CannonLayer::kPlusName);
        }
        return shown;
    }
    int heardCount(const char* name) const {
        int n = 0;
        // Comparing with a std::string compares the text, so the count does not depend on which
        // pointer the event name came from.
        for (const std::string& h : heard) n += h == name;
        return n;
    }

    OwnedListeners events;
    std::vector<std::string> heard;
};

using S = CannonLayer::Skill;
using Press = void (CannonLayer::*)(tide::Ref*);
// Indexed by Skill, so the entries must stay in the order of that enum: freeze, speed-up, lock,
// area, laser, VIP cannon. A new skill needs its entry at the matching place, or the table-driven
// tests would press one button and check another.
const Press kPress[CannonLayer::kSkills] = {&CannonLayer::menuDingping, &CannonLayer::menuJiasu,
                                            &CannonLayer::menuSuoding,  &CannonLayer::menuFanWei,
                                            &CannonLayer::menuJiGuang,  &CannonLayer::menuVipPao};

// Runs the gate at its borders: 10 diamonds pay and leave 0, while 9 are refused and stay 9. In a
// match the VIP check refuses even a player with 50 diamonds, and the VIP cannon takes nothing
// from a VIP, who may hold fewer than ten.
TEST_F(SkillsTest, TheGatePaysTenDiamondsOrShowsWhyNot) {
    struct Case {
        const char* label;
        int gameType;
        int vip;
        int diamonds;
        S skill;
        int diamondsAfter;
        const char* notice;  // "" none
        int z;
    };
    const Case cases[] = {
        {"exactly ten pay", 0, 0, 10, CannonLayer::kSpeedUp, 0, "", 0},
        {"nine are too few", 0, 0, 9, CannonLayer::kSpeedUp, 9, "Not enough diamonds", 1000},
        {"the laser's low notice sits higher", 0, 0, 9, CannonLayer::kLaserCannon, 9,
         "Not enough diamonds", 2000},
        {"a match wants VIP", 1, 0, 50, CannonLayer::kFreeze, 50, "VIP only", 1000},
        {"the area cannon's VIP notice sits higher", 1, 0, 50, CannonLayer::kAreaCannon, 50,
         "VIP only", 2000},
        {"a VIP pays in a match", 1, 1, 50, CannonLayer::kLock, 40, "", 0},
        {"the VIP cannon is free for a VIP", 0, 1, 9, CannonLayer::kVipCannon, 9, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameScene::cGameType = static_cast<int8_t>(c.gameType);
        PlayerPrefs::setInt("player_vip", c.vip);
        setFile("quzopl.txt", c.diamonds);
        // The spending statistics run on from case to case, so they are cleared here for the
        // comparison below to see this press alone.
        PlayStats::reset();
        CannonLayer* layer = station();
        (layer->*kPress[c.skill])(nullptr);
        EXPECT_EQ(file("quzopl.txt"), c.diamondsAfter);
        // A button is busy exactly when the press was accepted, so an empty expected notice also
        // means that the button must be off.
        EXPECT_EQ(busy(layer, c.skill), std::string(c.notice).empty());
        EXPECT_EQ(noticeText(layer), c.notice);
        if (notice(layer)) {
            EXPECT_EQ(notice(layer)->getLocalZOrder(), c.z);
        }
        EXPECT_EQ(PlayStats::current().diamondsSpent, c.diamonds - c.diamondsAfter);
        // The accepted skills have not run out when a case ends. Without this the lock from one
        // case would still be set for the next station.
        FishLayer::bDingping = FishLayer::bSuoding = false;
        StaticFunc::resume();
    }
}

// Both skills are pressed in the same frame and must end together on frame 600, which is ten
// seconds at 60 frames a second. Two presses at 10 diamonds each take 100 down to 80.
TEST_F(SkillsTest, FreezeAndSpeedUpLastSixHundredFrames) {
    CannonLayer* layer = station();
    layer->menuDingping(nullptr);
    layer->menuJiasu(nullptr);
    EXPECT_EQ(file("quzopl.txt"), 80);
    EXPECT_TRUE(FishLayer::bDingping);
    EXPECT_EQ(StaticFunc::zidanJiange, 5);
    EXPECT_FLOAT_EQ(layer->skillButton(CannonLayer::kFreeze)->getScale(), 0.9f);
    EXPECT_TRUE(layer->skillTimer(CannonLayer::kFreeze)->isVisible());
    driver.step(40);
    EXPECT_EQ(layer->iceOverlay()->getOpacity(), 255) << "the ice fades in over half a second";
    // With the 40 frames above this makes 599, the last frame on which both skills must still
    // hold. The single step that follows is frame 600.
    driver.step(559);
    EXPECT_TRUE(FishLayer::bDingping);
    EXPECT_TRUE(busy(layer, CannonLayer::kFreeze));
    EXPECT_EQ(StaticFunc::zidanJiange, 5);
    driver.step(1);
    EXPECT_FALSE(FishLayer::bDingping);
    EXPECT_EQ(StaticFunc::zidanJiange, 8);
    EXPECT_EQ(layer->iceOverlay()->getOpacity(), 0);
    for (S s : {CannonLayer::kFreeze, CannonLayer::kSpeedUp}) {
        EXPECT_FALSE(busy(layer, s));
        EXPECT_FLOAT_EQ(layer->skillButton(s)->getScale(), 1.0f);
        EXPECT_FALSE(layer->skillTimer(s)->isVisible());
        EXPECT_FLOAT_EQ(layer->skillTimer(s)->getPercentage(), 0);
    }
}

// Pins two countdowns that follow each other: the lock ends on frame 900, and suodingClear stays
// set for another 90 frames, up to frame 990. The end event must come once, on the frame on which
// the lock ends.
TEST_F(SkillsTest, LockLastsNineHundredFramesAndItsClearFlagOneAndAHalfSecondsMore) {
    CannonLayer* layer = station();
    layer->menuSuoding(nullptr);
    EXPECT_TRUE(FishLayer::bSuoding);
    EXPECT_TRUE(StaticFunc::suodingClear);
    EXPECT_EQ(heardCount(GameEvents::CLEARDEADFISH), 1);
    driver.step(899);
    EXPECT_TRUE(FishLayer::bSuoding);
    EXPECT_EQ(heardCount(GameEvents::SUODINGENDSCENE), 0);
    driver.step(1);
    EXPECT_FALSE(FishLayer::bSuoding);
    EXPECT_EQ(heardCount(GameEvents::SUODINGENDSCENE), 1);
    EXPECT_FALSE(busy(layer, CannonLayer::kLock));
    driver.step(89);
    EXPECT_TRUE(StaticFunc::suodingClear);
    driver.step(1);
    EXPECT_FALSE(StaticFunc::suodingClear);

    // A match clears no dead fish at the lock's start.
    GameScene::cGameType = 1;
    // A match refuses players without VIP, so the lock would not start at all without this. The
    // expected count below stays 1 because the first station's event is still in the list.
    PlayerPrefs::setInt("player_vip", 1);
    station()->menuSuoding(nullptr);
    EXPECT_TRUE(FishLayer::bSuoding);
    EXPECT_EQ(heardCount(GameEvents::CLEARDEADFISH), 1);
}

// A second freeze replaces the running countdown instead of adding to it or being cut short by it.
// The event arrives at frame 300, so the freeze ends at frame 900 after the press and not at 600.
TEST_F(SkillsTest, AFreezeDuringAFreezeStartsTheTenSecondsAgainAndTheRobotsCostNothing) {
    // Exactly one freeze can be paid for. The event's freeze must therefore work with 0 diamonds
    // left, both during a freeze and after one.
    setFile("quzopl.txt", 10);
    CannonLayer* layer = station();
    layer->menuDingping(nullptr);
    driver.step(300);
    GameEvents::dispatch(GameEvents::CANNONBINGFENG);
    EXPECT_EQ(file("quzopl.txt"), 0);
    // This passes frame 600 of the first freeze, where a leftover countdown would have cleared the
    // flag.
    driver.step(599);
    EXPECT_TRUE(FishLayer::bDingping) << "one countdown: the newer freeze's ten seconds";
    EXPECT_TRUE(busy(layer, CannonLayer::kFreeze));
    driver.step(1);
    EXPECT_FALSE(FishLayer::bDingping);
    EXPECT_FALSE(busy(layer, CannonLayer::kFreeze));

    GameEvents::dispatch(GameEvents::CANNONBINGFENG);  // no diamonds, no gate
    EXPECT_TRUE(FishLayer::bDingping);
    EXPECT_EQ(notice(layer), nullptr);
}

// In a duel the player's own freezes are limited to two, counted down on a label that sits on the
// freeze button. Freezes that arrive by event use neither the allowance nor the diamonds, and they
// must not switch a used-up button back on.
TEST_F(SkillsTest, ADuelAllowsTwoFreezesAndTheOpponentsStillWork) {
    // The counter's digit picture has to exist before the station is built, since the counter is
    // created with it. It is eleven cells of 35 by 53.
    deepshot::test::addBlankPicture("img/style_num_8.png", 35 * 11, 53);
    GameScene::cGameType = 2;
    CannonLayer* layer = station();
    tide::LabelAtlas* counter = layer->freezeCounter();
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->isVisible());
    EXPECT_EQ(counter->getParent(), layer->skillButton(CannonLayer::kFreeze));
    EXPECT_EQ(counter->getPosition(), Vec2(35, 37));
    EXPECT_FLOAT_EQ(counter->getScale(), 0.5f);
    EXPECT_EQ(counter->getString(), "2");
    // Each press is followed by a full freeze, because the button must be free again before the
    // next one. Two presses cost 20 diamonds, which is where the 80 below comes from; the third
    // press is refused and costs nothing.
    for (const char* left : {"1", "0"}) {
        ASSERT_FALSE(busy(layer, CannonLayer::kFreeze));
        layer->menuDingping(nullptr);
        EXPECT_TRUE(FishLayer::bDingping);
        EXPECT_EQ(counter->getString(), left);
        driver.step(CannonLayer::kFreezeFrames);
        EXPECT_FALSE(FishLayer::bDingping);
    }
    EXPECT_EQ(layer->freezeAllowance(), 0);
    EXPECT_TRUE(busy(layer, CannonLayer::kFreeze)) << "used up: the button stays off";
    layer->menuDingping(nullptr);
    EXPECT_FALSE(FishLayer::bDingping);
    EXPECT_EQ(file("quzopl.txt"), 80);
    GameEvents::dispatch(GameEvents::CANNONBINGFENG);
    EXPECT_TRUE(FishLayer::bDingping);
    driver.step(CannonLayer::kFreezeFrames);
    // The end of any other freeze would enable the button, but with an allowance of 0 it has to
    // stay off here too.
    EXPECT_TRUE(busy(layer, CannonLayer::kFreeze));
    EXPECT_EQ(file("quzopl.txt"), 80);
    EXPECT_EQ(counter->getString(), "0") << "the opponent's freezes are not the player's";

    // Outside a duel there is no allowance to show.
    for (int type : {0, 1}) {
        GameScene::cGameType = static_cast<int8_t>(type);
        PlayerPrefs::setInt("player_vip", 1);
        CannonLayer* other = station();
        ASSERT_NE(other->freezeCounter(), nullptr);
        EXPECT_FALSE(other->freezeCounter()->isVisible()) << type;
        // This freeze is accepted, yet the hidden counter keeps its starting text, which shows
        // that the allowance is only used up in duels.
        other->menuDingping(nullptr);
        EXPECT_EQ(other->freezeCounter()->getString(), "2") << type;
    }
}

// The area, laser and VIP cannons exclude one another, which gives six ordered pairs, and the lock
// and the laser exclude each other in both orders. A refusal leaves the diamonds, the second
// button and the notice untouched. The player is a VIP so that the VIP cannon can be up at all.
TEST_F(SkillsTest, SkillsThatCannotBeCombinedAreRefusedSilently) {
    PlayerPrefs::setInt("player_vip", 1);
    const struct {
        S first;
        S second;
    } refused[] = {
        {CannonLayer::kLock, CannonLayer::kLaserCannon},
        {CannonLayer::kLaserCannon, CannonLayer::kLock},
        {CannonLayer::kAreaCannon, CannonLayer::kLaserCannon},
        {CannonLayer::kAreaCannon, CannonLayer::kVipCannon},
        {CannonLayer::kLaserCannon, CannonLayer::kAreaCannon},
        {CannonLayer::kLaserCannon, CannonLayer::kVipCannon},
        {CannonLayer::kVipCannon, CannonLayer::kAreaCannon},
        {CannonLayer::kVipCannon, CannonLayer::kLaserCannon},
    };
    for (const auto& pair : refused) {
        SCOPED_TRACE(std::string(CannonLayer::kSkillNames[pair.first]) + " then " +
                     CannonLayer::kSkillNames[pair.second]);
        FishLayer::bSuoding = false;
        // Refilled for each pair, so that a refusal cannot come from a lack of diamonds.
        setFile("quzopl.txt", 100);
        CannonLayer* layer = station();
        (layer->*kPress[pair.first])(nullptr);
        // Read after the first press, so the first skill's own price stays out of the comparison.
        const int after = file("quzopl.txt");
        (layer->*kPress[pair.second])(nullptr);
        EXPECT_EQ(file("quzopl.txt"), after);
        EXPECT_FALSE(busy(layer, pair.second));
        EXPECT_EQ(notice(layer), nullptr);
    }
    // Freeze and speed-up go with anything.
    FishLayer::bSuoding = false;
    CannonLayer* layer = station();
    layer->menuJiGuang(nullptr);
    layer->menuDingping(nullptr);
    layer->menuJiasu(nullptr);
    EXPECT_TRUE(busy(layer, CannonLayer::kFreeze));
    EXPECT_TRUE(busy(layer, CannonLayer::kSpeedUp));
}

// Follows one skill cannon through both of its countdowns. They start together at the press: the
// shorter one brings the normal cannon back, and the longer one frees the button.
TEST_F(SkillsTest, ASkillCannonFiresItsKindThenTheNormalCannonComesBack) {
    struct Case {
        S skill;
        int vip;
        int kind;
        int activeFrames;
        int coolFrames;
    };
    // Each countdown has 100 steps, and a step takes the first whole number of frames above its
    // length. A length of 4 takes 5 frames, giving 500, and 8.4 takes 9, giving 900; a whole table
    // value n takes n + 1.
    const Case cases[] = {
        {CannonLayer::kAreaCannon, 0, 22, 100 * (kAreaActive[2] + 1), 100 * (kAreaCooldown[2] + 1)},
        {CannonLayer::kLaserCannon, 0, 29, 100 * (kLaserActive[4] + 1),
         100 * (kLaserCooldown[4] + 1)},
        {CannonLayer::kVipCannon, 1, 30, 500, 900},  // steps of 4 and 8.4 ticks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CannonLayer::kSkillNames[c.skill]);
        PlayerPrefs::setInt("player_vip", c.vip);
        CannonLayer* layer = station();
        const int normal = CannonLayer::_type;
        // Turns the barrel first, so that both swaps can be checked to keep its angle. The later
        // shot goes to another point and must not change the angle the normal cannon comes back
        // with.
        layer->aimAt(Vec2(200, 300), false);
        const float angle = layer->cannonAngle;
        (layer->*kPress[c.skill])(nullptr);
        EXPECT_EQ(layer->getCannon()->kind, c.kind);
        EXPECT_FLOAT_EQ(layer->getCannon()->barrel->getRotation(), angle);
        EXPECT_EQ(multiplierButtonsShown(layer), 0) << "minus and plus hide while it is up";
        const int coins = file("quzer.txt");
        layer->shootTo(Vec2(500, 400), -1);
        ASSERT_FALSE(layer->getWeapon()->seatBullets[4].empty());
        EXPECT_EQ(layer->getWeapon()->seatBullets[4].back()->kind, c.kind);
        if (c.skill != CannonLayer::kVipCannon) {
            EXPECT_EQ(file("quzer.txt"), coins) << "charged when it hits, not when it leaves";
        }
        driver.step(c.activeFrames - 1);
        EXPECT_EQ(layer->getCannon()->kind, c.kind);
        driver.step(1);
        EXPECT_EQ(layer->getCannon()->kind, normal);
        EXPECT_EQ(CannonLayer::_type, normal);
        EXPECT_FLOAT_EQ(layer->getCannon()->barrel->getRotation(), angle);
        EXPECT_FALSE(layer->anySkillCannonUp());
        EXPECT_EQ(multiplierButtonsShown(layer), 2);
        EXPECT_TRUE(busy(layer, c.skill)) << "the cool-down runs on";
        // The cool-down is counted from the press, so the frames already run are taken off. For
        // the VIP cannon that is 900 - 500 - 1 = 399 frames, and the next one frees the button.
        driver.step(c.coolFrames - c.activeFrames - 1);
        EXPECT_TRUE(busy(layer, c.skill));
        driver.step(1);
        EXPECT_FALSE(busy(layer, c.skill));
        EXPECT_FALSE(layer->skillTimer(c.skill)->isVisible());
    }
}

// A stored level is brought into 1 to 5 before it picks a cannon. Area kinds are 19 plus the level
// and laser kinds 24 plus the level, so an area level of 7 counts as 5 and gives 24, and a laser
// level of -3 counts as 1 and gives 25.
TEST_F(SkillsTest, ASkillCannonLevelOutsideOneToFiveCountsAsTheNearest) {
    const struct {
        int area;
        int laser;
        int areaKind;
        int laserKind;
    } cases[] = {{0, 0, 20, 25}, {7, -3, 24, 25}, {5, 1, 24, 25}};
    for (const auto& c : cases) {
        // Created anew for each case, so that a message logged for one bad level is not found
        // again in the next case.
        deepshot::test::LogCapture log;
        setFile("typeFanWei.txt", c.area);
        setFile("typeJiGuang.txt", c.laser);
        CannonLayer* layer = station();
        layer->menuFanWei(nullptr);
        EXPECT_EQ(layer->getCannon()->kind, c.areaKind);
        // The two cannons exclude each other, so the area cannon must run out before the laser
        // press can be accepted. Its kind less 20 is the table index of the level in use.
        driver.step(100 * (kAreaActive[c.areaKind - 20] + 1));
        layer->menuJiGuang(nullptr);
        EXPECT_EQ(layer->getCannon()->kind, c.laserKind);
        EXPECT_EQ(log.contains("typeFanWei.txt holds level"), c.area < 1 || c.area > 5);
    }
}

// A level-up during a skill cannon must not replace that cannon or change the multiplier at once.
// The step from 2 to 3 is held back and takes effect on the frame on which the normal cannon
// returns.
TEST_F(SkillsTest, TheLevelUpsPlusPressWaitsUntilTheSkillCannonIsDown) {
    setFile("gameMaxPao.txt", 3);
    CannonLayer* layer = station();
    ASSERT_EQ(CannonLayer::_type, 2);
    layer->menuFanWei(nullptr);
    layer->addExperience(150);  // level 2: the next multiplier is offered
    EXPECT_EQ(CannonLayer::GameLv, 2);
    EXPECT_EQ(CannonLayer::_type, 2);
    EXPECT_EQ(layer->getCannon()->kind, 22) << "the area cannon stays while it is up";
    driver.step(100 * (kAreaActive[2] + 1));
    EXPECT_EQ(CannonLayer::_type, 3);
    EXPECT_EQ(layer->getCannon()->kind, 3);
}

TEST_F(SkillsTest, TheStationReadsTheSkillCannonTablesAndPlacesItsMenusByWayToPlay) {
    CannonLayer* layer = station();
    const CannonLayer::SkillLevels& t = layer->skillLevels();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(t.fwpTime[i], kAreaActive[i]);
        EXPECT_EQ(t.jgpCdtime[i], kLaserCooldown[i]);
        EXPECT_EQ(t.fwpFishNum[i], kHitLimits[i]);
    }
    const tide::Size v = director()->getVisibleSize();
    // In a match the second group sits on the player's side. Seat 1 mirrors seat 0: 0.28 of the
    // width less 180 becomes 0.72 of the width plus 180, the same distance from the other edge.
    const struct {
        int type;
        int selfPos;
        Vec2 group1;
        Vec2 group2;
    } cases[] = {
        {0, 8, {v.width * 0.25f, 95}, {v.width * 0.75f, 95}},
        {1, 0, {v.width * 0.5f + 10, 40}, {v.width * 0.28f - 180, 110}},
        {1, 1, {v.width * 0.5f + 10, 40}, {v.width * 0.72f + 180, 110}},
    };
    for (const auto& c : cases) {
        GameScene::cGameType = static_cast<int8_t>(c.type);
        GameScene::cSelfPos = static_cast<int8_t>(c.selfPos);
        CannonLayer* seated = station();
        // The position belongs to the menu that holds the button, so one button from each group is
        // enough to find both menus.
        const Vec2 first = seated->skillButton(CannonLayer::kFreeze)->getParent()->getPosition();
        const Vec2 second =
            seated->skillButton(CannonLayer::kVipCannon)->getParent()->getPosition();
        EXPECT_EQ(first, c.group1) << c.type << " " << c.selfPos;
        EXPECT_EQ(second, c.group2) << c.type << " " << c.selfPos;
    }
}

// Outside a duel the return of the normal cannon brings both buttons back. In a duel they were
// hidden from the start, so the same return must leave them hidden.
TEST_F(SkillsTest, ADuelsSkillCannonNeverShowsMinusAndPlus) {
    GameScene::cGameType = 2;
    CannonLayer* layer = station();
    EXPECT_EQ(multiplierButtonsShown(layer), 0);
    layer->menuFanWei(nullptr);
    ASSERT_TRUE(layer->areaCannonActive);
    driver.step(100 * (kAreaActive[2] + 1));
    EXPECT_FALSE(layer->areaCannonActive);
    EXPECT_EQ(multiplierButtonsShown(layer), 0);
}

// These tests need the whole play scene, because they reach the duel clock and the shop, which
// belong to the scene and not to the station.
class SkillsSceneTest : public PlaySceneTest {
  protected:
    SkillsSceneTest() {
        deepshot::test::addBlankFrame("common_queren.png", 120, 50);
        deepshot::test::addBlankFrame("common_queren_d.png", 120, 50);
    }
};

TEST_F(SkillsSceneTest, TheDuelClockLabelShowsMinutesAndSeconds) {
    tide::LabelAtlas* clock = digitLabel("", "img/style_num_8.png", 35, 53);
    scene->duelClockLabel = clock;
    scene->clockMinutes = 2;
    scene->clockSeconds = 0;
    scene->initJishiLabel(2);
    EXPECT_EQ(clock->getString(), "02:00");
}

// Goes from the refused press through the notice's confirm button to the shop. The shop must hang
// on the scene itself and not on the cannon layer.
TEST_F(SkillsSceneTest, TheVipCannonsNoticeOffersTheShopsVipPage) {
    PlayerPrefs::setInt("player_vip", 0);
    CannonLayer* layer = scene->getCannonLayer();
    layer->menuVipPao(nullptr);
    auto* box = dynamic_cast<Gongxi*>(layer->getChildByTag(CannonLayer::kNoticeTag));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getLocalZOrder(), 2000);
    EXPECT_FALSE(layer->vipCannonActive);
    std::vector<tide::MenuItem*> items;
    deepshot::test::collect(box, &items);
    tide::MenuItem* confirm = nullptr;
    for (auto* item : items) {
        if (item->getName() == "bushi_vip_confirm") confirm = item;
    }
    ASSERT_NE(confirm, nullptr);
    confirm->activate();
    // Looked up without a step in between, so confirming has to open the shop within the same
    // call.
    auto* shop = dynamic_cast<Shop*>(scene->getChildByTag(GameScene::kShopTag));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getMode(), 5) << "the VIP page";
    EXPECT_EQ(shop->getLocalZOrder(), 1000);
    EXPECT_EQ(shop->getParent(), scene);
    EXPECT_EQ(file("quzopl.txt"), 0);
}

}  // namespace
