/*
 * Drives a fish layer by two clocks. Whole seconds fed to updateFishlayerBoss run the boss
 * timeline, the events and the fish tide, while MoveStep, called directly or through
 * updateFishMove, runs groups, swatch records and lineups. Spawned fish land in fishList, where
 * the tests count them by kind. The freeze flag, the tide counter and the move accumulator are
 * static, and the tide counter is also saved under time_fish_block, so a test sets what it depends
 * on before it advances a layer. The last tests draw whole cycles with SetRandom and check ranges
 * and thresholds.
 */
#include <algorithm>
#include <set>
#include <vector>

#include "FishWorldFixture.h"
#include "tide/scene/Sprite.h"

namespace {

using tide::Vec2;

class FishLayerTest : public FishWorldTest {
  protected:
    // A layer whose timeline holds nothing until a test puts it there.
    FishLayer* quietLayer() {
        FishLayer* layer = FishLayer::create();
        // Second 100000 is out of reach because the cycle restarts at 350. The restart draws new
        // values, so the quiet lasts for one cycle.
        std::fill(std::begin(layer->bossSeconds), std::end(layer->bossSeconds), 100000);
        std::fill(std::begin(layer->eventSeconds), std::end(layer->eventSeconds), 0);
        std::fill(std::begin(layer->bingfengSeconds), std::end(layer->bingfengSeconds), 0);
        layer->noticeSchedule.clear();
        return layer;
    }
    // One call with 1.0f is one second of the timeline. No movement step runs here, so spawned
    // fish stay in the list to be counted.
    static void seconds(FishLayer* layer, int n) {
        for (int i = 0; i < n; ++i) layer->updateFishlayerBoss(1.0f);
    }
    // A task track and a big track under ID 4000 for the timeline's special fish and bosses.
    static void specialTracks() {
        taskTracks({{{12}, straight(5, 1100, 300, -10)}});
        bigTracks({{{12}, straight(5, 1100, 300, -10)}});
    }
};

TEST_F(FishLayerTest, MovementClockRuns357StepsIn600FramesNeverTwoInAFrame) {
    FishLayer* layer = FishLayer::create();
    long long most = 0;
    // Ten seconds of frames divided by a step period of 0.028 s give 357.1, hence 357 whole steps.
    // A frame lasts about 0.0167 s, less than one period, so it cannot owe two steps.
    for (int frame = 0; frame < 600; ++frame) {
        const long long before = layer->stepsRun;
        layer->updateFishMove(1.0f / 60.0f);
        most = std::max(most, layer->stepsRun - before);
    }
    EXPECT_EQ(layer->stepsRun, 357);
    EXPECT_EQ(most, 1);

    // The same through the scheduler of a running scene.
    FishLayer::ResetMoveAccumulator();
    FishLayer* running = runningLayer();
    driver.step(600);
    EXPECT_EQ(running->stepsRun, 357);
}

TEST_F(FishLayerTest, FreezeStopsTheClockWithoutStoringTime) {
    FishLayer* layer = FishLayer::create();
    FishLayer::bDingping = true;
    // Two frozen seconds are worth about 71 steps. If they were stored, they would come out after
    // the freeze; the first free frame may run just one.
    for (int frame = 0; frame < 120; ++frame) layer->updateFishMove(1.0f / 60.0f);
    EXPECT_EQ(layer->stepsRun, 0);
    FishLayer::bDingping = false;
    layer->updateFishMove(1.0f / 60.0f);
    EXPECT_EQ(layer->stepsRun, 1) << "no backlog of steps after the freeze";
}

TEST_F(FishLayerTest, BossEventsByRoom) {
    specialTracks();
    // Both rooms get the same four boss seconds, yet room 12 brings just two boss fish where room
    // 11 brings four.
    const struct { int room, kind24, kind25; } cases[] = {{11, 1, 3}, {12, 1, 1}};
    for (const auto& c : cases) {
        HallBase::RoomType = c.room;
        FishLayer* layer = quietLayer();
        const int at[4] = {10, 20, 35, 40};
        std::copy(at, at + 4, layer->bossSeconds);
        seconds(layer, 45);
        EXPECT_EQ(countKind(layer, 24), c.kind24) << "room " << c.room;
        EXPECT_EQ(countKind(layer, 25), c.kind25) << "room " << c.room;
    }
}

TEST_F(FishLayerTest, ASingleRoomBossIsAnnouncedArrivesAndItsBannersGo) {
    specialTracks();
    HallBase::RoomType = 5;
    FishLayer* layer = quietLayer();
    layer->bossSeconds[0] = 10;
    seconds(layer, 9);
    EXPECT_TRUE(layer->bossTitle->isVisible());
    EXPECT_TRUE(layer->bossSprite->isVisible());
    EXPECT_TRUE(StaticFunc::isBossing);
    EXPECT_EQ(layer->currentBossKind, 72);
    EXPECT_EQ(countKind(layer, 24), 0);
    seconds(layer, 1);
    ASSERT_EQ(countKind(layer, 24), 1);
    EXPECT_EQ(layer->fishList.back()->getLocalZOrder(), 41);
    // Both banners outlast the arrival at 10: second 12 still shows the title, second 13 shows
    // neither.
    seconds(layer, 2);
    EXPECT_TRUE(layer->bossTitle->isVisible());
    seconds(layer, 1);
    EXPECT_FALSE(layer->bossTitle->isVisible());
    EXPECT_FALSE(layer->bossSprite->isVisible());
}

// A special spawn or a double-time fish due in the second a boss arrives used to take the boss's
// place while its banner stayed up: the boss keeps its second and the other fish comes next.
TEST_F(FishLayerTest, ABossArrivesEvenWhenAnotherSpawnIsDueInItsSecond) {
    specialTracks();
    HallBase::RoomType = 5;
    // With firstxinshou at 1 the double-time fish is due every 30 seconds, so a boss at second 30
    // meets it. Both cases use kind 51 for the other fish.
    PlayerPrefs::setInt("firstxinshou", 1);
    struct Case {
        const char* name;
        int bossSecond;
        int eventKind;  // an event at the boss's second, or 0 for the double-time fish at 30
    };
    for (const Case c : {Case{"special spawn", 10, 51}, Case{"double-time fish", 30, 0}}) {
        SCOPED_TRACE(c.name);
        FishLayer* layer = quietLayer();
        layer->bossSeconds[0] = c.bossSecond;
        if (c.eventKind != 0) {
            layer->eventSeconds[4] = c.bossSecond;
            layer->eventKinds[4] = c.eventKind;
        }
        seconds(layer, c.bossSecond);
        EXPECT_EQ(countKind(layer, 24), 1) << "the boss arrives in its second";
        EXPECT_EQ(countKind(layer, 51), 0);
        seconds(layer, 1);
        EXPECT_EQ(countKind(layer, 51), 1) << "the other fish comes a second later";
        EXPECT_EQ(countKind(layer, 24), 1);
    }
    // Over real drawn cycles every announced boss comes.
    Random::seed(22);
    for (int cycle = 0; cycle < 150; ++cycle) {
        // The counter is saved as the seconds run. A layer left at 349 would pass that on, and the
        // next one would reach the tide at 430 after 81 seconds and hold its timeline before the
        // later bosses came.
        PlayerPrefs::setInt("time_fish_block", 0);  // no fish tide in the way
        FishLayer* layer = FishLayer::create();
        // Second 349 is the last before the restart and also the latest the fourth boss can be
        // drawn, 310 + 39.
        seconds(layer, 349);
        ASSERT_EQ(countKind(layer, 24) + countKind(layer, 25), 4) << "cycle " << cycle;
    }
}

TEST_F(FishLayerTest, TheDoubleTimeFishComesEvery30Or60Seconds) {
    specialTracks();
    const struct { int room, firstxinshou, count; } cases[] = {{5, 1, 4}, {5, 0, 2}, {12, 1, 0}};
    for (const auto& c : cases) {
        HallBase::RoomType = c.room;
        PlayerPrefs::setInt("firstxinshou", c.firstxinshou);
        FishLayer* layer = quietLayer();
        seconds(layer, 125);  // 30, 60, 90, 120
        EXPECT_EQ(countKind(layer, 51), c.count) << c.room << "/" << c.firstxinshou;
    }
}

TEST_F(FishLayerTest, TheCycleRestartsAtSecond350) {
    HallBase::RoomType = 5;
    FishLayer* layer = quietLayer();
    seconds(layer, 1);
    // Second 1 clears Fishnodown. The flag is then set by hand, so that a second pass through
    // second 1 would show by clearing it again.
    EXPECT_FALSE(FishLayer::Fishnodown);
    EXPECT_EQ(layer->swatchGate, 1);
    FishLayer::Fishnodown = true;
    seconds(layer, 14);
    EXPECT_FLOAT_EQ(layer->stepPeriod, 0.028f);
    // 1 + 14 + 334 seconds reach 349, the end of the cycle. The next call goes to 2, which passes
    // over the actions of second 1. The test takes 370 seconds in all, short of the tide at 430.
    seconds(layer, 334);
    EXPECT_EQ(layer->second, 349);
    seconds(layer, 1);
    EXPECT_EQ(layer->second, 2);
    EXPECT_LT(layer->bossSeconds[0], 100000) << "a new cycle was drawn";
    seconds(layer, 20);
    EXPECT_TRUE(FishLayer::Fishnodown) << "second 1 comes once per stay";
}

TEST_F(FishLayerTest, FreezeAndDoubleTimePauseTheSecondsAndTheTide) {
    FishLayer* layer = quietLayer();
    // The counter is set after the layer exists, because creating a layer loads it from the
    // preferences.
    FishLayer::m_fUpdateFishYuZheng = 100;
    FishLayer::bDingping = true;
    seconds(layer, 5);
    FishLayer::bDingping = false;
    StaticFunc::isDoubleTime = true;
    seconds(layer, 5);
    EXPECT_EQ(layer->second, 0);
    EXPECT_EQ(FishLayer::m_fUpdateFishYuZheng, 100);
    StaticFunc::isDoubleTime = false;
    seconds(layer, 1);
    EXPECT_EQ(layer->second, 1);
    EXPECT_EQ(FishLayer::m_fUpdateFishYuZheng, 101);
    EXPECT_EQ(PlayerPrefs::getInt("time_fish_block"), 101);
}

TEST_F(FishLayerTest, TheFishTideLeadsIntoALineup) {
    // Eight lineups: the rotation starts at the eighth (key 8), which starts script 4000's
    // group at its frame 5 and ends at step 120.
    std::string lineups;
    // The rotation starts at the eighth lineup, so a shorter table would give it nothing to play.
    for (int i = 0; i < 8; ++i) lineups += "{1-200}\r\n(4000,5)\r\n";
    FishLineup::ParseLineupText(lineups + "?\r\n");
    FishScript::ParseScriptText("1\r\n(1,12,1,4000,0,0\r\n?\r\n");
    bigTracks({{{12}, straight(300, 100, 300, 1)}});

    FishLayer* layer = quietLayer();
    seconds(layer, 1);  // the first second opens the swatch
    // From 429 the tide's steps follow quickly: 430 shows the title and sets the gate to 2, by 432
    // bMoveFast is on, and 440 starts the lineup. In seconds that is 1 + 2 + 7 + 1.
    FishLayer::m_fUpdateFishYuZheng = 429;
    seconds(layer, 1);
    EXPECT_EQ(layer->swatchGate, 2);
    EXPECT_TRUE(layer->tideTitle->isVisible());
    seconds(layer, 2);
    EXPECT_TRUE(FishLayer::bMoveFast);
    const int held = layer->second;
    seconds(layer, 7);
    EXPECT_EQ(layer->second, held) << "the timeline waits for the tide";
    seconds(layer, 1);
    EXPECT_TRUE(FishLayer::bYuZheng);
    EXPECT_EQ(layer->lineup.lineupId, 8);
    EXPECT_EQ(layer->second, 0);
    EXPECT_FALSE(layer->tideTitle->isVisible());

    for (int i = 0; i < 10; ++i) layer->MoveStep();
    EXPECT_EQ(countKind(layer, 12), 1) << "the lineup's group spawned its fish";
    seconds(layer, 5);
    EXPECT_EQ(layer->second, 0) << "the timeline waits for the lineup";
    EXPECT_EQ(layer->swatchGate, 2);
    // 10 + 110 steps make 120, the end frame 200 less the 80 steps by which a lineup ends early.
    // Its end also zeroes the saved counter, so the next tide is a full wait away.
    for (int i = 0; i < 110; ++i) layer->MoveStep();
    EXPECT_FALSE(FishLayer::bYuZheng);
    EXPECT_FALSE(FishLayer::bMoveFast);
    EXPECT_EQ(FishLayer::m_fUpdateFishYuZheng, 0);
    EXPECT_EQ(PlayerPrefs::getInt("time_fish_block"), 0);
}

// The counter is saved on the way out of a room, also during the lineup (440 or more): a layer
// that finds it past the tide's last step starts the cycle over, so the next tide still comes
// 430 seconds later. A counter inside the tide carries on.
TEST_F(FishLayerTest, ACounterSavedPastTheTideRestartsTheCycle) {
    struct Case {
        int saved, start;
    };
    for (const Case c : {Case{440, 0}, Case{672, 0}, Case{1137, 0}, Case{-3, 0}, Case{0, 0},
                         Case{200, 200}, Case{435, 435}}) {
        PlayerPrefs::setInt("time_fish_block", c.saved);
        quietLayer();
        EXPECT_EQ(FishLayer::m_fUpdateFishYuZheng, c.start) << c.saved;
    }
    PlayerPrefs::setInt("time_fish_block", 672);
    FishLayer* layer = quietLayer();
    // These seconds run past the timeline's restart at 350. The tide counter goes on through it,
    // since the two cycles differ in length.
    seconds(layer, 429);
    EXPECT_FALSE(layer->tideTitle->isVisible());
    seconds(layer, 1);
    EXPECT_TRUE(layer->tideTitle->isVisible()) << "the tide warns at 430";
}

TEST_F(FishLayerTest, ATideWithoutALineupEndsAtOnce) {
    FishLayer* layer = quietLayer();
    // With no lineup loaded there is nothing to play at 440. If the tide still waited for a lineup
    // to end, the timeline would stand still for good. bMoveFast is set by hand because starting
    // at 439 passes over the second that sets it.
    FishLayer::m_fUpdateFishYuZheng = 439;
    FishLayer::bMoveFast = true;
    seconds(layer, 1);
    EXPECT_FALSE(FishLayer::bYuZheng) << "spawning resumes";
    EXPECT_FALSE(FishLayer::bMoveFast);
    EXPECT_EQ(FishLayer::m_fUpdateFishYuZheng, 0);
    seconds(layer, 1);
    EXPECT_EQ(layer->second, 1);
}

TEST_F(FishLayerTest, FormationsShareOneTrackOrTakeOneEach) {
    std::vector<TrackSpec> tracks;
    for (int i = 0; i < 20; ++i)
        tracks.push_back({{8}, straight(5, 1100, 100.0f + 20.0f * i, -10)});
    bigTracks(tracks);
    // Kinds 32, 35 and 36 put their members on one track and separate them by offset; 38, 41 and
    // 42 spread them over several tracks. Both families have 3, 4 and 5 members here.
    const struct {
        int kind, members;
        bool oneTrack;
    } cases[] = {{32, 3, true},  {35, 4, true},  {36, 5, true},
                 {38, 3, false}, {41, 4, false}, {42, 5, false}};
    for (const auto& c : cases) {
        FishLayer* layer = quietLayer();
        layer->eventSeconds[0] = 5;
        layer->eventKinds[0] = c.kind;
        seconds(layer, 5);
        ASSERT_EQ(static_cast<int>(layer->fishList.size()), c.members) << c.kind;
        std::set<int> trackIds, mainIds;
        std::set<std::pair<float, float>> offsets;
        for (Fish* fish : layer->fishList) {
            trackIds.insert(fish->trackId);
            mainIds.insert(fish->mainId);
            offsets.insert({fish->offset.x, fish->offset.y});
            EXPECT_EQ(fish->chainAll, !c.oneTrack);
            EXPECT_EQ(fish->groupCount, c.members);
        }
        EXPECT_EQ(mainIds.size(), static_cast<std::size_t>(c.members));
        if (c.oneTrack) {
            EXPECT_EQ(trackIds.size(), 1u) << c.kind;
            EXPECT_EQ(offsets.size(), static_cast<std::size_t>(c.kind <= 34 ? 3 : c.members));
        } else {
            // Two members may draw the same track, so the check asks for more than one ID, not for
            // one per member.
            EXPECT_GT(trackIds.size(), 1u) << c.kind;
        }
    }
}

TEST_F(FishLayerTest, TheLockTakesTheHighestKindAndFollowsItsFish) {
    giveKindAFrame(12, 60, 40);
    giveKindAFrame(20, 80, 60);
    bigTracks({{{12, 20}, straight(10, 400, 300, 0)}});
    FishLayer* layer = FishLayer::create();
    Fish* small = layer->AddTrackFish(Fish::create(12, -1, 1), 12, true, 1, 0, 4000, 0, 0);
    Fish* first = layer->AddTrackFish(Fish::create(20, -1, 1), 20, true, 2, 0, 4000, 0, 0);
    Fish* second = layer->AddTrackFish(Fish::create(20, -1, 1), 20, true, 3, 0, 4000, 0, 0);
    ASSERT_TRUE(small && first && second);
    layer->MoveStep();
    const Vec2 at(400, 340);

    EXPECT_FALSE(layer->checkSuoding(Vec2(800, 100)));
    ASSERT_TRUE(layer->checkSuoding(at));
    EXPECT_EQ(layer->lockIndex, 1) << "kind 20 over kind 12, the earlier of two";
    ASSERT_NE(first->zhunxin, nullptr);
    EXPECT_TRUE(first->zhunxin->isVisible());

    // Removing index 0 moves the other fish down by one. lockIndex must go from 1 to 0 with them,
    // or it would mean second instead of first.
    small->beCaught_CallFunc();
    layer->clearDeadFish();
    ASSERT_EQ(layer->fishList.size(), 2u);
    EXPECT_EQ(layer->lockIndex, 0) << "the lock stays on its fish";
    EXPECT_EQ(layer->getSuodingPoint(), first->getSuodingPoint());

    // The marker goes at once, but no purge has run, so the caught fish is still in the list. The
    // new lock has to pass over it and take second.
    first->beCaught_CallFunc();
    EXPECT_FALSE(first->zhunxin->isVisible());
    ASSERT_TRUE(layer->checkSuoding(at));
    EXPECT_EQ(layer->fishList[static_cast<std::size_t>(layer->lockIndex)], second);
    layer->suodingEnd();
    EXPECT_EQ(layer->lockIndex, -1);
    EXPECT_FALSE(second->zhunxin->isVisible());
}

TEST_F(FishLayerTest, AGroupSpawnsItsScriptStepByStep) {
    // Entries at frames 1, 1 and 5; kind 25 is too big for a group and becomes 16.
    FishScript::ParseScriptText(
        "1\r\n(1,25,1,4000,0,0,\r\n(1,18,1,4000,5,-5,\r\n(1,12,5,4000,0,0,\r\n?\r\n");
    bigTracks({{{12}, straight(50, 100, 300)}});
    FishLayer* layer = FishLayer::create();
    FishGroup* group = layer->CreatFishGroup(4000, 0, 7, 0);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->frameCount, 3);
    EXPECT_EQ(layer->CreatFishGroup(4000, 0, 7, 0), nullptr) << "one group per ID";

