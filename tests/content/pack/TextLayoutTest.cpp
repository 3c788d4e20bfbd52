// Every screen and pop-up in every shipped language, with the generated pack: no label's text is
// wider than its box (the width it wraps to, else the picture it sits on) and none leaves the
// screen. A failure names the screen, the message key (or the text, for one no key holds) and
// both widths. With DEEPSHOT_SHOT_DIR set, each screen is kept there as a picture to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "PackFixture.h"
#include "PackGameTest.h"

#include "../../../tools/datagen/messages/Languages.h"
#include "account/GameBegin.h"
#include "account/RightDHM.h"
#include "account/RightGG.h"
#include "account/SignAcount.h"
#include "app/GameClock.h"
#include "app/GameEvents.h"
#include "app/LoadRes1.h"
#include "app/LoadRes2.h"
#include "app/Loading.h"
#include "app/LogoLayer.h"
#include "app/Random.h"
#include "app/SandboxStore.h"
#include "data/GameData.h"
#include "data/Language.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "game/CannonLayer.h"
#include "game/GameScene.h"
#include "game/MatchPlayer.h"
#include "game/MatchPlayer1.h"
#include "game/Paytable.h"
#include "hall/HallBase.h"
#include "hall/HallBisai.h"
#include "hall/HallDuizhan.h"
#include "hall/HallPanels.h"
#include "shop/Bag.h"
#include "shop/FreeGold.h"
#include "shop/Gongxi.h"
#include "shop/LoginReward.h"
#include "shop/Shop.h"
#include "shop/ShopCredit.h"
#include "shop/VIPPower.h"
#include "shop/Zhanji.h"
#include "support/GameFixture.h"
#include "tide/backend/ScreenshotCapture.h"
#include "tide/core/Director.h"
#include "tide/resources/Plist.h"
#include "tide/resources/TextureCache.h"
#include "tide/scene/ClippingNode.h"
#include "tide/scene/Label.h"
#include "tide/scene/Layer.h"
#include "tide/scene/Scene.h"
#include "tide/ui/PageView.h"
#include "tide/ui/ScrollView.h"

using deepshot::test::collect;
using deepshot::test::runningLayer;
using tide::Node;
using tide::Rect;

namespace {

Rect sceneBox(const Node* node) {
    return node->getNodeToWorldTransform().apply(Rect(tide::Vec2(0, 0), node->getContentSize()));
}

bool shown(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible() || node->getScaleX() == 0 || node->getScaleY() == 0) return false;
    return true;
}

// Text under a clipping node or in a scrolling view is meant to pass out of sight (the ticker,
// a list's far rows): only what it is clipped to is seen.
bool clippedOrScrolling(const Node* node) {
    for (const Node* n = node->getParent(); n; n = n->getParent())
        if (dynamic_cast<const tide::ClippingNode*>(n) ||
            dynamic_cast<const tide::ui::ScrollView*>(n) ||
            dynamic_cast<const tide::ui::PageView*>(n))
            return true;
    return false;
}

// The picture a label without a width of its own is drawn on: the nearest parent that has a
// size and is not a whole layer or scene.
const Node* boxOf(const tide::Label* label) {
    for (const Node* n = label->getParent(); n; n = n->getParent()) {
        if (dynamic_cast<const tide::Layer*>(n) || dynamic_cast<const tide::Scene*>(n))
            return nullptr;
        if (n->getContentSize().width > 1) return n;
    }
    return nullptr;
}

// The message key whose text, or one of whose '#'-separated lines, the label shows in the
// current language; the text itself in quotes where no message holds it.
std::string keyOf(const std::string& text) {
    tide::ValueMap table = tide::readPlistFile(packtest::kAssetsDir + "/gameinfo.plist");
    if (Language::current() != content::kReferenceLanguage) {
        for (const auto& [key, value] : tide::readPlistFile(
                 packtest::kAssetsDir + "/" + content::translationTablePath(Language::current())))
            table[key] = value;
    }
    for (const auto& [key, value] : table) {
        const std::string message = value.asString();
        if (message == text) return key;
        for (size_t start = 0; start <= message.size();) {
            size_t end = message.find('#', start);
            if (end == std::string::npos) end = message.size();
            if (message.substr(start, end - start) == text) return key;
            start = end + 1;
        }
    }
    return "\"" + text + "\"";
}

class TextLayout : public PackGameTest, public ::testing::WithParamInterface<std::string> {
  protected:
    TextLayout() {
        LogoLayer::seedFromClock = false;
        Random::seed(11);
        GameClock::fake(1798977600);  // 2027-01-03 12:00:00 UTC
        Language::set(GetParam());
        // As the game has it: the language's own pictures ahead of the shared ones. (A run
        // shows one language: the suite runs each test in a process of its own.)
        if (GetParam() != content::kReferenceLanguage)
            tide::FileUtils::getInstance()->addSearchPath(
                packtest::kAssetsDir + "/" + content::translatedPicturesFolder(GetParam()), true);
    }
    ~TextLayout() override { Language::set(content::kReferenceLanguage); }

