/*
 * Checks the swatch table and the player that releases its records. Parsing fills a static map
 * from swatch ID to records in file order. Reset draws a swatch and a starting counter; each
 * update then raises the counter by one and, while spawning is open, appends the records whose
 * actFrame it has reached to the caller's list. A cursor passes through the records, and arriving
 * at the last one draws a new swatch.
 */
#include "FishTablesFixture.h"

namespace {

using FishRandSwatchTest = FishTablesTest;

std::vector<int> frames(const std::vector<FishInSwatch>& records) {
    std::vector<int> out;
    for (const FishInSwatch& r : records) out.push_back(r.actFrame);
    return out;
}

TEST_F(FishRandSwatchTest, ParsesRecordsIntoSwatchesOneToFive) {
    FishRandSwatch::ParseSwatchText(
        crlf({"1", "(5,10,4000,0", "(100,20,4001,3,9", "(7,30", "2", "3", "(1,1,4500,0", "4",
              "(1,1,4500,0", "5", "(1,1,4500,0", "6", "(1,1,4500,0", "?"}));
    EXPECT_TRUE(exitStatuses.empty());
    EXPECT_TRUE(logged("FishRandSwatch:size[4]"));
    ASSERT_EQ(FishRandSwatch::m_mapVCFishInSwatch.size(), 4u);
    EXPECT_EQ(FishRandSwatch::m_mapVCFishInSwatch.count(2), 0u);        // empty block, ID used up
    EXPECT_EQ(FishRandSwatch::m_mapVCFishInSwatch.rbegin()->first, 5);  // sixth block ignored
    const std::vector<FishInSwatch>& first = FishRandSwatch::m_mapVCFishInSwatch.at(1);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].fishKind, 5);
    EXPECT_EQ(first[0].trackId, 4000);
    EXPECT_EQ(first[1].fishKind, 100);
    // The fourth value is kept as extra, and the 9 that follows it is dropped.
    EXPECT_EQ(first[1].extra, 3);
    EXPECT_EQ(first[2].actFrame, 30);  // the CR ends the last field
    EXPECT_EQ(first[2].trackId, 0);    // missing fields are 0
}

TEST_F(FishRandSwatchTest, NoRecordEndsTheProgramWithAnError) {
    FishRandSwatch::ParseSwatchText(crlf({"1", "2", "?"}));
    // The exit is recorded and does not end the test, so the list has to be cleared before the
    // second half.
    ASSERT_EQ(exitStatuses.size(), 1u);
    EXPECT_NE(exitStatuses[0], 0);
    EXPECT_TRUE(logged("randSwatch/randSwatch.dat"));

    // A missing entry is not an error: nothing loads, nothing spawns.
    exitStatuses.clear();
    FishRandSwatch::LoadAllRandSwatchData();
    EXPECT_TRUE(exitStatuses.empty());
    FishRandSwatch player;
    player.Reset();
    std::vector<FishInSwatch> due;
    for (int i = 0; i < 100; ++i) player.update(true, due);
    EXPECT_TRUE(due.empty());
}

TEST_F(FishRandSwatchTest, ResetDrawsTheSwatchAndItsEntryPoint) {
    for (long seed = 1; seed <= 50; ++seed) {
        Random::seed(seed);
        // The expected values replay the seed in the order Reset draws: swatch first, counter
        // second. A fraction of 0.5 gives a = 50, hence swatch 3, and a counter of 10000.
        const int a = static_cast<int>(Random::fraction() * 100.0f);
        const int counter = static_cast<int>(Random::fraction() * 20000.0f);
        const int swatch = a > 80 ? 1 : a > 60 ? 2 : a > 40 ? 3 : a > 20 ? 4 : 5;
        Random::seed(seed);
        FishRandSwatch player;
        player.cursor = 9;
        player.Reset();
        EXPECT_EQ(player.swatchId, swatch);
        EXPECT_EQ(player.counter, counter);
        EXPECT_EQ(player.cursor, 0u);
    }
}

TEST_F(FishRandSwatchTest, PassedRecordsAreSkippedAndTheLastNeverFires) {
    FishRandSwatch::ParseSwatchText(crlf({"1", "(3,100,4000,0", "(4,4999,4000,0", "(5,5001,4000,0",
                                          "(5,5001,4001,0", "(6,6000,4000,0", "?"}));
    FishRandSwatch player;
    player.swatchId = 1;
    // The first update raises the counter to 5001. The records at 100 and 4999 are passed over,
    // both at 5001 fire, and 6000 is the last record, so it brings a new swatch and no fish.
    player.counter = 5000;
    std::vector<FishInSwatch> due;
    // The new swatch is drawn with every fraction at 0.5: swatch 3, counter 10000.
    Random::setRawSource([] { return 1L << 30; });
    player.update(true, due);
    Random::setRawSource(nullptr);
    EXPECT_EQ(frames(due), (std::vector<int>{5001, 5001}));
    EXPECT_EQ(due[0].trackId, 4000);  // same frame: file order
    EXPECT_EQ(due[1].trackId, 4001);
    // The cursor stands on the last record: a new swatch has been drawn at once.
    EXPECT_EQ(player.cursor, 0u);
    EXPECT_EQ(player.swatchId, 3);
    EXPECT_EQ(player.counter, 10000);
}

TEST_F(FishRandSwatchTest, CounterRunsWhileSpawningIsShut) {
    FishRandSwatch::ParseSwatchText(
        crlf({"1", "(3,10,4000,0", "(4,12,4000,0", "(5,20,4000,0", "(6,90,4000,0", "?"}));
    FishRandSwatch player;
    player.swatchId = 1;
    player.counter = 0;
    std::vector<FishInSwatch> due;
    // Eleven shut updates carry the counter past 10, so that record is lost, and nine open ones
    // cover frames 12 to 20. The record at 90 keeps 20 from being the last, which would not fire.
    for (int i = 0; i < 11; ++i) player.update(false, due);
    EXPECT_TRUE(due.empty());
    EXPECT_EQ(player.counter, 11);
    for (int i = 0; i < 9; ++i) player.update(true, due);
    EXPECT_EQ(frames(due), (std::vector<int>{12, 20}));  // frame 10 fell in the shut time

    // A swatch the table lacks spawns nothing but still counts.
    FishRandSwatch other;
    other.swatchId = 3;
    due.clear();
    other.update(true, due);
    EXPECT_TRUE(due.empty());
    EXPECT_EQ(other.counter, 1);
}

TEST_F(FishRandSwatchTest, LoadsOnceFromTheArchive) {
    useArchive({{"randSwatch/randSwatch.dat", crlf({"1", "(3,10,4000,0", "?"})}});
    FishRandSwatch::LoadAllRandSwatchData();
    EXPECT_EQ(FishRandSwatch::m_mapVCFishInSwatch.size(), 1u);
    // The second block would raise the size to 2 if the table were read again.
    useArchive({{"randSwatch/randSwatch.dat", crlf({"1", "(3,10,4000,0", "2", "(3,1,1,0", "?"})}});
    FishRandSwatch::LoadAllRandSwatchData();
    EXPECT_EQ(FishRandSwatch::m_mapVCFishInSwatch.size(), 1u);
}

}  // namespace
