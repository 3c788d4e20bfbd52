// Checks the generated data archive build/assets/mimi.zip: its grammar, the loaders' view of it,
// and what the spawners count on (IDs, kinds, counts, shapes of the tracks).

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Random.h"
#include "fish/FishArchive.h"
#include "fish/FishLineup.h"
#include "fish/FishRandSwatch.h"
#include "fish/FishScript.h"
#include "fish/FishTrack.h"
#include "tide/base/Log.h"

namespace {

const std::string kArchive = std::string(DEEPSHOT_ASSETS_DIR) + "/mimi.zip";
// The archive must hold exactly these six entries; the last test compares its entry count with 6.
const char* const kEntries[] = {"track/big/big.dat",   "track/small/small.dat",
                                "track/task/task.dat", "script/script.dat",
                                "LineUp/LineUp.dat",   "randSwatch/randSwatch.dat"};
constexpr double kPi = 3.14159265358979323846;

// Splits at the line feed and keeps the carriage return, so the grammar test can check it. A final
// line feed adds no empty line: "a\r\nb\r\n" gives two lines, which lets that test find the
// closing "?" as the last one.
std::vector<std::string> rawLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

// Smallest angle between two headings in degrees, from 0 to 180, across the wrap at 360: 350 and
// 10 differ by 340, which becomes 20.
double headingDiff(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

// Loads the archive once for the whole suite. The tests read the loaders' static tables and the
// raw text and do not change them, so they can run in any order.
class MimiArchiveTest : public ::testing::Test {
  protected:
    // The tables are emptied and the path and hooks set before the first load, so that the data
    // comes from this archive alone and an exit request during loading lands in exits.
    static void SetUpTestSuite() {
        FishTrack::ClearAll();
        FishScript::ClearAll();
        FishLineup::ClearAll();
        FishRandSwatch::ClearAll();
        FishArchive::SetArchivePath(kArchive);
        FishArchive::SetExitHandler([](int status) { exits.push_back(status); });
        tide::setLogSink([](const std::string&) {});
        Random::seed(2024);
        FishTrack::LoadAllTrackData();
        FishScript::LoadAllScriptData();
        FishLineup::LoadAllFishLieupData();
        FishRandSwatch::LoadAllRandSwatchData();
        // The text is kept beside the parsed tables because a loader can drop lines without
        // leaving a trace in its table.
        for (const char* entry : kEntries) FishArchive::ReadEntry(entry, raw[entry]);
    }
    // Takes off the hooks so that later suites in the same test binary don't run with them.
    static void TearDownTestSuite() {
        FishArchive::SetExitHandler(nullptr);
        FishArchive::SetArchivePath("");
        tide::setLogSink(nullptr);
    }

    // The vertical shift each track is shown with: lineup groups play with the lineup phase's
    // +40, everything else in normal play at -100.
    static std::map<std::pair<bool, int>, std::set<int>> trackShifts() {
        // Keyed by big or small table and track ID. A big track used by a lineup script ends up
        // with both 40 and -100 and must fit the reef with each.
        std::map<std::pair<bool, int>, std::set<int>> shifts;
        std::set<int> lineupScripts;
        for (const auto& l : FishLineup::m_mapVCFishInLineup)
            for (const FishInLineup& f : l.second.fishes) lineupScripts.insert(f.scriptId);
        for (const auto& s : FishScript::m_mapVcScriptFrame)
            for (const ScriptFrame& f : s.second)
                shifts[{f.isBig, f.trackId}].insert(lineupScripts.count(s.first) ? 40 : -100);
        // Big tracks can be shown without a script naming them, so each gets the normal shift as
        // well. Small tracks that no script names stay out of the map.
        for (const auto& t : FishTrack::m_mapVcBigTrackPoint) shifts[{true, t.first}].insert(-100);
        return shifts;
    }

    static std::vector<int> exits;
    static std::map<std::string, std::string> raw;
};
std::vector<int> MimiArchiveTest::exits;
std::map<std::string, std::string> MimiArchiveTest::raw;

TEST_F(MimiArchiveTest, EveryEntryUsesTheLineGrammar) {
    for (const char* entry : kEntries) {
        const std::string& text = raw[entry];
        ASSERT_FALSE(text.empty()) << entry << " missing from " << kArchive;
        ASSERT_EQ(text.substr(text.size() - 3), "?\r\n") << entry;
        const std::vector<std::string> lines = rawLines(text);
        const bool lineup = std::string(entry) == "LineUp/LineUp.dat";
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& l = lines[i];
            ASSERT_GE(l.size(), 2u) << entry << " line " << i + 1;
            ASSERT_EQ(l.back(), '\r') << entry << " line " << i + 1;
            // The first carriage return being the last character means there is none inside the
            // line.
            ASSERT_EQ(l.find('\r'), l.size() - 1) << entry << " line " << i + 1;
            const char c = l[0];
            // Blocks open with a brace in the lineup file and with a digit in the others. Lines
            // starting with a bracket are entries, and the question mark may stand only on the
            // last line.
            const bool header = lineup ? c == '{' : (c >= '0' && c <= '9');
            ASSERT_TRUE(header || c == '(' || (c == '?' && i + 1 == lines.size()))
                << entry << " line " << i + 1 << ": " << l;
        }
    }
    // Loading ran in the suite's setup, so an exit status recorded there shows up here.
    EXPECT_TRUE(exits.empty());
}

TEST_F(MimiArchiveTest, TrackFilesFillTheirIdTables) {
    std::set<int> big, task, small;
    for (const auto& t : FishTrack::m_mapVcBigTrackPoint) big.insert(t.first);
    for (const auto& t : FishTrack::m_mapVcSpeTrackPoint) task.insert(t.first);
    for (const auto& t : FishTrack::m_mapVcSmallTrackPoint) small.insert(t.first);
    std::set<int> bigIds;
    // Two runs of 22 IDs make 44 big tracks. The sets are compared whole, so an extra ID fails as
    // well as a missing one.
    for (int id = 4000; id <= 4021; ++id) bigIds.insert(id);
    for (int id = 4500; id <= 4521; ++id) bigIds.insert(id);
    EXPECT_EQ(big, bigIds);
    EXPECT_EQ(small.size(), 75u);
    // A set is sorted, so its last element is the highest ID.
    EXPECT_EQ(*small.rbegin(), 3517);
    EXPECT_GE(task.size(), 1u);
    // The match spawner draws 4000-4019 and 4500-4519 without checking them.
    for (int id = 0; id < 20; ++id) {
        EXPECT_TRUE(big.count(4000 + id));
        EXPECT_TRUE(big.count(4500 + id));
    }
}

TEST_F(MimiArchiveTest, SpawnersFindTracksForEveryKindTheyAskFor) {
    // Disc formations ask for kind 8, laps and match re-placement for kind 12, swatch and match
    // spawns for the ordinary kinds 0-23; bosses, double fish and kind 51 take task tracks of
    // kind 12.
    std::vector<int> ids;
    for (int kind = 0; kind <= 23; ++kind) {
        FishTrack::GetTrackIDByFishType(kind, ids);
        EXPECT_FALSE(ids.empty()) << "no big track lists kind " << kind;
    }
    EXPECT_NE(FishTrack::GetTrackIDByFishTaskType(12), -1);
    for (const auto& t : FishTrack::m_mapVcSpeTrackPoint) {
        const auto& k = t.second.fishTypes;
        EXPECT_NE(std::find(k.begin(), k.end(), 12), k.end()) << "task track " << t.first;
    }
    // Disc members ride 150 pixels above and below their track: kind-8 tracks stay central.
    FishTrack::GetTrackIDByFishType(8, ids);
    for (int id : ids) {
        for (const TrackPoint& p : FishTrack::m_mapVcBigTrackPoint.at(id).points) {
            if (p.pos.x < 0 || p.pos.x > 1024) continue;
            // With 150 pixels on either side and limits of -40 and 616, the shown height must lie
            // between 110 and 466, which is 210 to 566 in the stored track.
            const float shown = p.pos.y - 100;
            EXPECT_GE(shown - 150, -40) << "track " << id;
            EXPECT_LE(shown + 150, 616) << "track " << id;
        }
    }
}

TEST_F(MimiArchiveTest, TracksEnterAndLeaveOffScreenOnSmoothCurves) {
    const auto shifts = trackShifts();
    // One track; the first fault found ends its check, so a bad track reports one line.
    auto checkTrack = [&](const std::string& name, const std::vector<TrackPoint>& pts,
                          const std::set<int>* shownWith) {
        // Comes first because front, back and the median below all need points.
        ASSERT_GE(pts.size(), 50u) << name;
        // Both ends must lie at least 40 pixels beyond the side edges at 0 and 1024, so that a
        // fish doesn't pop up or vanish in view.
        for (const TrackPoint* end : {&pts.front(), &pts.back()})
            EXPECT_TRUE(end->pos.x <= -40 || end->pos.x >= 1064)
                << name << " starts or ends on screen at x " << end->pos.x;

        std::vector<double> steps;
        for (std::size_t i = 1; i < pts.size(); ++i)
            steps.push_back(
                std::hypot(pts[i].pos.x - pts[i - 1].pos.x, pts[i].pos.y - pts[i - 1].pos.y));
        // Sorting works on a copy, since steps has to stay in track order for the check of each
        // step against the median.
        std::vector<double> sorted = steps;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted[sorted.size() / 2];
        int onScreen = 0;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const TrackPoint& p = pts[i];
            if (i > 0) {
                // Even speed: whole pixels make each step vary by about a pixel.
                ASSERT_NEAR(steps[i - 1], median, 1.5) << name << " step " << i;
                // The stored angle may turn by at most 4 degrees from one point to the next, so
                // the fish never jerks round.
                ASSERT_LE(headingDiff(p.angle, pts[i - 1].angle), 4.0) << name << " at " << i;
            }
            // The heading is measured over six steps to damp rounding to whole pixels. With steps
            // of 3 pixels, an error of one pixel tilts a single step by about 18 degrees but the
            // 18-pixel chord by about 3.
            if (i >= 3 && i + 3 < pts.size()) {
                const double dx = pts[i + 3].pos.x - pts[i - 3].pos.x;
                const double dy = pts[i + 3].pos.y - pts[i - 3].pos.y;
                // The sign is flipped because atan2 counts counter-clockwise with y pointing up,
                // while the track angles count clockwise.
                const double heading = -std::atan2(dy, dx) * 180.0 / kPi;
                ASSERT_LE(headingDiff(heading, p.angle), 12.0)
                    << name << " faces away from its motion at point " << i;
            }
            if (p.pos.x < 0 || p.pos.x > 1024) continue;
            ++onScreen;
            // Without a known shift the height on screen is unknown, so only the shape of the
            // track is checked.
            if (!shownWith) continue;
            for (int shift : *shownWith) {
                ASSERT_GE(p.pos.y + shift, 0) << name << " leaves the reef at point " << i;
                ASSERT_LE(p.pos.y + shift, 576) << name << " leaves the reef at point " << i;
            }
        }
        EXPECT_GT(onScreen, static_cast<int>(pts.size()) / 2) << name << " barely crosses";
    };
    auto check = [&](const char* file, const FishTrack::TrackMap& map, bool isBig) {
        for (const auto& entry : map) {
            auto it = shifts.find({isBig, entry.first});
            checkTrack(std::string(file) + " " + std::to_string(entry.first), entry.second.points,
                       it == shifts.end() ? nullptr : &it->second);
        }
    };
    check("big", FishTrack::m_mapVcBigTrackPoint, true);
    check("small", FishTrack::m_mapVcSmallTrackPoint, false);
    // Task tracks are looked up as big ones, so they take the shifts of the big track with the
    // same ID.
    check("task", FishTrack::m_mapVcSpeTrackPoint, true);
}

