// The texts of "gameinfo.plist": every message the game shows, by feature.
//
// Texts shown in a message pop-up break lines at '#' (the pop-up draws each piece as its own
// line, 30-point bold): keep every line short enough for the panel and never leave an empty piece.
// Messages with placeholders must match their entry in MessageCallers.h exactly.

#include "messages/MessageTexts.h"

namespace content {

namespace {

// clang-format off
constexpr MessageText kTexts[] = {
    // First start: the name a new player has until the profile is created.
    {"user_name", "Guest"},

    // Waiting overlay (small text under the spinner).
    {"verify_tishi1", "Verifying, please wait..."},

    // Start screen: account log-in and registration notices.
    {"check_order_13", "Network error.#Please try again later."},
    {"dl_tishi_1",     "This account does#not exist."},
    {"dl_tishi_2",     "Wrong password."},
    {"dl_tishi_3",     "Log-in failed.#Please try again."},
    {"zc_tishi_0",     "ID and password need#6 to 18 characters."},
    {"zc_tishi_1",     "The two passwords#do not match."},
    {"zc_tishi_2",     "This account ID is#already taken."},
    {"zc_tishi_3",     "Could not create the#account. Try again."},
    {"zc_tishi_4",     "Account created!#Your ID is filled in."},

    // Profile creation: a typed name that holds a banned word.
    {"init_feifa", "Names may not contain#\"%s\"."},

    // Hall: rewards credited through the coin counter, room and cannon gates.
    {"denglu_success",       "You got %d coins#and %d diamonds!"},
    {"denglu_yiling",        "Today's reward is#already collected."},
    {"roomGao",              "Room locked. Clear the#boss mission first."},
    {"paotaidi",             "Your cannon is too weak#for this room. Unlock?"},
    {"gamehall_level_low",   "You need level %d#for this."},
    {"gamehall_yubi_low",    "You need %d coins#to enter this room."},
    {"gamehall_zuanshi_low", "Not enough diamonds.#Get more in the shop."},
    {"qiantaiduo",           "Too many coins for#this room. Go higher!"},
    {"bushi_vip",            "For VIP players only.#Get VIP in the shop."},
    {"jiesuo_dide",          "Unlock the earlier#multipliers first."},
    // A hall button whose panel is not in this build yet.
    {"hall_coming_soon",     "Coming soon!#This opens in a#later update."},

    // Play scene: leaving, broken match, online reward.
    {"fisheries_exit",   "Leave the room and#return to the hall?"},
    // Game controllers: the room's notice when the pad leaves, and its help (one line a '#').
    {"pad_disconnected", "Controller disconnected"},
    {"pad_help",         "Left stick or d-pad: aim#A or right trigger: fire (hold to keep firing)#LB / RB: multiplier - / +#Y: freeze      X: lock (nearest fish)#LT + d-pad: up speed-up, left area cannon,#right laser cannon, down VIP cannon#Start: settings   Back: paytable   B: back"},
    {"bs_exit",          "Leave the match now?#You will forfeit it."},
    {"bisai_over",       "The match ended while#you were away."},
    {"LingState0One",    "The online reward is#not ready yet."},
    {"ZaiXianLingJiang", "Online reward:#%d coins and#%d diamonds!"},

    // Match: the lobby's join banner and empty seat, first-match bonus, consolation wheel.
    {"match_jiaru",        "joined the match"},
    {"match_dengdai",      "Waiting..."},
    // The match lobby's count of who has joined ("605/926 players").
    {"match_players",      "players"},
    {"frist_match_reward", "First match bonus:#2000 coins!"},
    {"zuanpanwf",          "Spin the lucky wheel#to win coins back!"},
    {"duihuanchenggong",   "The wheel returns#%d coins to you!"},

    // Redeem-code pop-up (the first text is also the box's placeholder).
    {"duihuan_tishi",    "Enter your gift code"},
    {"duihuan_success",  "Gift code accepted:#%d coins!"},
    {"duihuan_success1", "Gift code accepted:#%d diamonds!"},
    {"duihuan_shibai",   "This code is invalid#or already used."},
    {"duihuan_vip_no",   "You already own#the VIP pack."},
    {"duihuan_denglu",   "Log in to an account#to use this code."},

    // Announcement panel and the winner ticker of the play scene. The ticker joins the player's
    // name, " won the ", the prize name, " jackpot!" and the amounts: mind the spaces.
    {"zanwugonggao",    "No announcements yet."},
    {"gonggao_zkh_3",   " won the "},
    {"gonggao_balx_1",  "Bronze"},
    {"gonggao_balx_2",  "Silver"},
    {"gonggao_balx_3",  "Gold"},
    {"gonggao_balx_4",  "Diamond"},
    {"gonggao_zkh_4",   " jackpot!"},
    {"gonggao_zkh_6",   " is hunting the boss!"},

    // Shop: purchases credited.
    {"goumai_chenggong",  "Purchase complete:#%d coins!"},
    {"goumai_chenggong1", "Purchase complete:#%d diamonds!"},
    {"goumai_chenggong2", "Welcome, VIP!#%d coins and#%d diamonds added."},
    {"goumai_yiyuan",     "Starter pack bought!#%d coins and every#multiplier unlocked!"},
    // Desktop store and web shop.
    {"store_none",        "There is no store on#this computer. Nothing#was bought."},
    {"pay_web_open",      "The payment page is open#in your browser."},
    {"pay_web_error",     "This payment way is not#available right now."},
    // The test store's box: its title, the item and its goods, and the reassurance.
    {"store_test_title",   "TEST PURCHASE"},
    {"store_test_free",    "Nothing is charged."},
    {"store_item_coins",   "%d coins"},
    {"store_item_diamonds", "%d diamonds"},
    {"store_item_vip",     "the VIP pack: %d coins, %d diamonds and VIP"},
    {"store_item_starter", "the starter pack: %d coins and every cannon"},
    {"store_item_none",    "nothing (no such item)"},

    // Free gold panel: rating, timed gift boxes, sharing.
    {"mf_tishi_0", "Rating is not#available yet."},
    {"mf_tishi_1", "Gift box opened:#%d coins!"},
    {"mf_tishi_2", "This box is for#VIP players only."},
    {"mf_tishi_3", "Come back when this#box's time comes."},
    {"mf_tishi_4", "Thanks for sharing!#%d coins and#%d diamonds!"},
    {"mf_tishi_5", "Sharing works from the#app on your phone."},

    // Bag: VIP line and battle summary (also the record line of the match lobby).
    {"bag_leibie_1", "VIP: none"},
    {"bag_leibie_2", "VIP %d"},
    {"bag_zhanji",   "Boss %d  Top 3: %d"},
    // Battle record panel: column headings.
    {"zhanji_boss",   "BOSS TROPHIES"},
    {"zhanji_podium", "MATCH PODIUMS"},
    {"zhanji_duel",   "DUELS"},
    {"zhanji_won",    "WON"},
    {"zhanji_lost",   "LOST"},

    // Paytable of the play scene: the title, and the cell of the double-time fish.
    {"paytable_title",       "Paytable: what each fish pays at multiplier %d"},
    {"paytable_double_time", "double time"},
    {"paytable_pays_none",   "pays 0"},
};
// clang-format on

}  // namespace

void addMessageTexts(MessageTable& table) {
    for (const MessageText& entry : kTexts) table.set(entry.key, entry.text);
}

}  // namespace content
