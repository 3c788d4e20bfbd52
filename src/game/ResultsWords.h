#pragma once

#include <string>

// What the results panels say about a game that paid nothing: "SO CLOSE" only when it was
// close, and the figures that show how close.
namespace ResultsWords {

// Ranks 1 to 150 are paid; a rank up to twice that is a near miss.
bool isCloseMatch(int rank);
// A lost duel is close when the player made at least four fifths of the winner's total.
bool isCloseDuel(long long player, long long opponent);
// The consolation title: "title_yihan.png" (SO CLOSE) or "title_over.png" (GAME OVER).
const char* consolationTitle(bool close);
// 119400 -> "119,400".
std::string grouped(long long value);

}  // namespace ResultsWords
