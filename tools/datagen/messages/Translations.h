#pragma once

// The translated message tables, one per shipped language other than English (Languages.h).
// A translation holds texts only, under the English table's keys; tuning numbers, player names
// and banned words are the same in every language and live in the English table alone.

#include <string>
#include <vector>

#include "messages/MessageTable.h"

namespace content {

// The texts of `code`; empty for English and for a language we do not ship.
MessageTable buildTranslation(const std::string& code);

// The English texts that translation `code` lacks (they show in English), in key order.
std::vector<std::string> missingTranslations(const std::string& code);

// Keys of translation `code` that English has no text for (a misspelt or retired key).
std::vector<std::string> strayTranslations(const std::string& code);

}  // namespace content
