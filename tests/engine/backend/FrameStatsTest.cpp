#include <gtest/gtest.h>

#include "tide/backend/FrameStats.h"

using namespace tide;

TEST(FrameStatsTest, QuantilesAreNearestRankAndTheWorstFrameShows) {
    FrameStats stats;
    // 98 quick frames, one slow and one very slow: the median stays quick, p99 catches the slow.
    for (int i = 0; i < 98; ++i) stats.addFrame(0.002, 40, true);
    stats.addFrame(0.020, 40, true);
    stats.addFrame(0.050, 40, true);
    EXPECT_DOUBLE_EQ(stats.quantile(0.5), static_cast<float>(0.002));
    EXPECT_DOUBLE_EQ(stats.quantile(0.99), static_cast<float>(0.020));
    EXPECT_DOUBLE_EQ(stats.quantile(1.0), static_cast<float>(0.050));
    EXPECT_DOUBLE_EQ(stats.worst(), static_cast<float>(0.050));
    EXPECT_DOUBLE_EQ(stats.drawCallsPerFrame(), 40);
    EXPECT_EQ(stats.frames(), 100);
}

TEST(FrameStatsTest, NoFramesReportZerosAndUndrawnFramesCountNoCalls) {
    FrameStats empty;
    EXPECT_EQ(empty.quantile(0.5), 0);
    EXPECT_EQ(empty.drawCallsPerFrame(), 0);
    EXPECT_EQ(empty.presentedPerSecond(), 0);
    FrameStats headless;
    headless.addFrame(0.001, 0, false);
    EXPECT_EQ(headless.presentedPerSecond(), 0);
    EXPECT_NE(headless.report(1.0).find("0.0 frames presented a second"), std::string::npos);
}

TEST(FrameStatsTest, LongRunsKeepNearestRanksAcrossMicrosecondsAndSlowFrames) {
    FrameStats stats;
    for (int i = 0; i < 50; ++i) stats.addFrame(0.0005, 0, false);
    // Two times within one microsecond read as the longer; frames of 100 ms and more by the ms.
    stats.addFrame(0.0010001, 0, false);
    stats.addFrame(0.0010004, 0, false);
    for (int i = 0; i < 47; ++i) stats.addFrame(0.25, 0, false);
    stats.addFrame(3.0, 0, false);
    EXPECT_EQ(stats.frames(), 100);
    EXPECT_DOUBLE_EQ(stats.quantile(0.5), static_cast<float>(0.0005));
    EXPECT_DOUBLE_EQ(stats.quantile(0.51), static_cast<float>(0.0010004));
    EXPECT_DOUBLE_EQ(stats.quantile(0.52), static_cast<float>(0.0010004));
    EXPECT_DOUBLE_EQ(stats.quantile(0.99), static_cast<float>(0.25));
    EXPECT_DOUBLE_EQ(stats.quantile(1.0), 3.0);
    EXPECT_DOUBLE_EQ(stats.worst(), 3.0);
    // A million frames of a thousand different times: counted, and the median where it belongs.
    FrameStats many;
    for (int i = 0; i < 1000000; ++i) many.addFrame((i % 1000 + 1) * 1e-6, 0, false);
    EXPECT_EQ(many.frames(), 1000000);
    EXPECT_DOUBLE_EQ(many.quantile(0.5), static_cast<float>(500e-6));
}
