/*
 * Checks the table of lineups and the player that runs one of them. Text is parsed into a static
 * map with keys from 1, and GetOneRandFixedLineupID walks it by a position, the key minus 1, which
 * is kept in an index store. A player, once Reset with a key, lists on each Update the scripts
 * that start on that step, until it calls onLineupOver. Map and index outlive a player, so a test
 * that changes tables clears the map and sets the index again.
 */
#include "FishTablesFixture.h"
#include "support/TempDataDir.h"
#include "tide/services/UserDefault.h"

namespace {

using FishLineupTest = FishTablesTest;

std::string lineups(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) {
        lines.push_back("{100-2000}");
        lines.push_back("(" + std::to_string(4000 + i) + ",100)");
    }
    lines.push_back("?");
    return crlf(lines);
}

TEST_F(FishLineupTest, ParsesHeadersAndPairs) {
    FishLineup::ParseLineupText(crlf({"{200-3000}", "(4001,200)", "(4002,600)", "?"}));
    const LineupInfo& l = FishLineup::m_mapVCFishInLineup.at(1);
    EXPECT_EQ(l.startFrame, 200);
    EXPECT_EQ(l.endFrame, 3000);
    ASSERT_EQ(l.fishes.size(), 2u);
    EXPECT_EQ(l.fishes[0].scriptId, 4001);
    EXPECT_EQ(l.fishes[0].frame, 200);
    EXPECT_EQ(l.fishes[1].scriptId, 4002);
    EXPECT_EQ(l.fishes[1].frame, 600);
}

TEST_F(FishLineupTest, KeysAndRejectedHeaders) {
    // {0-500} and {300-200} keep none of their pairs but use up keys 1 and 2; a header with no
    // end keeps the previous end; other lines are ignored; nothing after '?' is read.
    FishLineup::ParseLineupText(
        crlf({"{0-500}", "(4001,10)", "{300-200}", "(4002,10)", "{100-900}", "# a note",
              "(4003,150)", "(4004)", "{50}", "(4005,60)", "?", "{100-900}", "(4006,100)"}));
    // {0-500} fails because it starts at 0, {300-200} because it ends before it starts. The header
    // after '?' would have made a third lineup.
    ASSERT_EQ(FishLineup::m_mapVCFishInLineup.size(), 2u);
    const LineupInfo& third = FishLineup::m_mapVCFishInLineup.at(3);
    ASSERT_EQ(third.fishes.size(), 2u);
    EXPECT_EQ(third.fishes[1].scriptId, 4004);
    EXPECT_EQ(third.fishes[1].frame, 0);  // a missing frame is 0
    const LineupInfo& fourth = FishLineup::m_mapVCFishInLineup.at(4);
    EXPECT_EQ(fourth.startFrame, 50);
    EXPECT_EQ(fourth.endFrame, 900);

    // A file cut off before '?' keeps its last lineup; LF-only lines read the same.
    FishLineup::ClearAll();
    FishLineup::ParseLineupText("{100-900}\n(4001,100)\n");
    EXPECT_EQ(FishLineup::m_mapVCFishInLineup.at(1).fishes.size(), 1u);
}

TEST_F(FishLineupTest, RotationSkipsTheReservedPositions) {
    FishLineup::ParseLineupText(lineups(25));
    // A stored index below 7 moves up to 7. After a choice the store holds the next position to
    // try; here that is 8, which is reserved, so the second call goes on to 9 and returns key 10.
    useMemoryIndex(3);
    EXPECT_EQ(FishLineup::GetOneRandFixedLineupID(), 8);  // position 7 holds key 8
    EXPECT_EQ(lineupIndex, 8);
    EXPECT_TRUE(logged("YUZHEN : index = 7 , first = 8"));
    EXPECT_EQ(FishLineup::GetOneRandFixedLineupID(), 10);  // position 9
    EXPECT_EQ(lineupIndex, 10);

    std::vector<int> positions;
    lineupIndex = 0;
    for (int i = 0; i < 32; ++i) positions.push_back(FishLineup::GetOneRandFixedLineupID() - 1);
    // One round has 15 positions: 0 to 6, 8, 19 and 21 are left out, and after 24 the table of 25
    // is used up, so 7 follows. The 32 draws make two rounds and two more.
    const std::vector<int> expected = {7,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                                       20, 22, 23, 24, 7,  9,  10, 11, 12, 13, 14,
                                       15, 16, 17, 18, 20, 22, 23, 24, 7,  9};
    EXPECT_EQ(positions, expected);
}

TEST_F(FishLineupTest, ShortTablesNeverReadPastTheirEnd) {
    struct Case {
        int count;
        std::vector<int> keys;  // successive choices
    };
    const Case cases[] = {
        {0, {0, 0}},           {5, {0, 0}},  // too short for the rotation: nothing to play
        {8, {8, 8, 8}},                      // 7, then 8 would be 9: past the end, back to 7
        {10, {8, 10, 8, 10}},                // 7, 9, then (10 mod 10 = 0) -> 7
        {20, {8, 10, 11, 12}},               // the start of a normal rotation
    };
    for (const Case& c : cases) {
        // A table or an index carried over from the case before would shift the expected keys.
        FishLineup::ClearAll();
        useMemoryIndex();
        FishLineup::ParseLineupText(lineups(c.count));
        std::vector<int> keys;
        for (std::size_t i = 0; i < c.keys.size(); ++i)
            keys.push_back(FishLineup::GetOneRandFixedLineupID());
        EXPECT_EQ(keys, c.keys) << c.count << " lineups";
    }
    FishLineup::ClearAll();
    FishLineup::ParseLineupText(lineups(20));
    useMemoryIndex(19);
    EXPECT_EQ(FishLineup::GetOneRandFixedLineupID(), 8);  // 19 -> 20 is past 20 lineups
}

