/*
 * Drives the hall screen through button taps, direct calls and game events, and checks what it
 * shows, stores and opens. Most tests put the player's state into preferences or data files first,
 * because the hall reads it while it is built, and then send events to see an open hall catch up.
 * Opening a panel leaves a record of its name and mode, which the tests read instead of searching
 * the screen. Preferences, sound switches, language and settings are shared by the whole program,
 * so several tests put them back at their end.
 */
#include <gtest/gtest.h>

#include "HallFixture.h"
#include "account/GameBegin.h"
#include "app/GameClock.h"
#include "app/GameEvents.h"
#include "data/Language.h"
#include "data/StaticFunc.h"
#include "hall/HallBisai.h"
#include "hall/HallDuizhan.h"
#include "shop/Shop.h"
#include "tide/core/EventDispatcher.h"
#include "tide/resources/SpriteFrameCache.h"
#include "tide/scene/Label.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/ProgressTimer.h"
#include "tide/scene/Sprite.h"
#include "tide/services/AudioEngine.h"
#include "tide/services/RecordingAudioBackend.h"
#include "tide/services/Settings.h"

using tide::RefPtr;
using tide::Vec2;

namespace {

// Visible items close up from the left at 80 points each, so a hidden item leaves no gap. Items 4
// and 5 take turns by VIP, and item 6 goes once the starter pack is bought. With both flags set
// the last item is the sixth one shown and stands at 5 * 80 = 400.
TEST_F(HallTest, BottomRowFollowsVipAndStarterPack) {
    struct Case {
        int vip, starter;
        // x of items 0..7, or -1 for a hidden item
        float x[8];
    };
    const Case cases[] = {
        {1, 1, {0, 80, 160, 240, 320, -1, -1, 400}},
        {0, 0, {0, 80, 160, 240, -1, 320, 400, 480}},
        {1, 0, {0, 80, 160, 240, 320, -1, 400, 480}},
        {0, 1, {0, 80, 160, 240, -1, 320, -1, 400}},
    };
    for (const Case& c : cases) {
        PlayerPrefs::setInt("player_vip", c.vip);
        PlayerPrefs::setInt("yiyuangoumai", c.starter);
        RefPtr<HallBase> hall(HallBase::create());
        for (int i = 0; i < HallBase::kBottomItemCount; ++i) {
            tide::MenuItem* item = hall->bottomItem(i);
            SCOPED_TRACE("vip " + std::to_string(c.vip) + " starter " + std::to_string(c.starter) +
                         " item " + std::to_string(i));
            // Position 0 is a real place, so only a negative value marks a hidden item.
            EXPECT_EQ(item->isVisible(), c.x[i] >= 0);
            if (c.x[i] >= 0) {
                EXPECT_FLOAT_EQ(item->getPositionX(), c.x[i]);
            }
        }
    }
}

// The test changes no preference itself: the two events alone must turn the player into a VIP who
// owns the starter pack and rearrange the open hall.
TEST_F(HallTest, VipAndStarterPackEventsRearrangeTheRow) {
    HallBase* hall = openHall();
    GameEvents::dispatch(GameEvents::HALLFRESHVIP);
    EXPECT_TRUE(hall->bottomItem(HallBase::kVipPower)->isVisible());
    EXPECT_FALSE(hall->bottomItem(HallBase::kVipPack)->isVisible());
    GameEvents::dispatch(GameEvents::HALLFRESHYIYUAN);
    EXPECT_FALSE(hall->bottomItem(HallBase::kStarterPack)->isVisible());
    // Gives the items time to reach their new places. Four fixed items and the VIP one fill 0 to
    // 320, so the redeem item ends at 400.
    wait(0.5f);
    EXPECT_FLOAT_EQ(hall->bottomItem(HallBase::kRedeemCode)->getPositionX(), 400);
}

// Balances are changed by deltas, may go below zero and stop at the limits of an int. The first
// coin event with deng_flag at 1 also pays 888 coins and moves the flag to 2, which keeps later
// events from paying again.
TEST_F(HallTest, WalletEventsStoreEveryDeltaAndTheRatingBonusShowsOnce) {
    deepshot::test::addBlankPicture("img/style_num_5.png", 36 * 14, 44);
    StaticFunc* files = StaticFunc::getInstance();
    files->setFileData("quzer.txt", 300);
    files->setFileData("quzopl.txt", 5);
    PlayerPrefs::setInt("deng_flag", 1);
    HallBase* hall = openHall();
    ASSERT_NE(hall->coinLabel(), nullptr);
    EXPECT_EQ(hall->coinLabel()->getString(), "300");

    GameEvents::dispatchNumber(GameEvents::HALLFRESHCOIN, 1500);
    EXPECT_EQ(files->getFileData("quzer.txt"), 300 + 1500 + 888)
        << "the first coin event after the store page pays the rating it announces";
    EXPECT_EQ(PlayerPrefs::getInt("deng_flag"), 2);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0]->getKind(), 1);
    std::vector<tide::Label*> lines;
    deepshot::test::collect(popups()[0], &lines);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0]->getString(), "You got 888 coins and 0 diamonds");

    // 300 + 1500 + 888 is 2688, and 3000 less is -312.
    GameEvents::dispatchNumber(GameEvents::HALLFRESHCOIN, -3000);
    EXPECT_EQ(files->getFileData("quzer.txt"), -312) << "a debt is stored as it stands";
    EXPECT_EQ(popups().size(), 1u) << "the bonus pop-up comes once";
    GameEvents::dispatchNumber(GameEvents::HALLFRESHDIAMOND, -7);
    EXPECT_EQ(files->getFileData("quzopl.txt"), -2);
    EXPECT_EQ(hall->diamondLabel()->getString(), "-2");

    // The first event brings -312 to 2147483335, which still fits. The second would pass the top
    // of an int and has to stop at 2147483647.
    GameEvents::dispatchNumber(GameEvents::HALLFRESHCOIN, 2147483647LL);
    GameEvents::dispatchNumber(GameEvents::HALLFRESHCOIN, 2147483647LL);
    EXPECT_EQ(files->getFileData("quzer.txt"), 2147483647) << "no overflow into a debt";
    GameEvents::dispatchNumber(GameEvents::HALLFRESHDIAMOND, 2147483647LL);
    GameEvents::dispatchNumber(GameEvents::HALLFRESHDIAMOND, 2147483647LL);
    EXPECT_EQ(files->getFileData("quzopl.txt"), 2147483647);
    // Written straight to the files while the hall is open, so the events below must add to the
    // stored balance and not to a copy in the hall. Five above the lowest int, a loss of 10 would
    // wrap round to a large positive number.
    files->setFileData("quzer.txt", -2147483647 - 1 + 5);
    files->setFileData("quzopl.txt", -2147483647 - 1 + 5);
    GameEvents::dispatchNumber(GameEvents::HALLFRESHCOIN, -10);
    GameEvents::dispatchNumber(GameEvents::HALLFRESHDIAMOND, -10);
    EXPECT_EQ(files->getFileData("quzer.txt"), -2147483647 - 1) << "nor a debt into a fortune";
    EXPECT_EQ(files->getFileData("quzopl.txt"), -2147483647 - 1);
}

