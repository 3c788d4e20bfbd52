/*
 * Lays out the figures held in the report as a text for reading and as a CSV for programs, without
 * changing the report. The text is built section by section, and a section appears only when its
 * list has something for it. Per-condition figures are taken from the stored rows, while the
 * per-room ones are worked out again from HitLab through roomHitReturn. Returns and half-widths
 * are fractions (1.0 = the cost back): text() multiplies them by 100, csv() writes them as they
 * are. Chances are already in percent in both.
 */
#include "balance/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

// The attribute lets the compiler check the arguments against the format string at each call. It
// sits on a separate declaration because GCC does not take it on a definition.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    // Anything past 511 characters is cut off without notice, so one call has to stay below that.
    // Longer fixed texts are appended to the output directly.
    char buffer[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof(buffer), fmt, args);
    va_end(args);
    return buffer;
}

// A fixed payout prints as one number, a varying one as its range and mean: low 2, high 10, mean 6
// gives "2-10 (6.0)".
std::string pays(const FishReward::PayoutUnits& p) {
    if (p.low == p.high) return std::to_string(p.low);
    return format("%d-%d (%.1f)", p.low, p.high, p.mean);
}

bool ordinary(int kind) {
    return kind >= 0 && kind <= 23;
}

// These words are also the mode names HitLab conditions use, so a change here must be matched
// there: HitLab takes a word it does not know for a single room.
std::string modeName(const PlayLab::Room& room) {
    return room.mode == 1 ? "match" : room.mode == 2 ? "duel" : "single";
}

}  // namespace

// A plain average with the same weight for each kind, whatever its share among the fish that swim
// in the room.
double BalanceReport::roomHitReturn(const PlayLab::Room& room) {
    double total = 0;
    int n = 0;
    for (const HitLab::KindOfIndex& k : HitLab::kinds()) {
        if (!ordinary(k.kind)) continue;
        // Rooms count from 1 here and from 0 in HitLab. Matches and duels have no period mix, so
        // they take period 1, the one their rows in HitLab::conditions() carry.
        total += room.mode == 0 ? HitLab::roomReturn(room.number - 1, k.kind)
                                : HitLab::expectedReturn({modeName(room), 1, "plain"}, k.kind);
        ++n;
    }
    return n ? total / n : 0;
}

