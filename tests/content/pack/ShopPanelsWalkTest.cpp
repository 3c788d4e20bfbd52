// The shop's and the rewards' panels over the hall and the room with the generated pack: every
// picture they ask for is in the pack, and each panel is captured as a PNG in
// "panel-captures/" beside the test binary, for a look at the layout.

#include <string>
#include <vector>

#include "PackFixture.h"
#include "PackGameTest.h"

#include "account/GameBegin.h"
#include "app/GameClock.h"
#include "app/LogoLayer.h"
#include "app/SandboxStore.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "hall/HallBase.h"
#include "shop/Bag.h"
#include "shop/ChooseLayer.h"
#include "shop/FreeGold.h"
#include "shop/LoginReward.h"
#include "shop/OnlineReward.h"
#include "shop/Shop.h"
#include "shop/VIPPower.h"
#include "shop/Zhanji.h"
#include "support/GameFixture.h"
#include "tide/backend/ScreenshotCapture.h"
#include "tide/resources/FileUtils.h"
#include "tide/resources/MissingAssets.h"
#include "tide/scene/Layer.h"
#include "tide/scene/Scene.h"

using deepshot::test::runningLayer;

namespace {

std::string missingPictures() {
    std::string all;
    for (const auto& m : tide::MissingAssets::list()) {
        if (m.kind == tide::MissingAssets::Kind::Particle) continue;
        all += m.name + "\n";
    }
    tide::MissingAssets::clear();
    return all;
}

class ShopPanelsWalk : public PackGameTest {
  protected:
    // The start-up loads its sheets, then the hall.
    ShopPanelsWalk() {
        tide::FileUtils::getInstance()->createDirectory("panel-captures");
        PlayerPrefs::setInt("firstdjuese", 1);
        PlayerPrefs::setInt("LoginDays", 1);
        PlayerPrefs::setInt("prevTime", GameClock::nextMidnightUtc8(GameClock::now()));
        director()->runWithScene(LogoLayer::createScene());
        driver.step();
        runUntil<GameBegin>(30);
        if (GameBegin* begin = runningLayer<GameBegin>(director())) begin->goXiuxian();
        runUntil<HallBase>(30);
        host = runningLayer<HallBase>(director());
        // What the first visit opens by itself (the new player's profile) goes first.
        if (host) {
            std::vector<tide::Node*> popups;
            for (tide::Node* child : host->getChildren())
                if (child->getLocalZOrder() >= 1000) popups.push_back(child);
            for (tide::Node* popup : popups) popup->removeFromParent();
        }
        tide::MissingAssets::clear();
    }

    // Shows `panel`, lets it pop in, checks its pictures and captures it.
    void show(tide::Node* panel, const std::string& name) {
        host->addChild(panel, 1000);
        driver.step(40);
        EXPECT_EQ(missingPictures(), "") << name;
        EXPECT_TRUE(tide::ScreenshotCapture::saveRunningScene("panel-captures/" + name + ".png"))
            << name;
        panel->removeFromParent();
        driver.step();
    }

    tide::Layer* host = nullptr;
};

TEST_F(ShopPanelsWalk, EveryShopAndRewardPanelFindsItsPictures) {
    ASSERT_NE(host, nullptr);
    PlayerPrefs::setInt("yiyuangoumai", 1);
    show(Shop::create(1, false), "shop-list");
    show(Shop::create(2, true), "shop-list-diamonds");
    show(Shop::create(4, false), "shop-vip");
    show(Shop::create(6, false), "shop-starter");
    StaticFunc::payBp = {1, "https://pay.example/bp"};
    StaticFunc::payMl = {1, "https://pay.example/ml"};
    show(ChooseLayer::create(3), "payment-choice");
    show(SandboxStore::create(3), "sandbox-store");
    show(LoginReward::create(4), "daily-reward");
    show(OnlineReward::create(2), "online-reward");
    StaticFunc::dengluFlag = false;
    tide::RefPtr<FreeGold> gold(FreeGold::create());
    show(gold.get(), "free-gold-share");
    gold->select(gold->getTabs()->getChildByTag(2));
    show(gold.get(), "free-gold-boxes");
    gold->select(gold->getTabs()->getChildByTag(3));
    show(gold.get(), "free-gold-rating");
    PlayerPrefs::setInt("player_vip", 1);
    StaticFunc::getInstance()->setFileData("wflei.txt", 45);
    StaticFunc::getInstance()->setFileData("typeFanWei.txt", 3);
    show(Bag::create(), "bag");
    show(Zhanji::create(), "battle-record");
    show(VIPPower::create(), "vip-privileges");
    StaticFunc::getInstance()->setFileData("wflei.txt", 0);
    PlayerPrefs::setInt("player_vip", 0);
    show(VIPPower::create(), "vip-privileges-level-0");
}

}  // namespace
