// The lab's report: the table, the CSV (one shape for every line) and the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "balance/BalanceReport.h"
#include "support/TempDataDir.h"

namespace {

// A report small enough to check by hand. The hit rows are really measured, while the play figures
// are fixed numbers, so the tests can look for exact text in the output.
BalanceReport smallReport() {
    BalanceReport report;
    report.hitsPerRow = 2000;
    report.hits = HitLab::measure(report.hitsPerRow, 2);
    // Each pair is a mode and a room number: {0, 3} is single room 3, and {2, 1} appears in the
    // output as duel1.
    report.rooms = {{0, 1}, {0, 3}, {2, 1}};
    PlayLab::RoomReturn room;
    room.room = {0, 3};
    // Agrees with 900 won of 1000 spent below; with the half width it is printed as "90.0 % +-
    // 5.0".
    room.value = 0.9;
    room.halfWidth = 0.05;
    room.spent = 1000;
    room.won = 900;
    room.shots = 10;
    room.cannonValue = 100;
    PlayLab::RoomReturn duel;
    duel.room = {2, 1};
    duel.value = 0.8;
    duel.spent = 4000;
    duel.won = 3200;
    duel.stakes = 5000;
    duel.prizes = 10000;
    // Stakes and prizes are counted with the shots: (3200 + 10000) / (4000 + 5000) = 1.4667, the
    // 146.67 looked for in the text report.
    duel.allIn = 13200.0 / 9000;
    duel.batches = 1;
    duel.wins = 1;
    room.players = 2;
    room.model = {0.25, 1};
    room.bySessionLength = {{0.125, 0.85, 0.1, 2}, {0.25, 0.9, 0.05, 2}};
    // The list copies both rooms, so all their fields have to be set before this line.
    report.play = {room, duel};
    report.playHours = 0.5;
    report.session = {0.25, 1};
    report.facts.singleRooms.assign(12, GameFacts::Cannons{10, 100});
    // The list is indexed by room number less one, so this is room 12, whose top cannon of 5000
    // the "wealthy 5000+" band needs.
    report.facts.singleRooms[11] = {1000, 5000};
    report.facts.netFish = {4, 5, 6, 8, 10};
    report.command = "deepshot-balance --hits 2000 --seed 2";
    report.version = "0.1 (commit abc)";
    return report;
}

// Returns the first match, or null if there is none. An empty period matches any period, so it
// cannot single out a band whose own period is empty. The pointer leads into the caller's vector
// and is good only as long as that is unchanged.
const BalanceReport::Band* findBand(const std::vector<BalanceReport::Band>& bands,
                                    const std::string& room, const std::string& rule,
                                    const std::string& target, const std::string& period = "") {
    for (const BalanceReport::Band& b : bands) {
        if (b.room == room && b.rule == rule && b.target == target &&
            (period.empty() || b.period == period))
            return &b;
    }
    return nullptr;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(BalanceReportTest, TheCsvHasOneShapeAndARowForEveryFigure) {
    const BalanceReport report = smallReport();
    std::istringstream csv(report.csv());
    std::string line;
    ASSERT_TRUE(std::getline(csv, line));
    // The header's commas set the shape for all lines. Quoting is not understood here, so a comma
    // inside a field would count as another column.
    const auto columns = std::count(line.begin(), line.end(), ',');
    size_t rows = 0, hits = 0, play = 0, allIn = 0;
    while (std::getline(csv, line)) {
        ++rows;
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), columns) << line;
        // rfind with position 0 is a prefix test, and its result adds 0 or 1. The comma in "play,"
        // keeps the play_all_in rows out of that count.
        hits += line.rfind("hit,", 0) == 0;
        play += line.rfind("play,", 0) == 0;
        allIn += line.rfind("play_all_in,duel,1,", 0) == 0;
    }
    EXPECT_EQ(hits, report.hits.size());
    EXPECT_EQ(play, 2u);
    EXPECT_EQ(allIn, 1u) << "a duel's all-in return has a row of its own";
    // One row for each hit measurement, one a room, one a play result, and one more for the single
    // duel's all-in return.
    EXPECT_EQ(rows, report.hits.size() + report.rooms.size() + report.play.size() + 1);

    const std::string text = report.text();
    EXPECT_NE(text.find("single  2      plain        5"), std::string::npos);
    EXPECT_NE(text.find("98.799"), std::string::npos) << "room 1's period mix";
    EXPECT_NE(text.find("90.00"), std::string::npos) << "the play return";
    // The leading line break ties the match to the start of a line, so "duel1" elsewhere in the
    // text does not count.
    const size_t duelRow = text.find("\nduel1 ");
    ASSERT_NE(duelRow, std::string::npos) << "the duels' table";
    // The search for the row's end starts one character on, because the match itself begins with a
    // line break.
    const std::string row = text.substr(duelRow, text.find('\n', duelRow + 1) - duelRow);
    EXPECT_NE(row.find("80.00"), std::string::npos) << row;
    EXPECT_NE(row.find("146.67"), std::string::npos) << "all in: " << row;
}

