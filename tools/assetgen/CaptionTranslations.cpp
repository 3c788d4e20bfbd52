/*
 * Looks up the Chinese or German wording of an English caption in a table built into the program.
 * The English text is itself the key, so whoever draws a caption needs no separate identifier, but
 * changing an English caption means changing its row here too. A lookup walks the rows in order,
 * picks the column for the language code and gives back a string, empty when there is nothing
 * different to draw. The table is constant and the lookup keeps no state, so calls may come in any
 * order.
 */
#include "CaptionTranslations.h"

#include <cstring>

namespace assetgen {

namespace {

// One row of the table, holding pointers to string literals that last as long as the program. The
// order of the fields is the order of the strings in each row, so a new language needs a field
// here, a string in the rows and a branch in translatedCaption. A row that stops short leaves its
// last pointers null, which the lookup treats as having no translation.
struct Caption {
    // The key, compared byte for byte, so case, spaces and punctuation count: "UNLOCKED" and
    // "UNLOCKED!" are separate rows with separate translations. It must not be null, since the
    // lookup compares it without a check.
    const char* english;
    // Not unique across rows: "CODE" and "REDEEM" share one wording, so a translation cannot be
    // traced back to its English caption.
    const char* chinese;
    // May equal the English, as for "SHOP" or "START"; the lookup then reports no translation.
    const char* german;
};

// clang-format off
constexpr Caption kCaptions[] = {
    // Hall: the bottom row, the start buttons, the page titles.
    {"SHOP",           "商城",       "SHOP"},
    {"SKILLS",         "技能",       "SKILLS"},
    {"UNLOCK",         "解锁",       "FREI"},
    {"BAG",            "背包",       "TASCHE"},
    {"STARTER",        "新手",       "STARTER"},
    {"CODE",           "兑换",       "CODE"},
    {"START",          "开始",       "START"},
    {"QUICK PLAY",     "快速开始",   "SCHNELLSTART"},
    {"SINGLE",         "单人",       "EINZEL"},
    {"MATCH",          "比赛",       "MATCH"},
    {"DUEL",           "对战",       "DUELL"},
    {"ACCOUNT",        "账号",       "KONTO"},
    {"FREE GOLD",      "免费金币",   "GRATIS-GOLD"},
    {"ONLINE REWARD",  "在线奖励",   "ONLINE-BONUS"},
    {"DAILY LOGIN",    "每日登录",   "TÄGLICHER BONUS"},
    {"VIP PRIVILEGES", "VIP特权",    "VIP-VORTEILE"},
    {"BATTLE RECORD",  "战绩",       "BILANZ"},
    // Buttons.
    {"BUY",       "购买",   "KAUFEN"},
    {"OK",        "确定",   "OK"},
    {"CLAIM",     "领取",   "HOLEN"},
    {"CLAIMED",   "已领取", "ERHALTEN"},
    {"COMPLETE",  "完成",   "FERTIG"},
    {"FAIL",      "失败",   "FEHLER"},
    {"ENTER",     "进入",   "LOS"},
    {"LOG IN",    "登录",   "ANMELDEN"},
    {"REGISTER",  "注册",   "REGISTRIEREN"},
    {"RANDOM",    "随机",   "ZUFALL"},
    {"REDEEM",    "兑换",   "EINLÖSEN"},
    {"UPGRADE",   "升级",   "AUSBAU"},
    {"RECHARGE",  "充值",   "AUFLADEN"},
    {"SHARE",     "分享",   "TEILEN"},
    {"RATE",      "评分",   "BEWERTEN"},
    {"RATE NOW",  "去评分", "BEWERTEN"},
    {"FREE",      "免费",   "GRATIS"},
    {"GIFTS",     "礼物",   "GESCHENKE"},
    {"PERKS",     "特权",   "VORTEILE"},
    {"SERVICE",   "客服",   "HILFE"},
    {"NEWS",      "公告",   "NEWS"},
    {"RECORD",    "战绩",   "BILANZ"},
    {"REPEAT",    "再来",   "NOCHMAL"},
    // Ribbons and panel titles.
    {"NOTICE",     "提示",     "HINWEIS"},
    {"PROFILE",    "资料",     "PROFIL"},
    {"CONGRATS!",  "恭喜！",   "GLÜCKWUNSCH!"},
    {"LEVEL UP",   "升级啦",   "LEVEL UP"},
    {"MISSIONS",   "任务",     "MISSIONEN"},
    {"MISSION",    "任务",     "MISSION"},
    {"BOSS HUNT",  "BOSS任务", "BOSSJAGD"},
    {"NAME",       "昵称",     "NAME"},
    {"ID",         "账号",     "ID"},
    {"PASSWORD",   "密码",     "PASSWORT"},
    {"UNLOCKED",   "已解锁",   "FREI"},
    {"UNLOCKED!",  "解锁成功！", "FREI!"},
    {"CHOOSE PAYMENT", "选择支付方式", "ZAHLUNGSART"},
    // Match and duel.
    {"MY RANK",     "我的排名", "MEIN RANG"},
    {"SO CLOSE",    "差一点",   "KNAPP"},
    {"TRY AGAIN!",  "再接再厉！", "NOCHMAL!"},
    {"WELL DONE!",  "干得漂亮！", "STARK!"},
    {"MATCH OVER",  "比赛结束", "MATCH VORBEI"},
    {"GAME OVER",   "游戏结束", "SPIEL VORBEI"},
    {"LEADING",     "领先",     "VORN"},
    {"BEHIND",      "落后",     "HINTEN"},
    {"YOU",         "你",       "DU"},
    {"TOTAL",       "合计",     "GESAMT"},
    {"1 MINUTE LEFT!", "还剩1分钟！", "NOCH 1 MINUTE!"},
    {"NO COINS",    "金币不足", "KEINE MÜNZEN"},
    {"LOADING...",  "加载中...", "LÄDT..."},
    // Play scene calls.
    {"DOUBLE TIME!",     "双倍时间！",   "DOPPELZEIT!"},
    {"DOUBLE TIME OVER", "双倍时间结束", "DOPPELZEIT VORBEI"},
    {"FISH TIDE!",       "鱼潮来袭！",   "FISCHFLUT!"},
    {"BOSS!",            "BOSS来袭！",   "BOSS!"},
    {"JACKPOT!",         "大奖！",       "JACKPOT!"},
    // Player ranks.
    {"NOVICE",  "新手", "NEULING"},
    {"SAILOR",  "水手", "MATROSE"},
    {"DIVER",   "潜水员", "TAUCHER"},
    {"ANGLER",  "钓手", "ANGLER"},
    {"HUNTER",  "猎手", "JÄGER"},
    {"CAPTAIN", "船长", "KAPITÄN"},
    {"ADMIRAL", "舰长", "ADMIRAL"},
    {"LEGEND",  "传奇", "LEGENDE"},
    {"MYTHIC",  "神话", "MYTHOS"},
    {"SEA KING", "海王", "MEERESKÖNIG"},
    // Rooms, match cups and duel stakes.
    {"CORAL COVE",    "珊瑚湾",   "KORALLENBUCHT"},
    {"KELP FOREST",   "海藻森林", "TANGWALD"},
    {"ICE SEA",       "冰海",     "EISMEER"},
    {"SUNKEN SHIP",   "沉船",     "WRACK"},
    {"PEARL BAY",     "珍珠湾",   "PERLENBUCHT"},
    {"GOLDEN REEF",   "黄金礁",   "GOLDRIFF"},
    {"ORCA STRAIT",   "虎鲸海峡", "ORCA-STRASSE"},
    {"LOBSTER ROCK",  "龙虾礁",   "HUMMERFELS"},
    {"TWILIGHT ZONE", "暮光海域", "DÄMMERZONE"},
    {"SQUID TRENCH",  "乌贼海沟", "KALMARGRABEN"},
    {"TURTLE ISLE",   "海龟岛",   "KRÖTENINSEL"},
    {"THE ABYSS",     "深渊",     "DIE TIEFSEE"},
    {"BRONZE CUP",    "青铜杯",   "BRONZE-CUP"},
    {"SILVER CUP",    "白银杯",   "SILBER-CUP"},
    {"GOLD CUP",      "黄金杯",   "GOLD-CUP"},
    {"VIP CUP",       "VIP杯",    "VIP-CUP"},
    {"DUEL 5K",       "对战5K",   "DUELL 5K"},
    {"DUEL 20K",      "对战20K",  "DUELL 20K"},
    {"DUEL 50K",      "对战50K",  "DUELL 50K"},
    {"DUEL 100K",     "对战100K", "DUELL 100K"},
    // The match lobby's tips.
    {"Tip: bigger cannons open bigger nets.",
     "提示：倍率越高，渔网越大。", "Tipp: Größere Kanonen öffnen größere Netze."},
    {"Tip: bosses pay hundreds of times your bet.",
     "提示：BOSS可赢得数百倍奖励。", "Tipp: Bosse zahlen das Hundertfache."},
    {"Tip: bullets bounce off the edges of the screen.",
     "提示：子弹会在屏幕边缘反弹。", "Tipp: Kugeln prallen vom Rand ab."},
    {"Tip: catch a golden x2 fish for double time.",
     "提示：捕获金色x2鱼开启双倍时间。", "Tipp: Ein goldener x2-Fisch bringt Doppelzeit."},
    {"Tip: come back every day for a login gift.",
     "提示：每天登录都有礼物。", "Tipp: Komm jeden Tag für ein Geschenk."},
    {"Tip: finish missions to unlock new rooms.",
     "提示：完成任务解锁新渔场。", "Tipp: Missionen schalten neue Räume frei."},
    {"Tip: freeze stops every fish for a while.",
     "提示：冰冻让所有鱼暂停片刻。", "Tipp: Einfrieren hält alle Fische kurz an."},
    {"Tip: hold your finger down to keep firing.",
     "提示：按住屏幕即可连续开炮。", "Tipp: Finger drauf lassen für Dauerfeuer."},
    {"Tip: lock on to a big fish with the target skill.",
     "提示：用锁定技能瞄准大鱼。", "Tipp: Mit dem Zielskill große Fische anpeilen."},
};
// clang-format on

}  // namespace

// Returns the caption's wording for the language code, or an empty string for an unknown caption,
// an unsupported code or a wording identical to the English. The caller cannot tell these three
// cases apart. For example, "DUEL" with "de" gives "DUELL", while "MATCH" with "de" gives an empty
// string.
std::string translatedCaption(const std::string& code, const std::string& english) {
    for (const Caption& caption : kCaptions) {
        // Compares contents, not pointers, because one side is a std::string. The first row that
        // matches decides the result, so a second row with the same English text would never be
        // reached.
        if (english != caption.english) continue;
        // Codes must match exactly: "zh", "de-DE" and "en" all end in null, and so in an empty
        // result.
        const char* text = code == "zh-Hans" ? caption.chinese
                           : code == "de"    ? caption.german
                                             : nullptr;
        // The null test has to come first, as comparing a std::string with a null pointer is
        // undefined.
        if (!text || english == text) return "";
        return text;
    }
    return "";
}

}  // namespace assetgen
