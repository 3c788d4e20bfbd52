// The paytable of the play scene: what it lists, how it opens and closes, and that it leaves
// play alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "PlaySceneFixture.h"
#include "game/Paytable.h"

using tide::Vec2;

namespace {

// A payout is the kind's value times the multiplier: at 10, kind 0 pays 20 and kind 5 pays 30.
// Kind 25 has a range, so its low and high coins differ.
TEST(PaytableEntriesTest, EveryKindOfTheRoomWithItsPayoutAtTheMultiplier) {
    const std::vector<Paytable::Entry> single = Paytable::entries(0, 2, 10);
    ASSERT_EQ(single.size(), 39u) << "kinds 0-25, 30, 31, ten discs and the double-time fish";
    std::map<int, Paytable::Entry> byKind;
    for (const Paytable::Entry& e : single) byKind[e.kind] = e;
    struct Case {
        int kind, lowCoins, highCoins;
        const char* picture;
    };
    for (const Case& c : {Case{0, 20, 20, "fish_animation_0"}, Case{5, 30, 30, "fish_animation_5"},
                          Case{23, 1200, 1200, "fish_animation_23"}, Case{24, 2500, 2500, "boss_5"},
                          Case{25, 2500, 5000, "boss_6"}, Case{30, 50, 50, "shuangdiao.png"},
                          Case{31, 40, 40, "shuangdiao.png"}, Case{32, 90, 90, "smallthree.png"},
                          Case{41, 120, 120, "bigfour.png"}, Case{42, 150, 150, "allcatch.png"},
                          Case{51, 0, 0, "double_fish.png"}}) {
        // Checked before the lookup, because operator[] on a map would quietly add an empty entry
        // for a kind that is not listed.
        ASSERT_EQ(byKind.count(c.kind), 1u) << c.kind;
        const Paytable::Entry& e = byKind[c.kind];
        EXPECT_EQ(e.lowCoins, c.lowCoins) << c.kind;
        EXPECT_EQ(e.highCoins, c.highCoins) << c.kind;
        EXPECT_EQ(e.picture, c.picture) << c.kind;
    }
    // The discs run from 32 to 42 without 37, which makes the ten counted above.
    EXPECT_EQ(byKind.count(37), 0u);

    // The list ends with the last disc, kind 42, since the fish of kind 51 is left out.
    const std::vector<Paytable::Entry> match = Paytable::entries(1, 91, 50);
    EXPECT_EQ(match.size(), 38u) << "no double-time fish in a match";
    EXPECT_EQ(match.back().kind, 42);
    EXPECT_EQ(match[24].picture, "boss_1") << "a match's bosses are any of them";
}

// A room whose paytable button has a (blank) picture, so that it exists without the pack.
class PaytableSceneTest : public PlaySceneTest {
  protected:
    PaytableSceneTest() {
        deepshot::test::addBlankFrame("paytable.png", 60, 60);
        deepshot::test::addBlankFrame("paytable_d.png", 60, 60);
        // The base fixture made its scene before these pictures were added, so a second one is
        // needed for the button to exist.
        director()->replaceScene(GameScene::createScene());
        driver.step();
        scene = deepshot::test::runningLayer<GameScene>(director());
        FishLayer::bDingping = true;
        driver.step(31);
    }
    // Looks the paytable up anew on each call, so a closed one gives null and not a stale pointer.
    Paytable* open() { return dynamic_cast<Paytable*>(scene->getChildByTag(Paytable::kTag)); }
};

TEST_F(PaytableSceneTest, PPressesItsButtonAtTheCannonInHandAndTheBackKeyClosesIt) {
    // Set before the key is pressed, since the coins are worked out for the cannon in hand on
    // opening. Kind 5 at multiplier 10 must then show 30.
    CannonLayer::_type = 5;  // multiplier 10
    driver.pressKey(tide::EventKeyboard::KeyCode::KEY_P);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(open()->getEntries()[5].lowCoins, 30);
    driver.pressKey(tide::EventKeyboard::KeyCode::KEY_P);
    const auto& children = scene->getChildren();
    EXPECT_EQ(std::count_if(children.begin(), children.end(),
                            [](tide::Node* n) { return n->getTag() == Paytable::kTag; }),
              1)
        << "the open paytable keeps the keys: P again opens no second one";

    // Open, it takes the touches: a tap on the water fires nothing, and play goes on beneath.
    Bullet* flying = addBullet(0, Vec2(500, 300), 4, 5, Vec2(0, 6));
    driver.tap(Vec2(700, 400));
    driver.step(4);
    EXPECT_EQ(PlayStats::current().shots, 0);
    EXPECT_GT(flying->getPositionY(), 300) << "bullets still fly";

    driver.pressKey(tide::EventKeyboard::KeyCode::KEY_BACK);
    // One frame for the closed paytable to leave the scene before it is looked up.
    driver.step();
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(scene->getChildByTag(GameScene::kLeaveBoxTag), nullptr)
        << "the back key closed the paytable and asked nothing else";

    driver.step(20);
    // The same tap as before, now with nothing over the water to take it.
    driver.tap(Vec2(700, 400));
    EXPECT_EQ(PlayStats::current().shots, 1) << "closed, it is out of the way";
}

}  // namespace
