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

}  // namespace deepshot::server
