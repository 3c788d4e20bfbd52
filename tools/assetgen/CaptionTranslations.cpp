#include "CaptionTranslations.h"

#include <cstring>

namespace assetgen {

namespace {

struct Caption {
    const char* english;
    const char* chinese;
    const char* german;
};

// clang-format off
constexpr Caption kCaptions[] = {
    // Hall: the bottom row, the start buttons, the page titles.
    {"SHOP",           "商城",       "SHOP"},
    {"SKILLS",         "技能",       "SKILLS"},
    {"UNLOCK",         "解锁",       "FREI"},
    {"BAG",            "背包",       "TASCHE"},
    {"STARTER",        "新手",       "START"},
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
};
// clang-format on

}  // namespace

std::string translatedCaption(const std::string& code, const std::string& english) {
    for (const Caption& caption : kCaptions) {
        if (english != caption.english) continue;
        const char* text = code == "zh-Hans" ? caption.chinese
                           : code == "de"    ? caption.german
                                             : nullptr;
        if (!text || english == text) return "";
        return text;
    }
    return "";
}

}  // namespace assetgen
