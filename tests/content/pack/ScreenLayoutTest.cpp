// The hall, a room and the level-up pop-up laid out with the generated pack at six window shapes
// (16:9, 4:3, 16:10, 21:9 and the tall 3:4 and 9:16) and after the window is resized during a
// room: every button stands inside the visible area, the hall's bottom row on its bar, the
// carousel keeps clear of the hall's bars, the
// lanterns hang clear of the counters and no two of a room's controls cover each other. With
// DEEPSHOT_SHOT_DIR set, each screen is kept there as a picture to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "PackGameTest.h"

#include "account/GameBegin.h"
#include "account/SignAcount.h"
#include "app/GameClock.h"
#include "app/GameEvents.h"
#include "app/LoadRes1.h"
#include "app/LoadRes2.h"
#include "app/LogoLayer.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "game/BossMission.h"
#include "game/CannonLayer.h"
#include "game/GameScene.h"
#include "game/MatchPlayer.h"
#include "game/MatchRoom.h"
#include "game/Mission.h"
#include "hall/GameHallLayer1.h"
#include "hall/HallBase.h"
#include "hall/HallBisai.h"
#include "hall/HallDuizhan.h"
#include "hall/HallPage.h"
#include "hall/HallPanels.h"
#include "hall/HallRoom.h"
#include "hall/HallRoomNode.h"
#include "shop/Gongxi.h"
#include "shop/LvUp.h"
#include "shop/Zhanji.h"
#include "support/GameFixture.h"
#include "tide/backend/ScreenshotCapture.h"
#include "tide/core/Director.h"
#include "tide/resources/TextureCache.h"
#include "tide/scene/Label.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/ParticleSystem.h"
#include "tide/scene/Scene.h"
#include "tide/scene/Sprite.h"
#include "tide/ui/PageView.h"
#include "tide/ui/ScrollView.h"

using deepshot::test::collect;
using deepshot::test::runningLayer;
using tide::Node;
using tide::Rect;
using tide::Size;
using tide::Vec2;

namespace {

struct Shape {
    const char* name;
    Size window;
};

// Names the shape in the test's listing (the default prints the struct's bytes, a pointer among
// them).
void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.name;
}

const Shape kShapes[] = {
    {"1024x576", Size(1024, 576)},
    {"800x600", Size(800, 600)},
    {"1280x800", Size(1280, 800)},
    {"2560x1080", Size(2560, 1080)},
    {"600x800", Size(600, 800)},
    {"450x800", Size(450, 800)},
};

// A node's box in scene coordinates: its content rectangle through all its parents' transforms.
Rect sceneBox(const Node* node) {
    return node->getNodeToWorldTransform().apply(Rect(Vec2(0, 0), node->getContentSize()));
}

// What a panel node draws: the union of its shown parts (the node itself has no size).
Rect panelBox(const Node* panel) {
    Rect box = sceneBox(panel);
    for (const Node* part : panel->getChildren())
        if (part->isVisible() && part->getContentSize().width > 0)
            box = box.size.width > 0 ? box.unionWithRect(sceneBox(part)) : sceneBox(part);
    return box;
}

// The scrolling list or page view a node belongs to, if any (its other pages are meant to be
// off screen).
const Node* viewOf(const Node* item) {
    for (const Node* n = item; n; n = n->getParent())
        if (dynamic_cast<const tide::ui::ScrollView*>(n) ||
            dynamic_cast<const tide::ui::PageView*>(n))
            return n;
    return nullptr;
}

// Shown: it and every parent visible.
bool shown(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// Boxes that share more than a sliver (two pixels each way): touching edges are fine.
bool overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    const float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return w > 2 && h > 2;
}

// The room's buttons are round: a button is the circle in its box, a panel its box.
struct Shape2D {
    Rect box;
    bool round;
};

