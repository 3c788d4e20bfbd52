// The reward and privilege pictures state the game's own rules in their drawn text, so their
// manifest lines must say what the code pays.

#include <gtest/gtest.h>

#include <string>

#include "content/SourceManifest.h"
#include "hall/HallBase.h"

namespace {

std::string textOf(const std::string& frame) {
    const content::ManifestEntry* entry =
        contenttest::manifest().find(content::AssetType::Frame, frame);
    return entry ? entry->param("text") : "<missing " + frame + ">";
}

TEST(RewardArt, PicturesSayWhatTheRewardsPay) {
    // The online reward is ready after 3, 8 and 20 minutes of play a day.
    EXPECT_EQ(textOf("zaixianlj_1.png"), "3 MIN");
    EXPECT_EQ(textOf("zaixianlj_2.png"), "8 MIN");
    EXPECT_EQ(textOf("zaixianlj_3.png"), "20 MIN");
    const std::string rating = textOf("mf_pl_ms_1.png");
    EXPECT_NE(rating.find(std::to_string(HallBase::kRatingCoins) + " free coins"),
              std::string::npos)
        << rating;
    // The daily reward pays 500 x (level + 1) a day; every VIP level opens the VIP boxes, the
    // VIP cannon and the match skills.
    for (int level = 1; level <= 6; ++level) {
        const std::string card = textOf("tequan_sm_" + std::to_string(level) + ".png");
        EXPECT_NE(card.find("Daily gift x" + std::to_string(level + 1)), std::string::npos) << card;
        EXPECT_NE(card.find("VIP box, cannon, skills"), std::string::npos) << card;
    }
    EXPECT_NE(contenttest::manifest().find(content::AssetType::Frame, "vip_title_0.png"), nullptr)
        << "the privileges show the level before the first";
}

}  // namespace