std::string BalanceReport::text() const {
    std::string out;
    if (!hits.empty()) {
        out += format(
            "Return per hit: one net touching one fish, in cannon units (100 %% pays the "
            "shot back); %lld draws a simulated row, seed %llu\n",
            hitsPerRow, seed);
        out +=
            format("%-7s %-6s %-12s %-6s %8s %-17s %10s %10s %9s %10s\n", "mode", "period", "rule",
                   "kind", "chance%", "pays", "expected%", "simulated%", "+-95%", "draws");
        for (const HitLab::Row& r : hits) {
            // Match and duel rows carry period 1 only as a filler, so the column shows a dash for
            // them.
            const bool single = r.condition.mode == "single";
            // The chance is in percent already, the expected return is a fraction. The temporary
            // strings behind the c_str() calls live until the whole statement ends, after format
            // has copied them.
            out += format("%-7s %-6s %-12s %-6s %8.3f %-17s %10.3f ", r.condition.mode.c_str(),
                          single ? std::to_string(r.condition.period).c_str() : "-",
                          r.condition.rule.c_str(), r.kind.label.c_str(), r.chance,
                          pays(r.payout).c_str(), r.expected * 100);
            // A row without draws has no simulated figure; dashes of the same widths keep the
            // columns aligned.
            if (r.simulated.draws > 0) {
                out += format("%10.3f %9.3f %10lld\n", r.simulated.mean * 100,
                              r.simulated.halfWidth * 100, r.simulated.draws);
            } else {
                out += format("%10s %9s %10s\n", "-", "-", "-");
            }
        }
        // Every row draws on its own stream, so each lies outside its 95 % interval with a
        // chance of 5 %, independently of the others.
        int outside = 0, simulated = 0;
        double worst = 0;
        for (const HitLab::Row& r : hits) {
            // A half-width of 0 comes from a sample without spread, for example one with no catch
            // at all. It gives no scale to measure the distance by and would divide by zero.
            if (r.simulated.draws == 0 || r.simulated.halfWidth <= 0) continue;
            ++simulated;
            // The distance is counted in half-widths, so above 1 means outside the interval:
            // simulated 0.95 against exact 0.98 with half-width 0.02 is 1.5.
            const double distance = std::abs(r.simulated.mean - r.expected) / r.simulated.halfWidth;
            if (distance > 1) ++outside;
            worst = std::max(worst, distance);
        }
        if (simulated > 0) {
            // The count of rows outside is binomial(n, 0.05): its own 95 % range.
            const double n = simulated, sd = std::sqrt(n * 0.05 * 0.95);
            // Both ends are rounded outwards, and the lower one is held at 0 for small samples.
            // With 400 rows, 20 are expected outside and sd is 4.36, so the range 11.46 to 28.54
            // prints as 11 to 29.
            const int low = std::max(0, static_cast<int>(std::floor(n * 0.05 - 1.96 * sd)));
            const int high = static_cast<int>(std::ceil(n * 0.05 + 1.96 * sd));
            out += format(
                "%d of %d simulated rows lie outside their 95 %% interval; every row draws on "
                "its own stream, so about 5 %% (%.1f) are expected outside by chance, %d to %d "
                "in 19 runs of 20; the farthest is %.2f half-widths off\n",
                outside, simulated, n * 0.05, low, high, worst);
        }
        out +=
            "\nPer hit by condition (exact): ordinary kinds 0-23 on average (lowest-highest), "
            "the two bosses\n";
        out += format("%-7s %-6s %-12s %22s %9s %9s\n", "mode", "period", "rule",
                      "ordinary% (range)", "kind 24%", "kind 25%");
        // The conditions give the order of the lines; the rows belonging to each are found again
        // by mode, period and rule together, as no one of the three is unique.
        for (const HitLab::Condition& c : HitLab::conditions()) {
            // low starts far above any return so that the first ordinary row replaces it.
            double total = 0, low = 1e9, high = 0, boss24 = 0, boss25 = 0;
            int n = 0;
            for (const HitLab::Row& r : hits) {
                if (r.condition.mode != c.mode || r.condition.period != c.period ||
                    r.condition.rule != c.rule)
                    continue;
                if (ordinary(r.kind.kind)) {
                    total += r.expected;
                    low = std::min(low, r.expected);
                    high = std::max(high, r.expected);
                    ++n;
                }
                // The bosses stay out of the average and range and are picked up in the same pass
                // for their own columns.
                if (r.kind.kind == 24) boss24 = r.expected;
                if (r.kind.kind == 25) boss25 = r.expected;
            }
            // Without an ordinary row there is no average to divide out, and low would still hold
            // its starting value.
            if (n == 0) continue;
            out +=
                format("%-7s %-6s %-12s %8.3f (%.3f-%.3f) %9.3f %9.3f\n", c.mode.c_str(),
                       c.mode == "single" ? std::to_string(c.period).c_str() : "-", c.rule.c_str(),
                       total / n * 100, low * 100, high * 100, boss24 * 100, boss25 * 100);
        }
        out += "\n";
    }
    if (!hits.empty()) {
        out +=
            "The double-time fish (kind 51) pays nothing; a catch starts double time. Its chance "
            "per hit by prize pool, in the room's highest cannon values (a room past the first, "
            "no double time yet today, no help):\n";
        out += format("%-8s", "pool");
        // Pool sizes as multiples of the room's highest cannon value; doubleTimeFishChance turns
        // them into coins.
        const double pools[] = {0, 35, 201, 401, 801, 1601};
        for (double pool : pools) out += format(" %9.0f", pool);
        out += "\n";
        // The table gives it the same chance in every period.
        out += format("%-8s", "chance");
        // Eight places and the percent sign fill the same width as the nine places of the pool
        // header above.
        for (double pool : pools)
            out += format(" %8.3f%%", HitLab::doubleTimeFishChance(2, 2, pool));
        out += "\n";
        out += "\n";
    }
    // Only single rooms mix periods, so a report holding just matches and duels leaves this
    // section out.
    const bool singleRooms =
        std::any_of(rooms.begin(), rooms.end(), [](const PlayLab::Room& r) { return r.mode == 0; });
    if (singleRooms) {
        out +=
            "Per hit by room: ordinary fish (kinds 0-23), periods mixed as the room mixes "
            "them (exact)\n";
        out +=
            format("%-5s %8s %8s %8s %10s\n", "room", "period1", "period2", "period3", "return%");
        for (const PlayLab::Room& room : rooms) {
            if (room.mode != 0) continue;
            // The shares are fractions that add up to 1, in the order of periods 1 to 3. The same
            // mix weights the return in the last column, through HitLab::roomReturn.
            const HitLab::PeriodMix mix = HitLab::periodMix(room.number - 1);
            out += format("%-5d %7.0f%% %7.0f%% %7.0f%% %10.3f\n", room.number, mix.share[0] * 100,
                          mix.share[1] * 100, mix.share[2] * 100, roomHitReturn(room) * 100);
        }
        out += "\n";
    }
    // Splits the play results between the two sections below, so that each result is listed in
    // exactly one of them.
    const auto contest = [](const PlayLab::RoomReturn& r) { return r.room.mode != 0; };
    if (std::any_of(play.begin(), play.end(), [&](const auto& r) { return !contest(r); })) {
        out += format(
            "Return per shot in play: %.2f game hours a room (players of %d day(s) of %.2f game "
            "hours), headless play scene, aimed shooter on the room's highest cannon%s\n",
            playHours, session.days, session.sessionHours,
            playSkills ? ", area and laser cannons every 45 s" : "");
        out += format("%-5s %6s %6s %8s %9s %7s %12s %12s %8s %7s %9s %7s %6s %9s %6s\n", "room",
                      "cannon", "hours", "shots", "fish/shot", "catches", "spent", "won", "return%",
                      "+-95%", "touched%", "batches", "double", "lvl bonus", "skills");
        for (const PlayLab::RoomReturn& r : play) {
            if (contest(r)) continue;
            // The touches are made a double before dividing, since whole numbers would drop the
            // fraction, and a room without shots shows 0 instead of dividing by zero. Values and
            // order must follow the header above.
            out += format(
                "%-5d %6d %6.2f %8lld %9.3f %7lld %12lld %12lld %8.2f %7.2f %9.2f %7d "
                "%6lld %9lld %6lld\n",
                r.room.number, r.cannonValue, r.hours, r.shots,
                r.shots ? static_cast<double>(r.touches) / r.shots : 0.0, r.catches, r.spent, r.won,
                r.value * 100, r.halfWidth * 100, r.expected * 100, r.batches, r.doubleTimes,
                r.bonus, r.skillUses);
        }
        out +=
            "fish/shot: fish touched per shot; touched%: chance x payout of the fish touched over "
            "the cost (what the return would be without chains)\n";
    }
    if (std::any_of(play.begin(), play.end(), contest)) {
        if (!out.empty() && out.back() != '\n') out += "\n";
        out += format(
            "Matches and duels in play: %.2f game hours a room (players of %d day(s) of %.2f "
            "game hours) of whole games entered from the hall, the same shooter%s\n",
            playHours, session.days, session.sessionHours,
            playSkills ? ", area and laser cannons every 45 s" : "");
        out += format("%-7s %6s %5s %4s %8s %12s %12s %8s %7s %11s %11s %8s %7s %9s %10s\n", "room",
                      "cannon", "games", "wins", "shots", "spent", "won", "return%", "+-95%",
                      "stakes", "prizes", "all-in%", "+-95%", "touched%", "top-ups");
        for (const PlayLab::RoomReturn& r : play) {
            if (!contest(r)) continue;
            // The games column prints batches, since a batch of a match or duel is one whole game.
            // The return counts catches against shots only, and the all-in figure adds stakes and
            // prizes, so the two can differ widely.
            out += format(
                "%-7s %6d %5d %4d %8lld %12lld %12lld %8.2f %7.2f %11lld %11lld %8.2f %7.2f "
                "%9.2f %10lld\n",
                PlayLab::roomName(r.room).c_str(), r.cannonValue, r.batches, r.wins, r.shots,
                r.spent, r.won, r.value * 100, r.halfWidth * 100, r.stakes, r.prizes, r.allIn * 100,
                r.allInHalfWidth * 100, r.expected * 100, r.topUps);
        }
        out +=
            "return%: what caught fish paid over what the shots cost; all-in%: with the coins the "
            "game paid outside catches (a match's rank reward and wheel, a duel's victory, twice "
            "the stake) over the shots and the duel's stake; wins: matches ended in the first "
            "three, duels won; the first match's one-time gift, diamonds and level-up bonuses are "
            "left out; the interval's batches are the games\n";
    }
    return out;
}