bool covers(const Shape2D& a, const Shape2D& b) {
    if (!overlap(a.box, b.box)) return false;
    if (!a.round && !b.round) return true;
    const Shape2D& circle = a.round ? a : b;
    const Shape2D& other = a.round ? b : a;
    const Vec2 c(circle.box.getMidX(), circle.box.getMidY());
    const float r = std::min(circle.box.size.width, circle.box.size.height) / 2 - 2;
    if (other.round) {
        const float r2 = std::min(other.box.size.width, other.box.size.height) / 2;
        const float dx = c.x - other.box.getMidX(), dy = c.y - other.box.getMidY();
        return dx * dx + dy * dy < (r + r2) * (r + r2);
    }
    const float nx = std::max(other.box.getMinX(), std::min(c.x, other.box.getMaxX()));
    const float ny = std::max(other.box.getMinY(), std::min(c.y, other.box.getMaxY()));
    return (c.x - nx) * (c.x - nx) + (c.y - ny) * (c.y - ny) < r * r;
}

bool inside(const Rect& box, const Rect& area) {
    return box.getMinX() >= area.getMinX() - 0.5f && box.getMinY() >= area.getMinY() - 0.5f &&
           box.getMaxX() <= area.getMaxX() + 0.5f && box.getMaxY() <= area.getMaxY() + 0.5f;
}

bool inside(const Rect& box, const Size& area) {
    return inside(box, Rect(Vec2(0, 0), area));
}

std::string describe(const Rect& r) {
    return "(" + std::to_string(int(r.getMinX())) + "," + std::to_string(int(r.getMinY())) + ")-(" +
           std::to_string(int(r.getMaxX())) + "," + std::to_string(int(r.getMaxY())) + ")";
}

std::string nameOf(const Node* node) {
    return node->getName().empty() ? describe(sceneBox(node)) : node->getName();
}

// The shown buttons of the running scene (the ones a player can press).
std::vector<tide::MenuItem*> shownButtons(tide::Director* director) {
    std::vector<tide::MenuItem*> all, kept;
    collect(director->getRunningScene(), &all);
    for (tide::MenuItem* item : all)
        if (shown(item) && item->getContentSize().width > 2) kept.push_back(item);
    return kept;
}

// What the hall's top bar shows: the player's plate (tag 1) and the two counters (tags 2, 3)
// with their icons, figures and "+" buttons.
std::vector<Node*> counterParts(Node* hall, std::initializer_list<int> tags = {1, 2, 3}) {
    std::vector<Node*> all, parts;
    for (int tag : tags) collect(hall->getChildByTag(tag), &all);
    for (Node* node : all)
        if (!dynamic_cast<tide::Menu*>(node) && shown(node) && node->getContentSize().width > 2)
            parts.push_back(node);
    return parts;
}

class ScreenLayout : public PackGameTest {
  protected:
    Size visible() const { return director()->getLayoutSize(); }

    std::string shape = "1024x576";  // the window's shape the pictures are named after

    void openHall() {
        director()->runWithScene(LogoLayer::createScene());
        ASSERT_TRUE(driver.stepUntil([this] { return runningLayer<GameBegin>(director()); }, 60));
        // A player with a profile who took today's reward: the hall opens without a pop-up.
        PlayerPrefs::setInt("firstdjuese", 1);
        PlayerPrefs::setInt("LoginDays", 1);
        PlayerPrefs::setInt("prevTime", GameClock::nextMidnightUtc8(GameClock::now()));
        HallPanels::forgetLastRequest();
        runningLayer<GameBegin>(director())->goXiuxian();
        ASSERT_TRUE(driver.stepUntil([this] { return runningLayer<HallBase>(director()); }, 60));
        driver.step(60);  // the carousel has slid into place
    }

    void enterRoom() {
        HallBase::chooseSingleRoom(0);
        GameScene::cGameType = 0;
        director()->replaceScene(LoadRes1::createScene());
        ASSERT_TRUE(driver.stepUntil(
            [this] {
                GameScene* scene = runningLayer<GameScene>(director());
                return scene && scene->isPlaying();
            },
            900));
        driver.step(10);
    }

