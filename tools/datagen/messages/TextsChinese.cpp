// The Simplified Chinese texts: the same keys as MessageTexts.cpp, in the genre's usual words
// (金币 coins, 钻石 diamonds, 倍率 multiplier, 技能 skills, 炮台 cannon). The rules of the English
// table hold here too: '#' breaks a pop-up's lines, and a formatted text keeps exactly the
// placeholders of its MessageCallers.h entry.

#include "messages/MessageTexts.h"

namespace content {

namespace {

// clang-format off
constexpr MessageText kTexts[] = {
    {"user_name", "游客"},
    {"verify_tishi1", "正在验证，请稍候..."},

    {"check_order_13", "网络错误。#请稍后再试。"},
    {"dl_tishi_1",     "该账号不存在。"},
    {"dl_tishi_2",     "密码错误。"},
    {"dl_tishi_3",     "登录失败。#请重试。"},
    {"zc_tishi_0",     "账号和密码需要#6到18个字符。"},
    {"zc_tishi_1",     "两次输入的密码#不一致。"},
    {"zc_tishi_2",     "该账号已被注册。"},
    {"zc_tishi_3",     "账号创建失败，#请重试。"},
    {"zc_tishi_4",     "账号创建成功！#账号已自动填入。"},

    {"init_feifa", "名字中不能包含#“%s”。"},

    {"denglu_success",       "获得%d金币#和%d钻石！"},
    {"denglu_yiling",        "今日奖励#已领取。"},
    {"roomGao",              "渔场未解锁。#请先完成BOSS任务。"},
    {"paotaidi",             "炮台倍率太低，#是否去解锁？"},
    {"gamehall_level_low",   "需要达到%d级。"},
    {"gamehall_yubi_low",    "进入该渔场#需要%d金币。"},
    {"gamehall_zuanshi_low", "钻石不足。#去商城获取吧。"},
    {"qiantaiduo",           "金币太多啦，#去更高级的渔场吧！"},
    {"bushi_vip",            "仅限VIP玩家。#可在商城开通VIP。"},
    {"jiesuo_dide",          "请先解锁#前面的倍率。"},
    {"hall_coming_soon",     "敬请期待！#后续版本开放。"},

    {"fisheries_exit",   "确定离开渔场#返回大厅吗？"},
    {"pad_disconnected", "手柄已断开"},
    {"pad_help",         "左摇杆或方向键：瞄准#A 或右扳机：开炮（按住连发）#LB / RB：倍数 - / +#Y：冰冻      X：锁定（最近的鱼）#LT + 方向键：上 加速，左 范围炮，#右 激光炮，下 VIP炮#Start：设置   Back：赔率表   B：返回"},
    {"bs_exit",          "现在退出比赛？#将视为放弃。"},
    {"bisai_over",       "你离开期间#比赛已结束。"},
    {"LingState0One",    "在线奖励#还未到时间。"},
    {"ZaiXianLingJiang", "在线奖励：#%d金币#和%d钻石！"},

    {"match_jiaru",        "加入了比赛"},
    {"match_dengdai",      "等待中..."},
    {"match_players",      "名玩家"},
    {"frist_match_reward", "首场比赛奖励：#2000金币！"},
    {"zuanpanwf",          "转动幸运转盘，#赢回金币！"},
    {"duihuanchenggong",   "转盘返还你#%d金币！"},

    {"duihuan_tishi",    "请输入兑换码"},
    {"duihuan_success",  "兑换成功：#%d金币！"},
    {"duihuan_success1", "兑换成功：#%d钻石！"},
    {"duihuan_shibai",   "兑换码无效#或已被使用。"},
    {"duihuan_vip_no",   "你已拥有VIP礼包。"},
    {"duihuan_denglu",   "请先登录账号#再使用兑换码。"},

    {"zanwugonggao",    "暂无公告。"},
    {"gonggao_zkh_3",   "赢得了"},
    {"gonggao_balx_1",  "青铜"},
    {"gonggao_balx_2",  "白银"},
    {"gonggao_balx_3",  "黄金"},
    {"gonggao_balx_4",  "钻石"},
    {"gonggao_zkh_4",   "奖池大奖！"},
    {"gonggao_zkh_6",   "正在挑战BOSS！"},

    {"goumai_chenggong",  "购买成功：#%d金币！"},
    {"goumai_chenggong1", "购买成功：#%d钻石！"},
    {"goumai_chenggong2", "欢迎成为VIP！#获得%d金币#和%d钻石。"},
    {"goumai_yiyuan",     "新手礼包购买成功！#获得%d金币，#全部倍率已解锁！"},
    {"store_none",        "本电脑没有商店，#未进行任何购买。"},
    {"pay_web_open",      "支付页面已在#浏览器中打开。"},
    {"pay_web_error",     "该支付方式#暂不可用。"},
    {"store_test_title",    "测试购买"},
    {"store_test_free",     "不会产生任何费用。"},
    {"store_item_coins",    "%d金币"},
    {"store_item_diamonds", "%d钻石"},
    {"store_item_vip",      "VIP礼包：%d金币、%d钻石和VIP特权"},
    {"store_item_starter",  "新手礼包：%d金币和全部炮台"},
    {"store_item_none",     "无（没有该商品）"},

    {"mf_tishi_0", "评分功能#暂未开放。"},
    {"mf_tishi_1", "打开礼盒：#%d金币！"},
    {"mf_tishi_2", "此礼盒仅限#VIP玩家。"},
    {"mf_tishi_3", "时间未到，#请稍后再来。"},
    {"mf_tishi_4", "感谢分享！#%d金币#和%d钻石！"},
    {"mf_tishi_5", "请在手机App中#分享。"},

    {"bag_leibie_1", "VIP：无"},
    {"bag_leibie_2", "VIP %d"},
    {"bag_zhanji",   "BOSS %d  前三名：%d"},
    {"zhanji_boss",   "BOSS战利品"},
    {"zhanji_podium", "比赛前三名"},
    {"zhanji_duel",   "对战"},
    {"zhanji_won",    "胜"},
    {"zhanji_lost",   "负"},

    {"paytable_title",       "鱼种赔率表：倍率%d时每条鱼的金币"},
    {"paytable_double_time", "双倍时间"},
    {"paytable_pays_none",   "得0金币"},
};
// clang-format on

}  // namespace

// Copies the rows of kTexts into the caller's table and returns nothing. buildTranslation()
// reaches it through the "zh-Hans" row of kTranslations, so the signature must stay
// void(MessageTable&) or that row stops compiling. kTexts sits in the unnamed namespace, which
// lets the German file use the same name without a clash and leaves this function as the way in
// from outside. Keys are not checked here: a misspelt one goes into the table like the others, and
// it takes missingTranslations("zh-Hans") and strayTranslations("zh-Hans") to bring it to light.
void addChineseTexts(MessageTable& table) {
    // The array's size is deduced, so a new row is picked up here with no count to change.
    // Placeholders are matched by position, not by meaning: "获得%d金币#和%d钻石！" takes coins first and
    // diamonds second, and swapping the two nouns would still format without an error but show
    // each number beside the wrong currency. The 2000 in "frist_match_reward" is plain text, not a
    // placeholder, so a different amount has to be typed into each language's row by hand.
    for (const MessageText& entry : kTexts) table.set(entry.key, entry.text);
}

}  // namespace content
