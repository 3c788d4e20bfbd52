// The report's bands: every return a player meets, from the per-hit table, the rooms and play.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "balance/BalanceReport.h"

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

using Band = BalanceReport::Band;

Band band(const std::string& room, const std::string& mode, const std::string& period,
          const std::string& rule, const std::string& target) {
    return Band{room, mode, period, rule, target, kNone, kNone, kNone, kNone, kNone, 0, "", ""};
}

std::string periodOf(const HitLab::Condition& c) {
    return c.mode == "single" ? std::to_string(c.period) : "";
}

bool sameCondition(const HitLab::Condition& a, const HitLab::Condition& b) {
    return a.mode == b.mode && a.period == b.period && a.rule == b.rule;
}

// The mean of independent rows' figures, each row scaled by `weight` of its kind, and the
// interval of the mean of their simulations.
template <typename Pick, typename Weight>
void meanOfRows(const std::vector<HitLab::Row>& rows, const HitLab::Condition& c, Pick pick,
                Weight weight, Band* b) {
    double exact = 0, simulated = 0, variance = 0;
    long long draws = 0;
    int n = 0;
    for (const HitLab::Row& r : rows) {
        if (!sameCondition(r.condition, c) || !pick(r.kind.kind)) continue;
        const double w = weight(r.kind.kind);
        exact += r.expected * w;
        simulated += r.simulated.mean * w;
        variance += std::pow(r.simulated.halfWidth * w, 2);
        draws += r.simulated.draws;
        ++n;
    }
    if (n == 0) return;
    b->exact = exact / n;
    if (draws > 0) {
        b->simulated = simulated / n;
        b->halfWidth = std::sqrt(variance) / n;
        b->sample = draws;
        b->sampleUnit = "draws";
    }
}

bool ordinary(int kind) {
    return kind >= 0 && kind <= 23;
}
bool disc(int kind) {
    return kind >= 32 && kind <= 42;
}
double one(int) {
    return 1;
}

std::string modeName(const PlayLab::Room& room) {
    return room.mode == 1 ? "match" : room.mode == 2 ? "duel" : "single";
}

// The rule a rich player's damping follows with a cannon of `multiplier`.
std::string wealthyRule(int multiplier) {
    return multiplier >= HitLab::kBigCannon ? "wealthy 5000+" : "wealthy";
}

double singleRoomOrdinary(int room, const std::string& rule) {
    double total = 0;
    int n = 0;
    for (const HitLab::KindOfIndex& k : HitLab::kinds()) {
        if (!ordinary(k.kind)) continue;
        total += HitLab::roomReturn(room, k.kind, rule);
        ++n;
    }
    return n ? total / n : 0;
}

}  // namespace