    // The player gains a level in the room: the level-up pop-up's panel once it has grown.
    void gainALevel(GameScene* scene, Rect* panel) {
        scene->getCannonLayer()->addExperience(400);
        driver.step(20);
        std::vector<LvUp*> popups;
        collect(scene, &popups);
        ASSERT_EQ(popups.size(), 1u);
        Node* background = popups[0]->getChildByTag(LvUp::kBackgroundTag);
        ASSERT_NE(background, nullptr);
        *panel = sceneBox(background);
    }

    // A match (mode 1, bronze cup, on the right seat) or a duel (mode 2) from the hall, in play.
    void enterContest(int mode) {
        GameScene::cGameType = static_cast<int8_t>(mode);
        HallBase::RoomType = mode == 1 ? 90 : 61;
        HallBase::bs_moshi = mode;
        HallBase::sceneLowPao = mode == 1 ? 1 : 6;
        HallBase::sceneHighPao = mode == 1 ? 8 : 6;
        HallBase::player_pos = mode == 1 ? 1 : 0;
        director()->replaceScene(LoadRes1::createScene());
        driver.step();  // the loading screen replaces the scene before
        ASSERT_TRUE(driver.stepUntil(
            [this] {
                GameScene* scene = runningLayer<GameScene>(director());
                return scene && scene->isPlaying();
            },
            900));
    }

    // A big catch (anyone's, robots' too) shakes the whole room by up to 7 points for half a
    // second; the layout is measured where it stands still.
    void waitForAStillRoom() {
        GameScene* scene = runningLayer<GameScene>(director());
        if (!scene) return;
        ASSERT_TRUE(driver.stepUntil([scene] { return scene->getPosition() == Vec2(0, 0); }, 120))
            << "the room kept shaking";
    }

    void keepShot(const std::string& what) {
        const char* dir = std::getenv("DEEPSHOT_SHOT_DIR");
        if (!dir || !*dir) return;
        const std::string path = std::string(dir) + "/" + what + "-" + shape + ".png";
        EXPECT_TRUE(tide::ScreenshotCapture::saveRunningScene(path)) << path;
    }

    // Every shown button stands whole on screen, unless it is in a scrolling list or page view
    // and scrolled away (on another page), or it is the `drawer` (folded, only its tab shows).
    void expectButtonsOnScreen(const std::string& where, const Node* drawer = nullptr) {
        waitForAStillRoom();
        const Rect screen(Vec2(0, 0), visible());
        for (tide::MenuItem* item : shownButtons(director())) {
            const Node* view = viewOf(item);
            const Rect box = sceneBox(item);
            if (item == drawer || (view && !overlap(box, sceneBox(view)))) continue;
            EXPECT_TRUE(inside(box, screen)) << where << ": " << nameOf(item) << " "
                                             << describe(box) << " leaves " << describe(screen);
        }
    }

    // The hall's top bar and bottom row: what a page's buttons must keep clear of.
    std::vector<Node*> hallBars(HallBase* hall) {
        std::vector<Node*> bars = counterParts(hall);
        bars.push_back(hall->getChildByName("topBar"));
        for (tide::MenuItem* item : shownButtons(director()))
            if (item == hall->startButton() ||
                (item->getParent() && item->getParent()->getParent() == hall))
                bars.push_back(item);
        return bars;
    }

    // A card may tuck its foot behind the bottom bar and the top edge of its frame (20 points)
    // under the top bar; its title and the picture above it stay clear. A card shrunk to fit a
    // short screen (below the side cards' 0.85) stands clear with its whole frame.
    void expectCarouselClearOfBars(HallBase* hall) {
        std::vector<Node*> bars = hallBars(hall);
        bars.push_back(hall->getChildByName("bottomBar"));
        std::vector<HallRoomNode*> cards;
        collect(hall, &cards);
        ASSERT_EQ(cards.size(), 3u);
        for (HallRoomNode* card : cards) {
            const Rect frame = card->cardBox(), title = card->titleBox();
            const bool shrunk = card->getScale() < 0.84f;
            const Rect shownPart =
                shrunk ? frame
                       : Rect(frame.getMinX(), title.getMinY(), frame.size.width,
                              frame.getMaxY() - 20 * card->getScale() - title.getMinY());
            for (Node* bar : bars)
                EXPECT_FALSE(overlap(shownPart, sceneBox(bar)))
                    << "card " << describe(shownPart) << " under " << nameOf(bar) << " "
                    << describe(sceneBox(bar));
        }
    }