// All measures share one layout of 17 columns, and a column that does not apply stays empty, so a
// new column means changing the header and each format below. Fields are not quoted, so no mode,
// rule or label may contain a comma.
std::string BalanceReport::csv() const {
    std::string out =
        "measure,mode,room,period,rule,kind,chance_percent,pays_low,pays_high,pays_mean,"
        "expected,simulated,half_width_95,draws,cannon,spent,won\n";
    for (const HitLab::Row& r : hits) {
        // Writes the first 11 columns and ends on a comma; the branch below adds the remaining 6.
        // The room stays empty because the figure belongs to a condition, not to one room.
        out += format("hit,%s,,%d,%s,%s,%.4f,%d,%d,%.2f,%.6f,", r.condition.mode.c_str(),
                      r.condition.period, r.condition.rule.c_str(), r.kind.label.c_str(), r.chance,
                      r.payout.low, r.payout.high, r.payout.mean, r.expected);
        // Both branches give cannon 1 and leave spent and won empty. Without draws the simulated
        // columns are empty rather than 0, which would read as a measured return of nothing.
        if (r.simulated.draws > 0) {
            out += format("%.6f,%.6f,%lld,1,,\n", r.simulated.mean, r.simulated.halfWidth,
                          r.simulated.draws);
        } else {
            out += ",,0,1,,\n";
        }
    }
    // Exact figures only: the return goes to the expected column, the simulated ones stay empty
    // and the draws are 0.
    for (const PlayLab::Room& room : rooms)
        out += format("hit_room,%s,%d,%s,plain,0-23,,,,,%.6f,,,0,1,,\n", modeName(room).c_str(),
                      room.number, room.mode == 0 ? "mixed" : "", roomHitReturn(room));
    for (const PlayLab::RoomReturn& r : play) {
        const char* period = r.room.mode == 0 ? "mixed" : "";
        // The measured return goes to the simulated column, and the shots stand in the draws
        // column as the size of the sample.
        out += format("play,%s,%d,%s,play,all,,,,,,%.6f,%.6f,%lld,%d,%lld,%lld\n",
                      modeName(r.room).c_str(), r.room.number, period, r.value, r.halfWidth,
                      r.shots, r.cannonValue, r.spent, r.won);
        // A match or duel gets a second line whose spent includes the stakes and whose won
        // includes the prizes, in step with the all-in return on the same line.
        if (r.room.mode != 0) {
            out += format("play_all_in,%s,%d,,play,all,,,,,,%.6f,%.6f,%lld,%d,%lld,%lld\n",
                          modeName(r.room).c_str(), r.room.number, r.allIn, r.allInHalfWidth,
                          r.shots, r.cannonValue, r.spent + r.stakes, r.won + r.prizes);
        }
    }
    return out;
}
