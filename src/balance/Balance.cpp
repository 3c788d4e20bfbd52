/*
 * Turns a command line into a measurement of what the game pays back. parse() fills the Options,
 * and main() then either plays a single job and prints its encoded result, or gathers a
 * BalanceReport. The report takes the per-hit figures and the game's facts first, then the play
 * results when play hours are asked for, and is written out as text, CSV, plot or folder. Results
 * go to standard output and everything about progress or errors to standard error, so the two can
 * be separated.
 */
#include "balance/Balance.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"
#include "balance/BalanceReport.h"
#include "balance/CatchTable.h"
#include "balance/GameFacts.h"
#include "balance/HitLab.h"
#include "balance/PlayLab.h"

namespace Balance {

namespace {

// A session ends before the next day's begins (the days start 24 hours apart, at 10:00 UTC+8)
// and before the midnight of the daily resets.
constexpr double kLongestSession = 12;

// Accepts a text only when strtod consumes all of it, so "1.5" passes and "1.5h" does not. The
// output is written on success only.
bool number(const std::string& text, double* out) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Written as !(v >= 0) because this also refuses NaN, which a test for v < 0 would let
    // through.
    if (text.empty() || *end != '\0' || !(v >= 0)) return false;
    *out = v;
    return true;
}

// The digits are checked first because strtoull itself accepts leading blanks and a sign, and
// would turn "-1" into a huge number.
bool whole(const std::string& text, unsigned long long* out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    // strtoull sets errno on overflow but never clears it, so an older error would otherwise look
    // like one of this call.
    errno = 0;
    *out = std::strtoull(text.c_str(), nullptr, 10);
    return errno == 0;
}

// Stops at the first name that parseRoom() refuses, with the rooms before it already in the list.
// An empty text yields no items and is refused as well. Order and repeats are kept as given.
bool roomList(const std::string& text, std::vector<PlayLab::Room>* rooms) {
    std::stringstream in(text);
    std::string item;
    rooms->clear();
    while (std::getline(in, item, ',')) {
        PlayLab::Room room;
        if (!PlayLab::parseRoom(item, &room)) return false;
        rooms->push_back(room);
    }
    return !rooms->empty();
}

bool writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
    // A failed open shows up here too, since the stream keeps its failed state through the write.
    return static_cast<bool>(out);
}

// The command that reproduces the run, each argument quoted for a shell where it needs it.
std::string commandLine(const std::string& program, const std::vector<std::string>& args) {
    std::string line = program;
    for (const std::string& a : args) {
        line += ' ';
        // An empty argument is quoted as well, since it would otherwise vanish from the line.
        if (!a.empty() && a.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                              "0123456789-_=./,:+") == std::string::npos) {
            line += a;
            continue;
        }
        line += '\'';
        // A single quote cannot stand inside single quotes, so each one closes the quoting, adds
        // an escaped quote and opens it again: it's becomes 'it'\''s'.
        for (char c : a) line += c == '\'' ? std::string("'\\''") : std::string(1, c);
        line += '\'';
    }
    return line;
}

}  // namespace