std::vector<Band> BalanceReport::bands() const {
    std::vector<Band> out;
    std::vector<HitLab::Condition> seen;
    for (const HitLab::Row& r : hits) {
        if (std::any_of(seen.begin(), seen.end(),
                        [&](const HitLab::Condition& c) { return sameCondition(c, r.condition); }))
            continue;
        seen.push_back(r.condition);
    }
    for (const HitLab::Condition& c : seen) {
        const std::string period = periodOf(c);
        Band b = band("", c.mode, period, c.rule, "ordinary fish 0-23");
        meanOfRows(hits, c, ordinary, one, &b);
        out.push_back(b);
        for (int kind : {24, 25}) {
            b = band("", c.mode, period, c.rule, kind == 24 ? "even boss (24)" : "odd boss (25)");
            meanOfRows(
                hits, c, [kind](int k) { return k == kind; }, one, &b);
            out.push_back(b);
        }
        b = band("", c.mode, period, c.rule, "double fish 30, 31");
        meanOfRows(
            hits, c, [](int k) { return k == 30 || k == 31; }, one, &b);
        out.push_back(b);
        b = band("", c.mode, period, c.rule, "formation disc, the disc hit alone");
        meanOfRows(hits, c, disc, one, &b);
        out.push_back(b);
        // A caught disc pays its whole live group; fewer on the screen pay less.
        b = band("", c.mode, period, c.rule, "formation disc with its chain, whole group");
        meanOfRows(
            hits, c, disc, [](int k) { return HitLab::discMembers(k); }, &b);
        b.low = 1e9;
        b.high = 0;
        for (const HitLab::KindOfIndex& k : HitLab::kinds()) {
            if (!disc(k.kind)) continue;
            b.low = std::min(b.low, HitLab::discChainReturn(c, k.kind, 1));
            b.high =
                std::max(b.high, HitLab::discChainReturn(c, k.kind, HitLab::discMembers(k.kind)));
        }
        b.note = "range: one disc of its group left on the screen to the whole group";
        out.push_back(b);
    }
    if (hasTable) {
        // The plus state holds for its share of the redraws, the minus state for the rest.
        const double share = table.plusShare / 100.0;
        Band b = band("", "match, duel", "", "server table", "ordinary fish 0-23");
        Band minus = b, plus = b;
        meanOfRows(hits, HitLab::Condition{"match", 1, "table minus"}, ordinary, one, &minus);
        meanOfRows(hits, HitLab::Condition{"match", 1, "table plus"}, ordinary, one, &plus);
        b.exact = (1 - share) * minus.exact + share * plus.exact;
        b.low = std::min(minus.exact, plus.exact);
        b.high = std::max(minus.exact, plus.exact);
        if (minus.sample > 0) {
            b.simulated = (1 - share) * minus.simulated + share * plus.simulated;
            b.halfWidth = std::hypot((1 - share) * minus.halfWidth, share * plus.halfWidth);
            b.sample = minus.sample + plus.sample;
            b.sampleUnit = "draws";
        }
        char note[160];
        std::snprintf(note, sizeof note,
                      "plus state %.4g %% of the time (redrawn every %d s); range: minus to plus "
                      "state; the built-in 96.88 %% holds only without a table",
                      table.plusShare, table.interval);
        b.note = note;
        out.push_back(b);
    }

    for (const PlayLab::Room& room : rooms) {
        const std::string name = PlayLab::roomName(room);
        const std::string mode = modeName(room);
        const std::string period = room.mode == 0 ? "mixed" : "";
        Band b = band(name, mode, period, "plain", "ordinary fish 0-23");
        b.exact = roomHitReturn(room);
        out.push_back(b);

        // Above 80,000,000 coins: at the room's lowest and highest cannon.
        const bool known =
            room.mode == 0 && static_cast<size_t>(room.number) <= facts.singleRooms.size();
        if (known) {
            const GameFacts::Cannons& cannons =
                facts.singleRooms[static_cast<size_t>(room.number - 1)];
            b = band(name, mode, period, wealthyRule(cannons.highest), "ordinary fish 0-23");
            b.exact = singleRoomOrdinary(room.number - 1, wealthyRule(cannons.highest));
            const double atLowest =
                singleRoomOrdinary(room.number - 1, wealthyRule(cannons.lowest));
            b.low = std::min(atLowest, b.exact);
            b.high = std::max(atLowest, b.exact);
            char note[120];
            std::snprintf(note, sizeof note,
                          "above 80,000,000 coins; exact at the highest cannon (%d), range over "
                          "the room's cannons (%d to %d)",
                          cannons.highest, cannons.lowest, cannons.highest);
            b.note = note;
            out.push_back(b);
        } else if (room.mode != 0) {
            // The cannon the lab's player fired, when the room was played.
            int cannon = 0;
            for (const PlayLab::RoomReturn& r : play)
                if (r.room == room) cannon = r.cannonValue;
            b = band(name, mode, period, wealthyRule(cannon), "ordinary fish 0-23");
            b.exact = HitLab::ordinaryReturn({"match", 1, wealthyRule(cannon)});
            b.low = HitLab::ordinaryReturn({"match", 1, "wealthy"});
            b.high = HitLab::ordinaryReturn({"match", 1, "wealthy 5000+"});
            b.note = cannon > 0 ? "above 80,000,000 coins; exact at the cannon played (" +
                                      std::to_string(cannon) +
                                      "), range: cannons below 5000 to 5000 and more"
                                : "above 80,000,000 coins; range: cannons below 5000 to 5000 "
                                  "and more";
            out.push_back(b);
        }

        // Skill play: a net or beam that tries k fish costs k + 1 multipliers.
        const int most = facts.netFish.empty()
                             ? 0
                             : *std::max_element(facts.netFish.begin(), facts.netFish.end());
        if (most > 0) {
            b = band(name, mode, period, "skill cannons", "area net or laser beam, ordinary fish");
            b.low = HitLab::skillShotReturn(roomHitReturn(room), 1);
            b.high = HitLab::skillShotReturn(roomHitReturn(room), most);
            b.exact = kNone;
            char note[240];
            std::snprintf(note, sizeof note,
                          "one multiplier more than the fish tried: 1 fish to %d (the most a net "
                          "or beam tries)",
                          most);
            b.note = note;
            for (const PlayLab::RoomReturn& r : play) {
                if (!(r.room == room) || !playSkills || r.skillNets == 0) continue;
                // The shooter's own mix: its nets tried so many fish and were charged one more
                // multiplier each.
                b.exact = roomHitReturn(room) * static_cast<double>(r.skillFish) /
                          static_cast<double>(r.skillFish + r.skillNets);
                b.simulated = r.value;
                b.halfWidth = r.halfWidth;
                b.sample = r.shots;
                b.sampleUnit = "shots";
                std::snprintf(note, sizeof note,
                              "one multiplier more than the fish tried: 1 fish to %d; exact: the "
                              "lab's shooter's %lld nets and beams, %.2f fish each; simulated: "
                              "its whole play with --skills",
                              most, r.skillNets,
                              static_cast<double>(r.skillFish) / static_cast<double>(r.skillNets));
                b.note = note;
            }
            out.push_back(b);
        }

        for (const PlayLab::RoomReturn& r : play) {
            if (!(r.room == room) || r.shots == 0) continue;
            char note[200];
            std::snprintf(note, sizeof note,
                          "%d players, %d day(s) of %.2f h each, cannon %d; exact: the fish "
                          "touched (chance x payout over the cost)",
                          r.players, r.model.days, r.model.sessionHours, r.cannonValue);
            b = band(name, mode, period, playSkills ? "in play, skills" : "in play",
                     "every shot, chains included");
            b.exact = r.expected;
            b.simulated = r.value;
            b.halfWidth = r.halfWidth;
            b.sample = r.shots;
            b.sampleUnit = "shots";
            b.note = note;
            out.push_back(b);
            if (room.mode != 0) {
                b = band(name, mode, period, playSkills ? "in play, skills" : "in play",
                         "all in: stakes and prizes");
                b.simulated = r.allIn;
                b.halfWidth = r.allInHalfWidth;
                b.sample = r.batches;
                b.sampleUnit = "games";
                b.note = std::to_string(r.wins) + " of " + std::to_string(r.batches) +
                         (room.mode == 1 ? " matches in the first three" : " duels won");
                out.push_back(b);
            }
        }
    }
    return out;
}