TEST(BalanceReportTest, ThePlotIsAPictureOrSaysWhyNot) {
    const BalanceReport report = smallReport();
    deepshot::test::TempDataDir dir;
    const std::string path = dir.file("rtp.png");
    std::string error;
    ASSERT_TRUE(report.plot(path, &error)) << error;
    std::ifstream in(path, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    // A PNG file starts with one non-text byte followed by these three letters.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_FALSE(report.plot(dir.file("no/such/folder/rtp.png"), &error));
    EXPECT_FALSE(error.empty());
}

TEST(BalanceReportTest, EveryBandHasItsFigure) {
    BalanceReport report = smallReport();
    // Replaces the rooms of the small report with those the cases below ask for: single rooms 1
    // and 12 and match room 2.
    report.rooms = {{0, 1}, {0, 12}, {1, 2}};
    CatchTable table;
    for (int i = 0; i < FishCatch::kRates; ++i) {
        // The minus chances equal the built-in rates and the plus chances are double, so with a 10
        // percent share the expected return is 0.9 * 96.88 + 0.1 * 193.76 = 106.57.
        table.minus[i] = FishCatch::modeRates[i];
        table.plus[i] = FishCatch::modeRates[i] * 2;
    }
    table.plusShare = 10;
    report.table = table;
    report.hasTable = true;
    // Measured after the table is stored, and with the report's own copy, so that hit rows and
    // bands rest on the same chances.
    report.hits = HitLab::measure(0, 2, 1, &report.table);
    const std::vector<BalanceReport::Band> bands = report.bands();
    struct Case {
        const char* room;
        const char* rule;
        const char* target;
        const char* period;
        double exact, low, high;  // percent; NaN: none
    };
    const double none = std::nan("");
    // Limits are written as products where they derive from a room's return: half of 98.8 is 49.4,
    // and 0.65 of 97.1 is 63.1. For the area net, 97.1 / 2 = 48.55 and 97.1 * 10 / 11 = 88.27, the
    // same range the readme table prints for room 3.
    const Case cases[] = {
        {"", "plain", "ordinary fish 0-23", "2", 97.0, none, none},
        {"", "plain", "formation disc with its chain, whole group", "2", 96.86, 19.365, 96.876},
        {"", "server table", "ordinary fish 0-23", "", 0.9 * 96.88 + 0.1 * 193.76, 96.88, 193.76},
        {"1", "wealthy", "ordinary fish 0-23", "mixed", 0.5 * 98.8, 49.4, 49.4},
        {"12", "wealthy 5000+", "ordinary fish 0-23", "mixed", 0.65 * 97.1, 0.5 * 97.1,
         0.65 * 97.1},
        {"match2", "wealthy", "ordinary fish 0-23", "", 48.44, 48.44, 62.97},
        {"12", "skill cannons", "area net or laser beam, ordinary fish", "mixed", none, 97.1 / 2,
         97.1 * 10 / 11},
    };
    for (const Case& c : cases) {
        const BalanceReport::Band* b = findBand(bands, c.room, c.rule, c.target, c.period);
        ASSERT_NE(b, nullptr) << c.room << " " << c.rule << " " << c.target;
        for (const auto& [got, want] :
             {std::pair{b->exact, c.exact}, std::pair{b->low, c.low}, std::pair{b->high, c.high}}) {
            // NaN stands for a figure the band does not have. It equals nothing, itself included,
            // so it needs a test of its own.
            if (std::isnan(want)) {
                EXPECT_TRUE(std::isnan(got)) << c.rule << " " << c.target;
            } else {
                // Bands hold fractions and the cases percent, hence the factor 100; the tolerance
                // is 0.02 of a percentage point.
                EXPECT_NEAR(got * 100, want, 0.02) << c.room << " " << c.rule << " " << c.target;
            }
        }
    }
    EXPECT_NE(findBand(bands, "", "server table", "ordinary fish 0-23")->note.find("96.88 %"),
              std::string::npos)
        << "the built-in figure holds only without a table";
}

TEST(BalanceReportTest, TheReadmeTableHasALineARoom) {
    const std::string table = smallReport().roomTable();
    // The line breaks at both ends pin a complete row. Room 3 has a top cannon of 100, its play
    // return comes from two players, and 48.6 is half of 97.1.
    EXPECT_NE(table.find("\n| 3 | 100 | 97.1 % | 90.0 % +- 5.0 | - | - | 2 | 48.6 % | 48.6 % to "
                         "88.3 % |\n"),
              std::string::npos)
        << table;
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 2 + 3) << "a header, a rule, 3 rooms";
}

