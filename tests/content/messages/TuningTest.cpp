// The tuning numbers of the generated message table, checked against what the game does with
// them: multiplier steps, room cannon ranges and entry rules, and the skill-cannon levels.

#include <gtest/gtest.h>

#include <string>

#include "GeneratedTables.h"
#include "game/CannonLayer.h"

namespace deepshot::test {
namespace {

const tide::ValueMap& gameInfo() {
    return generatedTable("gameinfo.plist");
}

constexpr int kSteps = 20;

// Text drawn with a digit font: digits and the font's ':' thousands separator only.
bool isDigitFontText(const std::string& text) {
    if (text.empty() || text.front() == ':' || text.back() == ':') return false;
    for (char c : text)
        if (!(c >= '0' && c <= '9') && c != ':') return false;
    return true;
}

long long digitFontValue(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c != ':') digits += c;
    return digits.empty() ? -1 : std::stoll(digits);
}

TEST(Tuning, MultipliersRiseWithTheirUnlockLevelsAndPrices) {
    ASSERT_FALSE(gameInfo().empty());
    for (int step = 1; step <= kSteps; ++step) {
        const long long rate = tableNumber(gameInfo(), key("bljs_rate_%d", step));
        const long long level = tableNumber(gameInfo(), key("bljs_dj_%d", step));
        const long long price = tableNumber(gameInfo(), key("bljs_zuanshi_%d", step));
        EXPECT_GT(rate, 0) << step;
        EXPECT_GE(level, 1) << step;
        EXPECT_GE(price, 0) << step;
        if (step > 1) {
            EXPECT_GT(rate, tableNumber(gameInfo(), key("bljs_rate_%d", step - 1))) << step;
            EXPECT_GE(level, tableNumber(gameInfo(), key("bljs_dj_%d", step - 1))) << step;
            EXPECT_GT(price, tableNumber(gameInfo(), key("bljs_zuanshi_%d", step - 1))) << step;
        }
        // The card pictures are sprite-frame names.
        for (const char* family : {"bljs_title_%d", "bljs_pao_%d"}) {
            const std::string frame = tableText(gameInfo(), key(family, step)).value_or("");
            EXPECT_GT(frame.size(), 4u) << key(family, step);
            EXPECT_EQ(frame.substr(frame.size() < 4 ? 0 : frame.size() - 4), ".png")
                << key(family, step);
        }
    }
    // A fresh player owns step 1 at level 1; the top step is worth a whale's while.
    EXPECT_EQ(tableNumber(gameInfo(), "bljs_dj_1"), 1);
    EXPECT_GE(tableNumber(gameInfo(), key("bljs_rate_%d", kSteps)), 5000);
    EXPECT_FALSE(tableText(gameInfo(), key("bljs_rate_%d", kSteps + 1)));
}

TEST(Tuning, SingleRoomsOpenOnTheCannonsTheyHandOut) {
    long long previousLow = 1;
    for (int room = 1; room <= 12; ++room) {
        const long long low = tableNumber(gameInfo(), key("boss_low_odd_%d", room));
        const long long high = tableNumber(gameInfo(), key("boss_high_%d", room));
        EXPECT_GE(low, 1) << room;
        EXPECT_LE(low, high) << room;
        EXPECT_LE(high, kSteps) << room;
        EXPECT_GE(low, previousLow) << "rooms get harder, room " << room;
        previousLow = low;
    }
    // The station starts a player in room 1 on cannon index 0 or 2 and in room 2 on index 3: those
    // must lie within the rooms' ranges, and a fresh player (step 1) must be able to enter room 1.
    EXPECT_EQ(tableNumber(gameInfo(), "boss_low_odd_1"), 1);
    EXPECT_GE(tableNumber(gameInfo(), "boss_high_1"), 3);
    EXPECT_LE(tableNumber(gameInfo(), "boss_low_odd_2"), 4);
    EXPECT_GE(tableNumber(gameInfo(), "boss_high_2"), 4);
}

TEST(Tuning, MatchRoomsRiseAndPayTheirPrizes) {
    // Cannon indices the seats are dealt when a match starts, per room: the player's, and the
    // lowest and highest a robot can get.
    struct Dealt {
        int player[2];
        int robot[2];
    };
    const Dealt dealt[4] = {
        {{1, 4}, {2, 7}}, {{6, 6}, {7, 9}}, {{10, 10}, {9, 17}}, {{10, 10}, {10, 19}}};
    for (int room = 1; room <= 4; ++room) {
        const long long low = tableNumber(gameInfo(), key("bs_room_%d_zdbeilv", room));
        const long long high = tableNumber(gameInfo(), key("bs_room_%d_zgbeilv", room));
        EXPECT_GE(low, 1) << room;
        EXPECT_LE(low, high) << room;
        EXPECT_LE(high, kSteps) << room;
        for (int index : {dealt[room - 1].player[0], dealt[room - 1].player[1],
                          dealt[room - 1].robot[0], dealt[room - 1].robot[1]}) {
            EXPECT_GE(index + 1, low) << "room " << room << " deals index " << index;
            EXPECT_LE(index + 1, high) << "room " << room << " deals index " << index;
        }
        if (room > 1) {
            EXPECT_GE(tableNumber(gameInfo(), key("bs_room_%d_dengji", room)),
                      tableNumber(gameInfo(), key("bs_room_%d_dengji", room - 1)));
            EXPECT_GT(tableNumber(gameInfo(), key("bs_room_%d_jinbi", room)),
                      tableNumber(gameInfo(), key("bs_room_%d_jinbi", room - 1)));
        }
        long long previousCoins = -1, previousDiamonds = -1;
        for (int place = 3; place >= 1; --place) {
            const std::string coins =
                tableText(gameInfo(), key("bs_room_%d_jiangli_jb_%d", room, place)).value_or("");
            const std::string diamonds =
                tableText(gameInfo(), key("bs_room_%d_jiangli_zs_%d", room, place)).value_or("");
            EXPECT_TRUE(isDigitFontText(coins)) << room << "/" << place << ": " << coins;
            EXPECT_TRUE(isDigitFontText(diamonds)) << room << "/" << place << ": " << diamonds;
            // The card promises what the results pay for the place.
            const CannonLayer::Reward paid = CannonLayer::matchReward(room, place);
            EXPECT_EQ(digitFontValue(coins), paid.coins) << room << "/" << place;
            EXPECT_EQ(digitFontValue(diamonds), paid.diamonds) << room << "/" << place;
            EXPECT_GT(digitFontValue(coins), previousCoins) << room << "/" << place;
            EXPECT_GT(digitFontValue(diamonds), previousDiamonds) << room << "/" << place;
            previousCoins = digitFontValue(coins);
            previousDiamonds = digitFontValue(diamonds);
        }
    }
    // The quick choice sends players under 30000 coins to room 1 and under 400000 to room 2:
    // the beginner rooms' ceilings must let them in, and the next room's entry must not refuse
    // the players the quick choice sends there.
    EXPECT_GE(tableNumber(gameInfo(), "bs_room_1_jinbi1"), 29999);
    EXPECT_GE(tableNumber(gameInfo(), "bs_room_2_jinbi1"), 399999);
    EXPECT_LE(tableNumber(gameInfo(), "bs_room_2_jinbi"), 30000);
    EXPECT_LE(tableNumber(gameInfo(), "bs_room_3_jinbi"), 400000);
    EXPECT_LE(tableNumber(gameInfo(), "bs_room_4_jinbi"), 400000);
}

TEST(Tuning, SkillCannonLevelsAreCompleteAndGrow) {
    for (const char* cannon : {"fwp", "jgp"}) {
        const std::string c = cannon;
        for (int level = 1; level <= 5; ++level) {
            const long long active = tableNumber(gameInfo(), key((c + "_time_%d").c_str(), level));
            const long long cooldown =
                tableNumber(gameInfo(), key((c + "_cdtime_%d").c_str(), level));
            EXPECT_GT(active, 0) << c << level;
            // The button stays disabled until the cool-down ends; it should not outlast it.
            EXPECT_GE(cooldown, active) << c << level;
            EXPECT_GT(tableNumber(gameInfo(), key((c + "_yb_%d").c_str(), level)), 0) << c << level;
            EXPECT_GE(tableNumber(gameInfo(), key((c + "_zuanshi_%d").c_str(), level)), 0)
                << c << level;
            // The power label is drawn with a digit font.
            EXPECT_TRUE(isDigitFontText(
                tableText(gameInfo(), key((c + "_weili_%d").c_str(), level)).value_or("")))
                << c << level;
            if (level > 1) {
                EXPECT_GT(tableNumber(gameInfo(), key((c + "_zuanshi_%d").c_str(), level)),
                          tableNumber(gameInfo(), key((c + "_zuanshi_%d").c_str(), level - 1)))
                    << c << level;
                EXPECT_GE(active, tableNumber(gameInfo(), key((c + "_time_%d").c_str(), level - 1)))
                    << c << level;
            }
        }
    }
    // One hit-limit table serves the area net and the laser beam of each level.
    for (int level = 1; level <= 5; ++level) {
        EXPECT_GT(tableNumber(gameInfo(), key("fwp_fish_num_%d", level)), 0) << level;
        if (level > 1) {
            EXPECT_GE(tableNumber(gameInfo(), key("fwp_fish_num_%d", level)),
                      tableNumber(gameInfo(), key("fwp_fish_num_%d", level - 1)));
        }
    }
}

}  // namespace
}  // namespace deepshot::test