TEST_F(FishLineupTest, PlayerSpawnsOnItsFramesAndEndsEightyStepsEarly) {
    // The start frame 5 holds back the pair at 3, and the end at 1000 - 80 = 920 cuts off the one
    // at 950. Step 919 is the last that can spawn, since 920 already ends the lineup.
    FishLineup::ParseLineupText(crlf({"{5-1000}", "(4001,3)", "(4002,5)", "(4003,6)", "(4004,6)",
                                      "(4005,919)", "(4006,950)", "?"}));
    FishLineup player;
    EXPECT_EQ(player.frameCounter, 0);
    EXPECT_EQ(player.lineupId, 0);
    int overCalls = 0;
    player.onLineupOver = [&] { ++overCalls; };
    player.Reset(1, 0);
    std::vector<std::vector<int>> fired(1001);
    int lastStep = 0;
    for (int step = 1; step <= 1000 && player.lineupId != 0; ++step) {
        std::vector<int> ids;
        const bool any = player.Update(ids);
        EXPECT_EQ(any, !ids.empty());
        fired[step] = ids;
        lastStep = step;
    }
    EXPECT_EQ(lastStep, 920);  // endFrame - 80
    EXPECT_EQ(overCalls, 1);
    EXPECT_EQ(player.frameCounter, 0);
    EXPECT_TRUE(fired[3].empty());  // before the start frame
    EXPECT_EQ(fired[5], (std::vector<int>{4002}));
    EXPECT_EQ(fired[6], (std::vector<int>{4003, 4004}));
    EXPECT_EQ(fired[919], (std::vector<int>{4005}));
    EXPECT_TRUE(fired[920].empty());

    // Idle: the counter still counts, nothing fires, nothing ends; a caller's list is reported.
    std::vector<int> ids = {7};
    // Update does not clear the list it is given and returns whether it holds anything, so a
    // left-over 7 counts as due. A caller has to pass an empty list for each step.
    EXPECT_TRUE(player.Update(ids));
    ids.clear();
    EXPECT_FALSE(player.Update(ids));
    EXPECT_EQ(player.frameCounter, 2);
    EXPECT_EQ(overCalls, 1);
}

TEST_F(FishLineupTest, AnUnknownLineupEndsAtOnce) {
    FishLineup::ParseLineupText(lineups(8));
    FishLineup player;
    int overCalls = 0;
    player.onLineupOver = [&] { ++overCalls; };
    player.Reset(42, 0);
    std::vector<int> ids;
    // Key 42 is not in the table of 8. The first Update must report the end, or a caller waiting
    // for onLineupOver would wait for good.
    EXPECT_FALSE(player.Update(ids));
    EXPECT_EQ(overCalls, 1);
    EXPECT_EQ(player.lineupId, 0);
}

TEST_F(FishLineupTest, LoadsOnceFromTheArchive) {
    FishLineup::LoadAllFishLieupData();  // no archive: nothing, no exit
    EXPECT_TRUE(FishLineup::m_mapVCFishInLineup.empty());
    useArchive({{"LineUp/LineUp.dat", lineups(3)}});
    FishLineup::LoadAllFishLieupData();
    EXPECT_EQ(FishLineup::m_mapVCFishInLineup.size(), 3u);
    // The larger table makes a repeated load visible, because the map would grow to 9.
    useArchive({{"LineUp/LineUp.dat", lineups(9)}});
    FishLineup::LoadAllFishLieupData();
    EXPECT_EQ(FishLineup::m_mapVCFishInLineup.size(), 3u);
    EXPECT_TRUE(exitStatuses.empty());
}

}  // namespace

namespace {

TEST_F(FishLineupTest, RotationKeepsItsPositionInThePreferences) {
    deepshot::test::TempDataDir data;
    // With null functions the position is read from and written to the preferences.
    FishLineup::SetIndexStore(nullptr, nullptr);
    tide::UserDefault::getInstance()->setIntegerForKey("time_fish_index", 9);
    FishLineup::ParseLineupText(lineups(23));
    EXPECT_EQ(FishLineup::GetOneRandFixedLineupID(), 10);
    EXPECT_EQ(tide::UserDefault::getInstance()->getIntegerForKey("time_fish_index"), 10);
    // Position 22 is the last of 23 lineups, so the next index is (22 + 1) mod 23 = 0.
    tide::UserDefault::getInstance()->setIntegerForKey("time_fish_index", 22);
    EXPECT_EQ(FishLineup::GetOneRandFixedLineupID(), 23);
    EXPECT_EQ(tide::UserDefault::getInstance()->getIntegerForKey("time_fish_index"), 0);
    tide::UserDefault::getInstance()->flush();  // while the data directory still exists
}

}  // namespace
