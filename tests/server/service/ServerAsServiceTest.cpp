// deepshot-server as an operator runs it: what it creates is for its user alone, its default
// database follows the base-directory rule, and a mistake on its command line says what was
// wrong before the usage.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDataDir.h"

using deepshot::test::ChildProcess;
using deepshot::test::readFile;

namespace {

// Gives 0 when the path can't be read, so a missing file fails a comparison with 0600 or 0700 just
// as a wrong mode does. The mask drops the file type and keeps the permission, set-id and sticky
// bits.
unsigned modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The server with exactly the environment given (and PATH), its output in `output`.
int runServer(const std::vector<std::string>& environment, const std::vector<std::string>& args,
              std::string* output) {
    // env takes the first argument without an equals sign as the program to run, so the
    // assignments must come before the server's path. With -i nothing is inherited: HOME is unset
    // unless the caller passes it.
    std::vector<std::string> argv = {"/usr/bin/env", "-i", "PATH=/usr/bin:/bin"};
    argv.insert(argv.end(), environment.begin(), environment.end());
    argv.push_back(DEEPSHOT_SERVER_BINARY);
    argv.insert(argv.end(), args.begin(), args.end());
    return ChildProcess::run(argv, output);
}

// The usage is asked of the binary itself, so the tests below compare a mistake's output with what
// --help prints and need no copy of the text.
std::string usage() {
    std::string text;
    ChildProcess::run({DEEPSHOT_SERVER_BINARY, "--help"}, &text);
    return text;
}

}  // namespace

TEST(ServerAsServiceTest, TheDatabaseItsFoldersTheAccessLogAndThePortFileAreTheOwnersAlone) {
    deepshot::test::TempDataDir dir;
    const std::string db = dir.file("srv/state/server.sqlite");
    // The umask of 022 would leave new files readable by everyone, so the private modes checked
    // below have to come from the server. exec replaces the shell, which makes the pid that gets
    // SIGTERM the server's own. Port 0 lets the system pick a free port.
    ChildProcess server({"/bin/sh", "-c",
                         "umask 022; exec '" + std::string(DEEPSHOT_SERVER_BINARY) +
                             "' serve --listen 127.0.0.1:0 --db 'sqlite:" + db +
                             "' --port-file '" + dir.file("port") + "' --access-log '" +
                             dir.file("access.log") + "'"},
                        dir.file("server.out"));
    // A port file with something in it is the sign that the server is up. The loop also ends when
    // the server dies or after 20 seconds, so a failed start shows in the checks below instead of
    // hanging.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (readFile(dir.file("port")).empty() && server.running() &&
           std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The server has to catch SIGTERM and end with 0; if the signal killed it, wait would give
    // 143, which is 128 + 15.
    server.signal(SIGTERM);
    EXPECT_EQ(server.wait(20), 0) << readFile(dir.file("server.out"));
    EXPECT_EQ(modeOf(dir.file("srv")), 0700u);
    EXPECT_EQ(modeOf(dir.file("srv/state")), 0700u);
    EXPECT_EQ(modeOf(db), 0600u);
    EXPECT_EQ(modeOf(dir.file("port")), 0600u);
    EXPECT_EQ(modeOf(dir.file("access.log")), 0600u);
}

TEST(ServerAsServiceTest, TheDefaultDatabaseFollowsTheBaseDirectoryRuleAndNeverGuesses) {
    deepshot::test::TempDataDir dir;
    const std::string home = dir.file("home");
    struct Case {
        const char* name;
        std::vector<std::string> environment;
        int status;
        std::string expected;  // the database made, or the one line printed
    };
    const std::string refusal =
        "deepshot-server: no place for the database: neither XDG_DATA_HOME nor HOME is an "
        "absolute path; give --db URI\n";
    // A status of 0 goes with the path of the database to be made, and a status of 1 with the
    // whole output. A relative XDG_DATA_HOME counts as unset, so the choice falls to HOME, which
    // must be absolute too.
    const std::vector<Case> cases = {
        {"absolute XDG_DATA_HOME", {"XDG_DATA_HOME=" + dir.file("xdg"), "HOME=" + home}, 0,
         dir.file("xdg/deepshot-server/server.sqlite")},
        {"relative XDG_DATA_HOME is ignored", {"XDG_DATA_HOME=relative", "HOME=" + home}, 0,
         home + "/.local/share/deepshot-server/server.sqlite"},
        {"no HOME", {"XDG_DATA_HOME=relative"}, 1, refusal},
        {"relative HOME", {"HOME=home"}, 1, refusal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string output;
        EXPECT_EQ(runServer(c.environment, {"code", "list"}, &output), c.status) << output;
        if (c.status == 0) {
            // This proves that the file exists as well as its mode, since modeOf gives 0 for a
            // missing one.
            EXPECT_EQ(modeOf(c.expected), 0600u) << c.expected;
        } else {
            EXPECT_EQ(output, c.expected);
        }
    }
    // Taking the relative value as it stands would have left a folder of that name in the working
    // directory.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "relative"));
}

TEST(ServerAsServiceTest, AMistakeSaysWhatWasWrongBeforeTheUsageWithItsDefaults) {
    const std::string text = usage();
    EXPECT_NE(text.find("--listen HOST:PORT  the address (default 127.0.0.1:8080"),
              std::string::npos)
        << text;
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "no command given"},
        {{"frobnicate"}, "unknown command \"frobnicate\""},
        {{"--db"}, "--db needs a value"},
        {{"--db", "sqlite:/tmp/x", "--db", "sqlite:/tmp/y", "code", "list"},
         "--db is given twice"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(message);
        std::string output;
        // A mistake on the command line ends with 2, unlike the 1 for a database that has no
        // place.
        EXPECT_EQ(runServer({"HOME=/nonexistent"}, args, &output), 2);
        EXPECT_EQ(output, "deepshot-server: " + message + "\n\n" + text);
    }
    std::string output;
    EXPECT_EQ(runServer({"HOME=/nonexistent"}, {"serve", "--bogus", "1"}, &output), 2);
    EXPECT_EQ(output, "deepshot-server: unknown option --bogus\n\n" + text);
    std::string version;
    EXPECT_EQ(ChildProcess::run({DEEPSHOT_SERVER_BINARY, "--version"}, &version), 0);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test that leaves the rest of the version open.
    EXPECT_EQ(version.rfind("deepshot-server 0.", 0), 0u) << version;
}