TEST_F(MimiArchiveTest, SmallFishSwimFastAndBigFishSlowly) {
    // One point is one movement step, about 35.7 per second.
    auto stepOf = [](const VectorTrackInfo& t) {
        const auto& p = t.points;
        double length = 0;
        for (std::size_t i = 1; i < p.size(); ++i)
            length += std::hypot(p[i].pos.x - p[i - 1].pos.x, p[i].pos.y - p[i - 1].pos.y);
        // A track of n points has n - 1 steps between them.
        return length / (p.size() - 1);
    };
    auto meanStepForKind = [&](int kind) {
        std::vector<int> ids;
        FishTrack::GetTrackIDByFishType(kind, ids);
        double sum = 0;
        for (int id : ids) sum += stepOf(FishTrack::m_mapVcBigTrackPoint.at(id));
        // A kind without tracks gives 0 / 0, which is not a number, and the comparisons it enters
        // then fail.
        return sum / ids.size();
    };
    const double small = meanStepForKind(0), middle = meanStepForKind(10),
                 big = meanStepForKind(18), room = meanStepForKind(22);
    EXPECT_GT(small, middle);
    EXPECT_GT(middle, big);
    EXPECT_GT(big, room);
    // A small fish crosses the 1024-pixel reef in under 10 s, a room fish takes over 15 s.
    EXPECT_LT(1024 / (small * 35.7), 10.0);
    // In pixels per step, the limit of 10 s asks for a mean above about 2.87, and 15 s for one
    // below about 1.91.
    EXPECT_GT(1024 / (room * 35.7), 15.0);
    // Bosses and the other task fish walk the big track with the task track's ID.
    for (const auto& t : FishTrack::m_mapVcSpeTrackPoint) {
        const VectorTrackInfo* walked = FishTrack::FindTrack(t.first, true);
        ASSERT_NE(walked, nullptr) << "task track " << t.first << " has no big track";
        // More than 12 s means a step below about 2.39 pixels.
        EXPECT_GT(1024 / (stepOf(*walked) * 35.7), 12.0) << "task track " << t.first;
    }
}

