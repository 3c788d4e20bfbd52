#pragma once

#include <string>

// The custom events through which scenes, layers and pop-ups talk. Numbers travel as
// NUL-terminated decimal text; "none" events carry a null payload.
namespace GameEvents {

constexpr const char* REMOVETOUCH = "REMOVETOUCH";
constexpr const char* HALLFRESHCOIN = "HALLFRESHCOIN";
constexpr const char* HALLFRESHDIAMOND = "HALLFRESHDIAMOND";
constexpr const char* HALLFRESHVIP = "HALLFRESHVIP";
constexpr const char* HALLFRESHYIYUAN = "HALLFRESHYIYUAN";
constexpr const char* HALLFRESHNAME = "HALLFRESHNAME";
constexpr const char* BAGFRESHNAME = "BAGFRESHNAME";
constexpr const char* HALLGONGGAO = "HALLGONGGAO";
constexpr const char* HALLSCENE = "HALLSCENE";
constexpr const char* BUYRESULT = "BUYRESULT";
constexpr const char* FGFENXIANG = "FGFENXIANG";
constexpr const char* DENGLUSUC = "DENGLUSUC";
constexpr const char* ZHUCESUC = "ZHUCESUC";
constexpr const char* refreshExp = "refreshExp";
constexpr const char* CANNONBINGFENG = "CANNONBINGFENG";
constexpr const char* CLEARDEADFISH = "CLEARDEADFISH";
constexpr const char* BOSSEND = "BOSSEND";
constexpr const char* COMMONMUSIC = "COMMONMUSIC";
constexpr const char* BOSSMUSIC = "BOSSMUSIC";
constexpr const char* SHAKESELF = "SHAKESELF";
constexpr const char* SUODINGENDSCENE = "SUODINGENDSCENE";
constexpr const char* SUODINGWAITSCENE = "SUODINGWAITSCENE";
constexpr const char* SCENEFRESHVIP = "SCENEFRESHVIP";
constexpr const char* BEGINDOUBLETIME = "BEGINDOUBLETIME";
constexpr const char* CALDOUBLEGOLD = "CALDOUBLEGOLD";
constexpr const char* missionDone = "missionDone";

// Dispatches `name` with `value` as decimal text held for the length of the dispatch.
void dispatchNumber(const char* name, long long value);
// Dispatches `name` with a null payload.
void dispatch(const char* name);
// The payload of a number event: the decimal value of its text, 0 for a null payload.
int numberFromPayload(const void* payload);

}  // namespace GameEvents