// Reads the options from left to right, so a repeated one overrides the earlier value. On false
// the error holds a sentence for the player, and the options read before the bad one are already
// set, so the caller must not use them.
bool parse(const std::vector<std::string>& args, Options* o, std::string* error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves i past it, so that the loop does
        // not read it as an option. It does not check what the value looks like: "--csv --plot"
        // takes "--plot" as the file name.
        auto value = [&](std::string* out) {
            if (i + 1 >= args.size()) {
                *error = a + " needs a value";
                return false;
            }
            *out = args[++i];
            return true;
        };
        std::string v;
        unsigned long long n = 0;
        double d = 0;
        if (a == "--help" || a == "-h") {
            o->help = true;
        } else if (a == "--skills") {
            o->skills = true;
        } else if (a == "--hits") {
            // The comma operator stores the sentence and then returns false. It also replaces the
            // "needs a value" text that value() may have set just before.
            if (!value(&v) || !whole(v, &n)) return *error = "--hits needs a whole number", false;
            o->hits = static_cast<long long>(n);
        } else if (a == "--seed") {
            if (!value(&v) || !whole(v, &n)) return *error = "--seed needs a whole number", false;
            o->seed = n;
        } else if (a == "--play-hours") {
            if (!value(&v) || !number(v, &d)) return *error = "--play-hours needs hours", false;
            o->playHours = d;
        } else if (a == "--session-hours") {
            // number() lets 0 through, so the lower bound has to be tested here; a session of
            // exactly 12 hours is still accepted.
            if (!value(&v) || !number(v, &d) || d <= 0 || d > kLongestSession)
                return *error = "--session-hours needs hours above 0, at most 12", false;
            o->session.sessionHours = d;
        } else if (a == "--days") {
            // The range is tested on the wide type before the cast, so a huge number cannot wrap
            // into a valid count of days.
            if (!value(&v) || !whole(v, &n) || n < 1 || n > 365)
                return *error = "--days needs a number of days 1..365", false;
            o->session.days = static_cast<int>(n);
        } else if (a == "--catch-table") {
            // Here the sentence set by value() stands, since any text is accepted as a file name;
            // whether it can be read shows only in main().
            if (!value(&o->catchTable)) return false;
        } else if (a == "--report") {
            if (!value(&o->reportDir)) return false;
        } else if (a == "--rooms") {
            if (!value(&v) || !roomList(v, &o->rooms))
                return *error =
                           "--rooms needs a list of rooms 1..12, match1..match4, duel1..duel4 "
                           "such as 1,3,12,match1,duel1",
                       false;
        } else if (a == "--jobs") {
            if (!value(&v) || !whole(v, &n) || n < 1 || n > 256)
                return *error = "--jobs needs a number of processes 1..256", false;
            o->jobs = static_cast<int>(n);
        } else if (a == "--batch-seconds") {
            if (!value(&v) || !number(v, &d) || d < 1)
                return *error = "--batch-seconds needs at least 1 second", false;
            o->batchSeconds = d;
        } else if (a == "--csv") {
            if (!value(&o->csv)) return false;
        } else if (a == "--plot") {
            if (!value(&o->plot)) return false;
        } else if (a == "--assets") {
            if (!value(&o->assetsDir)) return false;
        } else if (a == "--play-job") {
            // The last value stands at i + 5, which must be a valid index: with the option at 0,
            // at least six arguments are needed.
            if (i + 5 >= args.size()) return *error = "--play-job needs five values", false;
            double batch = 0;
            unsigned long long days = 0;
            // The values are taken by position, in the order room, seed, session seconds, days and
            // batch seconds. Whatever starts a job has to pass them in this order.
            if (!PlayLab::parseRoom(args[i + 1], &o->jobRoom) || !whole(args[i + 2], &o->jobSeed) ||
                !number(args[i + 3], &o->jobSessionSeconds) || !whole(args[i + 4], &days) ||
                days < 1 || days > 365 || !number(args[i + 5], &batch))
                return *error = "--play-job needs ROOM SEED SECONDS DAYS BATCH", false;
            o->jobDays = static_cast<int>(days);
            // Shares its field with --batch-seconds, so whichever of the two comes later on the
            // line counts.
            o->batchSeconds = batch;
            o->playJob = true;
            // Skips the five values; the loop's own step then moves on to the next option.
            i += 5;
        } else {
            *error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

// Leaves out --play-job, which parse() accepts all the same. The defaults quoted in the text are
// not set by parse(), so a changed default has to be changed here too.
std::string usage(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "\n"
           "Measures how much Deepshot pays back (coins won per coin spent) through the game's\n"
           "own catch and payout code.\n"
           "\n"
           "  --hits N            draws per simulated row of the per-hit table (default\n"
           "                      10000000; 0 prints the exact figures only)\n"
           "  --seed N            seed of the game's random source: every per-hit row and\n"
           "                      play job draws on a stream of its own derived from it\n"
           "                      (default 1)\n"
           "  --play-hours H      also play H game hours in each room, headless (default 0),\n"
           "                      as many players as that holds sessions of the model below\n"
           "  --session-hours H   each player's session, one a day (default 1, at most 12)\n"
           "  --days D            days each player plays, the first a new player's (default 1)\n"
           "  --catch-table FILE  a match and duel catch table in the game-data server's format\n"
           "                      (the file deepshot-server tables set takes): its returns, and\n"
           "                      the matches and duels played with it\n"
           "  --rooms LIST        the rooms of the per-room figures: single rooms 1..12,\n"
           "                      match rooms match1..match4, duel rooms duel1..duel4, such\n"
           "                      as 1,3,12,match1,duel1 (default all twenty)\n"
           "  --jobs N            processes at a time for the per-hit table and the play\n"
           "                      (default: one per core); the figures do not depend on it\n"
           "  --batch-seconds S   game seconds per batch of a single room's play interval\n"
           "                      (default 300; a match's or duel's batch is one game)\n"
           "  --skills            the play shooter also takes the area and laser cannons\n"
           "                      every 45 s (diamonds are topped up)\n"
           "  --csv FILE          write every figure as CSV\n"
           "  --plot FILE.png     draw the returns by kind and by room\n"
           "  --report DIR        write the certification report into DIR: index.html, its\n"
           "                      plots and the CSV files\n"
           "  --assets DIR        the asset pack (default: the assets folder next to the\n"
           "                      program)\n"
           "  --help              show this help\n"
           "\n"
           "The table goes to standard output; progress of long runs to standard error.\n";
}

// Gives kExitUsage for bad options or a catch table that cannot be read, 1 when a play job or an
// output file failed, and 0 otherwise. `program` is the name shown in messages, while `self` is
// the command that play jobs are started with and must not be empty, because its first element
// locates the default assets.
int main(const std::string& program, const std::vector<std::string>& self,
         const std::vector<std::string>& args, const std::string& version) {
    Options o;
    std::string error;
    if (!parse(args, &o, &error)) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for the options.\n", program.c_str(),
                     error.c_str(), program.c_str());
        return CommandLine::kExitUsage;
    }
    if (o.help) {
        std::fputs(usage(program).c_str(), stdout);
        return 0;
    }
    if (o.assetsDir.empty()) o.assetsDir = CommandLine::defaultAssetsDir(self.front().c_str());

    // A single job ends here, before any report is set up, so its standard output carries the
    // encoded result and not the table.
    if (o.playJob) {
        PlayLab::JobPlan plan;
        plan.room = o.jobRoom;
        plan.seed = o.jobSeed;
        plan.sessionSeconds = o.jobSessionSeconds;
        plan.days = o.jobDays;
        plan.batchSeconds = o.batchSeconds;
        plan.skills = o.skills;
        plan.catchTable = o.catchTable;
        const PlayLab::JobResult result = PlayLab::runJob(plan, o.assetsDir);
        // The leading line break puts the result on a line of its own even when earlier output
        // stopped in the middle of one.
        std::printf("\n%s\n", PlayLab::encode(result).c_str());
        std::fflush(stdout);
        return result.ok ? 0 : 1;
    }

    BalanceReport report;
    report.seed = o.seed;
    report.hitsPerRow = o.hits;
    report.rooms = o.rooms;
    report.session = o.session;
    // Built from the arguments as they were given, so defaults filled in later, such as the rooms
    // or the assets folder, do not appear in it.
    report.command = commandLine(program, args);
    report.version = version;
    // Empty means that --rooms was not given, because parse() refuses an empty list.
    if (report.rooms.empty()) report.rooms = PlayLab::allRooms();
    if (!o.catchTable.empty()) {
        // Read before the measuring starts, so a bad file stops the run at once and not after a
        // long simulation.
        if (!CatchTable::read(o.catchTable, &report.table, &error)) {
            std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
            return CommandLine::kExitUsage;
        }
        report.hasTable = true;
    }
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 when the number of cores is unknown; one process is used then.
    const int jobs = o.jobs > 0 ? o.jobs : static_cast<int>(cores > 0 ? cores : 1);
    const auto started = std::chrono::steady_clock::now();
    // Gets a null table when no --catch-table was given. It runs with 0 draws too, since the exact
    // figures are still wanted then.
    report.hits = HitLab::measure(o.hits, o.seed, jobs, report.hasTable ? &report.table : nullptr);
    if (o.hits > 0) {
        std::fprintf(
            stderr, "per hit: %lld draws a row, %zu rows, %d at a time, in %.1f s\n", o.hits,
            report.hits.size(), jobs,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
    report.facts = GameFacts::read(o.assetsDir);

    int status = 0;
    if (o.playHours > 0) {
        const std::vector<PlayLab::JobPlan> plans = PlayLab::planJobs(
            report.rooms, o.playHours, o.session, o.seed, o.batchSeconds, o.skills, o.catchTable);
        std::fprintf(stderr, "play: %zu players of %d day(s) of %.2f game hours, %d at a time\n",
                     plans.size(), o.session.days, o.session.sessionHours, jobs);
        // Every job gets the assets folder this run settled on, so it does not have to work out a
        // default of its own.
        std::vector<std::string> command = self;
        command.push_back("--assets");
        command.push_back(o.assetsDir);
        const std::vector<PlayLab::JobResult> results = PlayLab::runParallel(
            plans, jobs, command,
            [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
        for (const PlayLab::JobResult& r : results) {
            // A failed job is reported and turns the exit status to 1, but the run goes on, so the
            // figures of the other jobs are not lost.
            if (!r.ok) {
                std::fprintf(stderr, "%s: a play job in room %s failed: %s\n", program.c_str(),
                             PlayLab::roomName(r.plan.room).c_str(), r.error.c_str());
                status = 1;
            }
        }
        for (const PlayLab::Room& room : report.rooms)
            report.play.push_back(PlayLab::summarise(room, results));
        report.playHours = o.playHours;
        report.playSkills = o.skills;
    }

    // Printed before any file is written, so the table is there even when a write below fails.
    std::fputs(report.text().c_str(), stdout);
    // The three outputs are independent: a failure sets the status to 1 and the next one is still
    // tried.
    if (!o.csv.empty() && !writeFile(o.csv, report.csv())) {
        std::fprintf(stderr, "%s: cannot write %s\n", program.c_str(), o.csv.c_str());
        status = 1;
    }
    if (!o.plot.empty() && !report.plot(o.plot, &error)) {
        std::fprintf(stderr, "%s: cannot draw %s: %s\n", program.c_str(), o.plot.c_str(),
                     error.c_str());
        status = 1;
    }
    if (!o.reportDir.empty()) {
        if (report.write(o.reportDir, &error)) {
            std::fprintf(stderr, "report: %s/index.html\n", o.reportDir.c_str());
        } else {
            std::fprintf(stderr, "%s: cannot write the report in %s: %s\n", program.c_str(),
                         o.reportDir.c_str(), error.c_str());
            status = 1;
        }
    }
    return status;
}

}  // namespace Balance
