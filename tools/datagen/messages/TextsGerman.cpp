// The German texts: the same keys as MessageTexts.cpp, in the player's own "du". The rules of the
// English table hold here too: '#' breaks a pop-up's lines, and a formatted text keeps exactly
// the placeholders of its MessageCallers.h entry.

#include "messages/MessageTexts.h"

namespace content {

namespace {

// clang-format off
constexpr MessageText kTexts[] = {
    {"user_name", "Gast"},
    {"verify_tishi1", "Einen Moment bitte..."},

    {"check_order_13", "Netzwerkfehler.#Versuch es später#noch einmal."},
    {"dl_tishi_1",     "Dieses Konto gibt#es nicht."},
    {"dl_tishi_2",     "Falsches Passwort."},
    {"dl_tishi_3",     "Anmelden fehlgeschlagen.#Versuch es noch einmal."},
    {"zc_tishi_0",     "ID und Passwort brauchen#6 bis 18 Zeichen."},
    {"zc_tishi_1",     "Die Passwörter#stimmen nicht überein."},
    {"zc_tishi_2",     "Diese ID ist#schon vergeben."},
    {"zc_tishi_3",     "Konto nicht angelegt.#Versuch es noch einmal."},
    {"zc_tishi_4",     "Konto angelegt!#Deine ID ist eingetragen."},

    {"init_feifa", "Namen dürfen kein#\"%s\" enthalten."},

    {"denglu_success",       "Du bekommst %d Münzen#und %d Diamanten!"},
    {"denglu_yiling",        "Die Belohnung für heute#hast du schon."},
    {"roomGao",              "Raum gesperrt. Besiege#zuerst den Boss."},
    {"paotaidi",             "Deine Kanone ist zu#schwach. Freischalten?"},
    {"gamehall_level_low",   "Dafür brauchst du#Level %d."},
    {"gamehall_yubi_low",    "Für diesen Raum#brauchst du %d Münzen."},
    {"gamehall_zuanshi_low", "Zu wenig Diamanten.#Hol dir mehr im Shop."},
    {"qiantaiduo",           "Zu viele Münzen für#diesen Raum. Geh höher!"},
    {"bushi_vip",            "Nur für VIP-Spieler.#VIP gibt es im Shop."},
    {"jiesuo_dide",          "Schalte zuerst die#kleineren Multiplikatoren#frei."},
    {"hall_coming_soon",     "Bald verfügbar!#Kommt mit einem#späteren Update."},

    {"fisheries_exit",   "Raum verlassen und#zurück in die Halle?"},
    {"pad_disconnected", "Controller getrennt"},
    {"pad_help",         "Linker Stick oder Steuerkreuz: zielen#A oder rechter Trigger: schießen (halten: Dauerfeuer)#LB / RB: Multiplikator - / +#Y: Einfrieren      X: Zielsperre (nächster Fisch)#LT + Steuerkreuz: oben Tempo, links Flächenkanone,#rechts Laserkanone, unten VIP-Kanone#Start: Einstellungen   Back: Auszahlungen   B: zurück"},
    {"bs_exit",          "Match jetzt verlassen?#Dann verlierst du es."},
    {"bisai_over",       "Das Match ist vorbei,#während du weg warst."},
    {"LingState0One",    "Die Online-Belohnung#ist noch nicht bereit."},
    {"ZaiXianLingJiang", "Online-Belohnung:#%d Münzen und#%d Diamanten!"},

    {"match_jiaru",        "ist dabei"},
    {"match_dengdai",      "Warte..."},
    {"match_players",      "Spieler"},
    {"frist_match_reward", "Bonus fürs erste Match:#2000 Münzen!"},
    {"zuanpanwf",          "Dreh das Glücksrad und#hol Münzen zurück!"},
    {"duihuanchenggong",   "Das Rad gibt dir#%d Münzen zurück!"},

    {"duihuan_tishi",    "Code eingeben"},
    {"duihuan_success",  "Code eingelöst:#%d Münzen!"},
    {"duihuan_success1", "Code eingelöst:#%d Diamanten!"},
    {"duihuan_shibai",   "Dieser Code ist ungültig#oder schon benutzt."},
    {"duihuan_vip_no",   "Du hast das VIP-Paket#schon."},
    {"duihuan_denglu",   "Melde dich an, um#diesen Code zu nutzen."},

    {"zanwugonggao",    "Noch keine Ankündigungen."},
    {"gonggao_zkh_3",   " gewinnt den "},
    {"gonggao_balx_1",  "Bronze"},
    {"gonggao_balx_2",  "Silber"},
    {"gonggao_balx_3",  "Gold"},
    {"gonggao_balx_4",  "Diamant"},
    {"gonggao_zkh_4",   "-Jackpot!"},
    {"gonggao_zkh_6",   " jagt den Boss!"},

    {"goumai_chenggong",  "Kauf abgeschlossen:#%d Münzen!"},
    {"goumai_chenggong1", "Kauf abgeschlossen:#%d Diamanten!"},
    {"goumai_chenggong2", "Willkommen, VIP!#%d Münzen und#%d Diamanten dazu."},
    {"goumai_yiyuan",     "Starterpaket gekauft!#%d Münzen und alle#Multiplikatoren frei!"},
    {"store_none",        "Auf diesem Computer#gibt es keinen Shop.#Nichts wurde gekauft."},
    {"pay_web_open",      "Die Bezahlseite ist in#deinem Browser offen."},
    {"pay_web_error",     "Diese Zahlungsart geht#gerade nicht."},
    {"store_test_title",    "TESTKAUF"},
    {"store_test_free",     "Es wird nichts berechnet."},
    {"store_item_coins",    "%d Münzen"},
    {"store_item_diamonds", "%d Diamanten"},
    {"store_item_vip",      "Das VIP-Paket: %d Münzen, %d Diamanten und VIP"},
    {"store_item_starter",  "Das Starterpaket: %d Münzen und alle Kanonen"},
    {"store_item_none",     "Nichts (diesen Artikel gibt es nicht)"},

    {"mf_tishi_0", "Bewerten geht#noch nicht."},
    {"mf_tishi_1", "Geschenkbox offen:#%d Münzen!"},
    {"mf_tishi_2", "Diese Box ist nur#für VIP-Spieler."},
    {"mf_tishi_3", "Komm wieder, wenn#die Box so weit ist."},
    {"mf_tishi_4", "Danke fürs Teilen!#%d Münzen und#%d Diamanten!"},
    {"mf_tishi_5", "Teilen geht in der App#auf deinem Handy."},

    {"bag_leibie_1", "VIP: keins"},
    {"bag_leibie_2", "VIP %d"},
    {"bag_zhanji",   "Boss %d  Top 3: %d"},
    {"zhanji_boss",   "BOSS-TROPHÄEN"},
    {"zhanji_podium", "MATCH-PODESTE"},
    {"zhanji_duel",   "DUELLE"},
    {"zhanji_won",    "SIEGE"},
    {"zhanji_lost",   "NIEDERL."},

    {"paytable_title",       "Gewinntabelle bei Multiplikator %d"},
    {"paytable_double_time", "Doppelzeit"},
    {"paytable_pays_none",   "zahlt 0"},
};
// clang-format on

}  // namespace

// Copies the German rows into the caller's table, adding to what is there without clearing it
// first; buildTranslation("de") hands it a fresh one. Line breaks may differ from the other
// languages, since '#' belongs to the text: "check_order_13" has two here and shows three lines,
// while the Chinese row has one and shows two. Placeholders have no such freedom. "bag_zhanji"
// takes two numbers, because the 3 in "Top 3: %d" is plain text, and "init_feifa" takes one
// string, set between escaped quotes.
void addGermanTexts(MessageTable& table) {
    // Spaces and hyphens at the ends of a text are copied as they stand, and the "gonggao" rows
    // depend on them: " gewinnt den ", "Gold" and "-Jackpot!" join to " gewinnt den
    // Gold-Jackpot!", whereas trimmed pieces would run together. The Chinese pieces need no
    // spaces, so the two tables differ here on purpose. Umlauts and ß take more than one byte in
    // UTF-8, so "Münzen" is 6 letters but 7 bytes; a length limit counted in bytes is reached
    // sooner than the letters suggest.
    for (const MessageText& entry : kTexts) table.set(entry.key, entry.text);
}

}  // namespace content
