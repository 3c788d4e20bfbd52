/*
 * Checks the announcement pop-up, the hall that opens it, the running ticker line and the service
 * panel against a started game. The fixture starts the game with its pack and puts an empty scene
 * on stage, to which the tests add their layers. Input arrives through stored preferences, a
 * loopback server's reply or seeded random numbers. Results are read back from the node tree, by
 * node type and name or by position in a rich text line.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "account/Gonggao.h"
#include "account/RightGG.h"
#include "account/RightGY.h"
#include "app/Random.h"
#include "data/GameData.h"
#include "data/PlayerPrefs.h"
#include "game/PlayStats.h"
#include "hall/HallBase.h"
#include "support/AccountServer.h"
#include "support/GameFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/PackStartUp.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerTouch.h"
#include "tide/resources/FileUtils.h"
#include "tide/scene/Label.h"
#include "tide/scene/RichText.h"
#include "tide/scene/Scene.h"
#include "tide/scene/Sprite.h"
#include "tide/services/Settings.h"

using deepshot::test::collect;

namespace {

class AnnouncementTest : public GameTest {
  protected:
    AnnouncementTest() {
        deepshot::test::startUpWithPack(driver);
        scene = tide::Scene::create();
        director()->replaceScene(scene);
        driver.step();
    }
    // The settings are a process-wide singleton, so a server address set by one test would
    // otherwise reach the next.
    ~AnnouncementTest() override { tide::Settings::getInstance()->reset(); }

    // Gathers the labels below root and keeps those with the given node name; the name is not the
    // displayed text.
    std::vector<tide::Label*> labels(tide::Node* root, const std::string& name) {
        std::vector<tide::Label*> all, named;
        collect(root, &all);
        for (tide::Label* l : all)
            if (l->getName() == name) named.push_back(l);
        return named;
    }
    // at() throws when the line has fewer elements, and an element that is not text yields a
    // marker, so a wrong layout shows up as a failed comparison and not as a null pointer.
    std::string text(const tide::RichText* line, size_t i) {
        auto* t = dynamic_cast<tide::RichElementText*>(line->getElements().at(i).get());
        return t ? t->getText() : "<not text>";
    }

    tide::Scene* scene = nullptr;
};

TEST_F(AnnouncementTest, PopUpShowsTheStoredTitleAndItsNonEmptyLines) {
    RightGG* none = RightGG::create();
    scene->addChild(none, 1000);
    EXPECT_EQ(labels(none, "zanwugonggao").size(), 1u) << "nothing stored yet";
    none->removeFromParent();

    PlayerPrefs::setInt("gonggao_version", 4);
    PlayerPrefs::setString("gg_title", "%s%n Spring tide");
    // Splitting at '#' gives five pieces, of which the first, third and last are empty. Only the
    // two with text may become lines.
    PlayerPrefs::setString("gg_content", "#Bosses at noon##Double gold at night#");
    RightGG* popup = RightGG::create();
    scene->addChild(popup, 1000);
    ASSERT_EQ(labels(popup, "title").size(), 1u);
    EXPECT_EQ(labels(popup, "title")[0]->getString(), "%s%n Spring tide") << "text, not a format";
    const auto lines = labels(popup, "line");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->getString(), "Bosses at noon");
    EXPECT_EQ(lines[1]->getString(), "Double gold at night");
    const float h = lines[0]->getParent()->getContentSize().height;
    EXPECT_FLOAT_EQ(lines[0]->getPositionY(), h * 0.7f);
    // The second line sits one step of 0.08 below the first, at 0.62 of the height. Counting the
    // empty piece between them would push it lower.
    EXPECT_FLOAT_EQ(lines[1]->getPositionY(), h * (0.7f - 0.08f)) << "consecutive indices";
    EXPECT_TRUE(labels(popup, "zanwugonggao").empty());
}

TEST_F(AnnouncementTest, ANewerAnnouncementOpensInTheHallByItself) {
    deepshot::test::LoopbackHttpServer server;
    server.server().Get("/yuenan/melq/gugeeng/v1.0.0/gonggao.php", [](const httplib::Request&,
                                                                      httplib::Response& res) {
        // The reply holds title, content and version, separated by '-'. Version 7 is above the
        // stored 6, which makes the announcement new.
        res.set_content("Spring tide-Bosses at noon#Gold at night-7", "text/plain");
    });
    // Has to be set before the hall scene is created, so that its request goes to the loopback
    // server.
    tide::Settings::getInstance()->set("game_data_server", server.baseUrl());
    PlayerPrefs::setInt("firstdjuese", 1);
    PlayerPrefs::setInt("LoginDays", 1);
    PlayerPrefs::setInt("gonggao_version", 6);
    PlayStats::reset();
    director()->replaceScene(HallBase::createScene(1));
    driver.step(2);
    ASSERT_TRUE(deepshot::test::waitForReplies(driver));
    std::vector<RightGG*> shown;
    collect(director()->getRunningScene(), &shown);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(labels(shown[0], "line").size(), 2u);
    EXPECT_EQ(PlayStats::current().announcements, 1);
}

TEST_F(AnnouncementTest, TickerShowsOneLevelRowAndLeavesAfterOneCrossing) {
    // The seed decides the level, so the loop asks only that the level is in range and that the
    // texts in the line belong to it.
    for (long seed : {1L, 2L, 3L, 4L, 5L}) {
        Random::seed(seed);
        Gonggao* ticker = Gonggao::create(1);
        const int level = ticker->getLevel();
        ASSERT_GE(level, 1);
        ASSERT_LE(level, 4);
        const tide::RichText* line = ticker->getLine();
        ASSERT_EQ(line->getElements().size(), 8u);
        EXPECT_EQ(text(line, 5), Gonggao::levelRow(level).coins) << seed;
        EXPECT_EQ(text(line, 7), Gonggao::levelRow(level).diamonds) << seed;
        EXPECT_EQ(text(line, 2), GameData::sharedGameData()->stringFromKey("gonggao_balx_" +
                                                                           std::to_string(level)));
    }
    // The spaces around the numbers are part of the expected texts.
    const struct {
        const char* coins;
        const char* diamonds;
        tide::Color3B colour;
    } rows[4] = {{"  30000  ", "  500  ", tide::Color3B(0, 255, 0)},
                 {"  200000  ", "  2000  ", tide::Color3B(107, 138, 246)},
                 {"  300000  ", "  3000  ", tide::Color3B(163, 75, 177)},
                 {"  600000  ", "  6000  ", tide::Color3B(255, 168, 45)}};
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE(level);
        EXPECT_STREQ(Gonggao::levelRow(level).coins, rows[level - 1].coins);
        EXPECT_STREQ(Gonggao::levelRow(level).diamonds, rows[level - 1].diamonds);
        EXPECT_EQ(Gonggao::levelRow(level).colour, rows[level - 1].colour);
    }
    // Draws run from 0 to 2147483647 and fall into four equal ranges of 536870912. The pairs sit
    // on both sides of the borders: 536870911 is still level 1, 536870912 is level 2, and
    // 1610612736, three ranges up, is level 4.
    const std::pair<long, int> draws[] = {{0, 1},          {536870911L, 1}, {536870912L, 2},
                                          {1073741823L, 2}, {1073741824L, 3}, {1610612736L, 4},
                                          {2147483647L, 4}};
    for (const auto& [raw, level] : draws) EXPECT_EQ(Gonggao::levelForDraw(raw), level) << raw;
    EXPECT_EQ(Gonggao::nameForDraw(2147483647L), 2998);

    // The ticker takes itself off the scene at the end, so this reference keeps it alive for the
    // last getParent().
    tide::RefPtr<Gonggao> hunt(Gonggao::create(3));
    ASSERT_EQ(hunt->getLine()->getElements().size(), 2u);
    EXPECT_EQ(text(hunt->getLine(), 1), GameData::sharedGameData()->stringFromKey("gonggao_zkh_6"));
    EXPECT_FALSE(text(hunt->getLine(), 0).empty()) << "a name from the list";
    scene->addChild(hunt.get(), 100);
    const float start = hunt->getLine()->getPositionX();
    // At 60 steps a second a 15 s crossing takes 900 steps: after 880 the ticker is still there,
    // after 910 it is gone.
    driver.step(880);
    EXPECT_EQ(hunt->getParent(), scene);
    EXPECT_LT(hunt->getLine()->getPositionX(), start);
    driver.step(30);
    EXPECT_EQ(hunt->getParent(), nullptr) << "gone after one 15 s crossing";
}

TEST_F(AnnouncementTest, ServicePanelSwallowsTouchesAndCloses) {
    int below = 0;
    auto* listener = tide::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&below](tide::Touch*, tide::Event*) {
        ++below;
        return true;
    };
    // The listener has the scene's own priority, and the panel is a child drawn above it. The
    // panel therefore gets the touch first, and a count of 0 means that it let nothing through.
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    tide::RefPtr<RightGY> panel(RightGY::create());
    scene->addChild(panel.get(), 1000);
    driver.step(20);
    driver.tap(tide::Vec2(100, 100));
    EXPECT_EQ(below, 0);
    std::vector<tide::Sprite*> sprites;
    collect(panel.get(), &sprites);
    EXPECT_GE(sprites.size(), 3u) << "panel, title and text";
    // exit() detaches the panel; the RefPtr above keeps it valid for the check that follows.
    panel->exit();
    EXPECT_EQ(panel->getParent(), nullptr);
}

}  // namespace