    EXPECT_TRUE(group->Update(-1, 0));
    ASSERT_EQ(layer->fishList.size(), 2u);
    EXPECT_EQ(layer->fishList[0]->getType(), 16);
    EXPECT_EQ(layer->fishList[1]->getType(), 18);
    EXPECT_EQ(layer->fishList[1]->subId, 2);
    EXPECT_EQ(layer->fishList[1]->mainId, 7);
    EXPECT_EQ(layer->fishList[1]->offset, Vec2(5, -5));
    for (int step = 2; step <= 4; ++step) EXPECT_TRUE(group->Update(-1, 0));
    EXPECT_EQ(layer->fishList.size(), 2u);
    // The fifth call spawns the last fish and sets finished, yet still returns true; false comes
    // with the call after it. This is why the layer keeps the group one step longer.
    EXPECT_TRUE(group->Update(-1, 0));
    EXPECT_EQ(layer->fishList.size(), 3u);
    EXPECT_TRUE(group->finished);
    EXPECT_FALSE(group->Update(-1, 0));

    // The layer drops a group one step after its last fish.
    ASSERT_EQ(layer->groupList.size(), 1u);
    layer->MoveStep();
    EXPECT_TRUE(layer->groupList.empty());
}

TEST_F(FishLayerTest, SwatchRecordsSpawnFishAndOneSwatchGroupAtATime) {
    FishScript::ParseScriptText("1\r\n(1,12,1,4000,0,0\r\n?\r\n");
    FishRandSwatch::ParseSwatchText(
        "1\r\n(100,100,4000,3,\r\n(30,100,4000,0,\r\n(12,100,4000,5,\r\n(100,101,4000,4,\r\n"
        "(1,500,4000,0,\r\n?\r\n");
    bigTracks({{{12}, straight(300, 100, 300, 1)}});
    FishLayer* layer = FishLayer::create();
    // Counter 99 makes the first step reach frame 100, where three records are due: kind 100
    // starts a group with value 3, kind 30 becomes a single fish, and the 5 in fourth place rules
    // out the third. The record at 500 is needed because a table's last record does not fire, and
    // 101 must get its turn.
    layer->randSwatch.swatchId = 1;
    layer->randSwatch.counter = 99;
    layer->randSwatch.cursor = 0;
    layer->swatchGate = 1;

    layer->MoveStep();
    // There is one fish and not two, because the group created in this step spawns from the next
    // step on.
    ASSERT_EQ(layer->fishList.size(), 1u) << "the record with a fourth value is ignored";
    const int kind = layer->fishList[0]->getType();
    EXPECT_GE(kind, 3);
    EXPECT_LE(kind, 19) << "a single room replaces kinds above 23 by 3 to 19";
    ASSERT_EQ(layer->groupList.size(), 1u);
    EXPECT_EQ(layer->groupList[0]->groupId, 0);
    EXPECT_EQ(layer->groupList[0]->value, 3);

    layer->MoveStep();  // the group spawns; the second group record finds it running
    EXPECT_EQ(layer->fishList.size(), 2u);
    EXPECT_EQ(layer->groupList.size(), 1u);
    EXPECT_EQ(layer->groupList[0]->value, 3);
}