    // Every shown label of the running scene against its box and the screen.
    void check(const std::string& screen) {
        keepShot(screen);
        const tide::Size screenSize = director()->getVisibleSize();
        std::vector<tide::Label*> labels;
        collect(director()->getRunningScene(), &labels);
        for (const tide::Label* label : labels) {
            if (label->getString().empty() || !shown(label) || clippedOrScrolling(label)) continue;
            const Rect drawn = sceneBox(label);
            const std::string where = screen + ": " + keyOf(label->getString());
            float boxWidth = 0;
            if (label->getDimensions().width > 0) {
                boxWidth = label->getDimensions().width *
                           (drawn.size.width / std::max(1.0f, label->getContentSize().width));
                float widest = 0;
                for (const auto& line : label->getLines())
                    widest = std::max(widest, line.rect.size.width);
                const float scale =
                    drawn.size.width / std::max(1.0f, label->getContentSize().width);
                EXPECT_LE(widest * scale, boxWidth + 1)
                    << where << " is " << widest * scale << " wide, its box " << boxWidth;
            } else if (const Node* box = boxOf(label)) {
                boxWidth = sceneBox(box).size.width;
                EXPECT_LE(drawn.size.width, boxWidth + 1)
                    << where << " is " << drawn.size.width << " wide, its box " << boxWidth;
            }
            // A panel parked wholly off screen (the match board slid out) shows nothing; text
            // cut by the screen's edge is a fault.
            const bool onScreen = drawn.getMaxX() > 0 && drawn.getMinX() < screenSize.width &&
                                  drawn.getMaxY() > 0 && drawn.getMinY() < screenSize.height;
            const bool whole = drawn.getMinX() >= -1 && drawn.getMaxX() <= screenSize.width + 1 &&
                               drawn.getMinY() >= -1 && drawn.getMaxY() <= screenSize.height + 1;
            EXPECT_TRUE(!onScreen || whole)
                << where << " (" << drawn.size.width << " wide) leaves the screen: x "
                << drawn.getMinX() << ".." << drawn.getMaxX() << ", y " << drawn.getMinY() << ".."
                << drawn.getMaxY();
        }
    }

    void keepShot(const std::string& screen) {
        const char* dir = std::getenv("DEEPSHOT_SHOT_DIR");
        if (!dir || !*dir) return;
        std::string name = GetParam() + "-" + screen + ".png";
        for (char& c : name)
            if (c == ' ' || c == '/') c = '_';
        EXPECT_TRUE(tide::ScreenshotCapture::saveRunningScene(std::string(dir) + "/" + name));
    }

    // Adds a pop-up over the running layer, lets it settle, checks and removes it.
    void checkPopUp(Node* host, Node* popUp, const std::string& screen) {
        ASSERT_NE(popUp, nullptr) << screen;
        host->addChild(popUp, 1000);
        driver.step(30);
        check(screen);
        popUp->removeFromParent();
        driver.step();
    }
};

TEST_P(TextLayout, StartScreenHallAndItsPopUps) {
    director()->runWithScene(LogoLayer::createScene());
    driver.step();
    ASSERT_TRUE(runUntil<GameBegin>(30));
    driver.step(30);
    check("start screen");
    GameBegin* begin = runningLayer<GameBegin>(director());
    begin->openAccountForm();
    driver.step(30);
    check("login form");
    begin->goXiuxian();
    ASSERT_TRUE(runUntil<HallBase>(30));
    driver.step(60);
    check("hall with the profile pop-up");
    HallBase* hall = runningLayer<HallBase>(director());
    hall->shezhi();
    driver.step(60);
    check("hall settings drop-down");
    hall->shezhi();
    driver.step(60);
    checkPopUp(hall, RightGG::create(), "announcements");
    checkPopUp(hall, RightDHM::create(1), "redeem code");
    checkPopUp(hall, Loading::create(1), "waiting overlay");
    checkPopUp(hall, Shop::create(1, false), "shop");
    checkPopUp(hall, Shop::create(1, true), "shop at the diamonds");
    checkPopUp(hall, VIPPower::create(), "VIP privileges");
    checkPopUp(hall, FreeGold::create(), "free gold");
    checkPopUp(hall, LoginReward::create(1), "daily login reward");
    checkPopUp(hall, Bag::create(), "bag");
    checkPopUp(hall, Zhanji::create(), "battle record");
    for (int item : {1, ShopCredit::kVipPack, ShopCredit::kStarterPack})
        checkPopUp(hall, SandboxStore::create(item), "test store box " + std::to_string(item));
}

