#pragma once

// Every message of "gameinfo.plist" that the game fills in with printf-style arguments, with the
// argument types its callers pass, in order: 'd' an int, 's' a NUL-terminated string.
//
// This table is the one source of truth for formatted messages: the data generator writes texts
// whose placeholders match it, the content tests check the generated table against it, and the
// game's checked formatter refuses to fill a message whose placeholders differ from what the
// caller hands in. Any message not listed here is shown as it stands and must not contain a
// conversion at all.
//
// Header only (standard library only), so that the game, the tools and the tests can include it
// without linking anything.

#include <cstddef>
#include <string>
#include <string_view>

namespace content {

struct MessageCaller {
    const char* key;
    const char* args;     // argument types in order: 'd' int, 's' string
    const char* callers;  // who formats it, with what (for maintainers)
};

// clang-format off
inline constexpr MessageCaller kMessageCallers[] = {
    // Hall and rewards
    {"denglu_success",    "dd", "daily login reward: coins, diamonds; hall coin event after the "
                                "store rating: 888, 0"},
    {"ZaiXianLingJiang",  "dd", "online reward: coins, diamonds"},
    {"mf_tishi_1",        "d",  "free gold timed gift box: coins"},
    {"mf_tishi_4",        "dd", "free gold share reward: coins, diamonds"},
    {"gamehall_level_low", "d", "match room entry, multiplier unlock, skill cannon upgrade: "
                                "the level needed"},
    {"gamehall_yubi_low", "d",  "match and duel room entry: the coins needed"},
    // Shop and redeem codes
    {"goumai_chenggong",  "d",  "shop coin pack, web shop coin page: coins"},
    {"goumai_chenggong1", "d",  "shop diamond pack: diamonds"},
    {"goumai_chenggong2", "dd", "VIP pack (shop, redeem code 8): coins, diamonds"},
    {"goumai_yiyuan",     "d",  "starter pack (shop, redeem code 9): coins"},
    {"store_item_coins",  "d",  "test store box, a coin pack: coins"},
    {"store_item_diamonds", "d", "test store box, a diamond pack: diamonds"},
    {"store_item_vip",    "dd", "test store box, the VIP pack: coins, diamonds"},
    {"store_item_starter", "d", "test store box, the starter pack: coins"},
    {"duihuan_success",   "d",  "redeem code: coins"},
    {"duihuan_success1",  "d",  "redeem code: diamonds"},
    // Profile and bag
    {"init_feifa",        "s",  "profile name refused: the banned word found in it"},
    {"bag_leibie_2",      "d",  "bag VIP line: the VIP level"},
    {"bag_zhanji",        "dd", "bag battle summary and lobby record line: bosses, podium places"},
    // Play scene
    {"paytable_title",    "d",  "paytable title: the cannon's multiplier"},
    // Match results
    {"duihuanchenggong",  "d",  "consolation wheel: coins returned"},
};
// clang-format on

inline constexpr std::size_t kMessageCallerCount =
    sizeof(kMessageCallers) / sizeof(kMessageCallers[0]);

// The caller entry of a key, or nullptr when the key is never formatted.
inline const MessageCaller* findMessageCaller(std::string_view key) {
    for (const MessageCaller& caller : kMessageCallers)
        if (key == caller.key) return &caller;
    return nullptr;
}

// Reads the printf conversions of a message into `types` ('d' for %d or %i, 's' for %s; "%%" is
// a literal percent sign and adds nothing). Flags ("-+ 0#") and a decimal width of at most two
// digits are accepted. Returns false, with `types` holding what was read so far, on anything
// else: another conversion, a precision, a '*' width, a length modifier, a wider width (a text
// of "%1999999999d" would fill the memory) or a '%' at the end of the text. Those are never
// valid in a message because no caller passes a matching argument.
inline bool readMessagePlaceholders(std::string_view text, std::string& types) {
    types.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        ++i;
        if (i < text.size() && text[i] == '%') continue;
        while (i < text.size() && std::string_view("-+ 0#").find(text[i]) != std::string_view::npos)
            ++i;
        const std::size_t widthStart = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        if (i - widthStart > 2 || i >= text.size()) return false;
        const char conversion = text[i];
        if (conversion == 'd' || conversion == 'i') {
            types += 'd';
        } else if (conversion == 's') {
            types += 's';
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace content