TEST_F(MimiArchiveTest, ScriptsStayWithinTheirLimitsAndNameStoredTracks) {
    EXPECT_FALSE(FishScript::m_vecRandScriptID.empty());
    EXPECT_FALSE(FishScript::m_mapVcScriptFrame.empty());
    // The loader stops at 32 entries: count the file's own lines per block.
    int entries = 0, block = 0;
    // A 33rd entry would not appear in the loaded table, so only the raw text can reveal it. A
    // line that is not an entry restarts the count, and blocks are numbered from 1 in the
    // messages.
    for (const std::string& l : rawLines(raw["script/script.dat"])) {
        if (l[0] == '(') {
            ++entries;
            EXPECT_LE(entries, 32) << "script block " << block;
        } else {
            entries = 0;
            ++block;
        }
    }
    for (const auto& s : FishScript::m_mapVcScriptFrame) {
        EXPECT_LE(s.second.size(), 32u);
        for (const ScriptFrame& f : s.second) {
            EXPECT_NE(FishTrack::FindTrack(f.trackId, f.isBig), nullptr)
                << "script " << s.first << " names missing track " << f.trackId;
            EXPECT_GE(f.frame, 1) << "script " << s.first;
        }
    }
}

TEST_F(MimiArchiveTest, LineupsCoverTheWholeRotation) {
    const auto& lineups = FishLineup::m_mapVCFishInLineup;
    ASSERT_GE(lineups.size(), 23u);
    int key = 0;
    for (const auto& l : lineups) {
        // The keys must run 1, 2, 3 and so on without a gap.
        EXPECT_EQ(l.first, ++key);  // no block lost its pairs
        const LineupInfo& info = l.second;
        EXPECT_GT(info.startFrame, 0);
        ASSERT_FALSE(info.fishes.empty());
        for (const FishInLineup& f : info.fishes) {
            EXPECT_TRUE(FishScript::m_mapVcScriptFrame.count(f.scriptId))
                << "lineup " << l.first << " names missing script " << f.scriptId;
            // Fires only between the start and 80 steps before the end.
            EXPECT_GE(f.frame, info.startFrame) << "lineup " << l.first;
            // With a start at 100 and an end at 1000, frames from 100 to 919 pass.
            EXPECT_LT(f.frame, info.endFrame - 80) << "lineup " << l.first;
        }
    }
    // Two full turns of the rotation: always a lineup, never one of the reserved positions.
    int stored = 0;
    // The rotation keeps its position through these two hooks, here in a local variable, so the
    // test starts from 0. They refer to that variable and must not be called after the test has
    // ended.
    FishLineup::SetIndexStore([&] { return stored; }, [&](int v) { stored = v; });
    std::set<int> played;
    for (std::size_t i = 0; i < 2 * lineups.size(); ++i) {
        const int id = FishLineup::GetOneRandFixedLineupID();
        ASSERT_NE(id, 0);
        played.insert(id);
    }
    FishLineup::SetIndexStore(nullptr, nullptr);
    EXPECT_EQ(played.count(1), 0u);
    EXPECT_EQ(played.count(9), 0u);
    // Ten lineups, 1 and 9 among them, are expected never to come up: 23 stored lineups would give
    // 13 different IDs.
    EXPECT_EQ(played.size(), lineups.size() - 10);
}

