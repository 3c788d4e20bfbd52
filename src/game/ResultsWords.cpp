/*
 * Classifies a lost match or duel as close or not, and formats totals with thousands commas.
 */
#include "game/ResultsWords.h"

namespace ResultsWords {

bool isCloseMatch(int rank) {
    return rank >= 1 && rank <= 300;
}

bool isCloseDuel(long long player, long long opponent) {
    return 5 * player >= 4 * opponent;
}

const char* consolationTitle(bool close) {
    return close ? "title_yihan.png" : "title_over.png";
}

std::string grouped(long long value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    // Works from the right, so earlier positions stay valid; 1234567 gets commas at 4, then 1.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return negative ? "-" + digits : digits;
}

}  // namespace ResultsWords
