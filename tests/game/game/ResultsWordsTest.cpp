/*
 * Checks the pure helpers that choose the wording of a results screen and format its totals, using
 * values on both sides of each rule's edges.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/ResultsWords.h"

namespace {

TEST(ResultsWordsTest, SoCloseOnlyForANearMiss) {
    struct Case {
        int rank;
        bool close;
    };
    // Rank 0 must not pass as a near miss although it is below 301.
    for (const Case& c : {Case{151, true}, Case{300, true}, Case{301, false}, Case{839, false},
                          Case{0, false}}) {
        EXPECT_EQ(ResultsWords::isCloseMatch(c.rank), c.close) << c.rank;
    }
    struct Duel {
        long long player, opponent;
        bool close;
    };
    // The cases fit a limit of 80 percent of the opponent's total: 80 of 100 is close, 79 is not,
    // and 0 against 0 counts as close.
    for (const Duel& d : {Duel{80, 100, true}, Duel{79, 100, false}, Duel{11700, 119400, false},
                          Duel{0, 0, true}, Duel{99999, 100000, true}}) {
        EXPECT_EQ(ResultsWords::isCloseDuel(d.player, d.opponent), d.close)
            << d.player << " against " << d.opponent;
    }
    EXPECT_STREQ(ResultsWords::consolationTitle(true), "title_yihan.png");
    EXPECT_STREQ(ResultsWords::consolationTitle(false), "title_over.png");
}

TEST(ResultsWordsTest, TotalsAreGroupedByThousands) {
    struct Case {
        long long value;
        const char* text;
    };
    // The minus sign is not counted as a digit, so -11700 gets one comma.
    for (const Case& c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"},
                          Case{119400, "119,400"}, Case{-11700, "-11,700"},
                          Case{2147483647LL, "2,147,483,647"}}) {
        EXPECT_EQ(ResultsWords::grouped(c.value), c.text);
    }
}

}  // namespace