TEST_F(MimiArchiveTest, SwatchesAscendAndRunLong) {
    const auto& swatches = FishRandSwatch::m_mapVCFishInSwatch;
    ASSERT_EQ(swatches.size(), 5u);
    for (const auto& s : swatches) {
        const std::vector<FishInSwatch>& records = s.second;
        ASSERT_GE(records.size(), 2u);
        EXPECT_GT(records.back().actFrame, 30000) << "swatch " << s.first;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const FishInSwatch& r = records[i];
            if (i > 0) {
                // Equal frames are allowed, so several records can fall due at the same step.
                EXPECT_GE(r.actFrame, records[i - 1].actFrame) << "swatch " << s.first;
            }
            // In a group record trackId holds a script ID and extra must not be zero. The other
            // records need extra 0, a kind from 0 to 23 and a big track that lists that kind.
            if (r.fishKind == FishRandSwatch::kGroupKind) {
                EXPECT_NE(r.extra, 0);
                EXPECT_TRUE(FishScript::m_mapVcScriptFrame.count(r.trackId))
                    << "swatch " << s.first << " names missing script " << r.trackId;
                continue;
            }
            EXPECT_EQ(r.extra, 0) << "swatch " << s.first << " record " << i;
            ASSERT_GE(r.fishKind, 0);
            ASSERT_LE(r.fishKind, 23);
            const VectorTrackInfo* t = FishTrack::FindTrack(r.trackId, true);
            ASSERT_NE(t, nullptr) << "swatch " << s.first << " names missing track " << r.trackId;
            EXPECT_NE(std::find(t->fishTypes.begin(), t->fishTypes.end(), r.fishKind),
                      t->fishTypes.end())
                << "kind " << r.fishKind << " on track " << r.trackId;
        }
    }
    // Played from any entry point, every swatch keeps spawning.
    FishRandSwatch player;
    for (long seed = 1; seed <= 5; ++seed) {
        // Seeding comes before Reset so that random draws made there already follow the seed.
        Random::seed(seed);
        player.Reset();
        std::vector<FishInSwatch> due;
        // One vector is passed to all 3000 updates and counted at the end, so the check relies on
        // update appending to it.
        for (int step = 0; step < 3000; ++step) player.update(true, due);
        EXPECT_GT(due.size(), 50u) << "seed " << seed;
    }
}

