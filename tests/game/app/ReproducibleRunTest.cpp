// A headless run is a function of its seed, its clock and its data directory: the machine's speed
// and the hour it runs at change nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/RecordedData.h"
#include "support/ChildProcess.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDataDir.h"

using deepshot::test::ChildProcess;

namespace {

struct GameRun {
    int status = -1;
    std::string output;  // standard output and error
    std::string stats;   // the stats line, empty when none was printed
};

// The game headless with a home of its own below `root` (and its data in root/data unless the
// arguments name another); the status, the output and the stats line.
GameRun runGame(const std::string& root, const std::vector<std::string>& arguments,
                bool ownData = true) {
    std::vector<std::string> argv = {"/usr/bin/env",
                                     "HOME=" + root + "home",
                                     "XDG_CONFIG_HOME=" + root + "config",
                                     "XDG_STATE_HOME=" + root + "state",
                                     DEEPSHOT_GAME_BINARY,
                                     "--headless",
                                     "--stats",
                                     std::string("--assets=") + DEEPSHOT_ASSETS_DIR};
    if (ownData) argv.push_back("--data-dir=" + root + "data");
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    GameRun run;
    run.status = ChildProcess::run(argv, &run.output, "", 600);
    const size_t at = run.output.rfind("stats: ");
    if (at != std::string::npos)
        run.stats = run.output.substr(at, run.output.find('\n', at) - at);
    return run;
}

std::string statsLine(const std::string& root, const std::vector<std::string>& arguments) {
    const GameRun run = runGame(root, arguments);
    EXPECT_EQ(run.status, 0) << run.output;
    return run.stats;
}

// A preference the run stored, read from the store's file; -1 when absent.
long long storedPreference(const std::string& dataDir, const std::string& key) {
    sqlite3* db = nullptr;
    long long value = -1;
    const std::string path = dataDir + "data/preferences.sqlite";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &query,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(query) == SQLITE_ROW) value = sqlite3_column_int64(query, 0);
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return value;
}

}  // namespace

TEST(ReproducibleRunTest, TheSameSeededRunGivesTheSameStatsLine) {
    deepshot::test::TempDataDir first, second;
    const std::vector<std::string> run = {"--autoplay", "--seconds=40", "--seed=7"};
    const std::string line = statsLine(first.path(), run);
    ASSERT_EQ(line.rfind("stats: frames=2400 ", 0), 0u) << line;
    EXPECT_EQ(statsLine(second.path(), run), line);
}

TEST(ReproducibleRunTest, TheClockOptionPlacesTheDailyRewardsDay) {
    // 2026-06-01 23:59:00 in UTC+8, where the login reward counts its days: the reward claimed
    // in the first run is due again at the next minute, and not before.
    constexpr long long kBeforeMidnight = 1780329540;
    deepshot::test::TempDataDir dir;
    const auto playAt = [&](long long clock) {
        statsLine(dir.path(),
                  {"--autoplay", "--seconds=30", "--seed=3", "--clock=" + std::to_string(clock)});
        return storedPreference(dir.path(), "LoginDays");
    };
    EXPECT_EQ(playAt(kBeforeMidnight), 1);
    EXPECT_EQ(storedPreference(dir.path(), "prevTime"), kBeforeMidnight + 60);
    EXPECT_EQ(playAt(kBeforeMidnight + 15), 1);  // the same day: nothing offered
    EXPECT_EQ(playAt(kBeforeMidnight + 200), 2);  // the next day
    EXPECT_EQ(storedPreference(dir.path(), "prevTime"), kBeforeMidnight + 60 + 86400);
}

namespace {

// Every file of a directory but the lock, by name.
std::map<std::string, std::string> filesOf(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name != "deepshot.lock") files[name] = deepshot::test::readFile(entry.path().string());
    }
    return files;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

struct RecordAndReplay : ::testing::Test {
    deepshot::test::TempDataDir root;
    std::string recording() const { return root.file("run.rec"); }

    // Two runs on the same data, the second recorded: the recording starts from a data
    // directory that the first one filled, as a player's would be.
    GameRun recordRun() {
        EXPECT_EQ(statsLine(root.path(), {"--autoplay", "--seconds=20", "--seed=2"}).empty(), false);
        return runGame(root.path(),
                       {"--autoplay", "--seconds=25", "--seed=9", "--record=" + recording()});
    }
    GameRun replay(const std::string& file, const std::string& into = "") {
        std::vector<std::string> arguments = {"--replay=" + file};
        if (!into.empty()) arguments.push_back("--data-dir=" + into);
        return runGame(root.path(), arguments, false);
    }
};

TEST_F(RecordAndReplay, AReplayGivesTheRecordedRunsStatsLineAndFinalFiles) {
    const GameRun recorded = recordRun();
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    const auto before = filesOf(root.file("data"));
    const GameRun replayed = replay(recording(), root.file("replayed"));
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_EQ(replayed.stats, recorded.stats);
    auto after = filesOf(root.file("replayed"));
    // The stored password is the one thing a recording leaves out.
    after.erase("credentials.plist");
    auto expected = before;
    expected.erase("credentials.plist");
    EXPECT_EQ(after, expected);
    // The player's own data is untouched by the replay.
    EXPECT_EQ(filesOf(root.file("data")), before);
}

