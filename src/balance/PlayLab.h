#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The return per shot in real play: the play scene of a single room, headless and undrawn, with
// an aimed shooter that holds the finger on fish as a player does. Everything the scene does
// counts (nets that touch several fish, chains, the novice period, double time and the prize
// pool, bosses); the cost of a shot is what the wallet charged and the return is what caught
// fish paid. Level-up bonuses are counted apart.
//
// One job is one fresh player in one room for a stretch of game time, in a process of its own
// (the engine and the game's statics are process-wide); jobs run in parallel child processes.
namespace PlayLab {

struct JobPlan {
    int room = 1;  // 1..12
    uint64_t seed = 1;
    double seconds = 600;       // game time in the room
    double batchSeconds = 300;  // game time per batch of the confidence interval
    bool skills = false;        // the shooter also takes the area and laser cannons now and then
};

struct Batch {
    long long spent = 0;
    long long won = 0;
    long long shots = 0;
    long long catches = 0;
    long long touches = 0;  // catch attempts of the player's shots (fish touched)
    double expected = 0;    // what those attempts were worth: chance x mean payout, in coins
};

struct JobResult {
    JobPlan plan;
    bool ok = false;
    std::string error;
    std::vector<Batch> batches;
    long long bonus = 0;        // level-up coins, not part of the return
    long long topUps = 0;       // coins the lab put in the wallet to keep playing
    long long doubleTimes = 0;  // double times started
    int cannonValue = 0;        // the multiplier fired
    long long skillUses = 0;    // area and laser cannons taken
};

// Runs one job in this process with the asset pack at `assetsDir`. The process's engine and game
// state are used up afterwards.
JobResult runJob(const JobPlan& plan, const std::string& assetsDir);

// One line of text each way between a job's process and the lab.
std::string encode(const JobResult& result);
bool decode(const std::string& line, JobResult* result);

// The jobs of `rooms` for `hours` of game time each, cut into at most `jobs`-sized pieces so every
// worker has work, seeds derived from `seed`.
std::vector<JobPlan> planJobs(const std::vector<int>& rooms, double hours, int jobs, uint64_t seed,
                              double batchSeconds, bool skills = false);

// Runs every job in a child process `command` + "--play-job ROOM SEED SECONDS BATCH" (and
// "--skills"), at most
// `parallel` at a time; `progress` hears of each finished job.
std::vector<JobResult> runParallel(const std::vector<JobPlan>& plans, int parallel,
                                   const std::vector<std::string>& command,
                                   const std::function<void(const std::string&)>& progress);

// A room's return over every batch of its jobs, with the 95 % interval of the batch-means ratio
// estimate.
struct RoomReturn {
    int room = 0;
    double value = 0;
    double halfWidth = 0;
    long long spent = 0;
    long long won = 0;
    long long shots = 0;
    long long catches = 0;
    long long touches = 0;
    double expected = 0;  // the worth of the fish touched, over the cost (chance x payout)
    long long bonus = 0;
    long long doubleTimes = 0;
    long long skillUses = 0;
    int batches = 0;
    double hours = 0;
    int cannonValue = 0;
};
RoomReturn summarise(int room, const std::vector<JobResult>& results);

// The batch-means ratio sum(won) / sum(spent) and its 95 % half-width.
void ratioInterval(const std::vector<Batch>& batches, double* value, double* halfWidth);

}  // namespace PlayLab