// A hidden page waits one screen height below and is made visible before it slides up. On the way
// out it must stay visible until the slide is over, which is why visibility is checked only after
// the wait.
TEST_F(HallTest, PagesSlideInAndOutWithTheirControls) {
    deepshot::test::addBlankFrame("hall_deng_3.png", 100, 100);
    HallBase* hall = openHall();
    GameHallLayer1* list = hall->getRoomList();
    EXPECT_TRUE(hall->getHallRoom()->isVisible());
    EXPECT_FALSE(list->isVisible());
    EXPECT_FLOAT_EQ(list->getPositionY(), -size().height);

    GameEvents::dispatchNumber(GameEvents::HALLSCENE, 2);
    EXPECT_EQ(hall->getCurrentPage(), 2);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->getLocalZOrder(), 10);
    wait(0.5f);
    EXPECT_FLOAT_EQ(list->getPositionY(), 0);
    EXPECT_TRUE(hall->topLight()->isVisible());

    // The list's back button asks for page 1 and goes down.
    driver.tap(Vec2(45, size().height - 130));
    // Lets the tap's page request take effect; the page number changes right away, while the slide
    // takes longer.
    driver.step();
    EXPECT_EQ(hall->getCurrentPage(), 1);
    wait(0.5f);
    EXPECT_FALSE(list->isVisible());
    EXPECT_FLOAT_EQ(list->getPositionY(), -size().height);
    EXPECT_TRUE(hall->getHallRoom()->isVisible());
    EXPECT_FLOAT_EQ(hall->getHallRoom()->getPositionY(), 0);

    GameEvents::dispatchNumber(GameEvents::HALLSCENE, 3);
    EXPECT_TRUE(hall->getMatchPage()->isVisible());
    EXPECT_FALSE(hall->topLight()->isVisible());
    // There is no page 7, and such a number must end on page 4, the duel page, rather than leave
    // the hall without a page.
    GameEvents::dispatchNumber(GameEvents::HALLSCENE, 7);
    EXPECT_EQ(hall->getCurrentPage(), 4);
    EXPECT_TRUE(hall->getDuelPage()->isVisible());
    EXPECT_FALSE(hall->topLight()->isVisible());
}

