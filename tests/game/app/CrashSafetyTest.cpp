#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/BalanceJournal.h"
#include "support/TempDataDir.h"

extern char** environ;

namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> namesIn(const std::string& directory) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(directory.c_str())) {
        while (dirent* e = readdir(dir)) {
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        }
        closedir(dir);
    }
    return names;
}

bool isDecimal(const std::string& text) {
    const size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    return text.size() > digits && text.find_first_not_of("0123456789", digits) == text.npos;
}

size_t journalLines(const std::string& journal) {
    const std::string text = fileBytes(journal);
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The real game in autoplay on `dataDir`, with no frame limit: it plays until a signal ends it,
// however fast the machine runs its frames. With the test store the player tops its coins up when
// they run out, so however long a run lasts its coins keep moving. It dies with the test
// (PR_SET_PDEATHSIG), so a test stopped by its time-out leaves no game behind, and the destructor
// kills one still running.
class RunningGame {
  public:
    RunningGame(const std::string& dataDir, const std::string& journal, int seed) {
        const std::string program = std::string(DEEPSHOT_BINARY_DIR) + "/deepshot";
        std::vector<std::string> args = {
            program,      "--headless",
            "--autoplay", "--mute",
            "--seed",     std::to_string(seed),
            "--data-dir", dataDir,
            "--assets",   DEEPSHOT_ASSETS_DIR,
            "--set",      std::string(BalanceJournal::kSetting) + "=" + journal,
            "--set",      "store=sandbox"};
        // The game's log goes to the data directory, not to the user's own.
        std::vector<std::string> environment = {"XDG_STATE_HOME=" + dataDir + "state"};
        for (char** e = environ; *e; ++e) {
            if (std::string(*e).rfind("XDG_STATE_HOME=", 0) != 0) environment.push_back(*e);
        }
        std::vector<char*> argv, envp;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        const pid_t parent = ::getpid();
        _pid = ::fork();
        if (_pid == 0) {
            // Only async-signal-safe calls between fork and exec.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) ::_exit(127);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
    }
    ~RunningGame() {
        if (_pid > 0 && !_reaped) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    bool started() const { return _pid > 0; }
    // False once the game has ended; its wait status is then in status().
    bool running() {
        if (_reaped) return false;
        _reaped = ::waitpid(_pid, &_status, WNOHANG) == _pid;
        return !_reaped;
    }
    // Sends `signal` and waits for the end; the wait status.
    int stop(int signal) {
        if (running()) {
            ::kill(_pid, signal);
            _reaped = ::waitpid(_pid, &_status, 0) == _pid;
        }
        return _status;
    }
    // Waits while the game runs and the journal has fewer than `lines` lines: the game's own
    // progress, not the clock, decides. False when the game ended first.
    bool waitForJournal(const std::string& journal, size_t lines) {
        while (journalLines(journal) < lines) {
            if (!running()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return running();
    }

  private:
    pid_t _pid = -1;
    int _status = 0;
    bool _reaped = false;
};

// The preferences store opens and passes SQLite's own check. Opened for writing, as the next
// start opens it, so that a journal the kill left behind is rolled back first.
std::string preferencesCheck(const std::string& path) {
    if (access(path.c_str(), F_OK) != 0) return "ok";  // killed before it was made
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open";
    }
    std::string verdict = "no answer";
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    }
    sqlite3_finalize(check);
    sqlite3_close(db);
    return verdict;
}

// The real game in autoplay, killed with SIGKILL at random moments of its start-up and play and
// started again on the same data directory. After every kill each value file must still hold a
// whole number and the preferences store must pass its integrity check, and the coins the next
// start finds must be a balance the game really reached (the journal lists every balance it
// had). A kill costs at most the balances of the moment before it; a power cut could cost those
// not yet synced, up to FileUtils' sync interval (2 s), which this test cannot produce.
// DEEPSHOT_CRASH_KILLS sets the number of kills (scripts/crash-test runs a thousand).
TEST(CrashSafetyTest, KilledAtRandomMomentsTheGameKeepsWholeFilesAndARealBalance) {
    const char* asked = std::getenv("DEEPSHOT_CRASH_KILLS");
    const int kKills = asked && std::atoi(asked) > 0 ? std::atoi(asked) : 50;
    deepshot::test::TempDataDir dir;
    const std::string journal = dir.file("balances.journal");
    std::mt19937 random(21);
    // Most kills fall anywhere in the start-up (loading, the first-run set-up, the archive copy,
    // the hall); the others wait for play (the coins moving) and fall in the middle of it.
    std::bernoulli_distribution duringPlay(0.3);
    std::uniform_int_distribution<int> startupMs(20, 1100);
    std::uniform_int_distribution<int> playMs(0, 400);
    int played = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const size_t before = journalLines(journal);
        const bool inPlay = duringPlay(random);
        const int delay = inPlay ? playMs(random) : startupMs(random);
        RunningGame game(dir.path(), journal, kill);
        ASSERT_TRUE(game.started());
        if (inPlay) {
            ASSERT_TRUE(game.waitForJournal(journal, before + 3)) << "the game ended before play";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        const int status = game.stop(SIGKILL);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the game ended before its kill (wait status " << status << ")";

        std::set<std::string> reached;
        std::istringstream lines(fileBytes(journal));
        for (std::string line; std::getline(lines, line);) reached.insert(line);
        for (const std::string& name : namesIn(dir.path())) {
            if (name.size() < 4 || name.compare(name.size() - 4, 4, ".txt") != 0) continue;
            const std::string value = fileBytes(dir.file(name));
            EXPECT_TRUE(isDecimal(value)) << name << " holds \"" << value << "\"";
            if (name == "quzer.txt") {
                EXPECT_EQ(reached.count(value), 1u) << "coins " << value << " were never reached";
                played += value != "2000";
            }
        }
        const std::string check = preferencesCheck(dir.file("preferences.sqlite"));
        EXPECT_EQ(check, "ok");
        if (HasFailure()) break;
    }
    EXPECT_GT(played, kKills / 5) << "kills during play must find the coins moved";

    // A start after all this removes what the kills left half-written.
    // It has cleaned up once it plays: the journal grows.
    RunningGame game(dir.path(), journal, kKills);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitForJournal(journal, journalLines(journal) + 1)) << "the last start ended";
    const int status = game.stop(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    for (const std::string& name : namesIn(dir.path())) {
        EXPECT_EQ(name.find(".tmp."), std::string::npos) << name << " was left behind";
    }
}

}  // namespace