    // The room's controls that must not cover one another: its buttons and its panels.
    // `packed`: a menu whose buttons are laid out overlapping on purpose (a match's skill cannons
    // stand 10 points into each other).
    void expectRoomControlsApart(const std::string& where, const Node* packed = nullptr) {
        waitForAStillRoom();
        std::vector<std::pair<Node*, bool>> controls;
        for (tide::MenuItem* item : shownButtons(director())) controls.push_back({item, true});
        std::vector<Mission*> missions;
        std::vector<BossMission*> bosses;
        collect(director()->getRunningScene(), &missions);
        collect(director()->getRunningScene(), &bosses);
        for (Mission* m : missions)
            if (shown(m)) controls.push_back({m, false});
        for (BossMission* b : bosses)
            if (shown(b)) controls.push_back({b, false});
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j) {
                Node* a = controls[i].first;
                Node* b = controls[j].first;
                if (packed && a->getParent() == packed && b->getParent() == packed) continue;
                const Rect boxA = controls[i].second ? sceneBox(a) : panelBox(a);
                const Rect boxB = controls[j].second ? sceneBox(b) : panelBox(b);
                EXPECT_FALSE(covers({boxA, controls[i].second}, {boxB, controls[j].second}))
                    << where << ": " << nameOf(a) << " " << describe(boxA) << " covers "
                    << nameOf(b) << " " << describe(boxB);
            }
    }
};

class SixShapes : public ScreenLayout, public ::testing::WithParamInterface<Shape> {
  protected:
    SixShapes() { shape = GetParam().name; }
};

TEST_P(SixShapes, TheHallKeepsItsControlsOnScreenAndTheCarouselClearOfItsBars) {
    driver.setFrameSize(GetParam().window);
    ASSERT_NO_FATAL_FAILURE(openHall());
    HallBase* hall = runningLayer<HallBase>(director());
    keepShot("hall");
    expectButtonsOnScreen("hall");
    // The bottom row stands on its bar, whatever the screen's height.
    const Rect bar = sceneBox(hall->getChildByName("bottomBar"));
    for (tide::MenuItem* item : shownButtons(director())) {
        if (item->getParent()->getTag() != HallBase::kBottomMenuTag) continue;
        const Rect box = sceneBox(item);
        EXPECT_GE(box.getMidY(), bar.getMinY()) << describe(box) << " on " << describe(bar);
        EXPECT_LE(box.getMidY(), bar.getMaxY()) << describe(box) << " on " << describe(bar);
        EXPECT_LE(box.getMinY(), bar.getMinY() + 30) << describe(box) << " on " << describe(bar);
    }

    expectCarouselClearOfBars(hall);

    // The lanterns swing below the counters' bar, never over the counters or their "+", and
    // behind the pages (never over a page's title).
    Node* lamps = hall->getChildByName("lamps");
    ASSERT_NE(lamps, nullptr);
    EXPECT_LT(lamps->getLocalZOrder(), hall->getHallRoom()->getLocalZOrder());
    for (int frame = 0; frame < 120; frame += 20) {
        for (Node* lamp : lamps->getChildren())
            for (Node* part : counterParts(hall, {2, 3}))
                EXPECT_FALSE(overlap(sceneBox(lamp), sceneBox(part)))
                    << "lantern " << describe(sceneBox(lamp)) << " over "
                    << describe(sceneBox(part));
        driver.step(20);
    }

    // The settings drop-down, open: on screen and clear of the other buttons.
    hall->shezhi();
    driver.step(60);
    keepShot("hall-settings");
    expectButtonsOnScreen("hall with its settings open");
    for (int i = 0; i < 5; ++i)
        for (tide::MenuItem* other : shownButtons(director())) {
            if (other->getParent() != hall->dropDownItem(i)->getParent()) {
                EXPECT_FALSE(overlap(sceneBox(hall->dropDownItem(i)), sceneBox(other)))
                    << "drop-down item " << i << " " << describe(sceneBox(hall->dropDownItem(i)))
                    << " covers " << nameOf(other) << " " << describe(sceneBox(other));
            }
        }
    hall->shezhi();
    driver.step(60);

    // The other pages, through the carousel and back: single, match and duel rooms.
    tide::Layer* pages[3] = {hall->getRoomList(), hall->getMatchPage(), hall->getDuelPage()};
    for (int mode = 0; mode < 3; ++mode) {
        const std::string where = "hall page " + std::to_string(mode + 2);
        hall->getHallRoom()->enterRoom(mode);
        driver.step(60);
        keepShot("hall-page" + std::to_string(mode + 2));
        expectButtonsOnScreen(where);
        std::vector<tide::MenuItem*> own;
        collect(pages[mode], &own);
        std::vector<tide::MenuItem*> onScreen;
        for (tide::MenuItem* item : own) {
            if (!shown(item)) continue;
            const Node* view = viewOf(item);
            if (view && !overlap(sceneBox(item), sceneBox(view))) continue;  // another page
            for (tide::MenuItem* other : onScreen)
                EXPECT_FALSE(overlap(sceneBox(item), sceneBox(other)))
                    << where << ": " << nameOf(item) << " covers " << nameOf(other);
            onScreen.push_back(item);
            for (Node* bar : hallBars(hall))
                EXPECT_FALSE(overlap(sceneBox(item), sceneBox(bar)))
                    << where << ": " << nameOf(item) << " " << describe(sceneBox(item)) << " under "
                    << nameOf(bar) << " " << describe(sceneBox(bar));
        }
        if (mode == 0) {  // the single room in front (the only one open) is a picture
            const Rect room = sceneBox(hall->getRoomList()->roomItem(0));
            for (Node* bar : hallBars(hall))
                EXPECT_FALSE(overlap(room, sceneBox(bar)))
                    << "room " << describe(room) << " under " << nameOf(bar) << " "
                    << describe(sceneBox(bar));
        }
        HallPage::leave(pages[mode], 1);
        driver.step(60);
    }
}