// The toggle is off from the tap until the last item has arrived, so that opening and closing
// cannot overlap. The test samples the menu half open, fully open and closed again.
TEST_F(HallTest, SettingsDropDownIsLockedWhileItMoves) {
    for (const char* item : {"menu_item_1.png", "menu_item_2.png", "menu_item_3.png",
                             "menu_item_4.png", "menu_item_5.png", "menu_item_6.png"})
        deepshot::test::addBlankFrame(item, 56, 56);
    HallBase* hall = openHall();
    // Top to bottom: announcement, music, effects, language, about, exit.
    const int order[6] = {0, 1, 4, 5, 2, 3};
    for (int i = 1; i < 6; ++i)
        EXPECT_FLOAT_EQ(hall->dropDownItem(order[i - 1])->getPositionY() -
                            hall->dropDownItem(order[i])->getPositionY(),
                        60)
            << "full-size items, 4 points apart";
    const Vec2 toggle(size().width - 50, size().height - 50);
    auto shown = [hall] {
        int n = 0;
        for (int i = 0; i < 6; ++i) n += hall->dropDownItem(i)->isVisible() ? 1 : 0;
        return n;
    };
    driver.tap(toggle);
    EXPECT_FALSE(hall->settingsToggle()->isEnabled());
    driver.step(3);
    driver.tap(toggle);  // ignored: still opening
    // Had the second tap counted, the menu would be closing by now. Four items out of six show
    // that it is still opening.
    wait(0.3f);
    EXPECT_EQ(shown(), 4);
    EXPECT_FALSE(hall->settingsToggle()->isEnabled()) << "the exit item is still to come";
    wait(0.4f);
    EXPECT_EQ(shown(), 6);
    EXPECT_TRUE(hall->settingsToggle()->isEnabled());
    EXPECT_FLOAT_EQ(hall->dropDownItem(3)->getScale(), 1.0f);

    driver.tap(toggle);
    wait(0.7f);
    EXPECT_EQ(shown(), 0);
    EXPECT_TRUE(hall->settingsToggle()->isEnabled());

    // The exit item is a button like the others: it clicks, then leaves for the start screen.
    driver.tap(toggle);
    wait(0.7f);
    const size_t clicks = audio()->effectPlays(StaticFunc::effectPath("common_button"));
    // The item's position is relative to its parent, while a tap is given in screen coordinates,
    // hence the conversion below.
    const tide::Node* exitItem = hall->dropDownItem(3);
    driver.tap(exitItem->getParent()->convertToWorldSpace(exitItem->getPosition()));
    EXPECT_EQ(audio()->effectPlays(StaticFunc::effectPath("common_button")), clicks + 1);
}

