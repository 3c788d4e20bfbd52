#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/MessageFormat.h"
#include "support/LogCapture.h"

namespace {

TEST(MessageFormatTest, MatchingArgumentsAreFilledIn) {
    EXPECT_EQ(formatMessage("k", "Login bonus: %d coins, %d diamonds", {888, 0}),
              "Login bonus: 888 coins, 0 diamonds");
    EXPECT_EQ(formatMessage("k", "%s has %05d points (100%%)", {"Ann", 42}),
              "Ann has 00042 points (100%)");
    EXPECT_EQ(formatMessage("k", "%-4d|%i", {7, -3}), "7   |-3");
    EXPECT_EQ(formatMessage("k", "plain text", {}), "plain text");
    // Text arguments are never read as formats themselves.
    EXPECT_EQ(formatMessage("k", "Name: %s", {"%s%n%d"}), "Name: %s%n%d");
}

TEST(MessageFormatTest, MismatchIsLoggedAndTextShownAsItStands) {
    struct Case {
        const char* text;
        std::vector<MessageArg> args;
    };
    const std::vector<Case> cases = {
        {"You got %d coins and %d diamonds", {888}},  // too few: would read a missing argument
        {"You got %d coins", {888, 0}},               // too many
        {"Hello %s", {7}},                            // an int where text is expected
        {"Level %d", {"seven"}},                      // text where an int is expected
        {"Rate %d", {2.5}},                           // a real has no placeholder
        {"%n%s", {"x"}},                              // a writing conversion
        {"%s%s%s%s%s%s%s%s", {}},                     // the classic stack walk
        {"100%", {}},                                 // an unfinished placeholder
    };
    for (const Case& c : cases) {
        deepshot::test::LogCapture log;
        EXPECT_EQ(formatMessage("some_key", c.text, c.args), c.text);
        ASSERT_EQ(log.lines().size(), 1u) << c.text;
        EXPECT_NE(log.lines()[0].find("some_key"), std::string::npos);
    }
}

}  // namespace
