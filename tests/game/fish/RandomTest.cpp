/*
 * Compares the game's random draws with reference values computed from the C library's lrand48,
 * then checks index picking, reseeding and the range of the uniform draws. Random keeps its state
 * between calls, so the tests that compare sequences seed it first and take their draws in a fixed
 * order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/Random.h"

namespace {

TEST(RandomTest, FractionIsTheLrand48DrawScaledInFloat) {
    srand48(12345);
    std::vector<long> raw;
    for (int i = 0; i < 100; ++i) raw.push_back(lrand48());
    // The raw values are all collected before this seeding, so the test holds whether or not
    // Random shares the library's generator state.
    Random::seed(12345);
    for (long value : raw) {
        const float expected = static_cast<float>(value) * (1.0f / 2147483648.0f);
        ASSERT_EQ(Random::fraction(), expected);
    }
}

// Our 48-bit generator stands in for libc's: the same values for every seed srand48 takes,
// including seeds past 32 bits (only their low 32 bits count) and negative ones.
TEST(RandomTest, Rand48MatchesTheCLibrarySequence) {
    // The seed 2^40 + 5 keeps only its low 32 bits and so acts like seed 5.
    for (long seed : {0L, 1L, -1L, 2147483647L, (1L << 40) + 5, -123456789L}) {
        srand48(seed);
        Rand48 ours;
        ours.seed(seed);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(ours.next(), lrand48()) << "seed " << seed;
    }
}

TEST(RandomTest, PickIndexFollowsTheRandomElementRule) {
    const int counts[] = {1, 2, 3, 7, 20, 44, 1000};
    for (int n : counts) {
        srand48(99);
        std::vector<int> expected;
        for (int i = 0; i < 200; ++i) {
            const float r = static_cast<float>(lrand48()) * (1.0f / 2147483648.0f);
            // With n = 3, r = 0.5 gives 1.499 and index 1. Subtracting 0.001 keeps the index below
            // n even when r rounds up to 1.0 in float (2.999 gives 2), and at r = 0 the cast
            // truncates -0.001 to 0.
            expected.push_back(static_cast<int>(static_cast<double>(r) * n - 0.001));
        }
        Random::seed(99);
        for (int e : expected) {
            const int got = Random::pickIndex(n);
            ASSERT_EQ(got, e) << "n = " << n;
            ASSERT_GE(got, 0);
            ASSERT_LT(got, n);
        }
    }
}

// -1 is not a usable index, so callers must test for it before indexing.
TEST(RandomTest, PickIndexOfNoCandidatesIsMinusOne) {
    EXPECT_EQ(Random::pickIndex(0), -1);
    EXPECT_EQ(Random::pickIndex(-3), -1);
}

TEST(RandomTest, SeedMakesBothGeneratorsReproducible) {
    Random::seed(7);
    std::vector<float> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random::uniform01());
    for (int i = 0; i < 50; ++i) first.push_back(Random::fraction());
    Random::seed(7);
    // The replay keeps the order of the first pass: uniform draws at 0 to 49, fractions from 50
    // on.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::uniform01(), first[i]);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::fraction(), first[50 + i]);
}

TEST(RandomTest, AHeldRawSourceHoldsTheUniformDrawsTooAndStillBelowOne) {
    for (long held : {0L, 1L << 30, (1L << 31) - 1, 1L << 31}) {
        Random::setRawSource([held] { return held; });
        const float u = Random::uniform01();
        // The source is removed right after the draw, or it would stay in force for later draws
        // and tests.
        Random::setRawSource(nullptr);
        EXPECT_NEAR(u, held / 2147483648.0, 1e-6) << held;
        // A held 2^31 scales to exactly 1, so the result must be pulled just under it while
        // staying within 1e-6.
        EXPECT_LT(u, 1.0f) << held;
    }
}

TEST(RandomTest, UniformStaysInItsHalfOpenRange) {
    Random::seed(3);
    // The bounds start reversed so that the first draw replaces both.
    float low = 1, high = 0;
    for (int i = 0; i < 20000; ++i) {
        const float u = Random::uniform01();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        low = std::min(low, u);
        high = std::max(high, u);
        const float v = Random::uniform(-7.0f, 7.0f);
        ASSERT_GE(v, -7.0f);
        ASSERT_LT(v, 7.0f);
    }
    // A stuck or badly scaled generator would not spread over the range.
    EXPECT_LT(low, 0.01f);
    EXPECT_GT(high, 0.99f);
}

}  // namespace
