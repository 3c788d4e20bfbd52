/*
 * Checks the shop as it is opened from inside a room: by the recharge buttons, by a direct call,
 * and with a purchase whose result arrives as an event. It also checks the VIP badge on the
 * player's station. The buttons and the badge are looked for in a freshly built scene, so pictures
 * and settings have to be in place before that scene is created.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlaySceneFixture.h"
#include "app/GameEvents.h"
#include "data/PlayerPrefs.h"
#include "shop/Shop.h"
#include "shop/ShopCredit.h"
#include "tide/scene/MenuItem.h"

namespace {

// A room built with the recharge buttons' pictures, so that the buttons are there to press.
class RoomShopTest : public PlaySceneTest {
  protected:
    // The base fixture built its scene before these pictures existed. The scene is therefore
    // replaced, and `scene` must be pointed at the new one, or the helpers below would search the
    // old room.
    RoomShopTest() {
        deepshot::test::addBlankFrame("common_chongzhi.png", 40, 40);
        deepshot::test::addBlankFrame("common_chongzhi_d.png", 40, 40);
        director()->replaceScene(GameScene::createScene());
        driver.step(2);
        scene = deepshot::test::runningLayer<GameScene>(director());
        driver.step(31);
    }
    // Null when no shop is open.
    Shop* shop() { return dynamic_cast<Shop*>(scene->getChildByTag(GameScene::kShopTag)); }
    tide::MenuItem* button(const std::string& name) {
        std::vector<tide::MenuItem*> items;
        deepshot::test::collect(scene, &items);
        for (tide::MenuItem* item : items)
            if (item->getName() == name) return item;
        return nullptr;
    }
};

TEST_F(RoomShopTest, TheRoomsButtonsOpenOneShopOnTheirPage) {
    struct Case {
        const char* button;
        int mode;
        bool diamonds;
    };
    for (const Case& c :
         std::vector<Case>{{"recharge_coins", 2, false}, {"recharge_diamonds", 2, true}}) {
        tide::MenuItem* item = button(c.button);
        ASSERT_NE(item, nullptr) << c.button;
        item->activate();
        // The second press comes with the shop already up and must not add another.
        item->activate();
        ASSERT_NE(shop(), nullptr) << c.button;
        EXPECT_EQ(shop()->getMode(), c.mode) << c.button;
        EXPECT_EQ(shop()->startsAtDiamonds(), c.diamonds) << c.button;
        int shops = 0;
        for (tide::Node* child : scene->getChildren())
            shops += child->getTag() == GameScene::kShopTag;
        EXPECT_EQ(shops, 1) << "one at a time";
        // Closes the shop, so that the next button has to open its own.
        shop()->exit();
    }
    scene->openShop(GameScene::kVipOfferPage, 1012);
    ASSERT_NE(shop(), nullptr);
    EXPECT_EQ(shop()->getMode(), 5);
}

TEST_F(RoomShopTest, ARoomPurchaseGoesStraightIntoTheStation) {
    setFile("quzopl.txt", 40);
    scene->openShop(1, 1000);
    Shop* open = shop();
    ASSERT_NE(open, nullptr);
    // The purchase is noted as pending, with its item and the open shop, before the result event
    // for the same item arrives. The pack then adds 1000 to the 40 diamonds.
    ShopCredit::Pending::begin(6, open);
    GameEvents::dispatchNumber(GameEvents::BUYRESULT, 6);
    EXPECT_EQ(file("quzopl.txt"), 1040);
    EXPECT_EQ(file("wflei.txt"), 1);
    EXPECT_EQ(shop(), open) << "a pack leaves the list open";
}

TEST_F(RoomShopTest, TheStationShowsTheVipBadgeOnlyForAVip) {
    // The badge stands at (30, 0) of the avatar, at scale 0.7.
    auto badges = [this] {
        std::vector<tide::Sprite*> sprites;
        deepshot::test::collect(scene->getCannonLayer(), &sprites);
        int found = 0;
        for (tide::Sprite* s : sprites)
            found += s->getPosition() == tide::Vec2(30, 0) && s->getScale() == 0.7f;
        return found;
    };
    EXPECT_EQ(badges(), 0);
    PlayerPrefs::setInt("player_vip", 1);
    setFile("wflei.txt", 30);
    // Built again after the VIP settings are written, so the new station starts out with a VIP
    // player.
    director()->replaceScene(GameScene::createScene());
    driver.step(2);
    scene = deepshot::test::runningLayer<GameScene>(director());
    EXPECT_EQ(badges(), 1);
}

}  // namespace
