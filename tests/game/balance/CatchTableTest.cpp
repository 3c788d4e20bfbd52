// The lab's reading of a server catch table file, and what the game makes of the reply it sends.
#include <gtest/gtest.h>

#include <string>

#include "balance/CatchTable.h"
#include "fish/FishCatch.h"
#include "game/GameScene.h"

namespace {

// 33 minus chances, 33 plus chances, the stored float, the plus share, the interval.
std::string tableText(const std::string& separator, const std::string& share = "25",
                      const std::string& interval = "30") {
    std::string text;
    for (int i = 0; i < 33; ++i) text += std::to_string(40 + i % 5) + ".5" + separator;
    for (int i = 0; i < 33; ++i) text += "60.123456789" + separator;
    return text + "1" + separator + share + separator + interval;
}

TEST(CatchTableTest, AFileOfTheServersFormatReadsAsTheGameReadsTheReply) {
    for (const char* separator : {"%", ",", " ", "\n", " ,\t"}) {
        CatchTable table;
        std::string error;
        ASSERT_TRUE(CatchTable::parse(tableText(separator), &table, &error)) << error;
        EXPECT_FLOAT_EQ(table.minus[0], 40.5f);
        EXPECT_FLOAT_EQ(table.minus[32], 42.5f);
        EXPECT_FLOAT_EQ(table.plusShare, 25);
        EXPECT_EQ(table.interval, 30);

        // The reply the server would send, read by the game: the same numbers (the long one
        // cut to the nine characters a field holds, as the server cuts it).
        ASSERT_TRUE(FishCatch::applyServerTables(table.reply()));
        for (int i = 0; i < FishCatch::kRates; ++i) {
            EXPECT_EQ(GameScene::gailv_jian[i], table.minus[i]) << i;
            EXPECT_EQ(GameScene::gailv_jia[i], table.plus[i]) << i;
        }
        EXPECT_FLOAT_EQ(table.plus[0], 60.12346f);
        EXPECT_EQ(GameScene::jia_gailv, table.plusShare);
        EXPECT_EQ(GameScene::gailv_shijian, 30);
        GameScene::is_success_load = false;
    }
}

TEST(CatchTableTest, AWrongFileSaysWhichNumber) {
    struct Case {
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {tableText("%").substr(0, tableText("%").rfind('%')), "69 numbers, this one 68"},
        {tableText("%") + "%5", "this one 70"},
        {tableText("%", "100.5"), "number 68 (\"100.5\"): chances lie in 0..100"},
        {tableText("%", "-1"), "number 68"},
        {tableText("%", "25", "0"), "number 69 (\"0\"): the interval"},
        {tableText("%", "25", "2.5"), "whole number of seconds"},
        {tableText("%", "25", "3601"), "1..3600"},
        {tableText("%", "abc"), "number 68 (\"abc\") is not a number"},
        {tableText("%", "nan"), "is not a number"},
    };
    for (const Case& c : cases) {
        CatchTable table;
        std::string error;
        EXPECT_FALSE(CatchTable::parse(c.text, &table, &error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    CatchTable table;
    std::string error;
    EXPECT_FALSE(CatchTable::read("/no/such/table.txt", &table, &error));
    EXPECT_NE(error.find("/no/such/table.txt"), std::string::npos) << error;
}

}  // namespace