TEST_F(MimiArchiveTest, GeneratorOutputIsReproducible) {
    // Has to be a writable array, because mkdtemp replaces the X characters in place with the name
    // it made.
    char dir[] = "/tmp/datagen-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string tool = std::string(DEEPSHOT_BINARY_DIR) + "/tools/datagen/deepshot-datagen";
    const std::string command = "'" + tool + "' --only mimi --out '" + dir + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto slurp = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string fresh = slurp(std::string(dir) + "/mimi.zip");
    // The file goes first, since rmdir removes only empty directories.
    std::remove((std::string(dir) + "/mimi.zip").c_str());
    rmdir(dir);
    // Without this, two files that can't be read would compare as equal empty strings.
    EXPECT_FALSE(fresh.empty());
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print the binary content of both
    // archives.
    EXPECT_TRUE(fresh == slurp(kArchive)) << "two runs of deepshot-datagen differ";

    // Runs within the same second would hide a clock in the output: the stamps are fixed.
    int error = 0;
    zip_t* zip = zip_open(kArchive.c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(zip, nullptr);
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    EXPECT_EQ(count, 6);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st), 0);
        std::tm local{};
        // Zip stamps carry no time zone and libzip turns them into local time, so reading them
        // back as local time gives the stored hour in any zone.
        localtime_r(&st.mtime, &local);
        EXPECT_EQ(local.tm_year + 1900, 2020) << st.name;
        // Day 0 is the first day of the year.
        EXPECT_EQ(local.tm_yday, 0) << st.name;
        EXPECT_EQ(local.tm_hour, 12) << st.name;
    }
    // Closes the archive without writing anything back.
    zip_discard(zip);
}

}  // namespace
