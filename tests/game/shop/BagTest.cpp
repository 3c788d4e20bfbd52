/*
 * Opens the bag and the VIP privileges panel on a running scene and checks what they draw and
 * where their buttons lead. A case writes the player's state to PlayerPrefs and to StaticFunc's
 * data files, creates a panel under the fixture's parent layer and searches the node tree for
 * pictures, labels and buttons. Panels opened from there, the shop and the full record, are found
 * by the same kind of search once a button has been activated.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelFixture.h"
#include "app/GameEvents.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "shop/Bag.h"
#include "shop/Shop.h"
#include "shop/VIPPower.h"
#include "shop/Zhanji.h"
#include "tide/core/EventKeyboard.h"
#include "tide/resources/SpriteFrameCache.h"
#include "tide/scene/Label.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/ProgressTimer.h"
#include "tide/scene/Sprite.h"

using deepshot::test::addBlankFrame;
using deepshot::test::collect;

namespace {

// Messages and blank frames are set up before a panel exists, so each lookup by name finds a
// picture of known size.
class BagTest : public PanelTest {
  protected:
    BagTest() {
        // The expected texts follow from these formats: bag_zhanji takes the boss count first and
        // the podium count second.
        messages({{"bag_leibie_1", "VIP: none"},
                  {"bag_leibie_2", "VIP %d"},
                  {"bag_zhanji", "Bosses %d, podiums %d"}});
        addBlankFrame("common_bg_style_1.png", 900, 500);
        addBlankFrame("bag_bg.png", 700, 330);
        addBlankFrame("bag_item_bg.png", 90, 90);
        addBlankFrame("bag_xiangqing.png", 760, 430);
        // Avatars run from 1 to 8, each with a plain and a "v" picture; the avatar case stores 0
        // and 9 to step just outside.
        for (int n = 1; n <= 8; ++n) {
            addBlankFrame("scene_tou_" + std::to_string(n) + ".png", 100, 100);
            addBlankFrame("scene_tou_v" + std::to_string(n) + ".png", 100, 100);
        }
        for (int n = 1; n <= 10; ++n)
            addBlankFrame("chenghao" + std::to_string(n) + ".png", 80, 30);
    }
    // The returned reference keeps the bag alive after it leaves its parent, which lets a test
    // still ask it for getParent().
    tide::RefPtr<Bag> openBag() {
        tide::RefPtr<Bag> bag(Bag::create());
        parent->addChild(bag.get(), 1000);
        driver.step(20);
        return bag;
    }
    // Compares with the frame held in the cache, so it tells which picture is shown and not merely
    // its size. A null sprite counts as not showing it.
    static bool shows(tide::Sprite* sprite, const std::string& frame) {
        return sprite && sprite->getSpriteFrame() ==
                             tide::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }
    // Searches from the parent layer and not from the bag, because the bag has already left the
    // tree when its shop is counted.
    std::vector<Shop*> shops() { return found<Shop>(parent); }
    // Gives the first menu item of that name under root, or null. Callers activate the result
    // directly, so the name has to exist there.
    tide::MenuItem* button(tide::Node* root, const std::string& name) {
        std::vector<tide::MenuItem*> items;
        collect(root, &items);
        for (tide::MenuItem* item : items)
            if (item->getName() == name) return item;
        return nullptr;
    }
};

// The cases fit one title for every five levels: 5 gives 1, 6 gives 2, 50 gives 10. Above 50 the
// title stays at 10, and zero or a negative level gives 1.
TEST_F(BagTest, TitlesGoByLevel) {
    struct Case {
        int level, title;
    };
    for (const Case& c : std::vector<Case>{
             {1, 1}, {5, 1}, {6, 2}, {50, 10}, {51, 10}, {200, 10}, {0, 1}, {-7, 1}}) {
        EXPECT_EQ(Bag::titleForLevel(c.level), c.title) << c.level;
    }
    // The same rule through the panel: a stored level of 6 must end up as picture 2.
    StaticFunc::getInstance()->setFileData("gamePlayerlv.txt", 6);
    EXPECT_TRUE(shows(openBag()->getTitle(), "chenghao2.png"));
}

TEST_F(BagTest, AvatarsOutsideTheRangeShowTheFirst) {
    for (int stored : {0, 9}) {
        PlayerPrefs::setInt("player_touxiang", stored);
        EXPECT_TRUE(shows(openBag()->getAvatar(), "scene_tou_1.png")) << stored;
    }
    PlayerPrefs::setInt("player_vip", 1);
    PlayerPrefs::setInt("player_touxiang", 3);
    tide::RefPtr<Bag> bag = openBag();
    EXPECT_TRUE(shows(bag->getAvatar(), "scene_tou_v3.png"));
    // The bag is already open, so the new name and avatar can reach it only through the event
    // dispatched below.
    PlayerPrefs::setString("player_name", "Marlin");
    PlayerPrefs::setInt("player_touxiang", 5);
    GameEvents::dispatch(GameEvents::BAGFRESHNAME);
    EXPECT_EQ(bag->getNameLabel()->getString(), "Marlin");
    EXPECT_TRUE(shows(bag->getAvatar(), "scene_tou_5.png"))
        << "the editor hands back the plain picture, VIP or not";
}

// Without VIP the button opens the shop in mode 4, with VIP in mode 1. The bag must be gone
// directly after the press, with no frame stepped in between.
TEST_F(BagTest, TheUpgradeButtonOffersVipOrTheShopAndCloses) {
    for (int vip : {0, 1}) {
        PlayerPrefs::setInt("player_vip", vip);
        tide::RefPtr<Bag> bag = openBag();
        button(bag.get(), "upgrade")->activate();
        ASSERT_EQ(shops().size(), 1u);
        EXPECT_EQ(shops()[0]->getMode(), vip ? 1 : 4);
        EXPECT_EQ(bag->getParent(), nullptr);
        // Closed so that the next pass finds exactly one shop again.
        shops()[0]->exit();
    }
}

TEST_F(BagTest, TheGridShowsTheOwnedCannonsFittedToTheirCells) {
    addBlankFrame("paofanwei3.png", 150, 100);
    addBlankFrame("paojiguang2.png", 60, 60);
    // Registered although it must not appear: cell 2 is then empty for lack of VIP and not for
    // lack of a picture.
    addBlankFrame("paovip.png", 70, 90);
    StaticFunc::getInstance()->setFileData("typeFanWei.txt", 5);
    StaticFunc::getInstance()->setFileData("typeJiGuang.txt", 3);
    tide::RefPtr<Bag> bag = openBag();
    ASSERT_EQ(bag->itemCells.size(), 9u);
    EXPECT_TRUE(shows(bag->itemPicture(0), "paofanwei3.png"));
    EXPECT_TRUE(shows(bag->itemPicture(1), "paojiguang2.png"));
    // The 150 x 100 picture is halved to 75 x 50 and so fits the 90 x 90 cell. The 60 x 60 one
    // already fits and is not enlarged.
    EXPECT_FLOAT_EQ(bag->itemPicture(0)->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(bag->itemPicture(1)->getScale(), 1.0f);
    EXPECT_EQ(bag->itemPicture(2), nullptr) << "no VIP cannon without VIP";
    EXPECT_GT(bag->itemCells[0]->getPositionY(), bag->itemCells[3]->getPositionY())
        << "the first row is on top";
}

// Bosses add up to 2 + 1 = 3 and podiums to 3 + 1 = 4; the 5 duels would show at once if they were
// added to either sum.
TEST_F(BagTest, TheSummaryCountsBossesAndPodiumsButNotDuels) {
    PlayerPrefs::setInt("bag_boss_1", 2);
    PlayerPrefs::setInt("bag_boss_12", 1);
    PlayerPrefs::setInt("bag_bisai_2_1", 3);
    PlayerPrefs::setInt("bag_bisai_4_3", 1);
    PlayerPrefs::setInt("bag_duizhan_1_1", 5);
    tide::RefPtr<Bag> bag = openBag();
    std::vector<tide::Label*> labels;
    collect(bag.get(), &labels);
    bool found = false;
    for (tide::Label* l : labels) found = found || l->getString() == "Bosses 3, podiums 4";
    EXPECT_TRUE(found);

    button(bag.get(), "record")->activate();
    std::vector<Zhanji*> records;
    collect(bag.get(), &records);
    ASSERT_EQ(records.size(), 1u);
    // The keys count from 1 and the arrays from 0. bag_bisai_2_1 lands at index 3, which fits
    // three places per match: (2 - 1) x 3 + (1 - 1).
    EXPECT_EQ(records[0]->duelCounts[0], 5) << "duels show in the full record";
    EXPECT_EQ(records[0]->matchCounts[3], 3);
    driver.step(20);
    driver.tap(tide::Vec2(10, 10));
    driver.step(30);
    // The vector still holds the pointer to the closed record, so it is emptied before searching
    // again.
    records.clear();
    collect(bag.get(), &records);
    EXPECT_TRUE(records.empty()) << "any touch closes the record";
    EXPECT_NE(bag->getParent(), nullptr) << "the bag stays";

    button(bag.get(), "record")->activate();
    driver.step(20);
    driver.pressKey(tide::EventKeyboard::KeyCode::KEY_BACK);
    driver.step(30);
    records.clear();
    collect(bag.get(), &records);
    EXPECT_TRUE(records.empty()) << "the back key closes the record";
    EXPECT_NE(bag->getParent(), nullptr) << "and only the record";
}

TEST_F(BagTest, VipPrivilegesShowTheProgressToTheNextLevel) {
    struct Case {
        int vip, total;
        const char* label;
        float percent;
    };
    // The percentage is the total over the next threshold: 45 of 75 is 60, 300 of 750 is 40.
    // Totals of 149 and 150 stand on either side of a step, and past 750 the label is the bare
    // total with a full bar.
    for (const Case& c : std::vector<Case>{{0, 0, "0:3", 0},
                                           {1, 45, "45:75", 60},
                                           {1, 149, "149:150", 99.333f},
                                           {1, 150, "150:300", 50},
                                           {1, 299, "299:300", 99.667f},
                                           {1, 300, "300:750", 40},
                                           {1, 749, "749:750", 99.866f},
                                           {1, 900, "900", 100}}) {
        PlayerPrefs::setInt("player_vip", c.vip);
        // calVipLevel takes no argument and works from stored state, so the VIP flag and the total
        // must both be written before it is called.
        StaticFunc::getInstance()->setFileData("wflei.txt", c.total);
        EXPECT_EQ(VIPPower::progressText(StaticFunc::calVipLevel(), c.total), c.label);
        addBlankFrame("tequan_jdt_t.png", 400, 24);
        tide::RefPtr<VIPPower> power(VIPPower::create());
        parent->addChild(power.get(), 1000);
        EXPECT_EQ(power->getProgressLabel()->getString(), c.label);
        ASSERT_NE(power->getBar(), nullptr);
        EXPECT_NEAR(power->getBar()->getPercentage(), c.percent, 0.01f) << c.label;
        const int level = power->getLevel();
        for (int i = 0; i < 6; ++i) {
            const bool plain = power->card(i)->getColor() == tide::Color3B::WHITE;
            // Card i belongs to level i + 1. At level 0 no card matches, so all six must differ
            // from plain white.
            EXPECT_EQ(plain, i + 1 == level) << "only the current level's card is bright";
        }
        button(power.get(), "recharge")->activate();
        ASSERT_EQ(shops().size(), 1u);
        EXPECT_EQ(shops()[0]->getMode(), level >= 1 ? 1 : 4);
        shops()[0]->exit();
        EXPECT_EQ(power->getParent(), nullptr);
    }
}

}  // namespace
