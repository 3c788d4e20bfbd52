/*
 * Decides whether a shot catches a fish and carries out what a catch sets off. ifCatchJ draws
 * first, then asks chanceSource, normally catchChance, which takes a snapshot of the game state,
 * feeds the prize pool and lets chanceFor work out the percentage from the snapshot. onCaught is a
 * separate step that ifCatchJ does not call; it takes double-time winnings back out of the same
 * pool file. applyServerTables fills the GameScene tables that later snapshots point to.
 */
#include "fish/FishCatch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/GameEvents.h"
#include "app/Random.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "data/Wallet.h"
#include "game/CannonLayer.h"
#include "game/GameScene.h"
#include "hall/HallBase.h"
#include "tide/base/Log.h"

// Rows are periods 1 to 3, columns come from rateIndex. In columns 0 to 23 a rate times the same
// column of fishValues gives about 103, 97 and 95 by row, for example 20.6 * 5 = 103, so changing
// either table shifts that balance. The later columns are equal in all rows.
const float FishCatch::periodRates[3][kRates] = {
    {51.5f,   51.5f,   51.5f,   51.5f,   34.333f, 34.333f, 25.75f, 25.75f, 20.6f,  20.6f,  17.167f,
     17.167f, 14.714f, 14.714f, 12.875f, 12.875f, 11.444f, 10.3f,  5.15f,  3.433f, 2.943f, 2.575f,
     1.288f,  0.858f,  0.3f,    0.15f,   9.688f,  13.84f,  3.588f, 3.229f, 5.382f, 2.018f, 1.291f},
    {48.5f,   48.5f,   48.5f,   48.5f,   32.333f, 32.333f, 24.25f, 24.25f, 19.4f,  19.4f,  16.167f,
     16.167f, 13.857f, 13.857f, 12.125f, 12.125f, 10.778f, 9.7f,   4.85f,  3.233f, 2.771f, 2.425f,
     1.213f,  0.808f,  0.3f,    0.15f,   9.688f,  13.84f,  3.588f, 3.229f, 5.382f, 2.018f, 1.291f},
    {47.5f,   47.5f,   47.5f,   47.5f,   31.667f, 31.667f, 23.75f, 23.75f, 19.0f,  19.0f,  15.833f,
     15.833f, 13.571f, 13.571f, 11.875f, 11.875f, 10.556f, 9.5f,   4.75f,  3.167f, 2.714f, 2.375f,
     1.188f,  0.792f,  0.3f,    0.15f,   9.688f,  13.84f,  3.588f, 3.229f, 5.382f, 2.018f, 1.291f},
};

const float FishCatch::modeRates[kRates] = {
    48.44f,  48.44f, 48.44f, 48.44f, 32.293f, 32.293f, 24.22f, 24.22f, 19.376f, 19.376f, 16.146f,
    16.146f, 13.84f, 13.84f, 12.11f, 12.11f,  10.764f, 9.688f, 4.844f, 3.229f,  2.768f,  2.422f,
    1.211f,  0.807f, 0.3f,   0.15f,  9.688f,  13.84f,  3.588f, 3.229f, 5.382f,  2.018f,  1.291f};

// Multiples of the cannon value, in the same column order as the rate tables.
const int FishCatch::fishValues[kRates] = {2,  2,   2,   2,   3, 3, 4,  4,  5,  5,  6,
                                           6,  7,   7,   8,   8, 9, 10, 20, 30, 35, 40,
                                           80, 120, 525, 520, 5, 4, 9,  10, 6,  12, 15};

namespace {

constexpr const char* kPool = "double_chi.txt";
constexpr const char* kCoins = "quzer.txt";

StaticFunc* files() {
    return StaticFunc::getInstance();
}

// The room's highest cannon value.
float highestCannonValue() {
    // sceneHighPao counts from 1; a value outside 1 to 20 gives 0 instead of reading past the
    // table.
    const int index = HallBase::sceneHighPao - 1;
    return index >= 0 && index < 20 ? static_cast<float>(CannonLayer::cBeiShu[index]) : 0.0f;
}

std::string roomKey(const char* format) {
    char key[48];
    std::snprintf(key, sizeof(key), format, HallBase::RoomType + 1);
    return key;
}

// The low-coin help's threshold by room and VIP level; 0 means no help.
int lowCoinThreshold(int room, int vipLevel) {
    // The result is compared with the double times already started, so room 0 helps only before
    // the first, and other rooms before the second at most. Rooms 2 and 3, for example, need VIP
    // level 2.
    if (room == 0) return 1;
    int needed = 5;
    if (room == 1) {
        needed = 1;
    } else if (room <= 3) {
        needed = 2;
    } else if (room <= 5) {
        needed = 3;
    } else if (room <= 7) {
        needed = 4;
    }
    return vipLevel >= needed ? 2 : 0;
}

float clampedRate(const float* table, int index) {
    return index >= 0 && index < FishCatch::kRates ? table[index] : 0.0f;
}

bool singleRoom(int mode) {
    return mode != 1 && mode != 2;
}

// The double-time fish: the prize pool scales its chance, and the beginner and low-coin rules
// may replace it.
float doubleTimeFishChance(const CatchInputs& in, float t) {
    const float h = in.highestCannon;
    const int n = in.doubleTimesInRoom;
    // With a highest cannon of 100, a pool below 3500 gives 0, 3500 to 20000 keeps the table rate,
    // and above 160000 multiplies it by 5.
    if (in.pool < 35 * h || n > 5) {
        t = 0;
    } else if (in.pool > 1600 * h) {
        t *= 5;
    } else if (in.pool > 800 * h) {
        t *= 4;
    } else if (in.pool > 400 * h) {
        t *= 3;
    } else if (in.pool > 200 * h) {
        t *= 2;
    }
    // These two rules come after the pool steps so that they can lift even a chance of 0.
    if (in.firstNovice && in.coins <= 3999 && in.room == 0) return 50;
    const int b = lowCoinThreshold(in.room, in.vipLevel);
    if (b > 0 && n < b && in.coins < 35 * h) return 30;
    return t;
}

}  // namespace

