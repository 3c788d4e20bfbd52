/*
 * Tests the profile pop-up: name entry with banned-word checks, the random name, the avatar choice
 * and the events sent on closing. The fixture starts the game with its data pack and puts an empty
 * scene in place, and the tests add a pop-up to it and drive it through the name box or its public
 * methods. Results are read back from the stored preferences, the box text and the message pop-ups
 * found under the profile. The last test builds a hall instead and looks for the profile inside
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "account/InitPlayer.h"
#include "app/GameEvents.h"
#include "data/GameData.h"
#include "data/PlayerPrefs.h"
#include "hall/HallBase.h"
#include "shop/Gongxi.h"
#include "support/GameFixture.h"
#include "support/PackStartUp.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerCustom.h"
#include "tide/resources/FileUtils.h"
#include "tide/scene/Scene.h"
#include "tide/scene/Sprite.h"

using deepshot::test::collect;

namespace {

class InitPlayerTest : public GameTest {
  protected:
    InitPlayerTest() {
        deepshot::test::startUpWithPack(driver);
        scene = tide::Scene::create();
        director()->replaceScene(scene);
        driver.step();
    }
    InitPlayer* open() {
        InitPlayer* profile = InitPlayer::create();
        scene->addChild(profile, 1000);
        driver.step();
        return profile;
    }
    void type(InitPlayer* profile, const std::string& text) {
        tide::ui::EditBox* box = profile->getNameBox();
        box->beginEditing();
        box->insertText(text);
        box->finishEditing();
    }
    // Counts the message pop-ups still attached under the profile. Nothing here removes them, so
    // the number is a running total over the test, not the result of the last entry.
    int refusals(InitPlayer* profile) {
        std::vector<Gongxi*> popups;
        collect(profile, &popups);
        return static_cast<int>(popups.size());
    }
    tide::Scene* scene = nullptr;
};

TEST_F(InitPlayerTest, ABannedWordAnywhereRefusesTheNameAndEachWordSaysSo) {
    PlayerPrefs::setString("player_name", "Marlin");
    InitPlayer* profile = open();
    // "root" inside a name; "www." and ".com" overlapping in seven characters.
    ASSERT_EQ(InitPlayer::bannedWordsIn("xrooty").size(), 1u);
    ASSERT_EQ(InitPlayer::bannedWordsIn("www.com").size(), 2u);
    // The list's first and last words count as much as any between.
    for (int k : {1, InitPlayer::kBannedWords}) {
        // The keys are numbered from 1, so kBannedWords is itself the last valid number.
        const std::string word =
            GameData::sharedGameData()->stringFromKey("minganku" + std::to_string(k));
        ASSERT_FALSE(word.empty()) << k;
        // The '#' on both sides puts the word inside a longer text, so a check that compared whole
        // names would miss it.
        const std::vector<std::string> found = InitPlayer::bannedWordsIn("#" + word + "#");
        EXPECT_NE(std::find(found.begin(), found.end(), word), found.end()) << word;
    }

    type(profile, "xrooty");
    EXPECT_EQ(refusals(profile), 1);
    EXPECT_EQ(PlayerPrefs::getString("player_name"), "Marlin");
    // A refused name is also taken out of the box, which goes back to the stored one.
    EXPECT_EQ(profile->getNameBox()->getText(), "Marlin");

    profile->getNameBox()->setText("");
    type(profile, "www.com");
    EXPECT_EQ(refusals(profile), 3) << "two words, two more pop-ups";
    EXPECT_EQ(PlayerPrefs::getString("player_name"), "Marlin");

    profile->getNameBox()->setText("");
    type(profile, "Grouper9");
    EXPECT_EQ(profile->getNameBox()->getText(), "Grouper") << "no eighth character";
    EXPECT_EQ(PlayerPrefs::getString("player_name"), "Grouper");
    EXPECT_EQ(refusals(profile), 3);
}

// The expected values fit floor(draw * 2999) + 1 with a cap at 2999: 0.5 gives 1499.5, so 1499 + 1
// = 1500, while 1.0 would give 3000 without the cap.
TEST_F(InitPlayerTest, DiceDrawsFromOneTo2999) {
    EXPECT_EQ(InitPlayer::diceNumber(0.0), 1);
    EXPECT_EQ(InitPlayer::diceNumber(0.5), 1500);
    EXPECT_EQ(InitPlayer::diceNumber(0.99999994), 2999);
    EXPECT_EQ(InitPlayer::diceNumber(1.0), 2999) << "a draw that rounded up stays in the list";

    InitPlayer* profile = open();
    profile->suijiName();
    // The draw is random, so the checks are on what must hold for whichever name comes up.
    const std::string name = profile->getNameBox()->getText();
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(PlayerPrefs::getString("player_name"), name);
    EXPECT_TRUE(InitPlayer::bannedWordsIn(name).empty()) << name;
}

TEST_F(InitPlayerTest, AvatarTickAndTheClosingEvents) {
    PlayerPrefs::setInt("player_touxiang", 3);
    // The extra reference keeps the profile alive after exit() detaches it, so getParent() can
    // still be read at the end.
    tide::RefPtr<InitPlayer> profile(open());
    auto ticked = [&profile] {
        std::vector<int> shown;
        for (size_t i = 0; i < profile->getTicks().size(); ++i)
            if (profile->getTicks()[i]->isVisible()) shown.push_back(static_cast<int>(i));
        return shown;
    };
    ASSERT_EQ(profile->getTicks().size(), 8u);
    // The preference counts avatars from 1 and the ticks from 0: a stored 3 shows tick 2, and
    // choosing index 6 stores 7.
    EXPECT_EQ(ticked(), std::vector<int>{2});
    profile->chooseAvatar(6);
    EXPECT_EQ(ticked(), std::vector<int>{6});
    EXPECT_EQ(PlayerPrefs::getInt("player_touxiang"), 7);

    std::vector<std::string> events;
    tide::EventDispatcher* dispatcher = director()->getEventDispatcher();
    auto* hall = dispatcher->addCustomEventListener(
        GameEvents::HALLFRESHNAME, [&events](tide::EventCustom*) { events.push_back("hall"); });
    auto* bag = dispatcher->addCustomEventListener(
        GameEvents::BAGFRESHNAME, [&events](tide::EventCustom*) { events.push_back("bag"); });
    profile->exit();
    EXPECT_EQ(events, (std::vector<std::string>{"hall", "bag"}));
    EXPECT_EQ(profile->getParent(), nullptr);
    // Both listeners hold a reference to the local events vector, so they must go before it does.
    dispatcher->removeEventListener(hall);
    dispatcher->removeEventListener(bag);
}

TEST_F(InitPlayerTest, TheHallOpensItOnTheFirstVisitOnly) {
    for (int done : {0, 1}) {
        PlayerPrefs::setInt("firstdjuese", done);
        PlayerPrefs::setInt("LoginDays", 1);
        // This hall is not added to a scene, so the reference held here is what keeps it alive
        // while its children are searched.
        tide::RefPtr<HallBase> hall(HallBase::create());
        std::vector<InitPlayer*> profiles;
        collect(hall.get(), &profiles);
        EXPECT_EQ(profiles.size(), done ? 0u : 1u) << done;
        if (!profiles.empty()) {
            EXPECT_EQ(profiles[0]->getLocalZOrder(), 1000);
        }
    }
}

}  // namespace
