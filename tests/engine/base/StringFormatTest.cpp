/*
 * Checks that the printf-style formatter returns the whole text at any length, turns %% into a
 * plain percent sign and accepts an empty result.
 */
#include <gtest/gtest.h>

#include "tide/base/StringFormat.h"

using tide::formatString;

TEST(StringFormat, FillsThePatternAtAnyLength) {
    EXPECT_EQ(formatString("fish_%d_num", 7), "fish_7_num");
    EXPECT_EQ(formatString("bag_bisai_%d_%d", 3, -2), "bag_bisai_3_-2");
    EXPECT_EQ(formatString("boss_%d (%%d).png", 12), "boss_12 (%d).png");
    EXPECT_EQ(formatString("%s", ""), "");
    // Far past any fixed buffer: nothing is cut off.
    const std::string longName(300, 'x');
    EXPECT_EQ(formatString("%s_%d", longName.c_str(), 5), longName + "_5");
}