int (*FishCatch::vipLevel)() = &StaticFunc::calVipLevel;
float (*FishCatch::chanceSource)(int, int, int, float, int, float) = &FishCatch::catchChance;
void (*FishCatch::paidObserver)(int, float, int, int) = nullptr;

// Several kinds share a column: 32 and 38 both give 28, 36 and 42 both give 32. Kind 51 would give
// 41, past the tables, so users of the index must check its range.
int FishCatch::rateIndex(int kind) {
    if (kind <= 29) return kind;
    if (kind <= 36) return kind - 4;
    return kind - 10;
}

float FishCatch::chanceFor(const CatchInputs& in, float (*freshDraw)()) {
    const int i = rateIndex(in.spawnKind);
    float t = 0;
    // In a match or duel the other seats leave here with the built-in rate; server rates and the
    // wealth rule below reach seat 4 only.
    if (!singleRoom(in.mode)) {
        // The four rows of the mode table are the same.
        if (in.seat != 4) return clampedRate(modeRates, i);
        t = clampedRate(in.serverRates ? in.serverRates : modeRates, i);
    } else {
        const int p = in.period < 1 ? 1 : (in.period > 3 ? 3 : in.period);
        t = clampedRate(periodRates[p - 1], i);
        // At most one adjustment applies, in this order. A rate of 10.3 for kind 17 becomes 25.75
        // in double time or 18.54 in the novice period, never both.
        if (in.kind == 51) {
            t = doubleTimeFishChance(in, t);
        } else if (in.doubleTime) {
            t = in.kind <= 14 ? 60.0f : t * 2.5f;
        } else if (in.novice) {
            t *= 1.8f;
        }
    }
    if (in.seat == 4 && in.coins > 80000000) {
        // A cannon below 5000 is halved without asking freshDraw; a bigger one is halved only when
        // the draw falls below 0.7.
        if (in.cannonValue < 5000 || freshDraw() * 100 < 70) t *= 0.5f;
    }
    return t;
}

CatchInputs FishCatch::currentInputs(int kind, int spawnKind, int seat, float cannonValue,
                                     int period) {
    CatchInputs in;
    in.mode = GameScene::cGameType;
    in.period = period;
    in.kind = kind;
    in.spawnKind = spawnKind;
    in.seat = seat;
    in.cannonValue = cannonValue;
    in.doubleTime = StaticFunc::isDoubleTime;
    in.novice = StaticFunc::isXinshouTime;
    in.coins = files()->getFileData(kCoins);
    // Only a pointer is kept, so the snapshot sees any later write to these GameScene tables.
    if (GameScene::is_success_load)
        in.serverRates = GameScene::is_jiafen ? GameScene::gailv_jia : GameScene::gailv_jian;
    if (singleRoom(in.mode) && kind == 51) {
        in.pool = static_cast<float>(files()->getFileData(kPool));
        in.doubleTimesInRoom = PlayerPrefs::getInt(roomKey("shuangbei_times_%d"));
        in.firstNovice = PlayerPrefs::getInt("firstxinshou") == 1;
        in.room = HallBase::RoomType;
        in.vipLevel = vipLevel();
        in.highestCannon = highestCannonValue();
    } else if (singleRoom(in.mode) && in.doubleTime) {
        in.pool = static_cast<float>(files()->getFileData(kPool));
    }
    return in;
}

