/*
 * Checks that logged text is made printable, with control bytes shown as escapes and long text
 * cut. The fixture's sink gathers the lines for the tests to read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tide/base/Log.h"

namespace {

class LogLineTest : public ::testing::Test {
  protected:
    LogLineTest() {
        tide::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    // The sink holds this fixture's address, so it must be removed before the vector goes.
    ~LogLineTest() override { tide::setLogSink(nullptr); }
    std::vector<std::string> lines;
};

TEST_F(LogLineTest, ControlBytesNeverReachTheTerminalOrSplitALine) {
    // A title change, a forged second line, a carriage return and a C1 escape (U+009B).
    tide::log("reply: %s",
              "\x1b]0;owned\x07 ok\nfake: line\r\xc2\x9b"
              "2J caf\xc3\xa9");
    ASSERT_EQ(lines.size(), 1u);
    // Both bytes of U+009B are escaped, while the two bytes of an ordinary accented letter pass
    // unchanged.
    EXPECT_EQ(lines[0], "reply: \\x1b]0;owned\\x07 ok\\x0afake: line\\x0d\\xc2\\x9b2J caf\xc3\xa9");
}

TEST_F(LogLineTest, LongOutsideTextIsCutWithWhatWasLeftOut) {
    const std::string reply(1000000, 'x');
    EXPECT_EQ(tide::printable(reply, 10), "xxxxxxxxxx... (999990 more bytes)");
    EXPECT_EQ(tide::printable("short\t"), "short\\x09");
    EXPECT_EQ(tide::printable(std::string(200, 'y')), std::string(200, 'y'));
    tide::log("%s", reply.c_str());
    ASSERT_EQ(lines.size(), 1u);
    // The 40 leaves room for the note that follows a cut.
    EXPECT_LT(lines[0].size(), tide::kMaxLogLine + 40) << "even a line of the game's own is cut";
}

}  // namespace
