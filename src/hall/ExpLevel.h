#pragma once

// The experience table: how much experience completes each of the 49 player levels, and the
// walk from a total ever earned to the level it reaches and how far into that level it is.
namespace ExpLevel {

constexpr int kLevels = 49;

// Experience that completes level `level` (1..49); 0 outside.
long long need(int level);

struct Progress {
    int level = 1;        // the level the total reaches (1..49)
    float fraction = 0;   // how far into it, 0 <= fraction < 1
    bool beyond = false;  // the total exceeds the whole table: fraction 0, level unchanged
};

// A negative total counts as none.
Progress walk(long long total);

}  // namespace ExpLevel