float FishCatch::catchChance(int kind, int spawnKind, int seat, float cannonValue, int period,
                             float drawn) {
    // The snapshot has to come before the deposit, or the shot's own value would count towards its
    // pool thresholds. The deposit is made whether or not the fish is then caught.
    const CatchInputs in = currentInputs(kind, spawnKind, seat, cannonValue, period);
    // In a single room the double-time fish, and every fish during double time, feed the pool.
    const bool feedsPool = singleRoom(in.mode) && (kind == 51 || in.doubleTime);
    if (feedsPool) Wallet::addToFile(kPool, static_cast<long long>(cannonValue));
    const float t = chanceFor(in);
    if (singleRoom(in.mode) && kind == 51) {
        tide::log("jiangchi : %d ----- tmp: %f", static_cast<int>(in.pool), static_cast<double>(t));
    } else if (feedsPool) {
        tide::log("jiang chi : %d -----tmpGailv: %f ---- tmp: %f", static_cast<int>(in.pool),
                  static_cast<double>(drawn), static_cast<double>(t));
    }
    return t;
}

bool FishCatch::ifCatchJ(int kind, int spawnKind, int seat, float cannonValue, int period) {
    return attempt(
        [&](float r) { return chanceSource(kind, spawnKind, seat, cannonValue, period, r); });
}

void FishCatch::onCaught(int kind, int spawnKind, float cannonValue) {
    const int i = rateIndex(spawnKind);
    // With a cannon of 100 and a fish value of 20, 2000 leaves the pool and is announced. Kind 51
    // takes nothing out, and starts double time only when none is running.
    if (StaticFunc::isDoubleTime && kind != 51) {
        const int d = static_cast<int>(cannonValue * (i >= 0 && i < kRates ? fishValues[i] : 0));
        Wallet::addToFile(kPool, -static_cast<long long>(d));
        GameEvents::dispatchNumber(GameEvents::CALDOUBLEGOLD, d);
    } else if (!StaticFunc::isDoubleTime && kind == 51) {
        GameEvents::dispatch(GameEvents::BEGINDOUBLETIME);
    }
    char name[32];
    // The kind ranges do not overlap, so a failed draw here leaves the catch silent. Truncation
    // turns a fraction from 0 to 1 into suffixes 1 to 4 here, and 0 to 9 for the big sounds.
    if (kind >= 4 && kind <= 12 && Random::fraction() < 0.5f) {
        std::snprintf(name, sizeof(name), "die_little_%d",
                      static_cast<int>(Random::fraction() * 3.99f + 1));
        StaticFunc::playSound(name, false);
    } else if ((kind >= 13 && kind <= 20 && Random::fraction() < 0.8f) || kind == 30 ||
               kind == 31) {
        std::snprintf(name, sizeof(name), "die_big_%d",
                      static_cast<int>(Random::fraction() * 9.99f));
        StaticFunc::playSound(name, false);
    } else if (kind >= 32 && kind <= 42) {
        StaticFunc::playSound("threekill_1", false);
    } else if (kind >= 21 && kind <= 25) {
        std::snprintf(name, sizeof(name), "die_boss_%d",
                      static_cast<int>(Random::fraction() * 3.99f + 1));
        StaticFunc::playSound(name, false);
    }
    if (kind == 24 || kind == 25) {
        StaticFunc::isBossing = false;
        StaticFunc::musicIndex = 1;
        GameEvents::dispatch(GameEvents::BOSSEND);
        GameEvents::dispatch(GameEvents::COMMONMUSIC);
        // Counts kind 25 catches per room; the keys run from 1 to 12 for rooms 0 to 11.
        if (GameScene::cGameType == 0 && HallBase::RoomType <= 11 && kind == 25) {
            const std::string key = roomKey("bag_boss_%d");
            PlayerPrefs::setInt(key, PlayerPrefs::getInt(key) + 1);
        }
    }
}

bool FishCatch::applyServerTables(const std::string& body) {
    const size_t end = std::min(body.size(), std::strlen(body.c_str()));
    size_t pos = 0;
    // Fields 0 to 32 fill gailv_jian, 33 to 65 gailv_jia, and the last three are single values.
    // Each is stored as it is read, so a false return keeps the fields already written.
    for (int field = 0; field <= 68; ++field) {
        const size_t stop = body.find('%', pos);
        if (stop == std::string::npos || stop >= end) return false;
        // A field holds at most 9 characters; the rest of a longer one is cut.
        char text[10] = {};
        // copy adds no terminator; the zeroed tenth byte ends the text for strtof. "12.3456789" is
        // read as 12.345678.
        body.copy(text, std::min<size_t>(9, stop - pos), pos);
        pos = stop + 1;
        if (field < 33) {
            GameScene::gailv_jian[field] = std::strtof(text, nullptr);
        } else if (field < 66) {
            GameScene::gailv_jia[field - 33] = std::strtof(text, nullptr);
        } else if (field == 66) {
            GameScene::jian_gailv = std::strtof(text, nullptr);
        } else if (field == 67) {
            GameScene::jia_gailv = std::strtof(text, nullptr);
        } else {
            GameScene::gailv_shijian = static_cast<int>(std::strtol(text, nullptr, 10));
            // Raised only at the last field, because currentInputs starts using the server tables
            // once it is set.
            GameScene::is_success_load = true;
        }
    }
    return true;
}
