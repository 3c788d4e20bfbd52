#include <gtest/gtest.h>
#include <sys/resource.h>

#include "tide/backend/FrameStats.h"

using namespace tide;

TEST(FrameStatsTest, QuantilesAreNearestRankAndTheWorstFrameShows) {
    FrameStats stats;
    // 98 quick frames, one slow and one very slow: the median stays quick, p99 catches the slow.
    for (int i = 0; i < 98; ++i) stats.addFrame(0.002, 40, 1000, true);
    stats.addFrame(0.020, 40, 3000, true);
    stats.addFrame(0.050, 40, 3000, true);
    EXPECT_DOUBLE_EQ(stats.quantile(0.5), static_cast<float>(0.002));
    EXPECT_DOUBLE_EQ(stats.quantile(0.99), static_cast<float>(0.020));
    EXPECT_DOUBLE_EQ(stats.quantile(1.0), static_cast<float>(0.050));
    EXPECT_DOUBLE_EQ(stats.worst(), static_cast<float>(0.050));
    EXPECT_DOUBLE_EQ(stats.drawCallsPerFrame(), 40);
    EXPECT_DOUBLE_EQ(stats.filledPixelsPerFrame(), 1040);
    EXPECT_NE(stats.report(1.0).find("; 1040 design pixels filled a frame"), std::string::npos);
    EXPECT_EQ(stats.frames(), 100);
}

TEST(FrameStatsTest, NoFramesReportZerosAndUndrawnFramesCountNoCalls) {
    FrameStats empty;
    EXPECT_EQ(empty.quantile(0.5), 0);
    EXPECT_EQ(empty.drawCallsPerFrame(), 0);
    EXPECT_EQ(empty.filledPixelsPerFrame(), 0);
    EXPECT_EQ(empty.presentedPerSecond(), 0);
    FrameStats headless;
    headless.addFrame(0.001, 0, 0, false);
    EXPECT_EQ(headless.presentedPerSecond(), 0);
    EXPECT_NE(headless.report(1.0).find("0.0 frames presented a second"), std::string::npos);
}

TEST(FrameStatsTest, LongRunsKeepNearestRanksAcrossMicrosecondsAndSlowFrames) {
    FrameStats stats;
    for (int i = 0; i < 50; ++i) stats.addFrame(0.0005, 0, 0, false);
    // Two times within one microsecond read as the longer; frames of 100 ms and more by the ms.
    stats.addFrame(0.0010004, 0, 0, false);
    stats.addFrame(0.0010001, 0, 0, false);
    for (int i = 0; i < 47; ++i) stats.addFrame(0.25, 0, 0, false);
    stats.addFrame(3.0, 0, 0, false);
    EXPECT_EQ(stats.frames(), 100);
    EXPECT_DOUBLE_EQ(stats.quantile(0.5), static_cast<float>(0.0005));
    EXPECT_DOUBLE_EQ(stats.quantile(0.51), static_cast<float>(0.0010004));
    EXPECT_DOUBLE_EQ(stats.quantile(0.52), static_cast<float>(0.0010004));
    EXPECT_DOUBLE_EQ(stats.quantile(0.99), static_cast<float>(0.25));
    EXPECT_DOUBLE_EQ(stats.quantile(1.0), 3.0);
    EXPECT_DOUBLE_EQ(stats.worst(), 3.0);
    // A million frames of a thousand different times: counted, and the median where it belongs.
    FrameStats many;
    for (int i = 0; i < 1000000; ++i) many.addFrame((i % 1000 + 1) * 1e-6, 0, 0, false);
    EXPECT_EQ(many.frames(), 1000000);
    EXPECT_DOUBLE_EQ(many.quantile(0.5), static_cast<float>(500e-6));
}

// The rank is q times the count rounded up: of 150 frames, p99 is the 149th (148.5 rounded up)
// and the median of 3 the 2nd.
TEST(FrameStatsTest, TheRankOfAQuantileIsRoundedUp) {
    struct Case {
        int quick;  // frames of 1 ms before the slow ones of 20 and 50 ms
        double q;
        double expected;
    };
    const Case cases[] = {
        {148, 0.99, 0.020}, {147, 0.99, 0.020}, {98, 0.99, 0.020},
        {1, 0.5, 0.020},    {2, 0.5, 0.001},    {148, 1.0 / 150, 0.001},
    };
    for (const Case& c : cases) {
        FrameStats stats;
        for (int i = 0; i < c.quick; ++i) stats.addFrame(0.001, 0, 0, false);
        stats.addFrame(0.020, 0, 0, false);
        stats.addFrame(0.050, 0, 0, false);
        EXPECT_DOUBLE_EQ(stats.quantile(c.q), static_cast<float>(c.expected))
            << c.quick + 2 << " frames, q " << c.q;
    }
}

// What the process spent before its first frame (loading, opening the window) is not counted.
TEST(FrameStatsTest, CpuTimeCountsFromTheFirstFrame) {
    auto cpuSeconds = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
               usage.ru_stime.tv_usec / 1e6;
    };
    FrameStats stats;
    // A start-up that costs half a CPU second, however long the machine takes for it.
    const double before = cpuSeconds();
    volatile unsigned spin = 0;
    while (cpuSeconds() - before < 0.5) spin = spin + 1;
    stats.addFrame(0.001, 0, 0, false);
    EXPECT_LT(stats.cpuPerGameSecond(1.0), 0.25);
}