// The language item steps through the shipped languages, each at once (a new hall is built in
// it, its item naming it) and remembered in settings.json for the next start.
TEST_F(HallTest, LanguageItemSwitchesAtOnceAndIsRemembered) {
    tide::Settings* settings = tide::Settings::getInstance();
    const std::string file = data.file("settings.json");
    // Ties the shared settings to a file in the test's data folder, where each language change is
    // then expected to be saved.
    settings->loadFromFile(file);
    openHall();
    for (const char* expected : {"zh-Hans", "de", "en"}) {
        // Looked up again in each round, because a switch replaces the running hall. After the
        // press the old pointer is only compared and no longer used to reach the hall.
        HallBase* hall = deepshot::test::runningLayer<HallBase>(director());
        ASSERT_NE(hall, nullptr);
        hall->dropDownItem(5)->activate();
        driver.step(2);
        EXPECT_EQ(Language::current(), expected);
        HallBase* rebuilt = deepshot::test::runningLayer<HallBase>(director());
        ASSERT_NE(rebuilt, nullptr);
        EXPECT_NE(rebuilt, hall) << "the hall is built anew in " << expected;
        std::vector<tide::Label*> labels;
        deepshot::test::collect(rebuilt->dropDownItem(5), &labels);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->getString(), Language::ownName());
        // Loading the file into a separate copy shows that the language was written to disk, and
        // not just changed in memory.
        tide::Settings reread = *settings;
        ASSERT_TRUE(reread.loadFromFile(file));
        EXPECT_EQ(reread.getString(tide::Settings::kLanguage), expected);
    }
    // Both the language and the settings are global, so they are put back for the tests that
    // follow.
    Language::set("en");
    settings->reset();
}

// Each call flips one switch, so the first pair turns music and effects off and the second pair
// turns them on again. In between, both variables are set to true by hand to stand for a fresh
// start, and loading must bring back the stored off state.
TEST_F(HallTest, MusicAndEffectsSwitchApartAndAreRememberedForTheNextStart) {
    HallBase* hall = openHall();
    hall->shengyin();
    EXPECT_FALSE(StaticFunc::canPlayMusic);
    EXPECT_FALSE(audio()->isMusicPlaying());
    EXPECT_TRUE(StaticFunc::canPlayEffects) << "the music switch leaves the effects alone";
    hall->soundEffects();
    // Counted after the effects are switched off, so that a click played by the switch itself
    // cannot spoil the comparison.
    const int clicks = audio()->effectPlays(StaticFunc::effectPath("common_button"));
    StaticFunc::buttonSound();
    EXPECT_EQ(audio()->effectPlays(StaticFunc::effectPath("common_button")), clicks);

    // A new start reads both switches back.
    StaticFunc::canPlayMusic = StaticFunc::canPlayEffects = true;
    StaticFunc::loadSoundSwitches();
    EXPECT_FALSE(StaticFunc::canPlayMusic);
    EXPECT_FALSE(StaticFunc::canPlayEffects);

    hall->shengyin();
    hall->soundEffects();
    EXPECT_TRUE(StaticFunc::canPlayMusic);
    EXPECT_TRUE(audio()->isMusicPlaying());
    EXPECT_TRUE(StaticFunc::canPlayEffects);
    StaticFunc::loadSoundSwitches();
    EXPECT_TRUE(StaticFunc::canPlayMusic && StaticFunc::canPlayEffects);
}

