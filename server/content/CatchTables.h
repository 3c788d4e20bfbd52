#pragma once

#include <optional>
#include <string>

namespace deepshot::server {

// A catch table reply: 69 fields, each ended by '%' and at most 9 characters long: the player's
// 33 chances without and 33 with the "plus" state, two floats (a stored value and the percent
// chance of the plus state) and the redraw interval in whole seconds.
//
// Operators write the 69 numbers in a text file separated by '%', commas or white space. The
// chances and both floats must lie in 0..100, the interval in 1..3600; nothing else may follow.
// On failure, error says which number is wrong.
std::optional<std::string> catchTablesReply(const std::string& fileText, std::string* error);

// What a table returns to the player per hit on the ordinary fish (kinds 0 to 23): each kind's
// chance times its value in cannon units, averaged over the kinds, in the minus and the plus
// state, and mixed at the plus state's share of the redraws. The values are the game's own fish
// values; the game's built-in match table returns 96.88 %.
struct CatchTableReturn {
    double minus = 0;  // percent
    double plus = 0;
    double plusShare = 0;  // percent of the time
    double mixed = 0;
};
CatchTableReturn catchTableReturn(const std::string& reply);

}  // namespace deepshot::server
