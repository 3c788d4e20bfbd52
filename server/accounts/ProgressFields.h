#pragma once

#include <string>

namespace deepshot::server {

// The progress fields a login reply may carry, in the order the reply lists them. The game
// never uploads progress; an operator sets it with the admin command.
constexpr const char* kProgressFields[] = {
    "gamemoney",  "gamezuanshi",   "playerlevel",   "playerexp",    "prevtime",
    "logindays",  "unlockRoomNum", "leijichongzhi", "yiyuangoumai", "player_vip",
    "gameMaxPao", "typefanwei",    "typejiguang",
};

inline bool isProgressField(const std::string& name) {
    for (const char* field : kProgressFields) {
        if (name == field) return true;
    }
    return false;
}

}  // namespace deepshot::server
