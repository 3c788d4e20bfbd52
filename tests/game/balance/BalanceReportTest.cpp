// The lab's report: the table, the CSV (one shape for every line) and the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "balance/BalanceReport.h"
#include "support/TempDataDir.h"

namespace {

// Fills the report by hand, so no room has to be played: only the hit rows are really measured.
// Three rooms are listed but only two have play returns, which keeps the two counts apart when the
// CSV rows are added up.
BalanceReport smallReport() {
    BalanceReport report;
    report.hitsPerRow = 2000;
    report.hits = HitLab::measure(report.hitsPerRow, 2);
    report.rooms = {{0, 1}, {0, 3}, {2, 1}};
    PlayLab::RoomReturn room;
    room.room = {0, 3};
    room.value = 0.9;
    room.halfWidth = 0.05;
    room.spent = 1000;
    room.won = 900;
    room.shots = 10;
    room.cannonValue = 100;
    PlayLab::RoomReturn duel;
    duel.room = {2, 1};
    duel.value = 0.8;
    duel.spent = 4000;
    duel.won = 3200;
    duel.stakes = 5000;
    duel.prizes = 10000;
    // Prizes and stakes count here as well as shots: (3200 + 10000) / (4000 + 5000) = 1.4667,
    // which the text table must show as 146.67 while the plain return stays 3200 / 4000 = 80.00.
    duel.allIn = 13200.0 / 9000;
    duel.batches = 1;
    duel.wins = 1;
    report.play = {room, duel};
    report.playHours = 0.5;
    return report;
}

TEST(BalanceReportTest, TheCsvHasOneShapeAndARowForEveryFigure) {
    const BalanceReport report = smallReport();
    std::istringstream csv(report.csv());
    std::string line;
    ASSERT_TRUE(std::getline(csv, line));
    const auto columns = std::count(line.begin(), line.end(), ',');
    size_t rows = 0, hits = 0, play = 0, allIn = 0;
    while (std::getline(csv, line)) {
        ++rows;
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), columns) << line;
        // A match at position 0 adds one. The comma in "play," keeps the play_all_in row out of
        // the play count.
        hits += line.rfind("hit,", 0) == 0;
        play += line.rfind("play,", 0) == 0;
        allIn += line.rfind("play_all_in,duel,1,", 0) == 0;
    }
    EXPECT_EQ(hits, report.hits.size());
    EXPECT_EQ(play, 2u);
    EXPECT_EQ(allIn, 1u) << "a duel's all-in return has a row of its own";
    // The final 1 is the duel's all-in row; the ordinary room adds no such row.
    EXPECT_EQ(rows, report.hits.size() + report.rooms.size() + report.play.size() + 1);

    const std::string text = report.text();
    EXPECT_NE(text.find("single  2      plain        5"), std::string::npos);
    EXPECT_NE(text.find("98.799"), std::string::npos) << "room 1's period mix";
    EXPECT_NE(text.find("90.00"), std::string::npos) << "the play return";
    const size_t duelRow = text.find("\nduel1 ");
    ASSERT_NE(duelRow, std::string::npos) << "the duels' table";
    // The search starts one past the row's own leading newline, otherwise it would find that
    // newline again and cut an empty row.
    const std::string row = text.substr(duelRow, text.find('\n', duelRow + 1) - duelRow);
    EXPECT_NE(row.find("80.00"), std::string::npos) << row;
    EXPECT_NE(row.find("146.67"), std::string::npos) << "all in: " << row;
}

TEST(BalanceReportTest, ThePlotIsAPictureOrSaysWhyNot) {
    const BalanceReport report = smallReport();
    deepshot::test::TempDataDir dir;
    const std::string path = dir.file("rtp.png");
    std::string error;
    ASSERT_TRUE(report.plot(path, &error)) << error;
    std::ifstream in(path, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    // A PNG file opens with a non-text byte, so the letters are read from the second byte on.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_FALSE(report.plot(dir.file("no/such/folder/rtp.png"), &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
