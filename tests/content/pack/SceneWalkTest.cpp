// Runs the game's scenes headless with the generated pack as the asset folder and fails on any
// picture or sprite frame that the code asks for and the pack lacks. It walks what exists of the
// game: start-up, the start screen, the hall, entering and leaving a room of every room sheet,
// a match from the hall's match page to its results, and a duel from the duel page to its
// results. New scenes join the walk as they arrive.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PackFixture.h"
#include "PackGameTest.h"

#include "account/GameBegin.h"
#include "account/Gonggao.h"
#include "account/RightDHM.h"
#include "account/RightGG.h"
#include "account/RightGY.h"
#include "account/SignAcount.h"
#include "app/GameClock.h"
#include "app/GameEvents.h"
#include "app/LoadRes1.h"
#include "app/LoadRes2.h"
#include "app/Loading.h"
#include "app/LogoLayer.h"
#include "app/Random.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "fish/Fish.h"
#include "fish/FishLayer.h"
#include "game/AllRobot.h"
#include "game/CannonLayer.h"
#include "game/GameScene.h"
#include "game/MatchPlayer.h"
#include "game/MatchPlayer1.h"
#include "game/MissionSuc.h"
#include "game/Paytable.h"
#include "hall/HallBase.h"
#include "hall/HallBisai.h"
#include "hall/HallDuizhan.h"
#include "shop/Gongxi.h"
#include "shop/LvUp.h"
#include "support/GameFixture.h"
#include "tide/backend/ScreenshotCapture.h"
#include "tide/core/Director.h"
#include "tide/resources/MissingAssets.h"
#include "tide/resources/TextureCache.h"
#include "tide/scene/MenuItem.h"

using deepshot::test::runningLayer;

namespace {

using Kind = tide::MissingAssets::Kind;

// The names of one kind that lookups missed, one a line.
std::string missing(bool particles) {
    std::string all;
    for (const auto& m : tide::MissingAssets::list()) {
        if ((m.kind == Kind::Particle) != particles) continue;
        all += (m.kind == Kind::File       ? "file "
                : m.kind == Kind::Particle ? "particle "
                                           : "frame ") +
               m.name + "\n";
    }
    return all;
}

// Pictures must all be there. Particle files count once the pack has a particle generator
// (particles.txt in the manifest); until then a miss is only reported.
void expectNothingMissing(const std::string& where) {
    EXPECT_EQ(missing(false), "") << where;
    const std::string particles = missing(true);
    if (!packtest::manifest().ofType(content::AssetType::Particle).empty())
        EXPECT_EQ(particles, "") << where;
    else if (!particles.empty())
        std::printf("note: the pack has no particle files yet; %s asked for:\n%s", where.c_str(),
                    particles.c_str());
    tide::MissingAssets::clear();  // each stage reports its own misses
}

// The walks from the logo take the same way on every run: the start-up's random numbers and the
// day's clock (missions, online timer, daily rewards) come from the test, not from the moment
// the test happens to run.
class SceneWalk : public PackGameTest {
  protected:
    SceneWalk() {
        LogoLayer::seedFromClock = false;
        Random::seed(11);
        GameClock::fake(kNoonUtc);
    }
    static constexpr int kNoonUtc = 1798977600;  // 2027-01-03 12:00:00 UTC
};

}  // namespace

TEST_F(SceneWalk, StartUpHallAndEveryRoomFindAllTheirPictures) {
    director()->runWithScene(LogoLayer::createScene());
    driver.step();
    ASSERT_TRUE(runUntil<GameBegin>(30));
    expectNothingMissing("start-up and the start screen");

    runningLayer<GameBegin>(director())->goXiuxian();
    ASSERT_TRUE(runUntil<HallBase>(30));
    expectNothingMissing("the hall");

    // One room of each fish sheet: room numbers 0 (the default sheet), 1, 2 and 11.
    for (int room : {0, 1, 2, 11}) {
        HallBase::RoomType = room;
        director()->replaceScene(LoadRes1::createScene());
        ASSERT_TRUE(runUntil<GameScene>(600)) << "room " << room;
        driver.step(5);
        expectNothingMissing("entering room " + std::to_string(room));
        // The paytable, through its button in the right-hand menu.
        std::vector<tide::MenuItem*> items;
        deepshot::test::collect(director()->getRunningScene(), &items);
        auto paytable = std::find_if(items.begin(), items.end(), [](tide::MenuItem* item) {
            return item->getName() == GameScene::kPaytableName;
        });
        ASSERT_NE(paytable, items.end()) << "room " << room;
        (*paytable)->activate();
        driver.step(20);
        ASSERT_NE(runningLayer<GameScene>(director())->getChildByTag(Paytable::kTag), nullptr);
        expectNothingMissing("the paytable of room " + std::to_string(room));
        Paytable::close(runningLayer<GameScene>(director()));
        director()->replaceScene(LoadRes2::createScene());
        ASSERT_TRUE(runUntil<HallBase>(600)) << "leaving room " << room;
        expectNothingMissing("leaving room " + std::to_string(room));
    }
}