TEST_F(FishLayerTest, MatchesAndDuelsSendExtraFish) {
    std::vector<TrackSpec> tracks;
    for (int i = 0; i < 44; ++i) tracks.push_back({{1}, straight(5, 400, 400)});
    bigTracks(tracks);
    // The steps value is the step on which the first extra fish appears, so the list must still be
    // empty one step earlier.
    const struct { int gameType, steps; } cases[] = {{1, 201}, {2, 51}};
    for (const auto& c : cases) {
        GameScene::cGameType = static_cast<int8_t>(c.gameType);
        FishLayer* layer = FishLayer::create();
        for (int i = 0; i < c.steps - 1; ++i) layer->MoveStep();
        EXPECT_TRUE(layer->fishList.empty());
        layer->MoveStep();
        ASSERT_EQ(layer->fishList.size(), 1u) << c.gameType;
        const int kind = layer->fishList[0]->getType();
        if (c.gameType == 2) {
            EXPECT_EQ(kind, 13);
        }
        EXPECT_GE(kind, 5);
        EXPECT_LE(kind, 23);
    }
}

TEST_F(FishLayerTest, ThePurgeRemovesAtMost21DeadFishAStep) {
    bigTracks({{{12}, straight(300, 100, 300, 1)}});
    FishLayer* layer = FishLayer::create();
    for (int i = 0; i < 110; ++i)
        layer->AddTrackFish(Fish::create(12, -1, 1), 12, true, i + 1, 0, 4000, 0, 0);
    // Positions 0 to 98 die, even ones only, which leaves 110 - 50 = 60 live fish. The robot's
    // target is among the dead, so the purge must clear that pointer when it removes the fish.
    for (int i = 0; i < 50; ++i) layer->fishList[static_cast<std::size_t>(i * 2)]->dead = true;
    layer->robotTargets[0] = layer->fishList[0];
    layer->MoveStep();
    // 110 - 21 = 89, which is under 100, so the remaining 29 dead fish stay in the list and
    // fishLiveNums has to leave them out to reach 60.
    EXPECT_EQ(layer->fishList.size(), 89u);
    EXPECT_EQ(layer->robotTargets[0], nullptr);
    layer->MoveStep();
    EXPECT_EQ(layer->fishList.size(), 89u) << "fewer than 100 fish: no purge";
    EXPECT_EQ(layer->fishLiveNums(), 60);
}

