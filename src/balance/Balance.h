#pragma once

#include <string>
#include <vector>

#include "balance/PlayLab.h"

// The balance lab's command line (deepshot-balance, or deepshot --balance): how much the game
// pays back per hit and per shot, measured through the game's own code.
namespace Balance {

struct Options {
    long long hits = 10000000;  // draws per simulated row of the per-hit table; 0: exact only
    unsigned long long seed = 1;
    double playHours = 0;              // game hours of real play per room; 0: none
    PlayLab::SessionModel session;     // how each measured player plays
    std::vector<PlayLab::Room> rooms;  // empty: all
    int jobs = 0;                      // processes at a time; 0: one per core
    double batchSeconds = 300;
    bool skills = false;     // the play shooter takes the area and laser cannons now and then
    std::string catchTable;  // a match and duel table in the server's format
    std::string csv;
    std::string plot;
    std::string reportDir;
    std::string assetsDir;
    bool help = false;
    // The hidden mode of a child process: one play job.
    bool playJob = false;
    PlayLab::Room jobRoom;
    unsigned long long jobSeed = 0;
    double jobSessionSeconds = 0;
    int jobDays = 1;
};

// Parses the options (without the program name); false with `error` on a mistake.
bool parse(const std::vector<std::string>& args, Options* options, std::string* error);
std::string usage(const std::string& program);

// Runs the lab. `self` is the command that starts another process of it (the program and, for
// deepshot, --balance) for the parallel play jobs; `version` is the program's, for the report.
int main(const std::string& program, const std::vector<std::string>& self,
         const std::vector<std::string>& args, const std::string& version);

}  // namespace Balance
