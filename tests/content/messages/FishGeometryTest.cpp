// Frame counts and hit circles of every fish kind, as the fish reads them: the common kinds and
// the bosses from the message table, each room's own kinds 21..23 from its scene table. The
// numbers must agree with the pictures the asset generator draws from the same fish roster.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../../../tools/content/FishRoster.h"
#include "GeneratedTables.h"

namespace deepshot::test {
namespace {

struct Circle {
    double x, y, r;  // in the picture's space: origin bottom left, y up
};

// Reads the circles of `kind` the way the fish builds them: the message table adds half the
// picture size to each offset, the scene table half the size in integer division.
std::vector<Circle> readCircles(const tide::ValueMap& table, int kind, bool sceneTable) {
    const long long n = tableNumber(table, key("QuanNum%d", kind));
    const long long w = tableNumber(table, key("weight%d", kind));
    const long long h = tableNumber(table, key("height%d", kind));
    const double halfW = sceneTable ? static_cast<double>(w / 2) : w * 0.5;
    const double halfH = sceneTable ? static_cast<double>(h / 2) : h * 0.5;
    std::vector<Circle> circles;
    for (int i = 1; i <= n; ++i) {
        circles.push_back({tableNumber(table, key("Dian%dx%d", kind, i)) + halfW,
                           tableNumber(table, key("Dian%dy%d", kind, i)) + halfH,
                           static_cast<double>(tableNumber(table, key("Radius%d_%d", kind, i)))});
    }
    return circles;
}

void expectFitsTheFish(const tide::ValueMap& table, int kind, const content::FishRow& fish,
                       bool sceneTable) {
    SCOPED_TRACE(std::string(fish.species) + ", kind " + std::to_string(kind));
    EXPECT_EQ(tableNumber(table, key("weight%d", kind)), fish.frameWidth);
    EXPECT_EQ(tableNumber(table, key("height%d", kind)), fish.frameHeight);
    const std::vector<Circle> circles = readCircles(table, kind, sceneTable);
    ASSERT_GE(circles.size(), 1u);
    ASSERT_LE(circles.size(), 6u);
    // Inside the silhouette's box, which is centred in the picture.
    const double left = (fish.frameWidth - fish.length) * 0.5, right = left + fish.length;
    const double bottom = (fish.frameHeight - fish.width) * 0.5, top = bottom + fish.width;
    double minAlong = 1e9, maxAlong = -1e9;
    const bool alongX = fish.length >= fish.width;
    for (const Circle& c : circles) {
        EXPECT_GT(c.r, 0);
        EXPECT_GE(c.x - c.r, left);
        EXPECT_LE(c.x + c.r, right);
        EXPECT_GE(c.y - c.r, bottom);
        EXPECT_LE(c.y + c.r, top);
        // Each circle covers most of the body's breadth.
        EXPECT_GE(2 * c.r, 0.8 * std::min(fish.length, fish.width));
        minAlong = std::min(minAlong, (alongX ? c.x : c.y) - c.r);
        maxAlong = std::max(maxAlong, (alongX ? c.x : c.y) + c.r);
    }
    // ... and the chain covers most of its length, so a shot at the head or tail counts.
    EXPECT_GE(maxAlong - minAlong, 0.7 * std::max(fish.length, fish.width));
}

TEST(FishGeometry, CommonFishAndBossesFromTheMessageTable) {
    const tide::ValueMap& table = generatedTable("gameinfo.plist");
    ASSERT_FALSE(table.empty());
    for (const content::FishRow& fish : content::kCommonFish) {
        EXPECT_EQ(tableNumber(table, key("fish_%d_num", fish.id)), fish.swimFrames) << fish.id;
        expectFitsTheFish(table, fish.id, fish, false);
    }
    // Bosses are built as kinds 62..85 (boss n as 61 + n) and read their circles under that kind.
    for (const content::FishRow& boss : content::kBosses)
        expectFitsTheFish(table, 61 + boss.id, boss, false);
}

TEST(FishGeometry, EachSceneTableHoldsItsRoomsOwnFish) {
    for (int scene = 1; scene <= 4; ++scene) {
        const std::string name = key("scenefish/scenefish%dinfo.plist", scene);
        const tide::ValueMap& table = generatedTable(name);
        ASSERT_FALSE(table.empty()) << "no " << generatedAsset(name);
        const content::SceneTheme& theme = content::kSceneFish[scene - 1];
        EXPECT_EQ(std::string(theme.infoTable), key("scenefish%dinfo", scene));
        for (const content::FishRow& fish : theme.fish) {
            EXPECT_EQ(tableNumber(table, key("fish_%d_num", fish.id)), fish.swimFrames) << name;
            expectFitsTheFish(table, fish.id, fish, true);
        }
    }
}

}  // namespace
}  // namespace deepshot::test
