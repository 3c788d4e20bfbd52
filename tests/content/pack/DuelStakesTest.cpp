// The duel chips and room cards name the stakes the duel takes.
#include <gtest/gtest.h>

#include <string>

#include "PackFixture.h"
#include "game/GameScene.h"

TEST(DuelStakes, ChipsAndCardsNameTheStakes) {
    const char* kShown[4] = {"5K", "20K", "50K", "100K"};
    for (int room = 0; room < 4; ++room) {
        // std::stoi stops at the first character that isn't a digit, so "20K" reads as 20 and 20 *
        // 1000 must equal duelStake(61). A label in another form, such as "0.5K", would read as 0.
        ASSERT_EQ(GameScene::duelStake(60 + room), std::stoi(kShown[room]) * 1000);
        // Picture names count rooms from 1 while the loop counts from 0, so duel id 60 belongs to
        // dz_fama_1.png and dz_bg1.png.
        const std::string n = std::to_string(room + 1);
        const content::ManifestEntry* chip =
            packtest::manifest().find(content::AssetType::Frame, "dz_fama_" + n + ".png");
        ASSERT_NE(chip, nullptr) << room;
        EXPECT_EQ(chip->param("symbol"), kShown[room]) << room;
        for (const std::string& card : {"dz_bg" + n + ".png", "dz_bg" + n + "_d.png"}) {
            const content::ManifestEntry* entry =
                packtest::manifest().find(content::AssetType::Frame, card);
            ASSERT_NE(entry, nullptr) << card;
            EXPECT_EQ(entry->param("text"), std::string("DUEL ") + kShown[room]) << card;
        }
    }
}
