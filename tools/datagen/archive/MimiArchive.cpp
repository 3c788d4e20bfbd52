#include "archive/MimiArchive.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "ZipWriter.h"
#include "archive/TrackShapes.h"
#include "common/GeneratorRegistry.h"

// Screen: 1024 x 576 design pixels, origin bottom left. In normal play the fish layer shows every
// track point 100 pixels lower than stored; during a lineup (after a fish tide) 40 pixels higher.
// Tracks are therefore drawn in "stored" coordinates for the shift of the phase that uses them:
// big, task and school tracks for normal play, lineup tracks for the lineup phase.

namespace content {

namespace {

constexpr double kWidth = 1024;
constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------------------------
// Text helpers: every line ends in CR LF, every file ends with a '?' line.

void line(std::string& out, const std::string& text) {
    out += text;
    out += "\r\n";
}

std::string kindsHeader(const std::vector<int>& kinds) {
    std::string s;
    for (int k : kinds) s += std::to_string(k) + ",";
    return s;
}

void writeTrack(std::string& out, const std::vector<int>& kinds,
                const std::vector<TrackSample>& points) {
    line(out, kindsHeader(kinds));
    char buf[64];
    for (const TrackSample& p : points) {
        std::snprintf(buf, sizeof buf, "(%d,%d,%.1f,0,", p.x, p.y, p.angle);
        line(out, buf);
    }
}

// ---------------------------------------------------------------------------------------------
// Track design

struct TrackDesign {
    std::vector<int> kinds;
    std::vector<TrackSample> points;
};

// A crossing from one side to the other; leftToRight picks the side it enters from.
struct Crossing {
    bool leftToRight = true;
    double margin = 100;  // how far beyond the screen edge it starts and ends
    double y0 = 300, y1 = 300;
};

double startX(const Crossing& c) {
    return c.leftToRight ? -c.margin : kWidth + c.margin;
}
double endX(const Crossing& c) {
    return c.leftToRight ? kWidth + c.margin : -c.margin;
}

enum class Family { Wave, SCurve, Arc, Loop };

PathFn makePath(Family family, const Crossing& c, DesignRandom& rng, double bandLow,
                double bandHigh) {
    const double x0 = startX(c), x1 = endX(c);
    const double span = bandHigh - bandLow;
    switch (family) {
        case Family::Wave: {
            const double room =
                std::min(std::min(c.y0, c.y1) - bandLow, bandHigh - std::max(c.y0, c.y1));
            const double amplitude = std::max(0.0, room) * rng.range(0.4, 0.9);
            return waveCrossing(x0, c.y0, x1, c.y1, amplitude, rng.range(0.6, 1.4),
                                rng.range(0, 2 * kPi));
        }
        case Family::SCurve: {
            const double c1 = rng.range(bandLow + span * 0.1, bandHigh - span * 0.1);
            const double c2 = rng.range(bandLow + span * 0.1, bandHigh - span * 0.1);
            return sCurve(x0, c.y0, x1, c.y1, c1, c2);
        }
        case Family::Arc: {
            const double mid = (c.y0 + c.y1) / 2;
            const double up = bandHigh - mid, down = mid - bandLow;
            const double h = up > down ? up * rng.range(0.5, 0.85) : -down * rng.range(0.5, 0.85);
            return arcCrossing(x0, c.y0, x1, c.y1, h);
        }
        case Family::Loop:
        default:
            return loopCrossing(x0, c.y0, x1, c.y0, std::min(90.0, (bandHigh - c.y0) / 2));
    }
}

// The big track file, 44 tracks: IDs 4000-4021 and 4500-4521, the same plan in each half.
// Block j of a half:  0-6  fast tracks for small fish (kinds 0-7),
//                     7-13 central tracks for middle fish and the formation discs (kind 8),
//                     14-18 slow tracks for big fish (kind 12 and 16-20),
//                     19-21 slowest tracks for the room fish (21-23) and laps of bosses.
// Kind 12 marks the big-fish tracks: laps and the match-mode re-placement ask for it.
std::vector<TrackDesign> bigTracks() {
    std::vector<TrackDesign> tracks;
    DesignRandom rng(0x6269675F7472616Bull);
    for (int i = 0; i < 44; ++i) {
        const int half = i / 22, j = i % 22;
        TrackDesign t;
        Crossing c;
        c.leftToRight = (j + half) % 2 == 0;
        double speed, low, high;
        int slot, slots;  // where in its class the track sits, to spread entries over the band
        Family family;
        if (j <= 6) {
            slot = j, slots = 7;
            t.kinds = {0, 1, 2, 3, 4, 5, 6, 7};
            speed = rng.range(3.8, 4.6);
            c.margin = 100;
            low = 150, high = 650;
            family = j % 3 == 0 ? Family::SCurve : Family::Wave;
        } else if (j <= 13) {
            slot = j - 7, slots = 7;
            t.kinds = {8, 9, 10, 11, 13, 14, 15};
            speed = rng.range(2.7, 3.3);
            c.margin = 150;
            low = 300, high = 500;
            family = j % 2 == 0 ? Family::Wave : Family::SCurve;
        } else if (j <= 18) {
            slot = j - 14, slots = 5;
            t.kinds = {12, 16, 17, 18, 19, 20};
            speed = rng.range(1.9, 2.3);
            c.margin = 200;
            low = 170, high = 630;
            family = j == 16 && half == 1 ? Family::Loop : (j % 2 ? Family::Arc : Family::SCurve);
        } else {
            slot = j - 19, slots = 3;
            t.kinds = {12, 21, 22, 23, 24, 25};
            speed = rng.range(1.5, 1.7);
            c.margin = 250;
            low = 220, high = 600;
            family = j == 20 ? Family::Loop : Family::Wave;
        }
        // The two halves take mirrored slots, so each height is entered from both sides.
        const int s = half ? slots - 1 - slot : slot;
        c.y0 = low + (high - low) * (s + rng.range(0.1, 0.9)) / slots;
        c.y1 = rng.range(low, high);
        if (family == Family::Loop) c.y0 = c.y1 = low + (high - low) * 0.3;
        t.points = sampleTrack(makePath(family, c, rng, low, high), speed);
        tracks.push_back(std::move(t));
    }
    return tracks;
}

// The task file. Its table only chooses an ID for the bosses, the double fish and the
// double-time fish (asking for kind 12); the fish then walks the BIG track with that ID. So the
// task file holds a block at the position of every slow big track (blocks 14-21 of each half:
// the big-fish and room-fish crossings) and an empty block, which stores nothing but keeps the
// numbering, everywhere else. The stored points repeat the big track's, so both maps agree.
std::vector<TrackDesign> taskTracks(const std::vector<TrackDesign>& big) {
    std::vector<TrackDesign> tracks;
    for (int i = 0; i < static_cast<int>(big.size()); ++i) {
        TrackDesign t;
        if (i % 22 >= 14) {
            t.kinds = {12, 24, 25, 30, 31, 51};
            t.points = big[i].points;
        } else {
            t.kinds = {0};  // an unused slot
        }
        tracks.push_back(std::move(t));
    }
    return tracks;
}

// The small file, 75 tracks, walked by the fish of groups:
//  0-14  (1000-1020) lineup lanes left to right, one per height, nearly straight;
//  15-22 (1500-1508) lineup lanes right to left;
//  23-34 (2000-2022) lineup arcs over and under the reef, both ways;
//  35-38 (2500-2503) slow central lineup lanes for the ring and parade formations;
//  39-56 (3000-3017) school tracks for the swatch groups, left to right;
//  57-74 (3500-3517) school tracks, right to left.
// The first 39 are stored for the lineup phase's +40 shift, the rest for normal play's -100.
std::vector<TrackDesign> smallTracks() {
    std::vector<TrackDesign> tracks;
    DesignRandom rng(0x736D616C6C5F7472ull);
    for (int k = 0; k < 75; ++k) {
        TrackDesign t;
        Crossing c;
        Family family = Family::Wave;
        double speed = 2.6, low = 20, high = 500;
        if (k <= 14) {
            t.kinds = {3, 5, 10};
            c.leftToRight = true;
            c.margin = 150;
            c.y0 = c.y1 = 60 + 30 * k;
            low = c.y0 - 12, high = c.y0 + 12;
        } else if (k <= 22) {
            t.kinds = {3, 5, 10};
            c.leftToRight = false;
            c.margin = 150;
            c.y0 = c.y1 = 100 + 50 * (k - 15);
            low = c.y0 - 12, high = c.y0 + 12;
        } else if (k <= 34) {
            t.kinds = {1, 3, 11};
            const int a = k - 23;
            c.leftToRight = a % 2 == 0;
            c.margin = 120;
            family = Family::Arc;
            speed = 2.8;
            if (a % 4 < 2) {
                c.y0 = c.y1 = 40 + 10 * a;
                low = c.y0, high = 470;
            } else {
                c.y0 = c.y1 = 480 - 10 * a;
                low = 30, high = c.y0;
            }
        } else if (k <= 38) {
            t.kinds = {16, 17, 18};
            c.leftToRight = k % 2 == 1;
            c.margin = 260;
            speed = 1.8;
            c.y0 = c.y1 = k < 37 ? 270 : 290;
            low = c.y0 - 30, high = c.y0 + 30;
        } else {
            t.kinds = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
            c.leftToRight = k <= 56;
            c.margin = 140;
            speed = rng.range(2.9, 3.5);
            low = 190, high = 600;
            c.y0 = rng.range(260, 530);
            c.y1 = rng.range(260, 530);
            family = k % 2 ? Family::SCurve : Family::Wave;
        }
        t.points = sampleTrack(makePath(family, c, rng, low, high), speed);
        tracks.push_back(std::move(t));
    }
    return tracks;
}

std::string trackFile(const std::vector<TrackDesign>& tracks) {
    std::string out;
    for (const TrackDesign& t : tracks) writeTrack(out, t.kinds, t.points);
    line(out, "?");
    return out;
}

// Small track IDs by position, as the game numbers the small file's blocks.
int smallTrackId(int k) {
    static const int ids[] = {1000, 1001, 1003, 1004, 1005, 1008, 1010, 1013, 1014, 1015,
                              1016, 1017, 1018, 1019, 1020, 1500, 1502, 1503, 1504, 1505,
                              1506, 1507, 1508, 2000, 2001, 2002, 2003, 2004, 2005, 2007,
                              2010, 2015, 2016, 2017, 2022, 2500, 2501, 2502, 2503};
    if (k < 39) return ids[k];
    if (k < 57) return 3000 + (k - 39);
    return 3500 + (k - 57);
}

// ---------------------------------------------------------------------------------------------
// Scripts

struct Spawn {
    int kind, frame, track, dx, dy;
};

struct Script {
    int header;  // 1: school (swatch groups), 2: lineup formation
    std::vector<Spawn> spawns;
};

void writeScript(std::string& out, const Script& s) {
    line(out, std::to_string(s.header));
    for (const Spawn& p : s.spawns) {
        // Every script fish walks a small track.
        line(out, "(0," + std::to_string(p.kind) + "," + std::to_string(p.frame) + "," +
                      std::to_string(p.track) + "," + std::to_string(p.dx) + "," +
                      std::to_string(p.dy));
    }
}

// Lineup formations. Each lives on lineup tracks and starts at frame 1. Kinds are chosen so
// that the first entry never triggers the loader's kind redraw unless a random kind is wanted.
std::vector<Script> lineupFormations() {
    std::vector<Script> list;
    DesignRandom rng(0x6C696E6575705F66ull);
    const int wallKinds[] = {3, 10, 11, 12, 13, 14, 15};
    // Walls: a column of nine fish crossing on a middle lane.
    for (int i = 0; i < 14; ++i) {
        Script s{2, {}};
        const int lane = i % 2 ? smallTrackId(15 + (i / 2) % 8) : smallTrackId(3 + (i / 2) % 9);
        const int kind = wallKinds[i % 7];
        for (int r = 0; r < 9; ++r) s.spawns.push_back({kind, 1, lane, 0, -160 + 40 * r});
        list.push_back(s);
    }
    // Opposing trains: two lanes, twelve fish each, one every 14 steps.
    for (int i = 0; i < 12; ++i) {
        Script s{2, {}};
        const int kind = i % 3 == 0 ? 1 : wallKinds[(i + 2) % 7];  // kind 1: a random kind
        const int a = smallTrackId(2 + i % 10), b = smallTrackId(15 + (i + 3) % 8);
        for (int n = 0; n < 12; ++n) {
            s.spawns.push_back({kind, 1 + 14 * n, a, 0, 0});
            s.spawns.push_back({kind, 1 + 14 * n, b, 0, 0});
        }
        list.push_back(s);
    }
    // Rings: a big fish at the centre and sixteen fish around it, on the slow central lanes.
    for (int i = 0; i < 8; ++i) {
        Script s{2, {}};
        const int lane = smallTrackId(35 + i % 4);
        s.spawns.push_back({16 + i % 3, 1, lane, 0, 0});
        const int kind = 3 + (i % 2) * 7;  // 3 or 10
        for (int n = 0; n < 16; ++n) {
            const double a = 2 * kPi * n / 16;
            s.spawns.push_back({kind, 1, lane, static_cast<int>(std::lround(120 * std::cos(a))),
                                static_cast<int>(std::lround(120 * std::sin(a)))});
        }
        list.push_back(s);
    }
    // Arc trains: fourteen fish following each other over an arc.
    for (int i = 0; i < 12; ++i) {
        Script s{2, {}};
        const int kind = i % 2 ? 1 : 11;
        const int arc = smallTrackId(23 + i);
        for (int n = 0; n < 14; ++n) s.spawns.push_back({kind, 1 + 9 * n, arc, 0, 0});
        list.push_back(s);
    }
    // Diamonds: thirteen fish in a diamond on a lane.
    for (int i = 0; i < 8; ++i) {
        Script s{2, {}};
        const int lane = i % 2 ? smallTrackId(16 + i % 6) : smallTrackId(5 + i);
        const int kind = wallKinds[(i + 4) % 7];
        const int offsets[][2] = {{0, 0},    {50, 0},   {-50, 0},  {0, 50},   {0, -50},
                                  {100, 0},  {-100, 0}, {0, 100},  {0, -100}, {50, 50},
                                  {50, -50}, {-50, 50}, {-50, -50}};
        for (const auto& o : offsets) s.spawns.push_back({kind, 1, lane, o[0], o[1]});
        list.push_back(s);
    }
    // Parades: four big fish in a row, each with two escorts.
    for (int i = 0; i < 6; ++i) {
        Script s{2, {}};
        const int lane = smallTrackId(35 + i % 4);
        for (int n = 0; n < 4; ++n) {
            const int f = 1 + 70 * n;
            s.spawns.push_back({16 + (n + i) % 3, f, lane, 0, 0});
            s.spawns.push_back({10, f + 8, lane, 0, 75});
            s.spawns.push_back({10, f + 8, lane, 0, -75});
        }
        list.push_back(s);
    }
    (void)rng;
    return list;
}

// Schools for the swatch groups: trains and clusters of small fish on the school tracks.
std::vector<Script> schools() {
    std::vector<Script> list;
    DesignRandom rng(0x7363686F6F6C7321ull);
    for (int i = 0; i < 40; ++i) {
        Script s{1, {}};
        const int track = smallTrackId(39 + (i * 7) % 36);
        // Every third school draws its kind when loaded; the rest are fixed small kinds.
        const int kind = i % 3 == 0 ? 1 : 3 + (i % 9);
        const int style = i % 4;
        if (style == 0 || style == 1) {  // a train
            const int count = 8 + i % 7;
            const int gap = 7 + i % 5;
            for (int n = 0; n < count; ++n) s.spawns.push_back({kind, 1 + gap * n, track, 0, 0});
        } else if (style == 2) {  // a cluster
            for (int n = 0; n < 9; ++n) {
                const int dx = static_cast<int>(rng.range(-60, 60));
                const int dy = static_cast<int>(rng.range(-60, 60));
                s.spawns.push_back({kind, 1 + n % 3, track, dx, dy});
            }
        } else {  // twin trains on two school tracks
            const int other = smallTrackId(39 + (i * 7 + 18) % 36);
            for (int n = 0; n < 10; ++n) {
                s.spawns.push_back({kind, 1 + 10 * n, track, 0, 0});
                s.spawns.push_back({kind, 1 + 10 * n, other, 0, 0});
            }
        }
        list.push_back(s);
    }
    return list;
}

// Script IDs by block position: the first 149 blocks are 4000-4304 (lineup formations), the
// rest 5000-5135 (schools).
int scriptId(int block) {
    static const int ranges[][2] = {
        {4000, 4004}, {4010, 4016}, {4030, 4032}, {4040, 4043}, {4050, 4052}, {4070, 4071},
        {4073, 4073}, {4080, 4081}, {4090, 4096}, {4100, 4105}, {4110, 4115}, {4120, 4123},
        {4130, 4135}, {4140, 4143}, {4150, 4153}, {4160, 4163}, {4170, 4170}, {4173, 4176},
        {4180, 4187}, {4189, 4189}, {4200, 4202}, {4210, 4216}, {4220, 4225}, {4230, 4237},
        {4240, 4246}, {4250, 4252}, {4260, 4265}, {4270, 4278}, {4280, 4284}, {4290, 4298},
        {4301, 4304}, {5000, 5135}};
    int k = block;
    for (const auto& r : ranges) {
        const int n = r[1] - r[0] + 1;
        if (k < n) return r[0] + k;
        k -= n;
    }
    return -1;
}

constexpr int kLineupBlocks = 149;

// ---------------------------------------------------------------------------------------------
// Lineups: 30 formations shows, each a sequence of formation scripts.

std::string lineupFile(int formationCount) {
    std::string out;
    DesignRandom rng(0x6C696E6575707321ull);
    for (int l = 0; l < 30; ++l) {
        const int start = 20 + l % 5 * 10;
        int frame = start;
        std::vector<std::pair<int, int>> pairs;
        const int shows = 5 + l % 3;
        for (int n = 0; n < shows; ++n) {
            const int f = (l * 7 + n * 11 + rng.pick(0, 5)) % formationCount;
            pairs.emplace_back(scriptId(f), frame);
            // Walls and diamonds come in pairs from both sides now and then.
            if (n % 2 == 1) {
                const int g = (f + 14) % formationCount;
                pairs.emplace_back(scriptId(g), frame + 40);
            }
            frame += rng.pick(260, 380);
        }
        // The lineup ends 80 steps before its end frame; the last fish are then on their way.
        const int end = frame + 200;
        line(out, "{" + std::to_string(start) + "-" + std::to_string(end) + "}");
        for (const auto& p : pairs)
            line(out, "(" + std::to_string(p.first) + "," + std::to_string(p.second) + ")");
    }
    line(out, "?");
    return out;
}

// ---------------------------------------------------------------------------------------------
// Swatches: five long streams of single fish and schools over the big tracks.

struct SwatchProfile {
    int minGap, maxGap;  // steps between two records
    int weights[6];      // kind classes: 0-3, 4-7, 8-11, 12-15, 16-20, 21-23
    int schoolEvery;     // steps between school records
};

std::string swatchFile(const std::vector<TrackDesign>& big, int schoolCount) {
    const SwatchProfile profiles[5] = {
        {14, 30, {40, 30, 15, 8, 5, 2}, 900},     // 1: busy, small fish
        {16, 34, {28, 26, 20, 14, 9, 3}, 1000},   // 2: mixed
        {20, 40, {18, 20, 22, 18, 15, 7}, 1100},  // 3: big fish
        {18, 36, {30, 25, 18, 13, 10, 4}, 650},   // 4: schools
        {16, 34, {30, 28, 18, 12, 9, 3}, 850},    // 5: balanced
    };
    const int classLow[6] = {0, 4, 8, 12, 16, 21}, classHigh[6] = {3, 7, 11, 15, 20, 23};
    // For every kind, the big tracks listing it (IDs by position).
    std::vector<std::vector<int>> tracksOf(24);
    for (int i = 0; i < static_cast<int>(big.size()); ++i) {
        const int id = i < 22 ? 4000 + i : 4500 + (i - 22);
        for (int k : big[i].kinds)
            if (k < 24) tracksOf[k].push_back(id);
    }

    std::string out;
    DesignRandom rng(0x7377617463686573ull);
    for (int s = 0; s < 5; ++s) {
        const SwatchProfile& p = profiles[s];
        line(out, std::to_string(s + 1));
        int frame = rng.pick(1, 20);
        int nextSchool = rng.pick(100, p.schoolEvery);
        const int last = 45000;
        int total = 0;
        for (int w : p.weights) total += w;
        while (frame < last) {
            if (frame >= nextSchool) {
                const int script = scriptId(kLineupBlocks + rng.pick(0, schoolCount - 1));
                line(out, "(100," + std::to_string(frame) + "," + std::to_string(script) + ",1");
                nextSchool = frame + rng.pick(p.schoolEvery * 3 / 4, p.schoolEvery * 5 / 4);
            } else {
                int roll = rng.pick(0, total - 1), cls = 0;
                while (roll >= p.weights[cls]) roll -= p.weights[cls++];
                const int kind = rng.pick(classLow[cls], classHigh[cls]);
                const std::vector<int>& ids = tracksOf[kind];
                const int track = ids[rng.pick(0, static_cast<int>(ids.size()) - 1)];
                line(out, "(" + std::to_string(kind) + "," + std::to_string(frame) + "," +
                              std::to_string(track) + ",0");
            }
            frame += rng.pick(p.minGap, p.maxGap);
        }
        // The player never fires a swatch's last record: it only marks the end.
        line(out, "(0," + std::to_string(last + 100) + ",4000,0");
    }
    line(out, "?");
    return out;
}

}  // namespace

std::map<std::string, std::string> buildMimiArchive() {
    std::map<std::string, std::string> entries;
    const std::vector<TrackDesign> big = bigTracks();
    entries["track/big/big.dat"] = trackFile(big);
    entries["track/small/small.dat"] = trackFile(smallTracks());
    entries["track/task/task.dat"] = trackFile(taskTracks(big));

    const std::vector<Script> formations = lineupFormations();
    const std::vector<Script> schoolList = schools();
    std::string scripts;
    for (int b = 0; b < kLineupBlocks; ++b) {
        if (b < static_cast<int>(formations.size()))
            writeScript(scripts, formations[b]);
        else
            line(scripts, "0");  // an unused ID: a block with no spawns
    }
    for (const Script& s : schoolList) writeScript(scripts, s);
    line(scripts, "?");
    entries["script/script.dat"] = scripts;

    entries["LineUp/LineUp.dat"] = lineupFile(static_cast<int>(formations.size()));
    entries["randSwatch/randSwatch.dat"] = swatchFile(big, static_cast<int>(schoolList.size()));
    return entries;
}

namespace {

const GeneratorRegistration kMimiArchive("mimi", [](const GeneratorContext& ctx) {
    ZipWriter zip;
    // A fixed entry order: the tracks first, as the game loads them.
    const char* order[] = {"track/big/big.dat",   "track/small/small.dat",
                           "track/task/task.dat", "script/script.dat",
                           "LineUp/LineUp.dat",   "randSwatch/randSwatch.dat"};
    std::map<std::string, std::string> entries = buildMimiArchive();
    for (const char* name : order) zip.add(name, std::move(entries[name]));
    return zip.write(ctx.outDir + "mimi.zip");
});

}  // namespace

}  // namespace content