// M mutes the whole game while the hall shows: the drop-down's two switches cross out at once
// and come back when it is unmuted, whatever their own state.
TEST_F(HallTest, MutingRedrawsBothSwitchIconsAtOnce) {
    // All the pictures must be there before the hall is opened, as the icons are told apart by the
    // frame they show.
    for (const char* item :
         {"menu_item_2.png", "menu_item_2d.png", "menu_item_5.png", "menu_item_5d.png",
          "menu_item_2_d.png", "menu_item_2d_d.png", "menu_item_5_d.png", "menu_item_5d_d.png"})
        deepshot::test::addBlankFrame(item, 72, 72);
    HallBase* hall = openHall();
    tide::MenuItem* music = hall->dropDownItem(1);
    tide::MenuItem* effects = hall->dropDownItem(4);
    ASSERT_TRUE(deepshot::test::showsFrame(music, "menu_item_2.png"));
    ASSERT_TRUE(deepshot::test::showsFrame(effects, "menu_item_5.png"));
    // No step follows before the icons are checked, so the hall has to redraw them within this
    // call.
    tide::AudioEngine::setMuted(true);
    EXPECT_TRUE(deepshot::test::showsFrame(music, "menu_item_2d.png"));
    EXPECT_TRUE(deepshot::test::showsFrame(effects, "menu_item_5d.png"));
    tide::AudioEngine::setMuted(false);
    EXPECT_TRUE(deepshot::test::showsFrame(music, "menu_item_2.png"));
    EXPECT_TRUE(deepshot::test::showsFrame(effects, "menu_item_5.png"));
    hall->soundEffects();  // off by its own switch: unmuting leaves it crossed out
    tide::AudioEngine::setMuted(true);
    // Unmuting must restore each switch's own state rather than show both as on, so only the music
    // icon loses its cross here.
    tide::AudioEngine::setMuted(false);
    EXPECT_TRUE(deepshot::test::showsFrame(music, "menu_item_2.png"));
    EXPECT_TRUE(deepshot::test::showsFrame(effects, "menu_item_5d.png"));
}

// A button is judged by the panel name and mode it asks for, plus the one child it adds to the
// hall. That child may be the panel or a notice, so the table also holds for panels that cannot be
// opened yet.
TEST_F(HallTest, FeatureButtonsOpenTheirPanelOrSayItIsComing) {
    HallBase* hall = openHall();
    hall->shop();
    EXPECT_EQ(HallPanels::lastRequest().panel, "Shop");
    EXPECT_EQ(HallPanels::lastRequest().mode, 6) << "the first visit offers the starter pack";
    // The first visit is remembered in this preference, and so the second call below opens mode 1
    // instead of 6.
    EXPECT_EQ(PlayerPrefs::getInt("yiyuangoumai1"), 1);
    std::vector<Shop*> shops;
    deepshot::test::collect(hall, &shops);
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_EQ(shops[0]->getMode(), 6);
    hall->shop();
    EXPECT_EQ(HallPanels::lastRequest().mode, 1);

    struct Case {
        void (HallBase::*press)();
        const char* panel;
        int mode;
    };
    // The starter pack button asks for mode 6 although the first visit is already over by now, so
    // it does not depend on that preference.
    const Case cases[] = {
        {&HallBase::jineng, "UnlockWeapon", 0},
        {&HallBase::unlock, "UnLockLayer", 1},
        {&HallBase::vip, "Shop", 4},
        {&HallBase::yiyuan, "Shop", 6},
        {&HallBase::duihuama, "RightDHM", 1},
        {&HallBase::gonggao, "RightGG", 0},
        {&HallBase::guanyu, "RightGY", 0},
        {&HallBase::openBag, "Bag", 0},
        {&HallBase::openVipPower, "VIPPower", 0},
        {&HallBase::openFreeGold, "FreeGold", 0},
    };
    for (const Case& c : cases) {
        // Taken anew for each press, because the children added by earlier presses are not
        // removed.
        const size_t before = hall->getChildren().size();
        (hall->*c.press)();
        EXPECT_EQ(HallPanels::lastRequest().panel, c.panel);
        EXPECT_EQ(HallPanels::lastRequest().mode, c.mode) << c.panel;
        EXPECT_EQ(hall->getChildren().size(), before + 1) << c.panel << ": its panel or a notice";
    }
}

