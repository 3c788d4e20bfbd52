/*
 * Exercises single fish from creation to death: the kind they take, how they follow a track, where
 * their shadow and marks hang, how they are hit, flash and are caught. Most tests load a small
 * track text, create a fish, bind it with SetFishInfo to a track ID and a start point, then step
 * it by hand and compare positions with the track's numbers. Tracks are numbered by their place in
 * the text, from 4000. The static switches of FishLayer, GameScene and StaticFunc steer the
 * outcome, so a test sets those it needs before the step that reads them.
 */
#include <cmath>

#include "FishWorldFixture.h"
#include "app/GameEvents.h"
#include "app/OwnedListeners.h"
#include "tide/scene/Sprite.h"

namespace {

using tide::Vec2;

class FishEntityTest : public FishWorldTest {
  protected:
    // Steps the fish n times.
    static void walk(Fish* fish, int n) {
        // Each call is one movement step made without the engine's clock, so a fish outside a
        // running scene moves exactly as often as the test asks. Started at -1, a fish stands on
        // point 1 after the first step.
        for (int i = 0; i < n; ++i) fish->UpdateFishwf(0);
    }
};

// A tall screen stretches the tracks over its height and turns each heading to follow the
// stretched path; 16:9 and shorter keep both as they are.
TEST(FishSpreadTest, TallScreensStretchTheTracksOverTheirHeight) {
    // The expected values follow from a factor of height / 576, never below 1. It multiplies y and
    // the tangent of the heading: 288 x 768 / 576 = 384, and at 1152 the factor 2 turns 45 degrees
    // into atan 2 = 63.43. x never changes.
    struct Case {
        float height;
        tide::Vec2 pos;
        float angle;
        tide::Vec2 wantPos;
        float wantAngle;
    };
    const Case cases[] = {
        {576, {300, 200}, 30, {300, 200}, 30},    // 16:9
        {432, {300, 200}, 30, {300, 200}, 30},    // 21:9: never squeezed
        {768, {300, 288}, 0, {300, 384}, 0},      // 4:3: the middle to the middle
        {1152, {10, -50}, 45, {10, -100}, 63.434948f},  // twice as high: tan 45 x 2
        {1152, {10, 576}, 180, {10, 1152}, 180},  // straight left stays straight
        {1152, {0, 0}, -90, {0, 0}, -90},         // straight up stays straight up
        {1820, {500, 576}, 135, {500, 1820}, 180 - 72.438279f},
    };
    for (const Case& c : cases) {
        // Copies, because the call rewrites both values in place while the failure messages still
        // print the case's own.
        tide::Vec2 pos = c.pos;
        float angle = c.angle;
        Fish::spreadOverHeight(c.height, &pos, &angle);
        EXPECT_FLOAT_EQ(pos.x, c.wantPos.x) << c.height;
        EXPECT_NEAR(pos.y, c.wantPos.y, 0.01f) << c.height << " y " << c.pos.y;
        // The same heading: -180 and 180 are one.
        EXPECT_NEAR(std::remainder(angle - c.wantAngle, 360.0f), 0, 0.01f)
            << c.height << " angle " << c.angle << " -> " << angle;
    }
}

// The number given to create is not always the kind the fish ends up with: 62 becomes 24, while 63
// and 85 both become 25. Kind 51 shows that getType and spawnKind can differ, as it stays 51 but
// spawns as 25.
TEST_F(FishEntityTest, BossesTakeTheBossKindsAndPlainFishKeepTheirs) {
    const struct {
        int created, kind, spawnKind;
    } cases[] = {{62, 24, 24}, {63, 25, 25}, {85, 25, 25}, {12, 12, 12}, {51, 51, 25}};
    for (const auto& c : cases) {
        Fish* fish = Fish::create(static_cast<unsigned char>(c.created), -1, 1);
        EXPECT_EQ(fish->getType(), c.kind) << c.created;
        EXPECT_EQ(fish->spawnKind, c.spawnKind) << c.created;
    }
}

TEST_F(FishEntityTest, BigFishTakeOneMoreLapOnAKind12Track) {
    // Only the second track lists kind 12, so the extra lap can go nowhere but to 4001. Its start
    // at x 500 is far from the first track's end at 120, which makes the jump visible in the
    // position.
    bigTracks({{{20, 17}, straight(3, 100, 300)}, {{12}, straight(5, 500, 300)}});
    Fish* big = Fish::create(20, -1, 1);
    Fish* small = Fish::create(17, -1, 1);
    ASSERT_TRUE(big->SetFishInfo(0, 0, 20, 4000, true, -1));
    ASSERT_TRUE(small->SetFishInfo(0, 0, 17, 4000, true, -1));

    walk(big, 3);  // two points, then the end of the track
    walk(small, 3);
    EXPECT_TRUE(small->dead);
    EXPECT_FALSE(big->dead);
    EXPECT_EQ(big->trackId, 4001);
    EXPECT_EQ(big->lapCount, 1);
    EXPECT_FLOAT_EQ(big->getFishSprite()->getPositionX(), 500);  // on the new track at once

    // The jump put the fish on point 0 of five, so four steps bring it to point 4, still alive,
    // and the fifth runs off the end. With lapCount already 1 no further track is taken.
    walk(big, 4);
    EXPECT_FALSE(big->dead);
    walk(big, 1);
    EXPECT_TRUE(big->dead) << "the second lap is the last";
}

TEST_F(FishEntityTest, SpeedUpMovesFourPointsAndFinishesNearTheEnd) {
    bigTracks({{{12}, straight(10, 100, 300)}});
    FishLayer::bMoveFast = true;
    Fish* nearEnd = Fish::create(12, -1, 1);
    Fish* roomLeft = Fish::create(12, -1, 1);
    // Four points on from 7 is 11, past the last index 9, so this fish finishes. From 5 the same
    // step lands on 9, the last point itself, at x 100 + 9 x 10 = 190, and the fish lives on.
    ASSERT_TRUE(nearEnd->SetFishInfo(0, 0, 12, 4000, true, 7));  // points 8 and 9 left
    ASSERT_TRUE(roomLeft->SetFishInfo(0, 0, 12, 4000, true, 5));
    walk(nearEnd, 1);
    walk(roomLeft, 1);
    EXPECT_TRUE(nearEnd->dead);
    EXPECT_FALSE(roomLeft->dead);
    EXPECT_FLOAT_EQ(roomLeft->getFishSprite()->getPositionX(), 190);  // point 9

    // A running lineup keeps every fish at one point per step.
    FishLayer::bYuZheng = true;
    // bMoveFast is still on, so this shows that bYuZheng overrides it: from point 7 the fish
    // reaches only point 8, x 180, where nearEnd died from the same start.
    Fish* lineupFish = Fish::create(12, -1, 1);
    ASSERT_TRUE(lineupFish->SetFishInfo(0, 0, 12, 4000, true, 7));
    walk(lineupFish, 1);
    EXPECT_FALSE(lineupFish->dead);
    EXPECT_FLOAT_EQ(lineupFish->getFishSprite()->getPositionX(), 180);
}

TEST_F(FishEntityTest, FormationSlotsOffsetTheFishFromItsTrack) {
    // The track lists kind 8 only, yet kinds 32 to 38 can ride it: SetFishInfo goes by the ID it
    // is given and does not require the track to list the fish's kind.
    bigTracks({{{8}, straight(5, 400, 300)}});
    const struct {
        int kind, slot;
        Vec2 offset;
    } cases[] = {{35, 2, Vec2(-150, -150)}, {35, 0, Vec2(150, 150)}, {36, 3, Vec2(150, 0)},
                 {36, 4, Vec2(-150, 0)},    {32, 0, Vec2(0, 150)},   {33, 1, Vec2(0, 0)},
                 {38, 0, Vec2(0, 0)}};
    for (const auto& c : cases) {
        Fish* fish = Fish::create(static_cast<unsigned char>(c.kind), static_cast<char>(c.slot), 5);
        ASSERT_TRUE(fish->SetFishInfo(0, 0, c.kind, 4000, true, -1));
        walk(fish, 1);
        // Point 1 of the track, plus the slot offset, plus the layer's shift of +40.
        EXPECT_EQ(fish->getFishSprite()->getPosition(), Vec2(410, 340) + c.offset)
            << c.kind << " slot " << c.slot;
        // The second sprite must take the same slot offset and shift as the first, or the two
        // pictures would drift apart.
        EXPECT_EQ(fish->getFishSpriteTwo()->getPosition(), fish->getFishSprite()->getPosition());
    }
    // With the switch off, the same track point at y 300 puts the fish at 200 instead of 340. The
    // fixture's constructor turns it on again for the next test.
    FishLayer::Fishnodown = false;
    Fish* fish = Fish::create(12, -1, 1);
    ASSERT_TRUE(fish->SetFishInfo(0, 0, 12, 4000, true, -1));
    walk(fish, 1);
    EXPECT_EQ(fish->getCollisionPoint(), Vec2(410, 200));
}

TEST_F(FishEntityTest, ShadowStaysStraightBelowTheFishOnScreen) {
    // Gives kind 12 a picture with a real size. The text below is written out by hand because
    // trackFile sets every heading to 0, and this test needs the fish to turn.
    giveKindAFrame(12, 60, 40);
    std::string text = "12,\r\n(100,300,0,0,\r\n(110,300,90,0,\r\n(120,300,225.5,0,\r\n?\r\n";
    ASSERT_TRUE(FishTrack::ParseTrackText("big", text));
    Fish* fish = Fish::create(12, -1, 1);
    ASSERT_TRUE(fish->SetFishInfo(0, 0, 12, 4000, true, -1));
    // The two steps reach the points with headings 90 and 225.5. The offset is measured in world
    // space, so a shadow that merely turned along with its fish would fail on both.
    for (int i = 0; i < 2; ++i) {
        walk(fish, 1);
        ASSERT_NE(fish->shadow, nullptr);
        tide::Node* shadow = fish->shadow;
        const Vec2 below = shadow->convertToWorldSpaceAR(Vec2(0, 0)) -
                           fish->getFishSprite()->convertToWorldSpaceAR(Vec2(0, 0));
        EXPECT_NEAR(below.x, 0, 1e-3);
        EXPECT_NEAR(below.y, -30, 1e-3);
    }
}

// The double-time fish turns along its track; its "x2" must read upright whichever way it swims.
TEST_F(FishEntityTest, TheDoubleTimeMarkStaysUprightBelowTheFish) {
    // Supplies the mark's picture under the name the fish looks up, since the tests run without
    // the game's own images.
    deepshot::test::addBlankFrame("double_fish_x2.png", 64, 36);
    for (int angle : {0, 90, 180, 270, 225}) {
        SCOPED_TRACE(angle);
        const std::string a = std::to_string(angle);
        ASSERT_TRUE(FishTrack::ParseTrackText(
            "big", "51,\r\n(300,300," + a + ",0,\r\n(310,300," + a + ",0,\r\n?\r\n"));
        Fish* fish = Fish::create(51, -1, 1);
        ASSERT_TRUE(fish->SetFishInfo(0, 0, 51, 4000, true, -1));
        walk(fish, 1);
        ASSERT_NE(fish->doubleMark, nullptr);
        const Vec2 centre = fish->doubleMark->convertToWorldSpaceAR(Vec2(0, 0));
        // Two local axes of 10 units are carried to the screen. If right stays (10, 0) and up
        // keeps its 10, the mark is neither turned, mirrored nor scaled, whatever the heading of
        // the fish that carries it.
        const Vec2 right = fish->doubleMark->convertToWorldSpaceAR(Vec2(10, 0)) - centre;
        const Vec2 up = fish->doubleMark->convertToWorldSpaceAR(Vec2(0, 10)) - centre;
        EXPECT_NEAR(right.x, 10, 1e-3);
        EXPECT_NEAR(right.y, 0, 1e-3);
        EXPECT_NEAR(up.y, 10, 1e-3);
        const Vec2 below = centre - fish->getFishSprite()->convertToWorldSpaceAR(Vec2(0, 0));
        EXPECT_NEAR(below.x, 0, 1e-3);
        EXPECT_NEAR(below.y, -Fish::kDoubleMarkDrop, 1e-3);
        // Empties the store so that the next pass's text is read as track 4000 again, with its own
        // heading.
        FishTrack::ClearAll();
    }
}

TEST_F(FishEntityTest, HitTests) {
    // With a spacing of 0 all five points coincide, so any fish stepped along this track stands at
    // the same spot and `at` also serves for the second fish below.
    bigTracks({{{12}, straight(5, 400, 300, 0)}});
    Fish* fish = Fish::create(12, -1, 1);
    ASSERT_TRUE(fish->SetFishInfo(0, 0, 12, 4000, true, -1));
    walk(fish, 1);
    const Vec2 at = fish->getCollisionPoint();

    // A single radius: the hit reaches r + radius, not including it.
    fish->radius = 50;
    EXPECT_TRUE(fish->CheckRadius(at + Vec2(79, 0), 30));
    EXPECT_FALSE(fish->CheckRadius(at + Vec2(80, 0), 30));

    // Circles are placed in the picture's own space and turn with it (90 degrees clockwise
    // turns the local +x to screen -y).
    tide::Node* centre = tide::Node::create();
    // Half the content size is the middle of the picture, so the circle's centre lies 10 to the
    // right of it before the turn.
    const tide::Size size = fish->getFishSprite()->getContentSize();
    centre->setPosition(size.width / 2 + 10, size.height / 2);
    fish->getFishSprite()->addChild(centre);
    // hitNodes and hitRadii are matched by index, so each node needs its radius pushed in the same
    // order.
    fish->hitNodes.push_back(centre);
    fish->hitRadii.push_back(5);
    fish->getFishSprite()->setRotation(90);
    // The turned centre lies exactly here, and the reach is 5 + 1 = 6. The next point is about 14
    // away and `at` is 10 away, so both miss, although the single radius of 50 would have caught
    // them.
    EXPECT_TRUE(fish->CheckRadius(at + Vec2(0, -10), 1));
    EXPECT_FALSE(fish->CheckRadius(at + Vec2(10, 0), 1));
    EXPECT_FALSE(fish->CheckRadius(at, 1)) << "the single radius is not used with circles";

    // The double-time fish is touched within 70 pixels either way.
    Fish* special = Fish::create(51, -1, 1);
    ASSERT_TRUE(special->SetFishInfo(0, 0, 51, 4000, true, -1));
    walk(special, 1);
    // The point (69, -69) is about 97.6 away, beyond any circle of 70, yet it counts: the limit
    // holds for x and y separately.
    EXPECT_TRUE(special->checkInFish(at + Vec2(69, -69)));
    EXPECT_FALSE(special->checkInFish(at + Vec2(71, 0)));
    EXPECT_NEAR(special->radius, 70.711f, 1e-3);
}

TEST_F(FishEntityTest, MatchFishEnteringOverThePlayersCornerMoveToAnotherTrack) {
    // Track 4000 passes (100, 250) at its second and third points.
    bigTracks(
        {{{5}, {Vec2(1100, 300), Vec2(100, 250), Vec2(100, 250), Vec2(100, 250), Vec2(200, 250)}},
         {{12}, straight(5, 900, 500)}});
    const struct {
        int gameType, seat, kind, track;
    } cases[] = {
        {1, 0, 12, 4001},  // match, player bottom left: moved
        {0, 0, 12, 4000},  // single play: never
        {1, 1, 12, 4000},  // player bottom right: the left corner is free
        {1, 0, 8, 4000},   // small kinds are let through
    };
    for (const auto& c : cases) {
        GameScene::cGameType = static_cast<int8_t>(c.gameType);
        GameScene::cSelfPos = static_cast<int8_t>(c.seat);
        Fish* fish = Fish::create(static_cast<unsigned char>(c.kind), -1, 1);
        // Every case asks for 4000 by ID. A moved fish of kind 12 can only land on 4001, the one
        // track that lists its kind, so the result does not depend on the random draw.
        ASSERT_TRUE(fish->SetFishInfo(3, 4, c.kind, 4000, true, -1));
        EXPECT_EQ(fish->trackId, c.track) << c.gameType << "/" << c.seat << "/" << c.kind;
    }
}

TEST_F(FishEntityTest, ATrackTheStoreLacksIsRefused) {
    bigTracks({{{12}, straight(5, 400, 300)}});
    FishLayer* layer = FishLayer::create();
    EXPECT_EQ(layer->AddTrackFish(Fish::create(12, -1, 1), 12, true, 1, 0, 4999, 0, 0), nullptr);
    EXPECT_EQ(layer->GroupAddTrackFish(12, false, 1, 1, 1000, 0, 0, Vec2()), nullptr);
    EXPECT_EQ(layer->AddTrackFish(nullptr, 12, true, 1, 0, 4000, 0, 0), nullptr);
    EXPECT_TRUE(layer->fishList.empty());
    Fish* fish = Fish::create(12, -1, 1);
    EXPECT_FALSE(Fish::CreateTrackFish(fish, 12, true, 0)) << "task tracks are for kinds 15 up";
    EXPECT_FALSE(Fish::CreateTrackFish(fish, 13, false, 0)) << "no track lists kind 13";
    // The fish refused twice above is still usable: a failed CreateTrackFish does not stop it from
    // being added with a valid track.
    ASSERT_EQ(layer->AddTrackFish(fish, 12, true, 1, 0, 4000, 0, 0), fish);
    EXPECT_EQ(fish->getLocalZOrder(), 28);
    EXPECT_EQ(
        layer->AddTrackFish(Fish::create(62, -1, 1), 24, true, 2, 0, 4000, 0, 0)->getLocalZOrder(),
        41);
}

TEST_F(FishEntityTest, HitFlashes) {
    bigTracks({{{12}, straight(50, 100, 300)}});
    FishLayer* layer = runningLayer();
    Fish* fish = layer->AddTrackFish(Fish::create(12, -1, 1), 12, true, 1, 0, 4000, 0, 0);
    ASSERT_NE(fish, nullptr);
    // The baseline: swimming may have actions of its own, so the flash is counted as the
    // difference.
    const std::size_t swimming = fish->getFishSprite()->getNumberOfRunningActions();
    fish->NetShan(false);
    fish->NetShan(false);
    EXPECT_EQ(fish->getFishSprite()->getNumberOfRunningActions(), swimming + 1)
        << "restarted, not stacked";
    driver.step(30);  // half a second: the flash is over and the fish white again
    EXPECT_EQ(fish->getFishSprite()->getNumberOfRunningActions(), swimming);
    EXPECT_EQ(fish->getFishSprite()->getColor(), tide::Color3B::WHITE);
    fish->NetShan(false);
    driver.step(3);
    EXPECT_LT(fish->getFishSprite()->getColor().g, 255) << "a later net flashes it again";
    driver.step(30);
    EXPECT_EQ(fish->getFishSprite()->getColor(), tide::Color3B::WHITE);

    fish->NetShan(true);
    const Vec2 before = fish->getCollisionPoint();
    // No frame runs between the two readings, so this direct step is the only thing that could
    // have moved the fish.
    fish->UpdateFishwf(0);
    EXPECT_EQ(fish->getCollisionPoint(), before) << "a hard flash holds the fish";
    driver.step(40);
    EXPECT_FALSE(fish->stopped);

    fish->flashLocked = true;
    // Clears the swim actions first, so a count of 0 afterwards proves that a locked fish starts
    // no flash at all.
    fish->getFishSprite()->stopAllActions();
    fish->NetShan(false);
    EXPECT_EQ(fish->getFishSprite()->getNumberOfRunningActions(), 0u);
}

TEST_F(FishEntityTest, FinishingABossEndsTheBossMusic) {
    // Declared before the listeners, whose callbacks hold a reference to it, so it is destroyed
    // after them. The names are stored in order of arrival, which the first check depends on.
    std::vector<std::string> events;
    OwnedListeners listeners;
    for (const char* name :
         {GameEvents::BOSSEND, GameEvents::COMMONMUSIC, GameEvents::SUODINGWAITSCENE})
        listeners.add(name, [&events, name](tide::EventCustom*) { events.push_back(name); });

    StaticFunc::isBossing = true;
    // Any value but 1 would do here: it makes the return to 1 visible.
    StaticFunc::musicIndex = 3;
    Fish* boss = Fish::create(63, -1, 1);
    boss->addZhunXin();
    boss->beCaught_CallFunc();
    EXPECT_TRUE(boss->dead);
    EXPECT_FALSE(StaticFunc::isBossing);
    EXPECT_EQ(StaticFunc::musicIndex, 1);
    EXPECT_EQ(events, (std::vector<std::string>{GameEvents::SUODINGWAITSCENE, GameEvents::BOSSEND,
                                                GameEvents::COMMONMUSIC}));

    events.clear();
    StaticFunc::isBossing = true;
    // With the music locked, the boss time still ends but COMMONMUSIC is not sent.
    // SUODINGWAITSCENE is missing too, as addZhunXin was not called on this fish.
    GameScene::musicLock = true;
    Fish::create(62, -1, 1)->beCaught_CallFunc();
    EXPECT_EQ(events, std::vector<std::string>{GameEvents::BOSSEND});

    events.clear();
    StaticFunc::isBossing = true;
    Fish::create(20, -1, 1)->beCaught_CallFunc();
    EXPECT_TRUE(events.empty()) << "only a boss ends the boss time";
    EXPECT_TRUE(StaticFunc::isBossing);
}

}  // namespace
