#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/PlayStats.h"

// The return per shot in real play: the play scene of a single room, a match or a duel, headless
// and undrawn, with an aimed shooter that holds the finger on fish as a player does. Everything
// the scene does counts (nets that touch several fish, chains, the novice period, double time and
// the prize pool, bosses, the robots that shoot beside the player in matches and duels); the cost
// of a shot is what the wallet charged and the return is what caught fish paid. Level-up bonuses
// are counted apart. Matches and duels are entered from the hall and their results confirmed as a
// player does, game after game; what they pay outside catches (rank rewards and the wheel,
// victories) and the duel's stake are counted apart too, and in the "all in" return.
//
// One job is one fresh player in one room for a stretch of game time, in a process of its own
// (the engine and the game's statics are process-wide); jobs run in parallel child processes.
namespace PlayLab {

// A room the lab plays: a single room 1..12, a match room 1..4 or a duel room 1..4.
struct Room {
    int mode = 0;  // 0 single room, 1 match, 2 duel, numbered as the catch's inputs number them
    int number = 1;
    bool operator==(const Room& other) const {
        return mode == other.mode && number == other.number;
    }
};
// "3", "match1", "duel2": the room's name on the command line and in the report.
std::string roomName(const Room& room);
// Reads a room's name; false for anything else.
bool parseRoom(const std::string& name, Room* room);
// The twelve single rooms, the four match rooms and the four duel rooms.
std::vector<Room> allRooms();

// How the measured players play: one session of `sessionHours` a day in the room, `days` days
// running. The first day is a new player's (beginner rules, an empty prize pool); on each later
// day the player comes back to the hall at the next day's hour, claims the daily reward (which
// restores the day's six double times) and plays on with the wallet, the pool and the progress
// of the day before.
struct SessionModel {
    double sessionHours = 1;
    int days = 1;
};

struct JobPlan {
    Room room;
    uint64_t seed = 1;
    double sessionSeconds = 3600;  // game time in the room each day
    int days = 1;
    double batchSeconds = 300;  // game time per batch of a single room (a match or duel: a game)
    bool skills = false;        // the shooter also takes the area and laser cannons now and then
    // A match or duel catch table in the game-data server's format (the file `deepshot-server
    // tables set` takes), in force from the job's start; empty: the built-in table.
    std::string catchTable;
};

struct Batch {
    long long spent = 0;
    long long won = 0;
    long long shots = 0;
    long long catches = 0;
    long long touches = 0;  // catch attempts of the player's shots (fish touched)
    double expected = 0;    // what those attempts were worth: chance x mean payout, in coins
    long long prizes = 0;   // coins a match or duel paid outside catches (rank, wheel, victory)
    long long stakes = 0;   // the duel's stake the wallet paid
    bool victory = false;   // the duel was won, or the match ended in the first three
    int day = 0;            // the player's day, from 0
    int index = 0;          // the batch's place in its day's session, from 0
};

// The figures of one batch: what the play figures counted between `before` and `after` (the
// worth of the fish touched apart). A victory is a duel won or a match ranked in the first three
// within the batch, never the rank of an earlier game.
Batch batchBetween(const PlayStats& before, const PlayStats& after);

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
    int rewardsClaimed = 0;     // daily rewards claimed in the hall on the later days
    long long skillNets = 0;    // area nets and laser beams charged, and the fish they tried
    long long skillFish = 0;
};

// Runs one job in this process with the asset pack at `assetsDir`. The process's engine and game
// state are used up afterwards.
JobResult runJob(const JobPlan& plan, const std::string& assetsDir);

// One line of text each way between a job's process and the lab.
std::string encode(const JobResult& result);
bool decode(const std::string& line, JobResult* result);

// The jobs of `rooms` for `hours` of game time each: one job a player, as many players as the
// hours hold sessions of the model (rounded up to whole players), each on a stream of its own
// derived from `seed`, the room and the player's number. How many jobs run at a time changes
// nothing in them. A match or duel session plays whole games, its last one to the end.
std::vector<JobPlan> planJobs(const std::vector<Room>& rooms, double hours,
                              const SessionModel& model, uint64_t seed, double batchSeconds,
                              bool skills = false, const std::string& catchTable = "");

// Runs every job in a child process `command` + "--play-job ROOM SEED SECONDS DAYS BATCH" (and
// "--skills", "--catch-table FILE"), at most `parallel` at a time; `progress` hears of each
// finished job.
std::vector<JobResult> runParallel(const std::vector<JobPlan>& plans, int parallel,
                                   const std::vector<std::string>& command,
                                   const std::function<void(const std::string&)>& progress);

// A room's return over every batch of its jobs, with the 95 % interval of the batch-means ratio
// estimate: per shot (what caught fish paid over what the shots cost) and, for matches and duels,
// all in (with the prizes and the stakes).
struct RoomReturn {
    Room room;
    double value = 0;
    double halfWidth = 0;
    double allIn = 0;
    double allInHalfWidth = 0;
    long long prizes = 0;
    long long stakes = 0;
    long long topUps = 0;
    int wins = 0;  // games won (duels) or ended in the first three (matches)
    long long spent = 0;
    long long won = 0;
    long long shots = 0;
    long long catches = 0;
    long long touches = 0;
    double expected = 0;  // the worth of the fish touched, over the cost (chance x payout)
    long long bonus = 0;
    long long doubleTimes = 0;
    long long skillUses = 0;
    long long skillNets = 0;
    long long skillFish = 0;
    int batches = 0;  // a match or duel: its games
    double hours = 0;
    int cannonValue = 0;
    int players = 0;
    SessionModel model;
    // The return of the first `at` hours of every session (the session's length), and of each
    // day of the players (`at` the day, from 1), with their 95 % intervals over the sessions.
    struct Point {
        double at = 0;
        double value = 0;
        double halfWidth = 0;
        int sessions = 0;
    };
    std::vector<Point> bySessionLength;
    std::vector<Point> byDay;
};
RoomReturn summarise(const Room& room, const std::vector<JobResult>& results);

// The batch-means ratio sum(won) / sum(cost) over batches of {won, cost}, and its 95 % half-width.
struct Part {
    double won = 0;
    double cost = 0;
};
void ratioInterval(const std::vector<Part>& batches, double* value, double* halfWidth);

}  // namespace PlayLab