// A player without a profile is sent to create one before any reward. Otherwise the reward is due
// once the time has passed prevTime, and its day is LoginDays modulo 7 plus one: 9 gives 2 + 1 =
// 3.
TEST_F(HallTest, FirstShowChoosesProfileOrDailyReward) {
    GameClock::fake(1000000);
    struct Case {
        int profile, days, prevTime, serverTime;
        const char* panel;
        int day;
    };
    // The limits are strict: at prevTime itself nothing is due, and one second later the reward
    // is. A server time of 1000001 replaces the device clock, while 9999 offers nothing. With no
    // days collected the reward comes even when prevTime is a day ahead, as the last case shows.
    const Case cases[] = {
        {0, 3, 0, 0, "InitPlayer", 0},
        {1, 0, 2000000000, 0, "LoginReward", 1},
        {1, 9, 999999, 0, "LoginReward", 3},
        {1, 9, 1000000, 0, "", 0},
        {1, 9, 1000000, 1000001, "LoginReward", 3},
        {1, 9, 1000000, 9999, "", 0},
        // Due more than two days ahead: the clock was set back after the claim, so it is due.
        {1, 2, 1000000 + 172800, 0, "", 0},
        {1, 2, 1000000 + 172801, 0, "LoginReward", 3},
        {1, -4, 1000000 + 86400, 0, "LoginReward", 1},  // a negative day count is 0
    };
    for (const Case& c : cases) {
        PlayerPrefs::setInt("firstdjuese", c.profile);
        PlayerPrefs::setInt("LoginDays", c.days);
        PlayerPrefs::setInt("prevTime", c.prevTime);
        StaticFunc::nowTime = c.serverTime;
        // The record outlives a hall. Without this, a case that expects no panel would see the
        // request of the case before.
        HallPanels::forgetLastRequest();
        RefPtr<HallBase> hall(HallBase::create());
        EXPECT_EQ(HallPanels::lastRequest().panel, c.panel) << c.prevTime << " " << c.serverTime;
        EXPECT_EQ(HallPanels::lastRequest().mode, c.day) << c.prevTime << " " << c.serverTime;
    }
}

// Without a game-data server the daily reward goes by the device clock, read each time: a hall
// built after midnight of UTC+8 offers the next day, even after free gold (or the reward) asked
// for the time before midnight.
TEST_F(HallTest, WithoutAServerTheNextDaysRewardComesAfterMidnightInTheSameSession) {
    const int midnight = 1798041600;  // 2026-12-24 00:00:00 in UTC+8
    // An empty server setting makes the reward depend on the device clock alone, which the test
    // controls.
    tide::Settings::getInstance()->set(tide::Settings::kGameDataServer, "");
    PlayerPrefs::setInt("firstdjuese", 1);
    PlayerPrefs::setInt("LoginDays", 3);
    PlayerPrefs::setInt("prevTime", midnight);  // day 3 was collected on the 23rd
    GameClock::fake(midnight - 60);
    // Asks for the time before midnight on purpose. If that answer were kept for the session, the
    // second hall would still see the old day.
    StaticFunc::requestRewardTime();
    HallPanels::forgetLastRequest();
    RefPtr<HallBase> before(HallBase::create());
    EXPECT_EQ(HallPanels::lastRequest().panel, "") << "23:59: collected today";

    // 60 seconds lead to midnight and one more goes past it, which is needed because the reward is
    // not yet due at the exact second. Three days collected then give day 4.
    GameClock::advance(61);
    HallPanels::forgetLastRequest();
    RefPtr<HallBase> after(HallBase::create());
    EXPECT_EQ(HallPanels::lastRequest().panel, "LoginReward") << "00:00:01: a new day";
    EXPECT_EQ(HallPanels::lastRequest().mode, 4);
    tide::Settings::getInstance()->reset();
}

