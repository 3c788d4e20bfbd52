/*
 * Writes a new player's starting state into two stores: the preferences and the value files.
 * isNeeded() reads the marker "firstdenglu", and run() sets it before anything else. Most
 * preferences are overwritten unconditionally, so calling run() for an existing player resets
 * them, while the value files and the two account keys go through seedFile() and seedCredential(),
 * which keep what is already there.
 */
#include "data/FirstRun.h"

#include <string>

#include "data/GameData.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "tide/base/Log.h"
#include "tide/base/StringFormat.h"

namespace {

// A starting value lands only where the player has none: the preferences store can be lost or
// unusable while the value files still hold the wallet and progression. What is kept is logged.
void seedFile(const char* name, int value) {
    StaticFunc* files = StaticFunc::getInstance();
    // The test is whether the file has data, not what it holds, so a stored 0 is kept: a player
    // with 0 in "quzer.txt" stays at 0 and does not get 2000.
    if (!files->hasFileData(name)) {
        files->setFileData(name, value);
        return;
    }
    tide::log("first run: kept the player's %s (%d)", name, files->getFileData(name));
}

void seedCredential(const char* key) {
    if (!PlayerPrefs::getString(key).empty()) {
        // Logs the key's name and leaves out its value, unlike seedFile(), because these are
        // account credentials.
        tide::log("first run: kept the stored %s", key);
        return;
    }
    PlayerPrefs::setString(key, "");
}

}  // namespace

bool FirstRun::isNeeded() {
    return PlayerPrefs::getInt("firstdenglu") == 0;
}

void FirstRun::run() {
    PlayerPrefs::setInt("firstdenglu", 1);
    PlayerPrefs::setInt("firstdjuese", 0);
    PlayerPrefs::setString("DeviceNo", "quzdetarnu");
    PlayerPrefs::setInt("firstxinshou", 0);
    PlayerPrefs::setInt("time_fish_block", 0);
    PlayerPrefs::setInt("time_fish_index", 0);
    PlayerPrefs::setInt("gonggao_version", 0);
    PlayerPrefs::setString("gg_title", "");
    PlayerPrefs::setString("gg_content", "");

    PlayerPrefs::setInt("missionTime", 0);
    PlayerPrefs::setInt("missionLevel", 0);
    for (int i = 1; i <= 3; ++i) PlayerPrefs::setInt(tide::formatString("fishKind%d", i), 0);
    // Starts at 1 where the neighbouring mission keys start at 0.
    for (int i = 1; i <= 3; ++i) PlayerPrefs::setInt(tide::formatString("fishNum%d", i), 1);
    PlayerPrefs::setInt("bossNum", 0);

    PlayerPrefs::setInt("player_vip", 0);
    PlayerPrefs::setInt("player_touxiang", 1);
    // Reads the message table, so this may be the call that first loads it.
    PlayerPrefs::setString("player_name", GameData::sharedGameData()->stringFromKey("user_name"));

    for (const char* key : {"preTime", "ZaiXianMin", "ZaiXianMiao", "ZaiXianTime", "prevTime",
                            "LoginDays", "yiyuangoumai", "ishadmatch"}) {
        PlayerPrefs::setInt(key, 0);
    }
    PlayerPrefs::setInt("unlockRoomNum", 1);
    // Flushes the marker and the preferences so far before the value files are touched; the ones
    // set below wait for the flush at the end.
    PlayerPrefs::flush();

    PlayerPrefs::setInt("deng_flag", 0);

    seedFile("quzer.txt", 2000);
    seedFile("quzopl.txt", 200);
    seedFile("gamePlayerlv.txt", 1);
    seedFile("gameExp.txt", 0);
    seedFile("typeJiGuang.txt", 1);
    seedFile("typeFanWei.txt", 1);
    seedFile("gameMaxPao.txt", 1);
    seedFile("wflei.txt", 0);
    seedFile("wfsound.txt", 0);

    for (int i = 1; i <= 12; ++i) PlayerPrefs::setInt(tide::formatString("bag_boss_%d", i), 0);
    // Twelve keys, "bag_bisai_1_1" to "bag_bisai_4_3"; the next loop has two results per room and
    // so makes eight.
    for (int room = 1; room <= 4; ++room) {
        for (int place = 1; place <= 3; ++place) {
            PlayerPrefs::setInt(tide::formatString("bag_bisai_%d_%d", room, place), 0);
        }
    }
    for (int room = 1; room <= 4; ++room) {
        for (int result = 1; result <= 2; ++result) {
            PlayerPrefs::setInt(tide::formatString("bag_duizhan_%d_%d", room, result), 0);
        }
    }

    PlayerPrefs::setInt("weixin_fen_1", 0);
    PlayerPrefs::setInt("weixin_fen_time", 0);
    PlayerPrefs::setInt("weixin_fen_2", 0);
    PlayerPrefs::setInt("zd_jiangli_time", 0);
    for (int i = 1; i <= 12; ++i) PlayerPrefs::setInt(tide::formatString("zd_jiangli_%d", i), 0);

    seedFile("double_chi.txt", 3500);

    for (int i = 1; i <= 12; ++i)
        PlayerPrefs::setInt(tide::formatString("shuangbei_times_%d", i), 0);
    seedCredential("user_id");
    seedCredential("user_pwd");
    PlayerPrefs::setInt("hall_room_index", 0);
    PlayerPrefs::flush();
}
