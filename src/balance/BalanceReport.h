#pragma once

#include <string>
#include <vector>

#include "balance/CatchTable.h"
#include "balance/GameFacts.h"
#include "balance/HitLab.h"
#include "balance/PlayLab.h"

// What the balance lab found: as a plain-text table, as CSV, as pictures and as one HTML page a
// certifier reads (every return band with its exact and simulated figure, the sample, the seed,
// the session model, and the command that made it).
struct BalanceReport {
    long long hitsPerRow = 0;
    unsigned long long seed = 1;
    std::vector<HitLab::Row> hits;
    std::vector<PlayLab::Room> rooms;  // for the per-room figures
    std::vector<PlayLab::RoomReturn> play;
    double playHours = 0;
    bool playSkills = false;
    PlayLab::SessionModel session;
    bool hasTable = false;  // a match and duel catch table was given
    CatchTable table;
    GameFacts facts;
    std::string command;  // what reproduces the run
    std::string version;  // the program's version and commit

    std::string text() const;
    std::string csv() const;
    // A PNG: the return by kind for every period and mode with its interval and the 100 % line,
    // and the return by room. Returns false (with `error`) when the file cannot be written.
    bool plot(const std::string& path, std::string* error) const;
    // A PNG: the return of a session cut short at each length, per room played.
    bool plotSessions(const std::string& path, std::string* error) const;
    // The report in `dir` (made if missing): index.html, returns.png, sessions.png, rtp.csv,
    // bands.csv and readme-table.md.
    bool write(const std::string& dir, std::string* error) const;
    // A Markdown table, one line a room: its per-hit, in-play, rich-player and skill-net figures.
    std::string roomTable() const;

    // One return band: where (room, mode, period, rule), for what (the target class), and its
    // figures as fractions (1.0 = the cost back); NaN where a figure does not apply.
    struct Band {
        std::string room;  // empty: not one room's
        std::string mode;
        std::string period;  // "1".."3", "mixed" (a single room's periods), empty
        std::string rule;
        std::string target;
        double exact;
        double low;  // a range of the exact figure (partial disc groups, the skill nets)
        double high;
        double simulated;
        double halfWidth;  // of the simulated figure's 95 % interval
        long long sample = 0;
        std::string sampleUnit;  // "draws", "shots"
        std::string note;
    };
    std::vector<Band> bands() const;

    // The per-hit return of the ordinary kinds 0..23 of a room (exact): a single room's periods
    // mixed as it mixes them, a match's or duel's table.
    static double roomHitReturn(const PlayLab::Room& room);
};