TEST_F(RecordAndReplay, ADifferentStartIsReportedAtTheFirstDigestFrame) {
    ASSERT_EQ(recordRun().status, 0);
    // Plant a change of state: the first digest's value no longer matches what the run does.
    std::string bytes = deepshot::test::readFile(recording());
    const size_t digest = bytes.find(std::string("D\x0c\0\0\0\x58\x02\0\0", 9));
    ASSERT_NE(digest, std::string::npos) << "the digest of frame 600";
    bytes[digest + 9] ^= 1;
    writeFile(recording(), bytes);
    const GameRun replayed = replay(recording());
    EXPECT_EQ(replayed.status, 1);
    EXPECT_NE(replayed.output.find("the replay left the recording at frame 600: its state "
                                   "differs from the recorded one"),
              std::string::npos)
        << replayed.output;
}

TEST_F(RecordAndReplay, ATornLastRecordIsIgnored) {
    ASSERT_EQ(recordRun().status, 0);
    std::string bytes = deepshot::test::readFile(recording());
    writeFile(recording(), bytes.substr(0, bytes.size() - 3));  // the end record torn
    const GameRun replayed = replay(recording());
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_EQ(replayed.stats.rfind("stats: frames=1500 ", 0), 0u) << replayed.stats;
}

TEST_F(RecordAndReplay, ABadRecordingIsRefusedWithOneSentence) {
    ASSERT_EQ(recordRun().status, 0);
    const std::string good = deepshot::test::readFile(recording());
    const std::string header = "DEEPSHOT RECORDING\n";
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    std::string otherVersion = good;
    otherVersion[header.size()] = 7;
    std::string hugeRecord = good.substr(0, header.size() + 4) + "S" + std::string("\xff\xff\xff\x7f", 4);
    const std::vector<Case> cases = {
        {"garbage", "not a recording at all", "is not a Deepshot recording"},
        {"empty", "", "is not a Deepshot recording"},
        {"another version", otherVersion, "is a recording of version 7; this game replays version 1"},
        {"cut in its header", header + "\x01", "is cut off in its header"},
        {"cut in its start", good.substr(0, header.size() + 4 + 20), "is cut off before the run's start"},
        {"a record too large", hugeRecord, "holds a record larger than a recording may"},
    };
    for (const Case& c : cases) {
        writeFile(recording(), c.bytes);
        const GameRun replayed = replay(recording());
        EXPECT_EQ(replayed.status, 2) << c.name;
        EXPECT_NE(replayed.output.find(recording() + " " + c.says), std::string::npos)
            << c.name << ": " << replayed.output;
    }
    // A file larger than any recording is refused before it is read.
    writeFile(recording(), "");
    std::filesystem::resize_file(recording(), (256ull << 20) + 1);
    const GameRun huge = replay(recording());
    EXPECT_EQ(huge.status, 2);
    EXPECT_NE(huge.output.find("is larger than a recording may be (256 MiB)"), std::string::npos)
        << huge.output;
}

TEST_F(RecordAndReplay, RecordLastRunKeepsTheRunBesideTheLogAndTheLogNamesIt) {
    const GameRun recorded =
        runGame(root.path(), {"--autoplay", "--seconds=12", "--set=record_last_run=true"});
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    const std::string kept = root.file("state/deepshot/last-run.rec");
    EXPECT_NE(deepshot::test::readFile(root.file("state/deepshot/deepshot.log"))
                  .find("deepshot: this run is recorded in " + kept),
              std::string::npos);
    const GameRun replayed = replay(kept);
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_EQ(replayed.stats, recorded.stats);
}

TEST(RecordedDataTest, TheStoredPasswordIsReplacedByTheMarker) {
    const std::string head = "<plist><dict><key>user_id</key><string>u1</string>";
    const struct {
        const char* name;
        std::string credentials;
        std::string kept;
    } cases[] = {
        {"a password", head + "<key>user_pwd</key><string>hunter22</string></dict></plist>",
         head + "<key>user_pwd</key><string>" + RecordedData::kPasswordMarker +
             "</string></dict></plist>"},
        {"none stored", head + "<key>user_pwd</key><string></string></dict></plist>",
         head + "<key>user_pwd</key><string></string></dict></plist>"},
        {"no password key", head + "</dict></plist>", head + "</dict></plist>"},
        {"cut inside the password", head + "<key>user_pwd</key><string>hunt", head},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecordedData::withoutPassword(c.credentials), c.kept) << c.name;
}

TEST_F(RecordAndReplay, ServerRepliesAreFedBackToTheRequestsTheyAnswered) {
    // The game-data server answers; the web shop has no address, so its request fails before it
    // is sent and is delivered ahead of replies asked for earlier.
    deepshot::test::LoopbackHttpServer server;
    int served = 0;
    server.server().Get(".*", [&served](const httplib::Request&, httplib::Response& res) {
        ++served;
        res.set_content("1", "text/plain");
    });
    const GameRun recorded =
        runGame(root.path(), {"--autoplay", "--seconds=15", "--seed=6", "--record=" + recording(),
                              "--set=game_data_server=" + server.baseUrl()});
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    const int servedWhileRecording = served;
    ASSERT_GT(servedWhileRecording, 0);
    const GameRun replayed = replay(recording());
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_EQ(replayed.stats, recorded.stats);
    EXPECT_EQ(served, servedWhileRecording) << "a replay asks no server";
}