TEST_F(FishLayerTest, EveryDrawnCycleStaysInItsRanges) {
    const std::set<int> discs = {32, 33, 34, 35, 36}, chains = {38, 39, 40, 41, 42};
    for (int gameType : {0, 2}) {
        GameScene::cGameType = static_cast<int8_t>(gameType);
        FishLayer* layer = FishLayer::create();
        // Earliest second of each boss slot, for game type 0 and then 2. A draw adds 0 to 39.
        // Slots are not in order of time: slot 2 of game type 0 falls at 31 to 70, before slot 0
        // at 110 to 149.
        const int bases[2][4] = {{110, 210, 31, 310}, {20, 60, 100, 310}};
        for (int draw = 0; draw < 300; ++draw) {
            layer->SetRandom();
            EXPECT_EQ(layer->bossKinds[0] % 2, 0);
            EXPECT_EQ(layer->bossKinds[1] % 2, 1);
            for (int d = 0; d < 4; ++d) {
                EXPECT_GE(layer->bossKinds[d], 62);
                EXPECT_LE(layer->bossKinds[d], 85);
                const int base = bases[gameType == 2 ? 1 : 0][d];
                EXPECT_GE(layer->bossSeconds[d], base);
                EXPECT_LT(layer->bossSeconds[d], base + 40);
            }
            EXPECT_GE(layer->bingfengSeconds[0], 0);
            EXPECT_LE(layer->bingfengSeconds[0], 240);
            EXPECT_GE(layer->bingfengSeconds[1], 240);
            EXPECT_LT(layer->bingfengSeconds[1], 300);
            const std::size_t notices = layer->noticeSchedule.size();
            EXPECT_GE(notices, 4u);
            EXPECT_LE(notices, 8u);
            for (const FishLayer::Notice& notice : layer->noticeSchedule) {
                EXPECT_LT(notice.second, 265);
                EXPECT_TRUE(notice.kind == 1 || notice.kind == 3);
            }
            EXPECT_EQ(discs.count(layer->eventKinds[0]), 1u);
            EXPECT_EQ(chains.count(layer->eventKinds[3]), 1u);
            EXPECT_TRUE(discs.count(layer->eventKinds[4]) || chains.count(layer->eventKinds[4]));
            for (int j : {1, 2})
                EXPECT_TRUE(layer->eventKinds[j] == 30 || layer->eventKinds[j] == 31);
            EXPECT_GE(layer->eventSeconds[0], 7);
            EXPECT_LT(layer->eventSeconds[2], 220);
            EXPECT_LT(layer->eventSeconds[4], 220);
            const int track = layer->GetRandTrack();
            EXPECT_TRUE((track >= 4000 && track < 4020) || (track >= 4500 && track < 4520));
        }
    }
}