// Every message the message pop-up shows, its placeholders filled with six-digit numbers and a
// seven-character name (the longest the profile allows).
TEST_P(TextLayout, EveryMessageInTheMessagePopUp) {
    const std::vector<std::string> kPopUpMessages = {
        "check_order_13",    "dl_tishi_1",         "dl_tishi_2",         "dl_tishi_3",
        "zc_tishi_0",        "zc_tishi_1",         "zc_tishi_2",         "zc_tishi_3",
        "zc_tishi_4",        "init_feifa",         "denglu_success",     "paotaidi",
        "roomGao",           "gamehall_level_low", "gamehall_yubi_low",  "gamehall_zuanshi_low",
        "qiantaiduo",        "bushi_vip",          "jiesuo_dide",        "bisai_over",
        "bs_exit",           "fisheries_exit",     "frist_match_reward", "LingState0One",
        "duihuanchenggong",  "zuanpanwf",          "ZaiXianLingJiang",   "duihuan_success",
        "duihuan_success1",  "duihuan_shibai",     "duihuan_vip_no",     "goumai_chenggong",
        "goumai_chenggong1", "goumai_chenggong2",  "goumai_yiyuan",      "mf_tishi_0",
        "mf_tishi_1",        "mf_tishi_2",         "mf_tishi_3",         "mf_tishi_4",
        "mf_tishi_5",        "duihuan_denglu",     "denglu_yiling",      "hall_coming_soon",
        "store_none",        "pay_web_open",       "pay_web_error",
    };
    ASSERT_TRUE(enterHallAsGuest());
    HallBase* hall = runningLayer<HallBase>(director());
    const GameData* texts = GameData::sharedGameData();
    for (const std::string& key : kPopUpMessages) {
        std::string text = texts->stringFromKey(key);
        ASSERT_FALSE(text.empty()) << key;
        text = key == "init_feifa" ? texts->format(key, "Someone")
                                   : texts->format(key, 123456, 123456);
        if (texts->format(key, 123456) != text && key != "init_feifa")
            text = texts->format(key, 123456);
        checkPopUp(hall, Gongxi::create(3, text), "message pop-up " + key);
    }
}

// A room with its paytable open, then a match from its lobby to its results, and a duel.
TEST_P(TextLayout, RoomPaytableMatchAndDuel) {
    ASSERT_TRUE(enterHallAsGuest());
    HallBase::RoomType = 0;
    director()->replaceScene(LoadRes1::createScene());
    ASSERT_TRUE(runUntil<GameScene>(600));
    driver.step(30);
    check("room");
    GameScene* room = runningLayer<GameScene>(director());
    room->addChild(Paytable::create(0, 1, 1), 1000);
    driver.step(30);
    check("room with the paytable");

    StaticFunc::getInstance()->setFileData("quzer.txt", 20000);
    director()->replaceScene(LoadRes2::createScene());
    ASSERT_TRUE(runUntil<HallBase>(600));
    MatchPlayer::loadSource = [](const std::string& file, MatchPlayer::LoadDone done) {
        done(tide::TextureCache::getInstance()->addImage(file));
    };
    GameEvents::dispatchNumber(GameEvents::HALLSCENE, 3);
    driver.step(40);
    check("hall match page");
    runningLayer<HallBase>(director())->getMatchPage()->enterRoom(0);
    ASSERT_TRUE(runUntil<MatchPlayer>(3));
    driver.step(60 * 3);
    check("match lobby");
    ASSERT_TRUE(runUntil<GameScene>(60 * 40));
    GameScene* match = runningLayer<GameScene>(director());
    driver.step(60 * 3);
    check("match");
    match->getCannonLayer()->ShowMatchOver();
    ASSERT_TRUE(driver.stepUntil(
        [&] { return match->getChildByTag(CannonLayer::kResultsTag) != nullptr; }, 60 * 8));
    driver.step(60);
    check("match results");

    StaticFunc::getInstance()->setFileData("quzer.txt", 60000);
    director()->replaceScene(LoadRes2::createScene());
    ASSERT_TRUE(runUntil<HallBase>(600));
    GameEvents::dispatchNumber(GameEvents::HALLSCENE, 4);
    driver.step(40);
    check("hall duel page");
    runningLayer<HallBase>(director())->getDuelPage()->speedEnterRoom();
    ASSERT_TRUE(runUntil<MatchPlayer1>(3));
    driver.step(60);
    check("duel lobby");
    ASSERT_TRUE(runUntil<GameScene>(60 * 40));
    MatchPlayer::loadSource = nullptr;
    driver.step(60 * 3);
    check("duel");
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, TextLayout, ::testing::Values("en", "zh-Hans", "de"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
