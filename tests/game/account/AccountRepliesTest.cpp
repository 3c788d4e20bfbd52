/*
 * Pins down how the account server's text replies are read: whole numbers, dash-separated
 * announcements, their '#'-separated lines, and JSON replies. The cases sit on the edges of each
 * limit, and several also check that a refused reply leaves the caller's output variables as they
 * were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/AccountReplies.h"

namespace {

using AccountReplies::Announcement;
using AccountReplies::readAnnouncement;

TEST(AccountRepliesTest, WholeIntsOnlyInsideIntRange) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    const Case cases[] = {{"1735000000", true, 1735000000},
                          {" 42\r\n", true, 42},
                          {"-3", true, -3},
                          {"0", true, 0},
                          {"2147483647", true, 2147483647},
                          {"-2147483648", true, -2147483647 - 1},
                          {"2147483648", false, 0},
                          {"99999999999", false, 0},
                          {"", false, 0},
                          {"-", false, 0},
                          {"abc", false, 0},
                          {"12x", false, 0},
                          {"1 2", false, 0},
                          {"<html>500</html>", false, 0}};
    for (const Case& c : cases) {
        // The 7 is a marker no case expects as a value: finding it afterwards shows that a refused
        // text wrote nothing.
        int value = 7;
        EXPECT_EQ(AccountReplies::readWholeInt(c.text, &value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 7) << c.text;
    }
}

TEST(AccountRepliesTest, AnnouncementFieldsAndTheirLimits) {
    Announcement a = readAnnouncement("News-line one#line two-3");
    EXPECT_EQ(a.title, "News");
    EXPECT_EQ(a.content, "line one#line two");
    EXPECT_EQ(a.version, 3);
    EXPECT_FALSE(a.endsGame);

    EXPECT_EQ(readAnnouncement("title-content").version, 0) << "no third field";
    // The limit is on digits, not on int range: 1234567890 would fit an int but reads as 0, while
    // the nine digits below are kept.
    EXPECT_EQ(readAnnouncement("t-c-1234567890").version, 0) << "ten digits";
    EXPECT_EQ(readAnnouncement("t-c-123456789").version, 123456789);
    EXPECT_EQ(readAnnouncement("t-c-9x").version, 0);
    EXPECT_EQ(readAnnouncement("t-c-").version, 0);

    EXPECT_TRUE(readAnnouncement("a-b-9-x-y").endsGame);
    // Splits into "t", "c", "9", "", "" and "x": text in a sixth field does not make up for an
    // empty fifth.
    EXPECT_FALSE(readAnnouncement("t-c-9---x").endsGame) << "the fifth field is empty";
    EXPECT_FALSE(readAnnouncement("t-c-9-x").endsGame);

    const Announcement longTitle = readAnnouncement(std::string(300, 'T') + "-c-4");
    // Only the stored title is shortened from 300 to 254 bytes; the fields after it are still
    // found, so the version is 4.
    EXPECT_EQ(longTitle.title, std::string(254, 'T'));
    EXPECT_EQ(longTitle.version, 4);
    // 253 ASCII bytes then a two-byte character: cutting at 254 would split it.
    const Announcement cut = readAnnouncement("t-" + std::string(253, 'c') + "\xC3\xA9zz-5");
    EXPECT_EQ(cut.content, std::string(253, 'c'));
}

TEST(AccountRepliesTest, AnnouncementLinesSkipEmptyPieces) {
    // Splitting at each '#' gives "", "one", "", "two" and "", of which two pieces remain.
    EXPECT_EQ(AccountReplies::announcementLines("#one##two#"),
              (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(AccountReplies::announcementLines("only"), (std::vector<std::string>{"only"}));
    EXPECT_TRUE(AccountReplies::announcementLines("###").empty());
    EXPECT_TRUE(AccountReplies::announcementLines("").empty());
}

TEST(AccountRepliesTest, DeeplyNestedRepliesAreRefusedNotRecursedInto) {
    // A million unclosed brackets would cost a recursive parser one level of stack each.
    const std::string flood = "{\"user_id\":" + std::string(1000000, '[');
    const AccountReplies::LoginReply login = AccountReplies::readLoginReply(flood);
    EXPECT_FALSE(login.loggedIn);
    EXPECT_EQ(login.errorKey, "dl_tishi_3");
    std::string id = "kept", password = "kept";
    EXPECT_FALSE(AccountReplies::readRandomAccount(flood, &id, &password));
    EXPECT_EQ(id, "kept");
}

}  // namespace
