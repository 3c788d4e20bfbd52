/*
 * Builds two fixed tables of sound names, one for loading and one for release, from a single
 * function with a flag. Positions carry meaning, so a name has to keep its index.
 */
#include "app/SoundLists.h"

namespace {

SoundList build(bool forRelease) {
    SoundList l;
    // Entries start as indeterminate pointers, so the fill makes every slot not set below a valid
    // empty string.
    l.fill("");
    l[0] = "boss_come_tishi";
    l[1] = "changecannon";
    l[2] = "coin1";
    l[3] = "boom";
    static const char* bigDeaths[] = {"die_big_0", "die_big_1", "die_big_2", "die_big_3",
                                      "die_big_4", "die_big_5", "die_big_6", "die_big_7",
                                      "die_big_8", "die_big_9"};
    // Fills 4 to 13; 14 and 15 stay empty before the boss names at 16.
    for (int i = 0; i < 10; ++i) l[4 + i] = bigDeaths[i];
    static const char* bossDeaths[] = {"die_boss_1", "die_boss_2", "die_boss_3", "die_boss_4"};
    for (int i = 0; i < 4; ++i) l[16 + i] = bossDeaths[i];
    static const char* littleDeaths[] = {"die_little_1", "die_little_2", "die_little_3",
                                         "die_little_4"};
    for (int i = 0; i < 4; ++i) l[20 + i] = littleDeaths[i];
    l[26] = "shootok3";
    l[27] = "shootok21";
    l[28] = "shootok22";
    l[30] = "shootpia";
    l[31] = "shootok23";
    l[32] = "threekill_1";
    // "wfcoin3" stands at 36 here but at 34 in the loading list, and "threekill_2" appears only
    // here.
    if (forRelease) {
        l[33] = "threekill_2";
        l[36] = "wfcoin3";
        l[37] = "wfcoin4";
    } else {
        l[34] = "wfcoin3";
        l[35] = "wfcoin4";
    }
    l[44] = "yuchao";
    l[45] = "ice";
    l[46] = "boom1";
    l[47] = "shootok11";
    return l;
}

}  // namespace

const SoundList& gameSoundList() {
    static const SoundList list = build(false);
    return list;
}

const SoundList& releaseSoundList() {
    static const SoundList list = build(true);
    return list;
}