// The hall's match page, the lobby, a match with its scoreboard and warning, and its results with
// the wheel offer.
TEST_F(SceneWalk, TheMatchPageLobbyMatchAndResultsFindAllTheirPictures) {
    StaticFunc::getInstance()->setFileData("quzer.txt", 20000);
    ASSERT_TRUE(enterHallAsGuest());
    tide::MissingAssets::clear();
    GameEvents::dispatchNumber(GameEvents::HALLSCENE, 3);
    driver.step(40);
    expectNothingMissing("the hall's match page");
    MatchPlayer::loadSource = [](const std::string& file, MatchPlayer::LoadDone done) {
        done(tide::TextureCache::getInstance()->addImage(file));
    };
    runningLayer<HallBase>(director())->getMatchPage()->enterRoom(0);
    ASSERT_TRUE(runUntil<MatchPlayer>(3));
    driver.step(60);
    expectNothingMissing("the match lobby");
    ASSERT_TRUE(runUntil<GameScene>(60 * 40));
    MatchPlayer::loadSource = nullptr;
    GameScene* scene = runningLayer<GameScene>(director());
    driver.step(60 * 6);
    for (int i = 0; i < GameScene::kMatchSeconds - 61; ++i) scene->updateBossTime(1);
    driver.step(30);
    expectNothingMissing("the match and its last minute");
    StaticFunc::getInstance()->setFileData("quzer.txt", 1);  // a heavy loss: the wheel is offered
    AllRobot::myrank = 2;
    scene->getCannonLayer()->ShowMatchOver();
    driver.stepUntil([&] { return scene->getChildByTag(CannonLayer::kResultsTag) != nullptr; },
                     60 * 8);
    ASSERT_NE(scene->getChildByTag(CannonLayer::kResultsTag), nullptr);
    scene->getCannonLayer()->tishizuanpan();
    driver.step(10);
    expectNothingMissing("the match results and the wheel offer");
}

// The hall's duel page, the duel lobby, a duel with its two cannons, scoreboard, chips and clock,
// and its results. With DEEPSHOT_SHOT_DIR set, the lobby, the duel and its results are kept
// there as pictures to look at.
TEST_F(SceneWalk, TheDuelPageLobbyDuelAndResultsFindAllTheirPictures) {
    auto keepShot = [](const std::string& name) {
        const char* dir = std::getenv("DEEPSHOT_SHOT_DIR");
        if (dir && *dir) {
            EXPECT_TRUE(tide::ScreenshotCapture::saveRunningScene(dir + ("/" + name)));
        }
    };
    StaticFunc::getInstance()->setFileData("quzer.txt", 60000);
    ASSERT_TRUE(enterHallAsGuest());
    tide::MissingAssets::clear();
    Random::seed(5);
    GameEvents::dispatchNumber(GameEvents::HALLSCENE, 4);
    driver.step(40);
    expectNothingMissing("the hall's duel page");
    MatchPlayer::loadSource = [](const std::string& file, MatchPlayer::LoadDone done) {
        done(tide::TextureCache::getInstance()->addImage(file));
    };
    runningLayer<HallBase>(director())->getDuelPage()->speedEnterRoom();
    ASSERT_TRUE(runUntil<MatchPlayer1>(3));
    driver.step(60);
    expectNothingMissing("the duel lobby");
    keepShot("duel-lobby.png");
    ASSERT_TRUE(runUntil<GameScene>(60 * 40));
    MatchPlayer::loadSource = nullptr;
    GameScene* scene = runningLayer<GameScene>(director());
    ASSERT_EQ(HallBase::RoomType, 61);  // 60000 coins: the 20K room
    ASSERT_TRUE(driver.stepUntil([&] { return scene->isPlaying(); }, 60 * 5));
    // Twenty seconds of play, the player firing up and to the left.
    const tide::Vec2 aim(director()->getVisibleSize().width * 0.3f,
                         director()->getVisibleSize().height * 0.75f);
    // A touch counts on every second frame only.
    for (int tries = 0; tries < 4 && !scene->isFingerDown(); ++tries) {
        driver.touchEnded(aim);
        driver.touchBegan(aim);
        driver.step();
    }
    ASSERT_TRUE(scene->isFingerDown());
    driver.step(60 * 20);
    driver.touchEnded(aim);
    driver.step(30);
    EXPECT_TRUE(scene->areStakesPaid());
    expectNothingMissing("the duel");
    keepShot("duel-mid.png");
    // The last minute's warning comes and goes, the player pulls ahead, and the clock runs out.
    while (scene->onlineSeconds > GameScene::kWarningSeconds) scene->updateDuiZhanTime(1);
    driver.step(60 * 6);
    GameScene::dz_jiafen(0, static_cast<int>(GameScene::dz_jfb_num[1] + 1000));
    while (!scene->isGameOver()) scene->updateDuiZhanTime(1);
    const int coinsAtEnd = StaticFunc::getInstance()->getFileData("quzer.txt");
    ASSERT_TRUE(driver.stepUntil(
        [&] { return scene->getChildByTag(CannonLayer::kResultsTag) != nullptr; }, 60 * 8));
    driver.step(60);
    EXPECT_EQ(StaticFunc::getInstance()->getFileData("quzer.txt"), coinsAtEnd + 40000);
    expectNothingMissing("the duel results");
    keepShot("duel-results.png");
}