TEST(BalanceReportTest, TheReportPageHasItsPicturesAndTables) {
    const BalanceReport report = smallReport();
    deepshot::test::TempDataDir dir;
    // The folder does not exist yet, so write() has to create it. It does not create missing
    // parents, as the last check shows.
    const std::string at = dir.file("report");
    std::string error;
    ASSERT_TRUE(report.write(at, &error)) << error;
    const std::string page = fileText(at + "/index.html");
    for (const char* part :
         {"<img src=\"returns.png\"", "<img src=\"sessions.png\"", "href=\"bands.csv\"",
          "href=\"rtp.csv\"", "deepshot-balance --hits 2000 --seed 2", "Session model",
          "0.25 game hours a day for 1 day(s)", "Deepshot 0.1 (commit abc)"})
        EXPECT_NE(page.find(part), std::string::npos) << part;
    for (const char* file : {"returns.png", "sessions.png"}) {
        const std::string png = fileText(at + "/" + file);
        // Stops here on a missing or tiny file, since substr throws when its start lies beyond the
        // end of the string.
        ASSERT_GT(png.size(), 8u) << file;
        EXPECT_EQ(png.substr(1, 3), "PNG") << file;
    }
    std::istringstream bands(fileText(at + "/bands.csv"));
    std::string line;
    size_t lines = 0;
    while (std::getline(bands, line)) ++lines;
    // A header and one line a band.
    EXPECT_EQ(lines, report.bands().size() + 1);
    EXPECT_FALSE(report.write(dir.file("no/such/folder"), &error));
}

// The page as a browser shows it: headless Chromium loads it in a frame and reports each picture
// as shown or missing.
TEST(BalanceReportTest, ChromiumShowsThePageWithEveryPicture) {
    std::string browser;
    // Takes the first of these names that the shell can find; without any of them the test is
    // skipped, not failed.
    for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
        const std::string probe = std::string("command -v ") + name + " >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0) {
            browser = name;
            break;
        }
    }
    if (browser.empty()) GTEST_SKIP() << "Chromium is not installed (apt-get install chromium)";

    const BalanceReport report = smallReport();
    deepshot::test::TempDataDir dir;
    const std::string at = dir.file("report");
    std::string error;
    ASSERT_TRUE(report.write(at, &error)) << error;
    {
        // The block closes the stream, so the probe page is complete on disk before the browser
        // opens it.
        std::ofstream probe(at + "/probe.html");
        // The probe waits for the frame's load event, which comes after its pictures have loaded
        // or failed. A failed picture has a natural width of 0. The findings go into a new element
        // as plain text between PROBE and END.
        probe << "<!DOCTYPE html><html><body><iframe id=\"r\" src=\"index.html\" width=\"1500\" "
                 "height=\"3000\"></iframe><script>\n"
                 "document.getElementById('r').onload = function () {\n"
                 "  var page = this.contentDocument, found = [];\n"
                 "  for (var i = 0; i < page.images.length; i++) {\n"
                 "    var img = page.images[i];\n"
                 "    found.push(img.getAttribute('src') + '=' +\n"
                 "               (img.complete && img.naturalWidth > 0 ? 'shown' : 'missing'));\n"
                 "  }\n"
                 "  var out = document.createElement('pre');\n"
                 "  out.textContent = 'PROBE' + ' title=' + page.title + ' images=' +\n"
                 "                    found.join(',') + ' END';\n"
                 "  document.body.appendChild(out);\n"
                 "};\n</script></body></html>\n";
    }
    const auto look = [&] {
        // The browser prints the document as it stands after the scripts have run. File access is
        // allowed explicitly because the probe reads into a frame that was also loaded from a
        // file. The timeout ends a browser that hangs.
        const std::string command = "timeout 120 " + browser +
                                    " --headless --no-sandbox --disable-gpu "
                                    "--allow-file-access-from-files --virtual-time-budget=10000 "
                                    "--dump-dom 'file://" +
                                    at + "/probe.html' 2>/dev/null";
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            size_t n = 0;
            while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
            pclose(pipe);
        }
        // The dumped document also contains the probe's script, where 'PROBE' and ' title=' are
        // separate strings; searching for the joined text finds only the result.
        const size_t begin = out.find("PROBE title=");
        // If the probe left no result, the whole output is returned, so the failed comparison
        // shows what the browser printed instead.
        return begin == std::string::npos ? out
                                          : out.substr(begin, out.find(" END", begin) - begin);
    };
    EXPECT_EQ(look(),
              "PROBE title=Deepshot return to player images=returns.png=shown,sessions.png=shown");
    // The check sees a picture that is not there.
    std::remove((at + "/sessions.png").c_str());
    EXPECT_EQ(
        look(),
        "PROBE title=Deepshot return to player images=returns.png=shown,sessions.png=missing");
}

}  // namespace
