/*
 * Catches fish in a running play scene and inspects what appears: how many coins of which size,
 * the amounts shown, the sounds played and the moment the display is cleared. The fixture catches
 * a fish directly, without a bullet, and steps a few frames so that the display exists before a
 * test looks at it. Sound counts run on through a test, so the checks compare the count before a
 * catch with the count after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PlaySceneFixture.h"
#include "fish/FishReward.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/services/RecordingAudioBackend.h"

using tide::Vec2;

namespace {

// What a catch shows after it: the coins, the payout labels, the big-catch parts, the sounds and
// when it all goes.
class CatchRewardTest : public PlaySceneTest {
  protected:
    CatchRewardTest() { deepshot::test::addBlankPicture("img/style_num_5.png", 360, 44); }
    // Catches a fish of `kind` at `at` with multiplier 10 and lets the display start.
    Fish* caught(int kind, const Vec2& at) {
        Fish* fish = addFish(kind, at);
        EXPECT_TRUE(fish->beCaught(false, 5, false, false, 4, false));
        driver.step(8);
        return fish;
    }
    size_t plays(const char* sound) { return audio()->effectPlays(StaticFunc::effectPath(sound)); }
    // Converts seconds to frames at 60 a second. Adding 0.5 rounds to the nearest frame, so 4.3 s
    // gives 258 even if the float product falls just short.
    void seconds(float s) { driver.step(static_cast<int>(s * 60 + 0.5f)); }
};

// Up to kind 21 the number of coins equals the kind; kinds 30 and 32 launch 4. The coins grow from
// kind 17 on, and the label sits lower, at 60, from kind 21 on.
TEST_F(CatchRewardTest, CoinsLabelsAndSoundsFollowTheKind) {
    struct Case {
        int kind;
        size_t coins;
        float coinScale;  // 0.8 for the small coins (kind 2), 0.85 for the gold ones (kind 3)
        float labelRise;  // the ">N" label's height over the fish
        bool bigAmount;   // the wheel and the second, swinging amount
        const char* sound;
    };
    const Case cases[] = {
        {5, 5, 0.8f, 77, false, nullptr},   {16, 16, 0.8f, 77, false, nullptr},
        {17, 17, 0.85f, 77, true, nullptr}, {18, 18, 0.85f, 77, true, "boom1"},
        {20, 20, 0.85f, 77, true, "boom1"}, {21, 21, 0.85f, 60, false, "boom"},
        {30, 4, 0.85f, 60, false, "boom"},  {32, 4, 0.85f, 60, false, "boom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const size_t boom1 = plays("boom1"), boom = plays("boom"), coin1 = plays("coin1");
        const Vec2 at(500, 250);
        Fish* fish = caught(c.kind, at);
        EXPECT_EQ(plays("coin1"), coin1 + 1);
        // A null sound becomes an empty string here, so neither boom may have played for that row.
        EXPECT_EQ(plays("boom1") - boom1, std::string(c.sound ? c.sound : "") == "boom1" ? 1u : 0u);
        EXPECT_EQ(plays("boom") - boom, std::string(c.sound ? c.sound : "") == "boom" ? 1u : 0u);

        std::vector<CoinAndAni*> launched = coins();
        ASSERT_EQ(launched.size(), c.coins);
        for (CoinAndAni* coin : launched)
            EXPECT_FLOAT_EQ(coin->coinSprite->getScale(), c.coinScale);

        ASSERT_NE(fish->payoutLabel, nullptr);
        EXPECT_EQ(fish->payoutLabel->getString(), ">" + std::to_string(fish->payout));
        EXPECT_EQ(fish->payoutLabel->getPosition(), at + Vec2(0, c.labelRise));
        EXPECT_EQ(fish->getChildByTag(40) != nullptr, c.bigAmount);
        // Coins left in flight would be counted with those of the next row.
        for (CoinAndAni* coin : launched) coin->removeFromParent();
    }
}

TEST_F(CatchRewardTest, TheBigAmountOfKinds17To20SwingsAtTheScreenCentre) {
    for (int kind : {17, 20}) {
        SCOPED_TRACE(kind);
        Fish* fish = caught(kind, Vec2(300, 200));
        tide::Node* amount = fish->getChildByTag(40);
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(static_cast<tide::LabelAtlas*>(amount)->getString(),
                  std::to_string(fish->payout));
        // The starting values lie outside the swing, so the first sample replaces them. Frames 0
        // to 29 look for the highest angle, frames 30 to 59 for the lowest.
        float most = -90, least = 90;
        for (int frame = 0; frame < 60; ++frame) {
            driver.step();
            (frame < 30 ? most : least) = frame < 30 ? std::max(most, amount->getRotation())
                                                     : std::min(least, amount->getRotation());
        }
        EXPECT_NEAR(most, 20, 1.0f);
        EXPECT_NEAR(least, -20, 1.0f);
        // After its jump it stands at the middle of the screen, a little above centre.
        EXPECT_NEAR(amount->getPositionX(), screen().width * 0.5f, 1e-3);
        EXPECT_NEAR(amount->getPositionY(), screen().height * 0.55f, 1e-3);
    }
}

// The 8 frames run during the catch count as well. For 4.5 s the first look comes at frame 266
// (4.43 s) and the second at frame 284 (4.73 s), one on each side of the end.
TEST_F(CatchRewardTest, TheDisplayEndsAfterFourAndAHalfOrThreeSeconds) {
    struct Case {
        int kind;
        float end;
    };
    for (const Case c : {Case{10, 4.5f}, Case{21, 3.0f}}) {
        SCOPED_TRACE(c.kind);
        Fish* fish = caught(c.kind, Vec2(400, 300));
        tide::Node* label = fish->payoutLabel;
        ASSERT_NE(label, nullptr);
        seconds(c.end - 0.2f);
        EXPECT_EQ(label->getParent(), fish) << "still showing";
        seconds(0.3f);
        // The check goes through the fish's own pointer and tags, since the label itself may be
        // gone by now.
        EXPECT_EQ(fish->payoutLabel, nullptr);
        EXPECT_EQ(fish->getChildByTag(40), nullptr);
        EXPECT_EQ(fish->getChildByTag(45), nullptr);
    }
}

}  // namespace
