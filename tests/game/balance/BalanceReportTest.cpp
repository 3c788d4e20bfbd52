// The lab's report: the table, the CSV (one shape for every line) and the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "balance/BalanceReport.h"
#include "support/TempDataDir.h"

namespace {

BalanceReport smallReport() {
    BalanceReport report;
    report.hitsPerRow = 2000;
    report.hits = HitLab::measure(report.hitsPerRow, 2);
    report.rooms = {1, 3};
    PlayLab::RoomReturn room;
    room.room = 3;
    room.value = 0.9;
    room.halfWidth = 0.05;
    room.spent = 1000;
    room.won = 900;
    room.shots = 10;
    room.cannonValue = 100;
    report.play = {room};
    report.playHours = 0.5;
    return report;
}

TEST(BalanceReportTest, TheCsvHasOneShapeAndARowForEveryFigure) {
    const BalanceReport report = smallReport();
    std::istringstream csv(report.csv());
    std::string line;
    ASSERT_TRUE(std::getline(csv, line));
    const auto columns = std::count(line.begin(), line.end(), ',');
    size_t rows = 0, hits = 0, play = 0;
    while (std::getline(csv, line)) {
        ++rows;
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), columns) << line;
        hits += line.rfind("hit,", 0) == 0;
        play += line.rfind("play,", 0) == 0;
    }
    EXPECT_EQ(hits, report.hits.size());
    EXPECT_EQ(play, 1u);
    EXPECT_EQ(rows, report.hits.size() + report.rooms.size() + report.play.size());

    const std::string text = report.text();
    EXPECT_NE(text.find("single  2      plain        5"), std::string::npos);
    EXPECT_NE(text.find("98.799"), std::string::npos) << "room 1's period mix";
    EXPECT_NE(text.find("90.00"), std::string::npos) << "the play return";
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
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_FALSE(report.plot(dir.file("no/such/folder/rtp.png"), &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
