/*
 * Parses short track texts with FishTrack::ParseTrackText and checks which points, fish kinds and
 * IDs end up in the big, small and task maps. On top of those maps it then tests the lookups by
 * fish kind, the cursor that walks along one track, and loading from a zip archive. The maps are
 * static and a stored ID is not replaced, so a test that parses unrelated texts in a loop has to
 * call ClearAll between them. The fixture empties the maps before and after each test.
 */
#include <set>

#include "FishTablesFixture.h"
#include "support/TempDataDir.h"

namespace {

using FishTrackTest = FishTablesTest;

// A block is a header line of fish kinds followed by point lines that open with '(', and '?'
// closes the file. Point fields are x, y, angle and param in that order, and the first block of a
// small file gets ID 1000.
TEST_F(FishTrackTest, ParsesTheSmallFileExample) {
    FishTrack::ParseTrackText("small",
                              crlf({"3,4,", "(1100,300,180.0,0,", "(1096,301,179.5,0,", "?"}));
    ASSERT_EQ(FishTrack::m_mapVcSmallTrackPoint.size(), 1u);
    const VectorTrackInfo& track = FishTrack::m_mapVcSmallTrackPoint.at(1000);
    EXPECT_EQ(track.fishTypes, (std::vector<int>{3, 4}));
    ASSERT_EQ(track.points.size(), 2u);
    EXPECT_EQ(track.points[1].pos.x, 1096.0f);
    EXPECT_EQ(track.points[1].pos.y, 301.0f);
    EXPECT_DOUBLE_EQ(track.points[1].angle, 179.5);
}

// A field counts only once a comma or CR follows it. In "(10,20" the 10 has its comma, but the 20
// runs straight into the LF, so y stays 0.
TEST_F(FishTrackTest, PointLineFieldRules) {
    struct Case {
        const char* line;  // without the file's LF; CR written out where present
        float x, y;
        double angle;
        int param;
    };
    const Case cases[] = {
        {"(10,20,45.5,7,99,\r", 10, 20, 45.5, 7},   // a fifth field is ignored
        {"(10,20", 10, 0, 0, 0},                    // no CR, no comma: the last field is lost
        {"(10,20,-12.25,3)\r", 10, 20, -12.25, 3},  // ')' sits after the digits, ignored
        {"(7.9,-8,1e1,\r", 7, -8, 10, 0},           // x and y are read as integers
        {"(,,,\r", 0, 0, 0, 0},                     // empty fields give 0
    };
    for (const Case& c : cases) {
        FishTrack::ClearAll();
        // The LF added here is the line separator, so a case written without "\r" really does
        // reach the parser with an unterminated last field.
        FishTrack::ParseTrackText("big", std::string("1\r\n") + c.line + "\n?\r\n");
        const TrackPoint& p = FishTrack::m_mapVcBigTrackPoint.at(4000).points.at(0);
        EXPECT_EQ(p.pos.x, c.x) << c.line;
        EXPECT_EQ(p.pos.y, c.y) << c.line;
        EXPECT_DOUBLE_EQ(p.angle, c.angle) << c.line;
        EXPECT_EQ(p.param, c.param) << c.line;
    }
}

// Kinds keep their file order and their repeats in fishTypes, while the lookup by kind reports a
// track once.
TEST_F(FishTrackTest, HeaderFieldsNeedTheirTerminator) {
    FishTrack::ParseTrackText("big", "5,12,5,\r\n(1,1,0,0,\r\n7,8\n(1,1,0,0,\r\n?\r\n");
    EXPECT_EQ(FishTrack::m_mapVcBigTrackPoint.at(4000).fishTypes, (std::vector<int>{5, 12, 5}));
    // "7,8" with no CR: the 8 is lost.
    EXPECT_EQ(FishTrack::m_mapVcBigTrackPoint.at(4001).fishTypes, (std::vector<int>{7}));
    // The 99 is there to show that the lookup replaces what the vector held and does not append to
    // it.
    std::vector<int> ids = {99};
    FishTrack::GetTrackIDByFishType(5, ids);
    EXPECT_EQ(ids, (std::vector<int>{4000}));  // listed once although named twice
}

// The ID comes from a block's position in the file, not from the number of tracks stored so far. A
// header directly followed by another header is a block without points: it is not stored, yet its
// ID is skipped.
TEST_F(FishTrackTest, EveryBlockUsesUpAnIdSlot) {
    // An empty block, then a full one: the second block of a small file is 1001.
    FishTrack::ParseTrackText("small", crlf({"3,", "4,", "(1,2,0,0,", "?"}));
    EXPECT_EQ(FishTrack::m_mapVcSmallTrackPoint.count(1000), 0u);
    EXPECT_EQ(FishTrack::m_mapVcSmallTrackPoint.count(1001), 1u);

    // Task tracks take the big table's IDs: block 22 is 4500.
    std::vector<std::string> lines;
    for (int k = 0; k < 23; ++k) {
        lines.push_back("12,");
        lines.push_back("(1,1,0,0,");
    }
    lines.push_back("?");
    FishTrack::ParseTrackText("task", crlf(lines));
    EXPECT_EQ(FishTrack::m_mapVcSpeTrackPoint.size(), 23u);
    // The highest key is 4500 and not 4022, so an ID cannot be computed as 4000 plus the block
    // position.
    EXPECT_EQ(FishTrack::m_mapVcSpeTrackPoint.rbegin()->first, 4500);
}

// Each header names its own block number as the kind. Of 80 blocks the small table takes 75 and
// the big one 44, and kind 43 under 4521 shows that the last ID still belongs to the last block
// that fits.
TEST_F(FishTrackTest, BlocksBeyondTheIdTableAreIgnored) {
    std::vector<std::string> lines;
    for (int k = 0; k < 80; ++k) {
        lines.push_back(std::to_string(k) + ",");
        lines.push_back("(1,1,0,0,");
    }
    lines.push_back("?");
    FishTrack::ParseTrackText("small", crlf(lines));
    FishTrack::ParseTrackText("big", crlf(lines));
    EXPECT_EQ(FishTrack::m_mapVcSmallTrackPoint.size(), 75u);
    EXPECT_EQ(FishTrack::m_mapVcSmallTrackPoint.rbegin()->first, 3517);
    EXPECT_EQ(FishTrack::m_mapVcBigTrackPoint.size(), 44u);
    EXPECT_EQ(FishTrack::m_mapVcBigTrackPoint.rbegin()->first, 4521);
    EXPECT_EQ(FishTrack::m_mapVcBigTrackPoint.at(4521).fishTypes, (std::vector<int>{43}));
}

TEST_F(FishTrackTest, WhereTheParseEnds) {
    struct Case {
        std::string text;
        std::set<int> ids;
    };
    // The blank-line case and the LF-run case differ in the CR: "\r\n\r\n" leaves a line holding
    // "\r", which ends the parse, while bare LFs in a row collapse and leave no line at all.
    const Case cases[] = {
        // no '?': complete blocks are kept
        {"1,\r\n(1,1,0,0,\r\n2,\r\n(1,1,0,0,\r\n", {4000, 4001}},
        // a blank "\r" line where a header belongs ends the file
        {"1,\r\n(1,1,0,0,\r\n\r\n2,\r\n(1,1,0,0,\r\n?\r\n", {4000}},
        // runs of LF are one separator
        {"1,\r\n\n\n(1,1,0,0,\r\n\n2,\r\n(1,1,0,0,\r\n?", {4000, 4001}},
        // nothing after '?' is read
        {"1,\r\n(1,1,0,0,\r\n?\r\n2,\r\n(1,1,0,0,\r\n", {4000}},
        // a file that does not start with a header holds nothing
        {"(1,1,0,0,\r\n1,\r\n(1,1,0,0,\r\n", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        FishTrack::ClearAll();
        FishTrack::ParseTrackText("big", c.text);
        std::set<int> ids;
        for (const auto& e : FishTrack::m_mapVcBigTrackPoint) ids.insert(e.first);
        EXPECT_EQ(ids, c.ids) << c.text;
    }
}

// Both texts number their first block 4000, and the first one parsed wins. Changed track data
// therefore needs ClearAll before it is parsed again.
TEST_F(FishTrackTest, AStoredTrackIsNotOverwritten) {
    FishTrack::ParseTrackText("big", crlf({"1,", "(1,1,0,0,", "?"}));
    FishTrack::ParseTrackText("big", crlf({"2,", "(5,5,0,0,", "?"}));
    EXPECT_EQ(FishTrack::m_mapVcBigTrackPoint.at(4000).fishTypes, (std::vector<int>{1}));
}

// The big blocks become 4000 {8}, 4001 {8,12}, 4002 {12} and 4003 {8}; the task blocks become 4000
// {3} and 4001 {12}. Task lookups search the task map alone, so kind 8 gives -1 there although
// three big tracks carry it. Kind 12 is asked twenty times because a mix-up with the big map could
// also return 4002.
TEST_F(FishTrackTest, RandomTrackChoice) {
    FishTrack::ParseTrackText("big", crlf({"8,", "(1,1,0,0,", "8,12,", "(1,1,0,0,", "12,",
                                           "(1,1,0,0,", "8,", "(1,1,0,0,", "?"}));
    FishTrack::ParseTrackText("task", crlf({"3,", "(1,1,0,0,", "12,", "(1,1,0,0,", "?"}));
    EXPECT_EQ(FishTrack::GetRandTrackID(99), -1);
    EXPECT_EQ(FishTrack::GetTrackIDByFishTaskType(8), -1);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(FishTrack::GetTrackIDByFishTaskType(12), 4001);

    // Kind 8 has the candidates 4000, 4001, 4003: each draw is the random element of them.
    const std::vector<int> candidates = {4000, 4001, 4003};
    Random::seed(77);
    std::vector<int> expected;
    for (int i = 0; i < 300; ++i) expected.push_back(candidates[Random::pickIndex(3)]);
    // Seeding again replays the draws that built the expected list. The match holds only while
    // GetRandTrackID takes exactly one pickIndex draw per call and lists its candidates in
    // ascending ID order; one extra draw would shift every later result.
    Random::seed(77);
    std::set<int> seen;
    for (int e : expected) {
        const int got = FishTrack::GetRandTrackID(8);
        ASSERT_EQ(got, e);
        seen.insert(got);
    }
    EXPECT_EQ(seen.size(), 3u);

    FishTrack::ClearAll();
    EXPECT_EQ(FishTrack::GetRandTrackID(8), -1);  // no big tracks at all
}

// Track 4000 has eight points at x = 0, 10 ... 70, so x divided by ten is the point's index. Small
// track 1000 has a single point at x = 500, which no big point shares.
class FishTrackCursorTest : public FishTablesTest {
  protected:
    void SetUp() override {
        // The base set-up has to run first, because it clears the stores and would wipe tracks
        // parsed before it.
        FishTablesTest::SetUp();
        std::vector<std::string> lines = {"1,"};
        for (int i = 0; i < 8; ++i) lines.push_back("(" + std::to_string(i * 10) + ",0,0,0,");
        lines.push_back("?");
        FishTrack::ParseTrackText("big", crlf(lines));
        FishTrack::ParseTrackText("small", crlf({"1,", "(500,1,0,0,", "?"}));
    }
    // A null point reads as -1, which no point here has, so a missing point fails the comparison
    // and does not crash the test.
    static float x(const TrackPoint* p) { return p ? p->pos.x : -1.0f; }
};

// Passing true peeks and false steps. A new cursor stands before the first point at -1, and its
// first peek already moves it onto point 0, which is why the first step returns 10 and not 0.
// After the seventh step reaches 70, steps and peeks both give null, however often they are
// repeated.
TEST_F(FishTrackCursorTest, WalksOnePointPerStepAndStopsAtTheEnd) {
    FishTrack cursor(4000, true);
    EXPECT_EQ(cursor.index, -1);
    EXPECT_EQ(cursor.category, 1);
    EXPECT_EQ(x(cursor.GetNextTrackPoint(true)), 0.0f);
    EXPECT_EQ(x(cursor.GetNextTrackPoint(true)), 0.0f);  // peek on a started walk stays put
    for (int i = 1; i < 8; ++i) EXPECT_EQ(x(cursor.GetNextTrackPoint(false)), i * 10.0f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cursor.GetNextTrackPoint(false), nullptr);
        EXPECT_EQ(cursor.GetNextTrackPoint(true), nullptr);
    }
}

// The start index is the point the first peek returns: 5 gives x = 50 and the next step gives 60.
// An index past the last point is not clamped to it, so the walk is over at once.
TEST_F(FishTrackCursorTest, StartsInMidTrack) {
    FishTrack cursor(0, true);
    EXPECT_TRUE(cursor.Reset(4000, true, 5));
    EXPECT_EQ(x(cursor.GetNextTrackPoint(true)), 50.0f);
    EXPECT_EQ(x(cursor.GetNextTrackPoint(false)), 60.0f);
    cursor.Reset(4000, true, 100);
    EXPECT_EQ(cursor.GetNextTrackPoint(true), nullptr);
}

// The flag picks the store to search, and the other store is not tried: 1000 exists as a small
// track but is refused as a big one. Category is 1 for big, 2 for small and 0 after a refusal,
// when the cursor hands out no points.
TEST_F(FishTrackCursorTest, RefusesTracksTheStoreLacks) {
    struct Case {
        int id;
        bool isBig;
        int category;
    };
    const Case cases[] = {{4000, true, 1},  {1000, false, 2}, {1000, true, 0},
                          {4000, false, 0}, {4001, true, 0},  {0, true, 0}};
    for (const Case& c : cases) {
        FishTrack cursor(0, true);
        EXPECT_EQ(cursor.Reset(c.id, c.isBig, -1), c.category != 0) << c.id;
        EXPECT_EQ(cursor.category, c.category) << c.id;
        EXPECT_EQ(cursor.GetNextTrackPoint(true) != nullptr, c.category != 0) << c.id;
    }
    FishTrack small(1000, false);
    EXPECT_EQ(x(small.GetNextTrackPoint(true)), 500.0f);
}

TEST_F(FishTrackTest, LoadsOnceFromTheArchiveAndSurvivesAMissingFile) {
    const std::string big = crlf({"8,", "(1,1,0,0,", "?"});
    useArchive(
        {{"track/big/big.dat", big}, {"track/task/task.dat", crlf({"12,", "(2,2,0,0,", "?"})}});
    FishTrack::LoadAllTrackData();
    EXPECT_EQ(FishTrack::m_mapVcBigTrackPoint.size(), 1u);
    EXPECT_EQ(FishTrack::m_mapVcSmallTrackPoint.size(), 0u);
    EXPECT_EQ(FishTrack::m_mapVcSpeTrackPoint.size(), 1u);
    // The archive lacks the small file. That is logged, and the big and task files still load.
    EXPECT_TRUE(logged("track/small/small.dat"));
    EXPECT_TRUE(logged("----trackSize:big[1],small[0],special[1],monster[0],grampus[0]-----"));

    // A second load leaves the store alone, even with another archive in place.
    useArchive({{"track/big/big.dat", crlf({"1,", "(1,1,0,0,", "2,", "(1,1,0,0,", "?"})}});
    FishTrack::LoadAllTrackData();
    // The second archive has two blocks. Since 4000 would be kept anyway, it is the absent 4001
    // that proves the file was not parsed again.
    EXPECT_EQ(FishTrack::m_mapVcBigTrackPoint.size(), 1u);
    EXPECT_EQ(FishTrack::m_mapVcBigTrackPoint.at(4000).fishTypes, (std::vector<int>{8}));
}

// Without an archive the stores stay empty, lookups answer -1 and the exit handler is not called.
TEST_F(FishTrackTest, NoArchiveLoadsNothing) {
    FishArchive::SetArchivePath("/nonexistent/mimi.zip");
    FishTrack::LoadAllTrackData();
    EXPECT_TRUE(FishTrack::m_mapVcBigTrackPoint.empty());
    EXPECT_EQ(FishTrack::GetRandTrackID(8), -1);
    EXPECT_TRUE(exitStatuses.empty());
}

}  // namespace

namespace {

TEST_F(FishTrackTest, ReadsTheArchiveFromTheWritableDirectory) {
    // This directory hides the fixture's member of the same name, so both file() calls below refer
    // to this one.
    deepshot::test::TempDataDir data;
    useArchive({{"track/big/big.dat", crlf({"8,", "(1,1,0,0,", "?"})}});
    FishArchive::SetArchivePath("");
    EXPECT_EQ(FishArchive::ArchivePath(), data.file("mimi.zip"));
    FishTrack::LoadAllTrackData();
    EXPECT_TRUE(FishTrack::m_mapVcBigTrackPoint.empty());  // nothing there yet

    // A rename works only within one file system, so the temporary directory has to be on the same
    // one as the archive written under /tmp.
    ASSERT_EQ(std::rename(archivePath.c_str(), data.file("mimi.zip").c_str()), 0);
    // The file has moved, so the path is cleared to keep TearDown from removing it by its old
    // name.
    archivePath.clear();
    // The first load stored nothing, and that does not count as loaded: this call reads the
    // archive.
    FishTrack::LoadAllTrackData();
    EXPECT_EQ(FishTrack::m_mapVcBigTrackPoint.size(), 1u);
}

}  // namespace
