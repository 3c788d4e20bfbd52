#pragma once

#include <string>

#include "fish/FishCatch.h"

// A match or duel catch table as the game-data server sends it: the player's 33 chances in the
// "minus" and in the "plus" state, a stored value, the percent chance of the plus state at each
// redraw and the redraw interval. The lab reads the file an operator gives `deepshot-server
// tables set` (69 numbers separated by '%', commas or white space; chances in 0..100, the
// interval a whole number of seconds in 1..3600) and holds each number as the game reads it
// from the server's reply.
struct CatchTable {
    float minus[FishCatch::kRates] = {};
    float plus[FishCatch::kRates] = {};
    float stored = 0;
    float plusShare = 0;  // percent
    int interval = 1;     // seconds
    std::string path;     // the file it came from

    // False with `error` naming the wrong number.
    static bool parse(const std::string& text, CatchTable* table, std::string* error);
    static bool read(const std::string& path, CatchTable* table, std::string* error);
    // The server's reply: every number '%'-terminated, at most 9 characters.
    std::string reply() const;
};