// Every draw of a cycle at the bottom and at the top of its range, and the kinds at each side of
// their thresholds, with the 48-bit generator held at one value for the whole draw.
TEST_F(FishLayerTest, TheCycleDrawMeetsTheEdgesOfEachRangeAndThreshold) {
    auto drawAt = [](float r, int gameType) {
        GameScene::cGameType = static_cast<int8_t>(gameType);
        // The raw value is r times 2 to the power 31, so a drawn fraction comes out as r. The
        // source has to be released after the draw, or later random calls would go on returning
        // it.
        Random::setRawSource([r] { return static_cast<long>(r * 2147483648.0); });
        FishLayer* layer = FishLayer::create();
        layer->SetRandom();
        Random::setRawSource(nullptr);
        return layer;
    };
    using V = std::vector<int>;
    auto all = [](const int* first, int n) { return V(first, first + n); };
    auto notices = [](FishLayer* layer) {
        V at;
        for (const FishLayer::Notice& n : layer->noticeSchedule) at.push_back(n.second);
        return at;
    };

    FishLayer* low = drawAt(0.0f, 0);
    EXPECT_EQ(all(low->bossKinds, 4), (V{62, 63, 62, 62}));
    EXPECT_EQ(all(low->bossSeconds, 4), (V{110, 210, 31, 310}));
    EXPECT_EQ(all(low->bingfengSeconds, 2), (V{0, 240}));
    EXPECT_EQ(notices(low), (V{0, 66, 132, 198}));
    EXPECT_EQ(low->noticeSchedule.front().kind, 1);
    // Slots 0 and 1 are drawn from 7 to 114, slots 2 and 3 from 115 to 219, and slot 4 from the
    // whole span. The high draw below shows the upper ends.
    EXPECT_EQ(all(low->eventSeconds, 5), (V{7, 7, 115, 115, 7}));
    EXPECT_EQ(all(low->eventKinds, 5), (V{36, 31, 31, 42, 42}));
    EXPECT_EQ(all(drawAt(0.0f, 2)->bossSeconds, 4), (V{20, 60, 100, 310}));

    FishLayer* high = drawAt(0.999f, 0);
    EXPECT_EQ(all(high->bossKinds, 4), (V{84, 85, 85, 85}));
    EXPECT_EQ(all(high->bossSeconds, 4), (V{149, 249, 70, 349}));
    EXPECT_EQ(all(high->bingfengSeconds, 2), (V{239, 299}));
    EXPECT_EQ(notices(high), (V{36, 73, 110, 147, 184, 221, 258}));
    EXPECT_EQ(high->noticeSchedule.front().kind, 3);
    EXPECT_EQ(all(high->eventSeconds, 5), (V{114, 114, 219, 219, 219}));
    EXPECT_EQ(all(high->eventKinds, 5), (V{32, 30, 30, 38, 32}));
    EXPECT_EQ(all(drawAt(0.999f, 2)->bossSeconds, 4), (V{59, 99, 139, 349}));

    struct Case {
        float r;  // a = integer part of r x 100
        V kinds;  // eventKinds 0..4
        int noticeKind;
    };
    // Each r lies in the middle of a hundredth, so float rounding cannot move a to its neighbour.
    // Slot 0 holds 36 up to a = 20, 35 up to 55, 34 up to 70, 33 up to 85, then 32; slot 3 takes
    // the same steps 6 higher. Slot 4 is 42 up to 35, 41 up to 50, and above that equals slot 0.
    // The notice kind changes at 70 already, where the event kinds wait for 71.
    const Case cases[] = {
        {0.205f, {36, 31, 31, 42, 42}, 1}, {0.215f, {35, 31, 31, 41, 42}, 1},
        {0.355f, {35, 31, 31, 41, 42}, 1}, {0.365f, {35, 31, 31, 41, 41}, 1},
        {0.505f, {35, 31, 31, 41, 41}, 1}, {0.515f, {35, 30, 30, 41, 35}, 1},
        {0.555f, {35, 30, 30, 41, 35}, 1}, {0.565f, {34, 30, 30, 40, 34}, 1},
        {0.695f, {34, 30, 30, 40, 34}, 1}, {0.705f, {34, 30, 30, 40, 34}, 3},
        {0.715f, {33, 30, 30, 39, 33}, 3}, {0.855f, {33, 30, 30, 39, 33}, 3},
        {0.865f, {32, 30, 30, 38, 32}, 3},
    };
    for (const Case& c : cases) {
        FishLayer* layer = drawAt(c.r, 0);
        EXPECT_EQ(all(layer->eventKinds, 5), c.kinds) << c.r;
        EXPECT_EQ(layer->noticeSchedule.front().kind, c.noticeKind) << c.r;
    }
}

}  // namespace
