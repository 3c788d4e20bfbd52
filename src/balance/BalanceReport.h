#pragma once

#include <string>
#include <vector>

#include "balance/HitLab.h"
#include "balance/PlayLab.h"

// What the balance lab found, as a plain-text table, as CSV and as a picture.
struct BalanceReport {
    long long hitsPerRow = 0;
    unsigned long long seed = 1;
    std::vector<HitLab::Row> hits;
    std::vector<PlayLab::Room> rooms;  // for the per-room figures
    std::vector<PlayLab::RoomReturn> play;
    double playHours = 0;
    bool playSkills = false;

    std::string text() const;
    std::string csv() const;
    // A PNG: the return by kind for every period and mode with its interval and the 100 % line,
    // and the return by room. Returns false (with `error`) when the file cannot be written.
    bool plot(const std::string& path, std::string* error) const;

    // The per-hit return of the ordinary kinds 0..23 of a room (exact): a single room's periods
    // mixed as it mixes them, a match's or duel's table.
    static double roomHitReturn(const PlayLab::Room& room);
};