TEST_F(HallTest, ProfileEventShowsTheNameAndAvatarAndOpensTheFirstReward) {
    for (int n : {1, 3})
        deepshot::test::addBlankFrame("scene_tou_" + std::to_string(n) + ".png", 100, 100);
    // Compares the frame object on the button with the one the cache holds under that name, so the
    // right picture is recognised although all the blank frames look alike. A button image that is
    // no sprite counts as not showing it.
    auto shows = [](tide::MenuItemSprite* avatar, const char* frame) {
        auto* face = dynamic_cast<tide::Sprite*>(avatar->getNormalImage());
        return face && face->getSpriteFrame() ==
                           tide::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    };
    PlayerPrefs::setInt("player_touxiang", 12);
    HallBase* hall = openHall();
    EXPECT_TRUE(shows(hall->avatarButton(), "scene_tou_1.png")) << "out of range: avatar 1";

    PlayerPrefs::setString("player_name", "Marlin");
    PlayerPrefs::setInt("player_touxiang", 3);
    // Makes the player one whose profile is not done yet, so the event below has to set the flag
    // to 1 and go on to the reward for day 1.
    PlayerPrefs::setInt("firstdjuese", 0);
    GameEvents::dispatch(GameEvents::HALLFRESHNAME);
    EXPECT_EQ(hall->nameLabel()->getString(), "Marlin");
    EXPECT_TRUE(shows(hall->avatarButton(), "scene_tou_3.png"));
    EXPECT_EQ(PlayerPrefs::getInt("firstdjuese"), 1);
    EXPECT_EQ(HallPanels::lastRequest().panel, "LoginReward");
    EXPECT_EQ(HallPanels::lastRequest().mode, 1);
    EXPECT_TRUE(popups().empty()) << "the hall opens it by itself: no notice until it exists";

    // A VIP keeps the VIP face the top bar gave them when the profile changes.
    deepshot::test::addBlankFrame("scene_tou_v3.png", 100, 100);
    // The avatar number stays 3, so only the VIP flag can make the next event choose the other
    // picture.
    PlayerPrefs::setInt("player_vip", 1);
    GameEvents::dispatch(GameEvents::HALLFRESHNAME);
    EXPECT_TRUE(shows(hall->avatarButton(), "scene_tou_v3.png"));
}

// The ring shows the share of the current level and starts again with each level, so 50 experience
// fills half of it, while 350 fills only 12.5 percent.
TEST_F(HallTest, LevelRingShowsHowFarIntoItsLevelThePlayerIs) {
    deepshot::test::addBlankFrame("common_tou_level_2.png", 40, 40);
    // The last two rows are the odd inputs: negative experience counts as an empty ring, and the
    // largest int must give 0 as well instead of a value outside the ring's range.
    const struct {
        int exp;
        float percent;
    } cases[] = {{0, 0}, {50, 50}, {350, 12.5f}, {-20, 0}, {2147483647, 0}};
    for (const auto& c : cases) {
        StaticFunc::getInstance()->setFileData("gameExp.txt", c.exp);
        RefPtr<HallBase> hall(HallBase::create());
        ASSERT_NE(hall->levelRing(), nullptr);
        EXPECT_FLOAT_EQ(hall->levelRing()->getPercentage(), c.percent) << c.exp;
    }
}

// Goes from the hall to the start screen and back. Seeing the start screen would not be enough, as
// it could ignore input; the tap that opens a hall again shows that it works.
TEST_F(HallTest, ExitLeavesAStartScreenThatAnswers) {
    openHall()->exit();
    ASSERT_TRUE(driver.stepUntil(
        [this] { return deepshot::test::runningLayer<GameBegin>(director()) != nullptr; }, 3));
    // One more frame for the start screen before it is tapped.
    driver.step();
    driver.tap(Vec2(size().width / 2, size().height * 0.15f));
    EXPECT_TRUE(driver.stepUntil(
        [this] { return deepshot::test::runningLayer<HallBase>(director()) != nullptr; }, 3));
}

}  // namespace