TEST_F(SceneWalk, ThePopUpsOverTheHallFindAllTheirPictures) {
    director()->runWithScene(LogoLayer::createScene());
    driver.step();
    ASSERT_TRUE(runUntil<GameBegin>(30));
    tide::MissingAssets::clear();
    GameBegin* begin = runningLayer<GameBegin>(director());
    begin->openAccountForm();
    begin->addChild(SignAcount::create(), 1000);
    driver.step(3);
    expectNothingMissing("the login and registration forms");
    begin->goXiuxian();
    ASSERT_TRUE(runUntil<HallBase>(30));
    expectNothingMissing("the hall with the profile pop-up");
    tide::Node* hall = runningLayer<HallBase>(director());
    hall->addChild(RightGG::create(), 1000);
    PlayerPrefs::setInt("gonggao_version", 1);
    PlayerPrefs::setString("gg_content", "one#two");
    hall->addChild(RightGG::create(), 1000);
    hall->addChild(RightGY::create(), 1000);
    hall->addChild(RightDHM::create(1), 1000);
    hall->addChild(Gonggao::create(1), 1000);
    hall->addChild(Gonggao::create(3), 1000);
    driver.step(3);
    expectNothingMissing("announcements, service panel, redeem codes and ticker");
    for (int kind : {1, 2, 3, 4, 7, 8}) {
        hall->addChild(Gongxi::create(kind, "Well caught!"), 1000);
        driver.step(3);
        expectNothingMissing("message pop-up of kind " + std::to_string(kind));
    }
    for (int kind : {1, 2, 3}) {
        hall->addChild(LvUp::create(kind, 5, 250, 25), 1000);
        driver.step(3);
        expectNothingMissing("level-up pop-up of kind " + std::to_string(kind));
    }
    for (int kind : {0, 1}) {
        hall->addChild(Loading::create(kind), 1000);
        driver.step(3);
        expectNothingMissing("waiting overlay of kind " + std::to_string(kind));
    }
}

TEST_F(SceneWalk, TheUnlockingScreensAndARoomWithEverySkillFindAllTheirPictures) {
    ASSERT_TRUE(enterHallAsGuest());
    tide::MissingAssets::clear();
    runningLayer<HallBase>(director())->unlock();
    driver.step(30);
    expectNothingMissing("the multiplier unlocking screen");
    runningLayer<HallBase>(director())->jineng();
    driver.step(30);
    expectNothingMissing("the skill-cannon screen");

    PlayerPrefs::setInt("player_vip", 1);
    StaticFunc::getInstance()->setFileData("quzopl.txt", 500);
    HallBase::RoomType = 0;
    director()->replaceScene(LoadRes1::createScene());
    ASSERT_TRUE(runUntil<GameScene>(600));
    driver.step(40);
    tide::MissingAssets::clear();
    GameScene* scene = runningLayer<GameScene>(director());
    CannonLayer* station = scene->getCannonLayer();
    station->menuDingping(nullptr);
    station->menuJiasu(nullptr);
    station->menuSuoding(nullptr);
    driver.step(30);
    expectNothingMissing("freeze, speed-up and lock");
    // The skill cannons one after the other: each must be down before the next goes up.
    using Press = void (CannonLayer::*)(tide::Ref*);
    for (Press press :
         {&CannonLayer::menuFanWei, &CannonLayer::menuVipPao, &CannonLayer::menuJiGuang}) {
        ASSERT_TRUE(driver.stepUntil([&] { return !station->anySkillCannonUp(); }, 60 * 30));
        (station->*press)(nullptr);
        EXPECT_TRUE(station->anySkillCannonUp());
        station->shootTo(tide::Vec2(500, 400), -1);
        driver.step(30);
        expectNothingMissing("a skill cannon and its shot");
    }
    GameEvents::dispatch(GameEvents::BEGINDOUBLETIME);
    driver.step(60 * 6);
    expectNothingMissing("double time and its countdown");
    for (int i = 0; i < 4; ++i) {
        scene->plateAmount = 120;
        scene->plateFactor = 3;
        scene->PlayPanZi(0);
        driver.step(3);
    }
    GameEvents::dispatch(GameEvents::SHAKESELF);
    scene->addChild(MissionSuc::create(1), 1000);
    scene->addChild(MissionSuc::create(92), 1000);
    driver.step(10);
    expectNothingMissing("the prize plate, the missions and their success pop-ups");
}
