/*
 * Puts the game into a known state for play tests and gives them helpers to act on it. The
 * constructor writes the tables below into a property list in the test assets directory, purges
 * GameData, then resets the static game settings and the stored values. Googletest builds a new
 * fixture for each test, so a test may change any of this and the next one starts from the same
 * figures. Tests then find buttons by name, fire the skills and read or write stored values.
 */
#pragma once

#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/StaticFunc.h"
#include "game/CannonLayer.h"
#include "game/GameScene.h"
#include "game/PlayStats.h"
#include "hall/HallBase.h"
#include "support/GameFixture.h"
#include "tide/base/Value.h"
#include "tide/core/EventKeyboard.h"
#include "tide/scene/MenuItem.h"
#include "tide/resources/Plist.h"

// A play test: a message table with twenty multipliers and their unlock prices, the skill
// cannons' hit limits and timer steps, the skills' notices, a single room with cannon indices 0..9
// and a wallet to play with.
class PlayTest : public GameTest {
  protected:
    // The tables count from 0 but their message keys from 1, so kRates[5] = 10 is stored as
    // bljs_rate_6.
    static constexpr int kRates[20] = {1,  2,  3,  4,  5,  10,  15,  20,  30,  40,
                                       50, 60, 70, 80, 90, 100, 200, 300, 500, 1000};
    // From the third entry on, the value is the key number less 2: bljs_dj_4 is 2 and bljs_dj_20
    // is 18.
    static constexpr int kLevels[20] = {1, 1,  1,  2,  3,  4,  5,  6,  7,  8,
                                        9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    // The first three entries cost nothing; after that the price rises by 5 an entry, up to 85 for
    // bljs_zuanshi_20.
    static constexpr int kDiamonds[20] = {0,  0,  0,  5,  10, 15, 20, 25, 30, 35,
                                          40, 45, 50, 55, 60, 65, 70, 75, 80, 85};
    static constexpr int kHitLimits[5] = {4, 5, 6, 8, 10};
    // Skill-cannon steps in ticks: a phase lasts 100 x (step + 1) frames.
    static constexpr int kAreaActive[5] = {2, 3, 3, 4, 5};
    // By the formula above, the first entry gives 300 active frames and 500 of cooldown. In both
    // pairs of tables each cooldown step is larger than the active step at the same index.
    static constexpr int kAreaCooldown[5] = {4, 4, 5, 5, 6};
    static constexpr int kLaserActive[5] = {1, 2, 2, 3, 3};
    static constexpr int kLaserCooldown[5] = {3, 3, 4, 4, 5};

    PlayTest() {
        tide::ValueMap messages;
        for (int i = 1; i <= 20; ++i) {
            messages["bljs_rate_" + std::to_string(i)] = tide::Value(kRates[i - 1]);
            messages["bljs_dj_" + std::to_string(i)] = tide::Value(kLevels[i - 1]);
            messages["bljs_zuanshi_" + std::to_string(i)] = tide::Value(kDiamonds[i - 1]);
        }
        for (int i = 1; i <= 5; ++i) {
            const std::string n = std::to_string(i);
            messages["fwp_fish_num_" + n] = tide::Value(kHitLimits[i - 1]);
            messages["fwp_time_" + n] = tide::Value(kAreaActive[i - 1]);
            messages["fwp_cdtime_" + n] = tide::Value(kAreaCooldown[i - 1]);
            messages["jgp_time_" + n] = tide::Value(kLaserActive[i - 1]);
            messages["jgp_cdtime_" + n] = tide::Value(kLaserCooldown[i - 1]);
        }
        messages["gamehall_zuanshi_low"] = tide::Value("Not enough diamonds");
        messages["bushi_vip"] = tide::Value("VIP only");
        messages["LingState0One"] = tide::Value("Not ready yet");
        messages["hall_coming_soon"] = tide::Value("Coming soon");
        messages["fisheries_exit"] = tide::Value("Leave the room?");
        tide::writePlistFile(messages, deepshot::test::testAssetsDir() + "gameinfo.plist");
        // The purge comes after the new list is on disk; done earlier, a read in between could
        // bring back the previous table.
        GameData::purge();
        // These are statics that outlive a test, so they are set again here. Unlike the message
        // keys, cBeiShu counts from 0.
        for (int i = 0; i < 20; ++i) CannonLayer::cBeiShu[i] = kRates[i];
        HallBase::RoomType = 0;
        HallBase::sceneLowPao = 1;
        HallBase::sceneHighPao = 10;
        GameScene::cSelfPos = 8;
        PlayStats::reset();
        setFile("quzer.txt", 10000);
        setFile("quzopl.txt", 0);
        setFile("gameMaxPao.txt", 3);
        setFile("gamePlayerlv.txt", 1);
        setFile("gameExp.txt", 0);
    }

    // The menu item named `name` anywhere in the running scene.
    tide::MenuItem* item(const std::string& name) {
        std::vector<tide::MenuItem*> items;
        deepshot::test::collect(director()->getRunningScene(), &items);
        for (tide::MenuItem* i : items) {
            // The first match in collection order wins when names repeat; without a match the
            // caller gets nullptr and must check for it.
            if (i->getName() == name) return i;
        }
        return nullptr;
    }
    // Keys 1-6 and L, then every skill button of the station that is on screen.
    void pressEverySkill() {
        using K = tide::EventKeyboard::KeyCode;
        for (K key : {K::KEY_1, K::KEY_2, K::KEY_3, K::KEY_4, K::KEY_5, K::KEY_6, K::KEY_L}) {
            // One step follows each key, so the presses are spread over separate steps instead of
            // piling up in one.
            driver.pressKey(key);
            driver.step();
        }
        for (const char* name : CannonLayer::kSkillNames) {
            // Each button is looked up just before its use, because activating the one before may
            // have changed the scene. Names without a button on screen are skipped.
            if (tide::MenuItem* button = item(name)) button->activate();
        }
    }

    static void setFile(const std::string& name, int value) {
        StaticFunc::getInstance()->setFileData(name, value);
    }
    static int file(const std::string& name) {
        return StaticFunc::getInstance()->getFileData(name);
    }
};
