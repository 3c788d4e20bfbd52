/*
 * Drives a running GameScene frame by frame and checks what shots, bullets, nets and catches leave
 * behind in the balance file quzer.txt, the PlayStats counters, and the fish, coins and panels of
 * the scene. Some tests go through touches and so run the whole firing path. Others place a bullet
 * or net on motionless fish, or call beCaught directly, which leaves out the price of the shot.
 * FishCatch::chanceSource decides whether a catch attempt succeeds, so it has to be set before the
 * step or call that makes the attempt.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PlaySceneFixture.h"
#include "account/Gonggao.h"
#include "account/RightDHM.h"
#include "account/RightGG.h"
#include "account/RightGY.h"
#include "app/GameEvents.h"
#include "shop/Gongxi.h"
#include "tide/scene/MenuItem.h"
#include "tide/services/AudioEngine.h"
#include "tide/services/RecordingAudioBackend.h"

using tide::Vec2;

namespace {

// The frames (counted from 0, one step each) at which a shot was paid, over `frames` steps.
std::vector<int> shotFrames(tide::HeadlessDriver& driver, int frames) {
    // The counter is compared around single steps, so a frame that paid two shots would be listed
    // once. Frame 0 is the first step after the call, and a shot already paid by touchBegan is not
    // in the result.
    std::vector<int> at;
    for (int frame = 0; frame < frames; ++frame) {
        const long long before = PlayStats::current().shots;
        driver.step(1);
        if (PlayStats::current().shots != before) at.push_back(frame);
    }
    return at;
}

TEST_F(PlaySceneTest, TapShootsOncePerTwoFramesAndHoldingFiresEveryEightFrames) {
    const Vec2 at(700, 400);
    driver.touchBegan(at);
    // The press itself pays the shot, before any step runs, which is why the counter is read
    // straight away.
    EXPECT_EQ(PlayStats::current().shots, 1);
    driver.touchEnded(at);
    driver.touchBegan(at);  // before the next every-2-frames step: ignored, never shot later
    driver.touchEnded(at);
    driver.step(1);
    EXPECT_EQ(PlayStats::current().shots, 1);
    driver.step(13);  // a new tap may start automatic fire 12 frames after the last one

    PlayStats::reset();
    driver.touchBegan(at);
    EXPECT_EQ(PlayStats::current().shots, 1);
    // 48 frames hold six shots, at frames 7, 15, 23, 31, 39 and 47. With the one paid by the press
    // that makes the 7 expected after the release. The 20 frames that follow would have room for
    // two more if firing went on.
    const std::vector<int> held = shotFrames(driver, 8 * 6);
    ASSERT_EQ(held.size(), 6u) << "a held finger fires every 8 frames";
    for (size_t i = 1; i < held.size(); ++i) EXPECT_EQ(held[i] - held[i - 1], 8);
    EXPECT_EQ(held.front(), 7) << "the first automatic shot comes on the eighth frame";
    driver.touchEnded(at);
    driver.step(20);
    EXPECT_EQ(PlayStats::current().shots, 7) << "releasing stops at once";
}

// A tap that started automatic fire re-arms it 12 frames later (counted every fourth frame, so
// up to three frames more): a second finger held 8 frames after shoots once and no more; one held
// 14 frames after fires on its own again.
TEST_F(PlaySceneTest, AutomaticFireReArmsTwelveFramesAfterTheTapThatStartedIt) {
    const Vec2 at(700, 400);
    struct Case {
        int wait;  // frames between the first tap and the held finger
        bool fires;
    };
    // A large balance keeps lack of coins from stopping the fire in any case, which would look the
    // same as automatic fire not being armed.
    setFile("quzer.txt", 1000000);
    for (const Case c : {Case{6, false}, Case{8, false}, Case{14, true}, Case{20, true}}) {
        SCOPED_TRACE(c.wait);
        driver.step(40);  // whatever came before has settled
        driver.touchBegan(at);
        driver.touchEnded(at);
        driver.step(c.wait);
        // Cleared after the wait so that the first tap does not count. The second press pays one
        // shot at once, and 20 held frames leave room for automatic shots on the eighth and
        // sixteenth, so a count above 1 means automatic fire was armed.
        PlayStats::reset();
        driver.touchBegan(at);
        ASSERT_EQ(PlayStats::current().shots, 1);
        driver.step(20);
        EXPECT_EQ(PlayStats::current().shots > 1, c.fires) << PlayStats::current().shots;
        driver.touchEnded(at);
    }
}

TEST_F(PlaySceneTest, LockModeFiresOnlyAtAPickedFishUntilTheLockWaits) {
    FishLayer::bSuoding = true;
    Fish* fish = addFish(12, Vec2(600, 350));
    // The touch at (610, 360) is 10 off the fish on both axes and has to land on its sprite, hence
    // the explicit size.
    fish->fishSprite->setContentSize(tide::Size(80, 60));
    driver.tap(Vec2(200, 450));
    driver.step(20);
    EXPECT_EQ(PlayStats::current().shots, 0) << "an empty spot picks nothing";
    driver.step(1);
    driver.touchBegan(Vec2(610, 360));
    driver.touchEnded(Vec2(610, 360));
    EXPECT_EQ(PlayStats::current().shots, 1);
    EXPECT_EQ(weapon()->lockBullets.size(), 1u);
    // The finger is already up here: in lock mode the picked fish keeps the fire going, not a held
    // touch.
    EXPECT_EQ(shotFrames(driver, 16), (std::vector<int>{7, 15})) << "lock fire every 8 frames";
    GameEvents::dispatch(GameEvents::SUODINGWAITSCENE);
    // The same 16 frames gave two lock shots before the event and give none after it, so the total
    // stays at 1 + 2 = 3.
    driver.step(16);
    EXPECT_EQ(PlayStats::current().shots, 3);
}

TEST_F(PlaySceneTest, LockBulletsHomeOnTheirFishAndCatchItOnArrival) {
    FishLayer::bSuoding = true;
    Fish* fish = addFish(12, Vec2(700, 420));
    fish->fishSprite->setContentSize(tide::Size(80, 60));
    driver.touchBegan(Vec2(710, 430));
    driver.touchEnded(Vec2(710, 430));
    ASSERT_EQ(weapon()->lockBullets.size(), 1u);
    fish->fishSprite->setPosition(300, 400);  // the fish moved: the bullet follows it
    // The bullet gets at most 120 frames to arrive. The fixture's chance of 100 makes the catch
    // certain on contact, so a fish still alive at the end means the bullet never reached it.
    ASSERT_TRUE(driver.stepUntil([&] { return fish->dead; }, 120));
    EXPECT_EQ(fish->catcherSeat, 4);
    EXPECT_TRUE(weapon()->lockBullets.empty()) << "a lock catch ends every lock bullet";
    ASSERT_FALSE(scene->getNets()->netList.empty());
    // The newest net marks where the bullet ended. It must lie within 20 of the fish's new place,
    // not near (700, 420), where the fish stood when the shot was fired.
    EXPECT_LT(scene->getNets()->netList.back()->getPosition().distance(Vec2(300, 400)), 20.0f);
}

// M mutes the whole game during play: the fan's music and effects switches cross out at once.
TEST_F(PlaySceneTest, MutingRedrawsTheFansSwitchIconsAtOnce) {
    // The frames are registered before the new scene is built, because the fixture's scene was
    // created without them and its menu could not show them.
    for (const char* frame : {"menu_item_0", "menu_item_1", "menu_item_2", "menu_item_2d",
                              "menu_item_3", "menu_item_4", "menu_item_5", "menu_item_5d"}) {
        deepshot::test::addBlankFrame(std::string(frame) + ".png", 66, 66);
        deepshot::test::addBlankFrame(std::string(frame) + "_d.png", 66, 66);
    }
    // The fixture's scene pointer still refers to the replaced layer from here on, so the menu
    // items are collected from the director's running scene instead.
    director()->replaceScene(GameScene::createScene());
    driver.step(32);  // in play
    std::vector<tide::MenuItem*> items;
    deepshot::test::collect(director()->getRunningScene(), &items);
    auto named = [&items](const char* name) -> tide::MenuItem* {
        for (tide::MenuItem* item : items)
            if (item->getName() == name) return item;
        return nullptr;
    };
    tide::MenuItem* music = named(GameScene::kMusicName);
    tide::MenuItem* effects = named(GameScene::kEffectsName);
    ASSERT_TRUE(deepshot::test::showsFrame(music, "menu_item_2.png"));
    ASSERT_TRUE(deepshot::test::showsFrame(effects, "menu_item_5.png"));
    // No step runs between the switch and the checks, so the icons have to change during the call
    // itself and not on the next frame. Unmuting must bring both plain frames back.
    tide::AudioEngine::setMuted(true);
    EXPECT_TRUE(deepshot::test::showsFrame(music, "menu_item_2d.png"));
    EXPECT_TRUE(deepshot::test::showsFrame(effects, "menu_item_5d.png"));
    tide::AudioEngine::setMuted(false);
    EXPECT_TRUE(deepshot::test::showsFrame(music, "menu_item_2.png"));
    EXPECT_TRUE(deepshot::test::showsFrame(effects, "menu_item_5.png"));
}

TEST_F(PlaySceneTest, OutOfCoinsOpensTheShopOnce) {
    setFile("quzer.txt", 0);
    // Both attempts are refused with a result of 0, and neither counts as a shot nor takes the
    // balance below zero.
    EXPECT_EQ(scene->cannonShootTo(Vec2(500, 300), -1), 0);
    EXPECT_EQ(scene->cannonShootTo(Vec2(500, 300), -1), 0);
    int shops = 0;
    // The comparison adds 1 for a shop and 0 for another child, so a second shop opened by the
    // second attempt would make the sum 2.
    for (tide::Node* child : scene->getChildren()) shops += child->getTag() == GameScene::kShopTag;
    EXPECT_EQ(shops, 1);
    EXPECT_EQ(PlayStats::current().shots, 0);
    EXPECT_EQ(file("quzer.txt"), 0);
}

TEST_F(PlaySceneTest, BulletEndsOnTheFirstFishOfTheListItTouchesAndOpensANet) {
    Fish* first = addFish(3, Vec2(500, 300));
    Fish* second = addFish(7, Vec2(510, 300));
    FishCatch::chanceSource = &never;
    // The bullet is 5 away from both fish and each has a radius of 30, so it touches both and the
    // list order has to decide. With a hopeless chance the bullet is still used up and its net
    // opened: contact ends a bullet, not success.
    addBullet(5, Vec2(505, 300));
    driver.step();
    EXPECT_TRUE(weapon()->seatBullets[4].empty());
    EXPECT_FALSE(first->dead);
    ASSERT_EQ(scene->getNets()->netList.size(), 1u);
    FishingNet* net = scene->getNets()->netList[0];
    EXPECT_TRUE(net->tested);
    EXPECT_TRUE(net->finished);

    FishCatch::chanceSource = &always;
    addBullet(5, Vec2(505, 300));
    driver.step();
    EXPECT_TRUE(first->dead) << "the first fish in list order takes the bullet";
    EXPECT_FALSE(second->dead);
    EXPECT_EQ(first->catcherSeat, 4);
    // The bullets were placed without being shot, so no cost is taken and the balance moves by the
    // payout alone, from 10000 to 10020.
    EXPECT_EQ(file("quzer.txt"), 10000 + 2 * 10) << "value 2 times the multiplier 10";
}

TEST_F(PlaySceneTest, PayoutAndCoinRowOfAKindTenFish) {
    Fish* fish = addFish(10, Vec2(500, 250));
    ASSERT_TRUE(fish->beCaught(false, 10, false, false, 4, false));  // multiplier 50
    // 300 is 6 times the multiplier 50. It reaches the balance during beCaught, while the coins
    // are only a display that follows later.
    EXPECT_EQ(fish->payout, 300);
    EXPECT_EQ(file("quzer.txt"), 10300);
    EXPECT_TRUE(coins().empty()) << "the coins come a tenth of a second later";
    // A tenth of a second is 6 frames, so 8 steps are just past the delay.
    driver.step(8);
    std::vector<CoinAndAni*> row = coins();
    ASSERT_EQ(row.size(), 10u);
    float left = 1e9f;
    for (CoinAndAni* coin : row) left = std::min(left, coin->getPositionX());
    // The row spreads around the fish: its leftmost coin stands 275 to the left of x = 500, at
    // 225.
    EXPECT_FLOAT_EQ(left, 500 - 275);
    EXPECT_EQ(row[0]->target, Vec2(118, 28));
    driver.step(60 * 6);
    EXPECT_TRUE(coins().empty()) << "the burst removes its coins when it is over";
    // The fish's own list has to be emptied along with the scene, or it would keep entries for
    // coins that are gone.
    EXPECT_TRUE(fish->coins.empty());
}

TEST_F(PlaySceneTest, BossesPayTheirBonusAndLaunchFiftySixCoins) {
    // Fish::create turns the requested 62 into kind 24 and 63 into kind 25, so the checks go by
    // the stored kind and not by the argument.
    Fish* even = addFish(62, Vec2(400, 300));
    ASSERT_EQ(even->kind, 24);
    ASSERT_TRUE(even->beCaught(false, 5, false, false, 4, false));  // multiplier 10
    EXPECT_EQ(even->payout, 2500);
    EXPECT_TRUE(even->bossDying);
    // This boss's bonus may differ from one catch to the next, so the range is sampled 20 times.
    // At multiplier 10 a payout from 2500 up to but not including 5000 means a bonusValue from 250
    // to 499.
    for (int i = 0; i < 20; ++i) {
        Fish* odd = addFish(63, Vec2(400, 300));
        ASSERT_EQ(odd->kind, 25);
        ASSERT_TRUE(odd->beCaught(false, 5, false, false, 4, false));
        EXPECT_GE(odd->payout, 2500);
        EXPECT_LT(odd->payout, 5000);
        EXPECT_EQ(odd->payout, odd->bonusValue * 10);
    }
    driver.step(8);
    // One even boss and 20 odd ones give 21 bursts of 56 coins, 1176 in all.
    EXPECT_EQ(coins().size(), 56u * 21);
}

TEST_F(PlaySceneTest, AForcedCatchPaysWithoutTheCoinSoundAndKindFiftyOnePaysNothing) {
    FishCatch::chanceSource = &never;
    Fish* fish = addFish(4, Vec2(400, 300));
    EXPECT_FALSE(fish->beCaught(false, 5, false, false, 4, false));
    EXPECT_FALSE(fish->dead);
    // The third argument forces the catch: the same fish that just escaped at chance 0 is now
    // caught and pays 3 times 10.
    EXPECT_TRUE(fish->beCaught(false, 5, true, false, 4, false));
    EXPECT_TRUE(fish->dead);
    EXPECT_EQ(fish->payout, 30);
    EXPECT_EQ(audio()->effectPlays(StaticFunc::effectPath("coin1")), 0u);
    FishCatch::chanceSource = &always;
    Fish* special = addFish(51, Vec2(400, 300));
    EXPECT_TRUE(special->beCaught(false, 5, false, false, 4, false));
    EXPECT_EQ(special->payout, 0);
    // The count goes from 0 to 1 on a catch that pays nothing, so the sound depends on the catch
    // not being forced and not on the amount.
    EXPECT_EQ(audio()->effectPlays(StaticFunc::effectPath("coin1")), 1u);
}

TEST_F(PlaySceneTest, ChainCatchByABulletShowsThePlateButNotByAnAreaNet) {
    // The three fish of kind 38 stand far apart and the bullet touches just the first, so the
    // other two can die only through the chain.
    Fish* a = addFish(38, Vec2(300, 300), 30, 10, 3);
    Fish* b = addFish(38, Vec2(800, 200), 30, 10, 3);
    Fish* c = addFish(38, Vec2(100, 450), 30, 10, 3);
    Fish* plain = addFish(5, Vec2(700, 450));
    ASSERT_TRUE(a->chainAll);
    addBullet(5, Vec2(300, 300));
    driver.step();
    EXPECT_TRUE(a->dead && b->dead && c->dead);
    EXPECT_FALSE(plain->dead);
    EXPECT_EQ(scene->plateAmount, a->payout);
    EXPECT_EQ(scene->plateFactor, 3);
    EXPECT_TRUE(scene->isScheduled("PlayPanZi"));

    // The plate is cleared by hand, otherwise the schedule left by the bullet's chain would be
    // mistaken for one started by the net.
    scene->plateAmount = 0;
    scene->unschedule("PlayPanZi");
    Fish* d = addFish(38, Vec2(300, 300), 30, 10, 3);
    Fish* e = addFish(38, Vec2(900, 100), 30, 10, 3);
    scene->getNets()->addNet(20, Vec2(300, 300), 5, 4, -1);
    driver.step();
    EXPECT_TRUE(d->dead && e->dead);
    EXPECT_FALSE(scene->isScheduled("PlayPanZi")) << "an area net's chain shows no plate";
}

TEST_F(PlaySceneTest, LaserHitsEachFishOnceUpToItsLimitAndIsChargedWhenItLeaves) {
    FishCatch::chanceSource = &never;
    // A level-1 laser (limit 4) flying right along a row of six fish.
    for (int i = 0; i < 6; ++i) addFish(3, Vec2(400 + 100.0f * i, 300), 20);
    // The bullet is held by a RefPtr because it leaves its seat's list during the run and its
    // counters are read afterwards. At 20 a frame it needs 5 frames from one fish to the next, and
    // 60 frames carry it 1200 to the right.
    tide::RefPtr<Bullet> laser(addBullet(25, Vec2(330, 300), 4, 5, Vec2(20, 0)));
    driver.step(60);
    EXPECT_TRUE(laser->spent);
    EXPECT_EQ(laser->hits, 4) << "three catch attempts, then the limit";
    EXPECT_EQ(laser->hitFish.size(), 4u);
    EXPECT_EQ(file("quzer.txt"), 10000 - 10 * 4) << "cost times hits once it left the screen";
    EXPECT_EQ(PlayStats::current().skillNets, 1);
    EXPECT_EQ(PlayStats::current().skillFish, 3);
    EXPECT_TRUE(weapon()->seatBullets[4].empty());
}

TEST_F(PlaySceneTest, AreaNetCostsAMultiplierPlusOnePerFishUpToTheLimit) {
    FishCatch::chanceSource = &never;
    // With the chance at 0 the fish survive and pay nothing, so the balance shows the charges
    // alone: 10 x (0 + 1) here, then 10 x (2 + 1), then 40 where the limit of 4 holds. It runs
    // 9990, 9960, 9920.
    scene->getNets()->addNet(20, Vec2(200, 300), 5, 4, -1);
    driver.step();
    EXPECT_EQ(file("quzer.txt"), 10000 - 10) << "an empty landing costs one multiplier";
    for (int i = 0; i < 2; ++i) addFish(3, Vec2(500 + 10.0f * i, 300));
    scene->getNets()->addNet(20, Vec2(500, 300), 5, 4, -1);
    driver.step();
    EXPECT_EQ(file("quzer.txt"), 10000 - 10 - 30);
    for (int i = 0; i < 8; ++i) addFish(3, Vec2(800 + 5.0f * i, 300));
    FishingNet* net = scene->getNets()->addNet(20, Vec2(800, 300), 5, 4, -1);
    driver.step();
    EXPECT_EQ(net->hits, 4) << "the level-1 limit";
    EXPECT_EQ(file("quzer.txt"), 10000 - 10 - 30 - 40);
    EXPECT_EQ(PlayStats::current().skillNets, 3);
    EXPECT_EQ(PlayStats::current().skillFish, 0 + 2 + 3)
        << "the fish tried, the charge's + 1 apart";
    setFile("quzer.txt", 15);
    // The eight fish still stand there, so the charge would again be 40. With 15 left the balance
    // stops at 0 and does not go negative.
    scene->getNets()->addNet(20, Vec2(800, 300), 5, 4, -1);
    driver.step();
    EXPECT_EQ(file("quzer.txt"), 0) << "a shot dearer than the balance takes the balance";
}

TEST_F(PlaySceneTest, AFishCaughtByAnEarlierSeatIsNotPaidAgainByALaterOne) {
    GameScene::bRobotPos[1] = true;
    CannonLayer::RobotMoney[1] = 0;
    Fish* fish = addFish(9, Vec2(500, 300));
    // Both bullets lie on the fish in the same step, so the order in which seats are handled
    // decides. Seat 1 comes first and its payout goes to RobotMoney[1], not to the balance file.
    addBullet(3, Vec2(500, 300), 1, 3);
    addBullet(5, Vec2(500, 300), 4, 5);
    driver.step();
    EXPECT_TRUE(fish->dead);
    EXPECT_EQ(fish->catcherSeat, 1);
    EXPECT_EQ(CannonLayer::RobotMoney[1], 5 * 4);
    EXPECT_EQ(file("quzer.txt"), 10000) << "the player's bullet neither caught nor paid it";
    EXPECT_EQ(weapon()->seatBullets[4].size(), 1u) << "and flies on";
    // The seat flag is static and the PlaySceneTest destructor does not reset it, so it is put
    // back here for the tests that follow.
    GameScene::bRobotPos[1] = false;
}

TEST_F(PlaySceneTest, HelpAndGiftOpenTheAnnouncementAndServicePanelsAndBossTimesATicker) {
    scene->GameHelp();
    scene->GameLipin();
    std::vector<RightGG*> announcements;
    std::vector<RightGY*> service;
    deepshot::test::collect(scene, &announcements);
    deepshot::test::collect(scene, &service);
    ASSERT_EQ(announcements.size(), 1u);
    ASSERT_EQ(service.size(), 1u);
    EXPECT_EQ(announcements[0]->getLocalZOrder(), 1000);
    EXPECT_EQ(service[0]->getLocalZOrder(), 1000);
    ASSERT_TRUE(scene->getFishLayer()->noticeFactory);
    // The factory is called directly instead of waiting for a boss. The ticker it returns has no
    // parent here, so the RefPtr keeps it alive for the check.
    tide::RefPtr<tide::Node> ticker(scene->getFishLayer()->noticeFactory(1));
    EXPECT_NE(dynamic_cast<Gonggao*>(ticker.get()), nullptr);
}

TEST_F(PlaySceneTest, ARedeemCodeInTheRoomPaysThroughTheStation) {
    setFile("quzer.txt", 10000);
    RightDHM* redeem = RightDHM::create(2);
    scene->addChild(redeem, 1000);
    // The success handler is called directly with the result of a redeemed code. A positive number
    // is added as coins, while 0 stands for a pack, so the balance goes from 10000 to 22345 and
    // then to 82345.
    redeem->duihuan_suc(12345);
    EXPECT_EQ(file("quzer.txt"), 10000 + 12345);
    redeem->duihuan_suc(0);
    EXPECT_EQ(file("quzer.txt"), 10000 + 12345 + 60000) << "item 0's pack";
}

}  // namespace
