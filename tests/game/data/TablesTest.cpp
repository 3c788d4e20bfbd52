/*
 * Checks how text tables are found, read and converted, using property lists written into a
 * temporary folder that replaces the asset search path. The message table and the scene table are
 * shared objects that keep what they have read, so a test writes its file first and asks for the
 * shared object afterwards. The scene table also depends on the global room number, which selects
 * the file and decides when it is read again. The fixture drops both objects around every test, so
 * no test sees another's entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/StaticData.h"
#include "hall/HallBase.h"
#include "support/LogCapture.h"
#include "support/TempDataDir.h"
#include "tide/base/Value.h"
#include "tide/resources/FileUtils.h"
#include "tide/resources/Plist.h"

namespace {

// Message and scene tables written into a temporary asset folder.
class TablesTest : public ::testing::Test {
  protected:
    // The old search paths must be saved before they are replaced. Purging makes the next shared
    // call read from the temporary folder instead of returning a table loaded earlier.
    void SetUp() override {
        saved = tide::FileUtils::getInstance()->getSearchPaths();
        tide::FileUtils::getInstance()->setSearchPaths({dir.path()});
        tide::FileUtils::getInstance()->createDirectory(dir.file("scenefish"));
        GameData::purge();
        StaticData::purge();
    }
    // The room number and the search paths belong to the whole process, so both are put back for
    // the tests that follow.
    void TearDown() override {
        GameData::purge();
        StaticData::purge();
        HallBase::RoomType = 0;
        tide::FileUtils::getInstance()->setSearchPaths(saved);
    }
    // Values are stored as strings, so the accessors have to convert them. A failed write ends
    // only this helper; the calling test carries on.
    void writeTable(const std::string& name,
                    const std::vector<std::pair<std::string, std::string>>& entries) {
        tide::ValueMap map;
        for (const auto& e : entries) map[e.first] = tide::Value(e.second);
        ASSERT_TRUE(tide::writePlistFile(map, dir.file(name)));
    }

    deepshot::test::TempDataDir dir;
    std::vector<std::string> saved;
};

TEST_F(TablesTest, MessageTableAccessors) {
    writeTable("gameinfo.plist", {{"user_name", "Diver"},
                                  {"num", "12ab"},
                                  {"neg", "-40"},
                                  {"rate", "2.5"},
                                  {"flag0", "0"},
                                  {"flagFalse", "false"},
                                  {"flagEmpty", ""},
                                  {"flagOn", "yes"},
                                  {"pt", "{3,4}"},
                                  {"sz", "{30,40}"},
                                  {"rc", "{{1,2},{3,4}}"},
                                  {"badRc", "{1,2,3}"}});
    GameData* data = GameData::sharedGameData();
    EXPECT_EQ(data->getGameDataPath(), "gameinfo.plist");
    EXPECT_STREQ(data->stringFromKey("user_name"), "Diver");
    // Checked before the comparison because callers get a plain pointer: an absent key must give
    // an empty string, not null.
    ASSERT_NE(data->stringFromKey("absent"), nullptr);
    EXPECT_STREQ(data->stringFromKey("absent"), "");
    // Reading stops at the first character that is no digit, so "12ab" gives 12, and text without
    // leading digits gives 0.
    EXPECT_EQ(data->intFromKey("num"), 12);
    EXPECT_EQ(data->intFromKey("neg"), -40);
    EXPECT_EQ(data->intFromKey("user_name"), 0);
    EXPECT_EQ(data->intFromKey("absent"), 0);
    EXPECT_FLOAT_EQ(data->floatFromKey("rate"), 2.5f);
    EXPECT_FLOAT_EQ(data->floatFromKey("absent"), 0.0f);
    for (const char* key : {"flag0", "flagFalse", "flagEmpty", "absent"}) {
        EXPECT_FALSE(data->booleanFromKey(key)) << key;
    }
    EXPECT_TRUE(data->booleanFromKey("flagOn"));
    EXPECT_EQ(data->pointFromKey("pt"), tide::Vec2(3, 4));
    EXPECT_EQ(data->sizeFromKey("sz"), tide::Size(30, 40));
    EXPECT_EQ(data->rectFromKey("rc"), tide::Rect(1, 2, 3, 4));
    // Three numbers do not make a rectangle, so the result is the default one and not a partly
    // filled one.
    EXPECT_EQ(data->rectFromKey("badRc"), tide::Rect());
    EXPECT_EQ(data->pointFromKey("absent"), tide::Vec2());
}

// No file is written here, so the accessors must fall back to the same defaults as for an absent
// key.
TEST_F(TablesTest, MissingMessageTableReadsEmpty) {
    GameData* data = GameData::sharedGameData();
    EXPECT_STREQ(data->stringFromKey("user_name"), "");
    EXPECT_EQ(data->intFromKey("fish_1_num"), 0);
    EXPECT_FALSE(data->booleanFromKey("anything"));
}

TEST_F(TablesTest, FormattedMessagesAreChecked) {
    writeTable("gameinfo.plist", {{"denglu_success", "Bonus: %d coins and %d diamonds"},
                                  {"one_slot", "Bonus: %d coins"}});
    GameData* data = GameData::sharedGameData();
    EXPECT_EQ(data->format("denglu_success", 888, 0), "Bonus: 888 coins and 0 diamonds");
    deepshot::test::LogCapture log;
    // One slot but two arguments: the text comes back with its placeholder unfilled, and the log
    // names the key.
    EXPECT_EQ(data->format("one_slot", 888, 0), "Bonus: %d coins");
    EXPECT_TRUE(log.contains("one_slot"));
}

TEST_F(TablesTest, SceneTableFollowsTheRoomNumber) {
    struct Case {
        int room;
        const char* path;
    };
    // Several room numbers share a file, for example 1, 61 and 91 the second one. Rooms 12 and 90
    // get the first file, as room 0 does.
    const Case cases[] = {
        {0, "scenefish/scenefish1info.plist"},  {1, "scenefish/scenefish2info.plist"},
        {61, "scenefish/scenefish2info.plist"}, {91, "scenefish/scenefish2info.plist"},
        {2, "scenefish/scenefish3info.plist"},  {92, "scenefish/scenefish3info.plist"},
        {11, "scenefish/scenefish4info.plist"}, {63, "scenefish/scenefish4info.plist"},
        {93, "scenefish/scenefish4info.plist"}, {12, "scenefish/scenefish1info.plist"},
        {90, "scenefish/scenefish1info.plist"}};
    for (const Case& c : cases) {
        HallBase::RoomType = c.room;
        EXPECT_EQ(StaticData::sharedStaticData()->getStaticDataPath(), c.path) << c.room;
        EXPECT_EQ(StaticData::roomread, c.room);
    }
}

TEST_F(TablesTest, SceneTableIsRebuiltOnlyWhenTheRoomChanges) {
    writeTable("scenefish/scenefish2info.plist", {{"fish_21_num", "8"}});
    // Rooms 91 and 1 use the same file, so its path cannot trigger the reload. Rewriting it from 8
    // to 9 changes nothing while the room stays 91; only the move to room 1 brings the 9.
    HallBase::RoomType = 91;
    EXPECT_EQ(StaticData::sharedStaticData()->intFromKey("fish_21_num"), 8);

    // The same file under another room number: a new table is read.
    writeTable("scenefish/scenefish2info.plist", {{"fish_21_num", "9"}});
    EXPECT_EQ(StaticData::sharedStaticData()->intFromKey("fish_21_num"), 8) << "same room";
    HallBase::RoomType = 1;
    EXPECT_EQ(StaticData::sharedStaticData()->intFromKey("fish_21_num"), 9);
    EXPECT_EQ(StaticData::roomread, 1);
}

}  // namespace
