/*
 * Tests how a game controller plays a room: moving the aim marker, firing, switching the
 * multiplier, starting skills, locking a fish and shaking on events. The fixture builds a scene,
 * finds the PadSeat among its children and plugs in a scripted pad. A test changes the pad, steps
 * the driver so that the seat hears it, then reads the seat, the cannon layer, PlayStats or the
 * coin and diamond files. Several of the flags involved are static, so they are reset between
 * rooms and after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "PlaySceneFixture.h"
#include "app/GameEvents.h"
#include "data/PlayerPrefs.h"
#include "game/PlayStats.h"
#include "game/PadSeat.h"
#include "tide/backend/sdl/VirtualPad.h"
#include "tide/resources/FileUtils.h"
#include "tide/resources/SpriteFrameCache.h"
#include "tide/scene/MenuItem.h"
#include "tide/services/Settings.h"
#include "weapons/ShotKinds.h"

using tide::Vec2;
using Button = tide::EventController::Button;
using Axis = tide::EventController::Axis;

namespace {

// A single room with the pack's pictures (the station's buttons exist as in play), a frozen reef
// and a scripted pad plugged in.
class PadSeatTest : public PlayTest {
  protected:
    // The order matters: the search path must be set before the sprite sheets are loaded by
    // relative name, and the sheets before enterRoom(), since the station's buttons need their
    // pictures.
    PadSeatTest() {
        FishArchive::SetExitHandler([](int) {});
        tide::setLogSink([](const std::string&) {});
        tide::FileUtils::getInstance()->setSearchPaths({DEEPSHOT_ASSETS_DIR});
        tide::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("scene/scene1.plist");
        tide::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("common/commons0.plist");
        setFile("quzopl.txt", 100);
        enterRoom();
    }
    // Undoes the process-wide changes, including the freeze, lock and pause that skill tests can
    // leave behind, so that the next test starts from a normal state.
    ~PadSeatTest() override {
        tide::SpriteFrameCache::getInstance()->removeSpriteFrames();
        FishArchive::SetExitHandler(nullptr);
        tide::setLogSink(nullptr);
        FishLayer::bDingping = FishLayer::bSuoding = false;
        StaticFunc::resume();
    }

    // Both scene and seat are fetched again here, because a new room has its own seat; pointers
    // kept from an earlier room must not be used.
    void enterRoom() {
        director()->runWithScene(GameScene::createScene());
        driver.step();
        scene = deepshot::test::runningLayer<GameScene>(director());
        FishLayer::bDingping = true;
        driver.step(31);
        seat = findSeat();
    }
    PadSeat* findSeat() const {
        for (tide::Node* child : scene->getChildren())
            if (auto* s = dynamic_cast<PadSeat*>(child)) return s;
        return nullptr;
    }
    // Each change gets its own step, since a press and release within one frame could pass unseen
    // by the seat.
    void tap(Button b) {
        pad.press(b);
        driver.step();
        pad.release(b);
        driver.step();
    }
    int coins() { return file("quzer.txt"); }
    tide::Size screen() { return director()->getVisibleSize(); }
    // A skill's button is disabled while the skill runs, or while another skill shuts it out.
    bool busy(CannonLayer::Skill s) {
        return !scene->getCannonLayer()->skillButton(s)->isEnabled();
    }

    tide::VirtualPad pad;
    GameScene* scene = nullptr;
    PadSeat* seat = nullptr;
};

}  // namespace

// The values fit a square curve over the range beyond 0.2: a push of 0.6 gives (0.6 - 0.2) / 0.8 =
// 0.5, and 0.5 squared times 900 is 225. The result is a size without direction, so -0.6 gives 225
// too, and pushes beyond 1 stay at 900.
TEST(PadSeatSpeed, TheStickHasADeadZoneThenASquareCurveUpToFullSpeed) {
    const struct {
        float push, speed;
    } kCases[] = {{0, 0},      {0.2f, 0},     {-0.2f, 0},  {0.6f, 225},
                  {-0.6f, 225}, {1.0f, 900}, {-1.0f, 900}, {1.5f, 900}};
    for (const auto& c : kCases)
        EXPECT_FLOAT_EQ(PadSeat::markerSpeed(c.push), c.speed) << "push " << c.push;
}

TEST_F(PadSeatTest, TheStickMovesTheMarkerAndTheCannonTurnsToIt) {
    ASSERT_NE(seat, nullptr);
    const int64_t shotsBefore = PlayStats::current().shots;
    const Vec2 start = seat->getMarker();
    EXPECT_EQ(start, Vec2(screen().width / 2, screen().height / 2));
    pad.setAxis(Axis::LEFT_X, 0.15f);  // inside the dead zone
    driver.step(10);
    EXPECT_EQ(seat->getMarker(), start);

    pad.setAxis(Axis::LEFT_X, 1.0f);
    driver.step(1);  // the step that hears the stick moves by a frame already
    driver.step(19);
    EXPECT_NEAR(seat->getMarker().x, start.x + 900.0f * 20 / 60, 0.01f);
    pad.setAxis(Axis::LEFT_X, 0);
    pad.setAxis(Axis::LEFT_Y, 1.0f);  // up
    driver.step(10);
    EXPECT_NEAR(seat->getMarker().y, start.y + 900.0f * 10 / 60, 0.01f);
    pad.setAxis(Axis::LEFT_Y, 0);
    pad.setAxis(Axis::LEFT_X, 1.0f);
    // At 900 a second a frame moves the marker by 15, so 120 frames could carry it 1800 further;
    // it stops exactly at the edge.
    driver.step(120);
    EXPECT_EQ(seat->getMarker().x, screen().width) << "the marker stays on the sea";
    pad.setAxis(Axis::LEFT_X, 0);
    driver.step();

    const Vec2 d = seat->getMarker() - Vec2(screen().width / 2, 50);
    EXPECT_FLOAT_EQ(scene->getCannonLayer()->cannonAngle, ShotKinds::angleFrom(d));
    EXPECT_EQ(PlayStats::current().shots, shotsBefore) << "aiming fires nothing";
}

// The finger's shots over 60 held and 30 idle frames are the measure for the pad, so the test does
// not depend on a fixed firing rate. More than one shot is required, or the repeat would not be
// tested at all.
TEST_F(PadSeatTest, AHeldFiresAtTheCadenceOfAHeldFingerAndTheTriggerDoesTheSame) {
    const auto shots = [] { return PlayStats::current().shots; };
    const int64_t start = shots();
    scene->onTouchBegan(Vec2(500, 400));
    driver.step(60);
    scene->onTouchEnded();
    driver.step(30);
    const int64_t fingerShots = shots() - start;
    ASSERT_GT(fingerShots, 1);

    const int64_t beforePad = shots();
    pad.press(Button::A);
    driver.step(60);
    EXPECT_TRUE(seat->isFiring());
    pad.release(Button::A);
    driver.step(30);
    EXPECT_FALSE(seat->isFiring());
    EXPECT_EQ(shots() - beforePad, fingerShots);

    const int64_t beforeTrigger = shots();
    pad.setAxis(Axis::TRIGGER_RIGHT, 0.45f);  // not yet pressed
    driver.step(10);
    EXPECT_EQ(shots(), beforeTrigger);
    pad.setAxis(Axis::TRIGGER_RIGHT, 1.0f);
    driver.step(60);
    // The trigger has two thresholds: 0.45 did not start the fire, yet 0.35 keeps it going once
    // started. This keeps a trigger resting near one value from flickering. The 60 + 1 + 29 frames
    // add up to the finger's 90.
    pad.setAxis(Axis::TRIGGER_RIGHT, 0.35f);  // held on until it comes back below 0.3
    driver.step(1);
    EXPECT_TRUE(seat->isFiring());
    pad.setAxis(Axis::TRIGGER_RIGHT, 0);
    driver.step(29);
    EXPECT_EQ(shots() - beforeTrigger, fingerShots);
}

TEST_F(PadSeatTest, ShouldersSwitchTheMultiplierAndStartOpensTheFan) {
    const int before = CannonLayer::_type;
    // At 0 there would be no lower multiplier for the left shoulder to reach.
    ASSERT_GT(before, 0);
    tap(Button::LEFT_SHOULDER);
    EXPECT_EQ(CannonLayer::_type, before - 1);
    tap(Button::RIGHT_SHOULDER);
    EXPECT_EQ(CannonLayer::_type, before);

    std::vector<tide::MenuItem*> items;
    deepshot::test::collect(scene, &items);
    tide::MenuItem* quit = nullptr;
    for (auto* item : items)
        if (item->getName() == GameScene::kQuitName) quit = item;
    ASSERT_NE(quit, nullptr);
    EXPECT_FALSE(quit->isVisible());
    tap(Button::START);
    driver.step(40);
    EXPECT_TRUE(quit->isVisible());
    EXPECT_TRUE(quit->isEnabled()) << "the fan is open";
}

TEST_F(PadSeatTest, EachSkillHasItsButton) {
    using S = CannonLayer::Skill;
    const struct {
        Button button;
        bool withLeftTrigger;
        S skill;
        int diamondsAfter;
    } kCases[] = {
        {Button::Y, false, S::kFreeze, 90},         {Button::X, false, S::kLock, 90},
        {Button::DPAD_UP, true, S::kSpeedUp, 90},   {Button::DPAD_LEFT, true, S::kAreaCannon, 90},
        {Button::DPAD_RIGHT, true, S::kLaserCannon, 90},
        {Button::DPAD_DOWN, true, S::kVipCannon, 100},  // free, for VIP players
    };
    PlayerPrefs::setInt("player_vip", 1);
    // Each case gets a new room and 100 diamonds, because a running skill keeps its button shut
    // and would spoil the next case.
    for (const auto& c : kCases) {
        setFile("quzopl.txt", 100);
        FishLayer::bDingping = FishLayer::bSuoding = false;
        StaticFunc::resume();
        enterRoom();
        // enterRoom() sets this flag to still the reef, so it is cleared again to let every skill
        // start from an unfrozen room.
        FishLayer::bDingping = false;
        for (int s = 0; s < CannonLayer::kSkills; ++s)
            ASSERT_FALSE(busy(static_cast<S>(s))) << "skill " << s << " before";
        const Vec2 marker = seat->getMarker();
        if (c.withLeftTrigger) pad.setAxis(Axis::TRIGGER_LEFT, 1.0f);
        tap(c.button);
        pad.setAxis(Axis::TRIGGER_LEFT, 0);
        driver.step();
        EXPECT_TRUE(busy(c.skill)) << "skill " << c.skill;
        EXPECT_EQ(file("quzopl.txt"), c.diamondsAfter) << "skill " << c.skill;
        EXPECT_EQ(seat->getMarker(), marker) << "with LT the d-pad does not aim";
        // No other skill may have started by accident. The test for cannons relies on the enum's
        // order: kAreaCannon and everything after it count as cannons, so a skill added behind
        // them would be skipped here as well.
        for (int s = 0; s < CannonLayer::kSkills; ++s) {
            if (s == c.skill) continue;
            // The three cannons shut each other's buttons; lock and laser too.
            const bool excluded = (c.skill >= S::kAreaCannon && s >= S::kAreaCannon) ||
                                  (c.skill == S::kLock && s == S::kLaserCannon) ||
                                  (c.skill == S::kLaserCannon && s == S::kLock);
            if (!excluded) EXPECT_FALSE(busy(static_cast<S>(s))) << c.skill << " started " << s;
        }
    }
}

TEST_F(PadSeatTest, TheLockTakesTheFishNearestTheMarker) {
    FishLayer* fishes = scene->getFishLayer();
    const Vec2 m = seat->getMarker();
    auto addFish = [&](const Vec2& at) {
        Fish* fish = Fish::create(5, -1, 1);
        fish->fishSprite->setPosition(at);
        fishes->addChild(fish, 10);
        fishes->fishList.push_back(fish);
    };
    // The fish get list indexes 0, 1 and 2. The first is 220 away and the second about 204 (the
    // root of 200 x 200 + 40 x 40), so index 1 must win although it is not first in the list.
    addFish(m + Vec2(-220, 0));
    addFish(m + Vec2(200, 40));
    addFish(m + Vec2(0, 2000));  // off the sea
    FishLayer::bSuoding = true;
    tap(Button::A);
    EXPECT_EQ(fishes->lockIndex, 1);
}

TEST_F(PadSeatTest, APopUpOverTheRoomKeepsThePadFromIt) {
    setFile("quzer.txt", 0);
    scene->cannonShootTo(Vec2(500, 300), -1);  // no coins: the shop opens over the room
    // The coins are given back so that an empty purse is not what stops the fire; a shot would now
    // show as a lower count.
    setFile("quzer.txt", 1000);
    const int before = CannonLayer::_type;
    const Vec2 marker = seat->getMarker();
    tap(Button::LEFT_SHOULDER);
    pad.press(Button::A);
    driver.step();
    pad.setAxis(Axis::LEFT_X, 1.0f);
    driver.step(30);
    ASSERT_NE(scene->getChildByTag(GameScene::kShopTag), nullptr);
    EXPECT_EQ(CannonLayer::_type, before);
    EXPECT_FALSE(seat->isFiring());
    EXPECT_EQ(coins(), 1000) << "nothing was fired";
    EXPECT_EQ(seat->getMarker(), marker) << "the stick steers the pop-up's focus";
    scene->removeChildByTag(GameScene::kShopTag);
    // A is still down when the shop goes. The seat must see it released and pressed again before
    // it fires, or the press that closed a pop-up would also shoot.
    driver.step(10);
    EXPECT_FALSE(seat->isFiring()) << "the A held over from the pop-up does not fire";
    pad.release(Button::A);
    driver.step();
    pad.press(Button::A);
    driver.step();
    EXPECT_TRUE(seat->isFiring());
}

TEST_F(PadSeatTest, ThePadShakesOnABigCatchAndABossUnlessRumbleIsOff) {
    std::vector<std::string> shakes;
    const auto toThePad = PadSeat::rumbleSink;
    // The sink is static and this one refers to the local shakes, so the old one must be put back
    // before the test returns. The checks here are EXPECTs, which do not leave early.
    PadSeat::rumbleSink = [&shakes](int p, float low, float high, int ms) {
        char text[64];
        std::snprintf(text, sizeof text, "pad%d %.1f %.1f %d", p, low, high, ms);
        shakes.emplace_back(text);
    };
    GameEvents::dispatch(GameEvents::SHAKESELF);
    GameEvents::dispatch(GameEvents::BOSSMUSIC);
    EXPECT_EQ(shakes, (std::vector<std::string>{"pad0 0.5 1.0 350", "pad0 0.8 0.3 700"}));
    shakes.clear();

    tide::Settings::getInstance()->set(tide::Settings::kRumble, "off");
    GameEvents::dispatch(GameEvents::SHAKESELF);
    // Rumble is switched on again before the pad is detached, so that the second event is held
    // back by the absent pad alone.
    tide::Settings::getInstance()->set(tide::Settings::kRumble, "on");
    pad.detach();
    driver.step();
    GameEvents::dispatch(GameEvents::BOSSMUSIC);
    EXPECT_TRUE(shakes.empty()) << "off, then no pad";
    tide::Settings::getInstance()->reset();
    PadSeat::rumbleSink = toThePad;
}

TEST_F(PadSeatTest, APadThatLeavesStopsTheFireAndItsReturnResumesTheSeat) {
    EXPECT_FALSE(seat->isShowingDisconnected());
    pad.press(Button::A);
    driver.step(10);
    ASSERT_TRUE(seat->isFiring());
    // The pad goes while A is down and no release is sent, so the seat has to stop the fire on the
    // disconnect itself.
    pad.detach();
    driver.step();
    EXPECT_FALSE(seat->isFiring());
    EXPECT_TRUE(seat->isShowingDisconnected());
    const int64_t away = PlayStats::current().shots;
    driver.step(60);
    EXPECT_EQ(PlayStats::current().shots, away) << "nothing fires while the pad is away";

    pad.attach();
    driver.step();
    EXPECT_FALSE(seat->isShowingDisconnected());
    pad.press(Button::A);
    driver.step(10);
    EXPECT_TRUE(seat->isFiring());
    EXPECT_GT(PlayStats::current().shots, away);
}