TEST_P(SixShapes, TheRoomKeepsItsControlsOnScreenAndApart) {
    driver.setFrameSize(GetParam().window);
    ASSERT_NO_FATAL_FAILURE(openHall());
    ASSERT_NO_FATAL_FAILURE(enterRoom());
    keepShot("room");
    expectButtonsOnScreen("room");
    expectRoomControlsApart("room");

    GameScene* scene = runningLayer<GameScene>(director());
    scene->GameSetox();
    driver.step(45);  // the fan has opened
    keepShot("room-fan");
    expectButtonsOnScreen("room with its fan open");
    expectRoomControlsApart("room with its fan open");
    scene->GameSetox();
    driver.step(45);

    // A level gained: the pop-up over the coin shower, its text inside the screen.
    Rect panel;
    ASSERT_NO_FATAL_FAILURE(gainALevel(scene, &panel));
    EXPECT_TRUE(inside(panel, visible())) << describe(panel);
    keepShot("levelup");
}

// The battle record: every figure and every name of a row or a column inside the panel, below
// its title band, none over another.
TEST_P(SixShapes, TheBattleRecordKeepsItsLabelsInsideItsPanel) {
    driver.setFrameSize(GetParam().window);
    ASSERT_NO_FATAL_FAILURE(openHall());
    PlayerPrefs::setInt("bag_boss_12", 123);
    PlayerPrefs::setInt("bag_bisai_4_3", 999);
    PlayerPrefs::setInt("bag_duizhan_4_2", 9999);
    Zhanji* record = Zhanji::create();
    runningLayer<HallBase>(director())->addChild(record, HallBase::kPopupZ);
    driver.step(30);  // popped in
    keepShot("battle-record");
    const Rect panel = sceneBox(record->background);
    ASSERT_TRUE(inside(panel, visible())) << describe(panel);
    const float scale = record->background->getScale();
    const float rim = 12 * scale, titleBand = 70 * scale;
    const Rect room(panel.getMinX() + rim, panel.getMinY() + rim, panel.size.width - 2 * rim,
                    panel.size.height - rim - titleBand);
    std::vector<Node*> labels;
    for (Node* label : record->background->getChildren())
        if (label->getContentSize().width > 0) labels.push_back(label);
    EXPECT_GT(labels.size(), 32u) << "names beside the 32 figures";
    for (size_t i = 0; i < labels.size(); ++i) {
        const Rect box = sceneBox(labels[i]);
        EXPECT_TRUE(inside(box, room)) << describe(box) << " leaves " << describe(room);
        for (size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(overlap(box, sceneBox(labels[j])))
                << describe(box) << " covers " << describe(sceneBox(labels[j]));
    }
}

// A match (against three robots, its scoreboard out after five seconds) and a duel keep their
// controls on screen and apart.
TEST_P(SixShapes, MatchAndDuelRoomsKeepTheirControlsOnScreenAndApart) {
    driver.setFrameSize(GetParam().window);
    ASSERT_NO_FATAL_FAILURE(openHall());
    for (int mode : {1, 2}) {
        const std::string where = mode == 1 ? "match" : "duel";
        ASSERT_NO_FATAL_FAILURE(enterContest(mode));
        driver.step(60 * 6);
        keepShot(where);
        GameScene* scene = runningLayer<GameScene>(director());
        expectButtonsOnScreen(where, scene->getScoreboard());
        std::vector<tide::MenuItem*> buttons = shownButtons(director());
        auto area = std::find_if(buttons.begin(), buttons.end(),
                                 [](tide::MenuItem* b) { return b->getName() == "menuFanWei"; });
        const Node* packed = mode == 1 && area != buttons.end() ? (*area)->getParent() : nullptr;
        expectRoomControlsApart(where, packed);
        if (mode == 2)
            for (const char* name : CannonLayer::kDuelAvatarName) {
                Node* avatar = scene->getCannonLayer()->getChildByName(name);
                ASSERT_NE(avatar, nullptr) << name;
                EXPECT_TRUE(inside(sceneBox(avatar), visible()))
                    << name << " " << describe(sceneBox(avatar));
            }
        scene->GameSetox();
        driver.step(45);
        keepShot(where + "-fan");
        expectButtonsOnScreen(where + " with its fan open", scene->getScoreboard());
        expectRoomControlsApart(where + " with its fan open", packed);
    }
}

// The end of a match and of a duel on the shortest screen (21:9): the results panel keeps its
// buttons on screen.
TEST_F(ScreenLayout, TheResultsOfAMatchAndADuelFitAWideScreen) {
    driver.setFrameSize(Size(2560, 1080));
    shape = "2560x1080";
    ASSERT_NO_FATAL_FAILURE(openHall());
    // The match lobby on the way.
    StaticFunc::getInstance()->setFileData("quzer.txt", 20000);
    MatchPlayer::loadSource = [](const std::string& file, MatchPlayer::LoadDone done) {
        done(tide::TextureCache::getInstance()->addImage(file));
    };
    runningLayer<HallBase>(director())->getMatchPage()->enterRoom(0);
    ASSERT_TRUE(driver.stepUntil([this] { return runningLayer<MatchPlayer>(director()); }, 3));
    driver.step(60);
    MatchPlayer::loadSource = nullptr;
    keepShot("match-lobby");
    std::vector<MatchRoom*> seats;
    collect(director()->getRunningScene(), &seats);
    ASSERT_EQ(seats.size(), 4u);
    for (MatchRoom* seat : seats)
        EXPECT_TRUE(inside(panelBox(seat), visible())) << "lobby seat " << describe(panelBox(seat));
    for (int mode : {1, 2}) {
        ASSERT_NO_FATAL_FAILURE(enterContest(mode));
        CannonLayer* station = runningLayer<GameScene>(director())->getCannonLayer();
        if (mode == 1)
            station->ShowMatchOver();
        else
            station->ShowMatchOver1();
        GameScene* scene = runningLayer<GameScene>(director());
        ASSERT_TRUE(driver.stepUntil(
            [&] { return scene->getChildByTag(CannonLayer::kResultsTag) != nullptr; }, 60 * 8));
        driver.step(30);
        keepShot(mode == 1 ? "match-results" : "duel-results");
        expectButtonsOnScreen(mode == 1 ? "match results" : "duel results", scene->getScoreboard());
    }
}

// The window goes from 16:9 to 21:9 during play: the room keeps its layout stretched over the
// window, its gear still opens its fan through the window's touch mapping, a pop-up that comes
// later stands in the middle of that layout, and the hall after it lays out for 21:9.
TEST_F(ScreenLayout, AfterALiveResizeEveryControlStaysOnScreenAndReachable) {
    ASSERT_NO_FATAL_FAILURE(openHall());
    ASSERT_NO_FATAL_FAILURE(enterRoom());
    const Size window(2560, 1080);
    driver.setFrameSize(window);
    driver.step();
    ASSERT_EQ(visible(), Size(1024, 576));
    expectButtonsOnScreen("room after the resize");

    GameScene* scene = runningLayer<GameScene>(director());
    std::vector<tide::MenuItem*> buttons = shownButtons(director());
    auto gear = std::find_if(buttons.begin(), buttons.end(), [](tide::MenuItem* b) {
        return b->getName() == GameScene::kSettingsName;
    });
    ASSERT_NE(gear, buttons.end());
    // Where the window shows the gear, in window pixels (y down), and back to the layout.
    const Rect box = sceneBox(*gear);
    const Vec2 pixel(box.getMidX() * window.width / visible().width,
                     (visible().height - box.getMidY()) * window.height / visible().height);
    driver.tap(director()->frameToDesign(pixel));
    driver.step(45);
    const size_t shownBefore = buttons.size();
    EXPECT_GT(shownButtons(director()).size(), shownBefore) << "the fan opened";
    shape = "1024x576-to-2560x1080";
    keepShot("resized-room-fan");
    expectButtonsOnScreen("room after the resize, fan open");
    scene->GameSetox();
    driver.step(45);

    Rect panel;
    ASSERT_NO_FATAL_FAILURE(gainALevel(scene, &panel));
    EXPECT_NEAR(panel.getMidY(), visible().height / 2, 40) << describe(panel);
    keepShot("resized-levelup");

    director()->replaceScene(LoadRes2::createScene());
    ASSERT_TRUE(driver.stepUntil([this] { return runningLayer<HallBase>(director()); }, 900));
    driver.step(60);
    EXPECT_EQ(visible(), Size(1024, 432)) << "the next screen lays out for the new shape";
    keepShot("resized-hall");
    expectButtonsOnScreen("hall after the resize");
    expectCarouselClearOfBars(runningLayer<HallBase>(director()));
}

// The hall's pop-ups on the shortest screen (21:9): each keeps its buttons, its close button
// first, inside the screen.
TEST_F(ScreenLayout, TheHallsPopUpsKeepTheirButtonsOnAWideScreen) {
    driver.setFrameSize(Size(2560, 1080));
    shape = "2560x1080";
    ASSERT_NO_FATAL_FAILURE(openHall());
    HallBase* hall = runningLayer<HallBase>(director());
    const HallPanels::Request panels[] = {
        {"InitPlayer"}, {"RightGG"},  {"RightGY"},        {"RightDHM", 1},
        {"Shop", 1},    {"Shop", 6},  {"LoginReward", 3}, {"Bag"},
        {"VIPPower"},   {"FreeGold"}, {"UnLockLayer", 1}, {"UnlockWeapon"},
    };
    for (const HallPanels::Request& request : panels) {
        const std::string name = request.panel + std::to_string(request.mode);
        HallPanels::open(hall, request);
        driver.step(30);  // popped in
        keepShot("popup-" + name);
        expectButtonsOnScreen(name);
        for (Node* child :
             std::vector<Node*>(hall->getChildren().begin(), hall->getChildren().end()))
            if (child->getLocalZOrder() >= HallBase::kPopupZ) child->removeFromParent();
        driver.step(2);
    }
    for (int kind : {1, 2, 3, 4, 7, 8}) {
        Gongxi* box = Gongxi::create(kind, "Well caught!#A second line");
        hall->addChild(box, HallBase::kPopupZ);
        driver.step(30);
        keepShot("popup-Gongxi" + std::to_string(kind));
        expectButtonsOnScreen("message pop-up " + std::to_string(kind));
        // The congratulations' coin burst flies behind the panel, from above its message.
        std::vector<tide::ParticleSystem*> coins;
        collect(box, &coins);
        ASSERT_EQ(coins.size(), kind == 1 ? 1u : 0u) << kind;
        for (tide::ParticleSystem* burst : coins) {
            Node* panel = box->getChildByTag(Gongxi::kBackgroundTag);
            EXPECT_EQ(burst->getParent(), panel->getParent());
            EXPECT_LT(burst->getLocalZOrder(), panel->getLocalZOrder()) << "coins over the text";
            std::vector<tide::Label*> lines;
            collect(panel, &lines);
            ASSERT_FALSE(lines.empty());
            for (tide::Label* line : lines)
                EXPECT_GT(box->convertToWorldSpace(burst->getPosition()).y,
                          sceneBox(line).getMaxY());
        }
        box->removeFromParent();
    }
    hall->addChild(Zhanji::create(), HallBase::kPopupZ);
    driver.step(30);
    keepShot("popup-Zhanji");
    expectButtonsOnScreen("battle record");
}

// A notice over the hall's pop-ups, and the congratulation over the account form, dims what
// stands under it, so that it reads as the one on top.
TEST_F(ScreenLayout, ANoticeOverAPopUpDimsThePopUpUnderIt) {
    ASSERT_NO_FATAL_FAILURE(openHall());
    HallBase* hall = runningLayer<HallBase>(director());
    auto dimmed = [](Gongxi* notice) { return notice->getChildByTag(Gongxi::kDimmerTag); };
    Gongxi* overHall = Gongxi::create(2, "Too few diamonds");
    hall->addChild(overHall, HallBase::kPopupZ);
    EXPECT_EQ(dimmed(overHall), nullptr) << "a notice over the bare hall";
    overHall->removeFromParent();
    const HallPanels::Request panels[] = {{"FreeGold"}, {"UnLockLayer", 1}, {"UnlockWeapon"}};
    for (const HallPanels::Request& request : panels) {
        HallPanels::open(hall, request);
        driver.step(30);
        Node* popup = hall->getChildren().back();
        ASSERT_GE(popup->getLocalZOrder(), HallBase::kPopupZ) << request.panel;
        Gongxi* notice = Gongxi::create(2, "Too few diamonds");
        popup->addChild(notice, 1000);
        driver.step(30);
        keepShot("notice-over-" + request.panel);
        EXPECT_NE(dimmed(notice), nullptr) << request.panel;
        popup->removeFromParent();
        driver.step(2);
    }
    director()->replaceScene(LogoLayer::createScene());
    ASSERT_TRUE(driver.stepUntil([this] { return runningLayer<GameBegin>(director()); }, 60));
    GameBegin* begin = runningLayer<GameBegin>(director());
    begin->openAccountForm();
    driver.step(30);
    Gongxi* overLogin = Gongxi::create(2, "Wrong password");
    begin->addChild(overLogin, 1000);
    driver.step(30);
    keepShot("notice-over-login");
    EXPECT_NE(dimmed(overLogin), nullptr);
    overLogin->removeFromParent();
    begin->addChild(SignAcount::create(), 1000);
    driver.step(30);
    Gongxi* congrats = Gongxi::create(4, "Registered");
    begin->addChild(congrats, 1000);
    driver.step(30);
    keepShot("congrats-over-account");
    EXPECT_NE(dimmed(congrats), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Windows, SixShapes, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), 'x', '_');
                             return "Window" + name;
                         });

}  // namespace
