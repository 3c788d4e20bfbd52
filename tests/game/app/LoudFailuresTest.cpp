// The failures that stop the real program before the game starts: each exits non-zero with one
// line on the terminal (and in the log), and touches none of the player's files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDataDir.h"

using deepshot::test::ChildProcess;
using deepshot::test::readFile;

namespace fs = std::filesystem;

namespace {

// Runs the real game binary as a child process and judges it from outside, by its exit status, its
// terminal text and the files it leaves. runGame points the home, config, state and share folders
// into the test's temporary directory, so expected log and settings paths can be built from that
// same root. One table-driven test covers runs refused at start; the others cover runs that go on
// with a warning, the asset and font search, file permissions and the log's format. Output is
// mostly compared whole, so a reworded message or one extra line fails a test.
struct GameRun {
    int status = -1;
    std::string output;  // standard output and error
};

// The game with a home, config and state of its own under `root`; `environment` adds NAME=VALUE.
GameRun runGame(const std::string& root, const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment = {},
                const std::string& program = DEEPSHOT_GAME_BINARY) {
    // The root is joined to the names without a separator, so it must end in a slash, as
    // TempDataDir's path is used here.
    std::vector<std::string> argv = {
        "/usr/bin/env", "HOME=" + root + "home", "XDG_CONFIG_HOME=" + root + "config",
        "XDG_STATE_HOME=" + root + "state", "XDG_DATA_HOME=" + root + "share"};
    // These come after the defaults because env lets a later assignment of the same name win: a
    // case's HOME=@file replaces the HOME set above. They must also precede the program, since env
    // treats what follows the program as its arguments.
    argv.insert(argv.end(), environment.begin(), environment.end());
    argv.push_back(program);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    GameRun run;
    run.status = ChildProcess::run(argv, &run.output, "", 120);
    return run;
}

// One row of the table. The "@" is expanded in the environment and the message as well as in the
// arguments.
struct LoudFailure {
    const char* name;
    std::vector<std::string> arguments;  // "@" stands for the case's own folder
    std::vector<std::string> environment;
    // In the table, 2 goes with a --set value the setting cannot take, and 1 with surroundings the
    // game cannot start in.
    int status;
    const char* message;  // the one line, after "deepshot: "
};

}  // namespace

TEST(LoudFailuresTest, EachStopsWithItsStatusAndOneLine) {
    const std::string assets = std::string("--assets=") + DEEPSHOT_ASSETS_DIR;
    const std::vector<LoudFailure> cases = {
        {"window without a display",
         {assets, "--data-dir", "@data"},
         {"SDL_VIDEODRIVER=offscreen"},
         1,
         "there is no display to open a window on (SDL's offscreen video driver shows nothing); "
         "run with --headless to play without a window"},
        {"window on the dummy driver",
         {assets, "--data-dir", "@data"},
         {"SDL_VIDEODRIVER=dummy"},
         1,
         "there is no display to open a window on (SDL's dummy video driver shows nothing); "
         "run with --headless to play without a window"},
        {"data directory in /proc",
         {"--headless", assets, "--data-dir", "/proc/x"},
         {},
         1,
         "cannot keep the player's data in /proc/x: No such file or directory"},
        // A home that is a file stands in for a read-only one (the suite may run as root).
        {"home that cannot hold folders",
         {"--headless", assets},
         {"HOME=@file", "XDG_DATA_HOME="},
         1,
         "cannot keep the player's data in @file/.local/share/deepshot/: Not a directory"},
        {"no pack where --assets points",
         {"--headless", "--assets", "@nothing", "--data-dir", "@data"},
         {},
         1,
         "no asset pack in @nothing; give the pack's folder with --assets DIR"},
        {"value of the wrong type",
         {"--headless", assets, "--data-dir", "@data", "--set", "http_timeout_seconds=ten"},
         {},
         2,
         "--set: the setting http_timeout_seconds must be a whole number from 1 to 3600, not "
         "\"ten\""},
        {"switch that is not one",
         {"--headless", assets, "--data-dir", "@data", "--set", "pause_on_focus_loss=maybe"},
         {},
         2,
         "--set: the setting pause_on_focus_loss must be true or false, not \"maybe\""},
        {"store that does not exist",
         {"--headless", assets, "--data-dir", "@data", "--set", "store=sandbx"},
         {},
         2,
         "--set: the setting store must be one of empty, \"sandbox\", not \"sandbx\""},
    };
    // The checks in the loop are EXPECTs, so a failing case does not hide the ones after it; the
    // trace tells which case failed.
    for (const LoudFailure& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case, so a log or data folder left by one cannot decide the
        // result of the next.
        deepshot::test::TempDataDir dir;
        const auto here = [&](std::string text) {
            // Searches again from the start after each replacement, so it ends only if the
            // directory's path has no "@" itself. With a path of /tmp/t/, "@file/.local" becomes
            // "/tmp/t/file/.local".
            for (size_t at; (at = text.find('@')) != std::string::npos;)
                text.replace(at, 1, dir.path());
            return text;
        };
        { std::ofstream(dir.file("file")) << "not a folder\n"; }
        std::vector<std::string> arguments, environment;
        for (const std::string& a : c.arguments) arguments.push_back(here(a));
        for (const std::string& e : c.environment) environment.push_back(here(e));
        const GameRun run = runGame(dir.path(), arguments, environment);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.output, "deepshot: " + here(c.message) + "\n");
        EXPECT_FALSE(fs::exists(dir.file("data/deepshot.lock"))) << "stopped before the game";
        // The log is found here even when a case turns HOME into a file, because XDG_STATE_HOME
        // still points into the case's folder. The message is searched for, not compared, as log
        // lines begin with a time.
        const std::string log = readFile(dir.file("state/deepshot/deepshot.log"));
        EXPECT_NE(log.find(here(c.message)), std::string::npos) << log;
    }
}

// A misspelt key is only a warning and the status stays 0, unlike a bad value for a known key,
// which ends with 2. The expected text also fixes the order: the settings file's warning, then the
// one for --set.
TEST(LoudFailuresTest, AnUnknownSettingIsNamedOnceWithTheNearestKeyAndTheRunGoesOn) {
    deepshot::test::TempDataDir dir;
    fs::create_directories(dir.file("config/deepshot"));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the game reads it.
    std::ofstream(dir.file("config/deepshot/settings.json")) << "{\"acount_server\": \"\"}\n";
    const GameRun run =
        runGame(dir.path(), {"--headless", "--frames", "3", "--assets", DEEPSHOT_ASSETS_DIR,
                             "--data-dir", dir.file("data"), "--set", "windw_drawing=gpu"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "deepshot: " + dir.file("config/deepshot/settings.json") +
                              ": unknown setting \"acount_server\" (did you mean "
                              "\"account_server\"?); ignored\n"
                              "deepshot: --set: unknown setting \"windw_drawing\" (did you mean "
                              "\"window_drawing\"?); ignored\n");
}

TEST(LoudFailuresTest, TheInstalledPackIsSearchedBesideTheProgramAndWhereItIsInstalled) {
    deepshot::test::TempDataDir dir;
    fs::create_directories(dir.file("prefix/bin"));
    // The copy keeps the executable permission. Running it from prefix/bin without --assets makes
    // the game look in bin/assets and then in ../share/deepshot/assets, neither of which exists
    // here.
    fs::copy_file(DEEPSHOT_GAME_BINARY, dir.file("prefix/bin/deepshot"));
    const GameRun run = runGame(dir.path(), {"--headless", "--data-dir", dir.file("data")}, {},
                                dir.file("prefix/bin/deepshot"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "deepshot: no asset pack in " + dir.file("prefix/bin/assets") + " or " +
                              dir.file("prefix/share/deepshot/assets") +
                              "; give the pack's folder with --assets DIR\n");
    EXPECT_FALSE(fs::exists(dir.file("data"))) << "nothing made for a run that cannot start";
}

TEST(LoudFailuresTest, AScreenshotKeepsTheUsersOwnPermissions) {
    deepshot::test::TempDataDir dir;
    // The child inherits this mask, under which a file created with 0666 ends up as 0644. It is
    // put back before the first ASSERT, which could otherwise leave the test early with the mask
    // changed.
    const mode_t previous = ::umask(022);
    const GameRun run =
        runGame(dir.path(), {"--headless", "--frames", "2", "--assets", DEEPSHOT_ASSETS_DIR,
                             "--data-dir", dir.file("data"), "--screenshot", dir.file("shot.png")});
    ::umask(previous);
    ASSERT_EQ(run.status, 0) << run.output;
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("shot.png").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    ASSERT_EQ(::stat(dir.file("data/quzer.txt").c_str(), &st), 0);
    // The mask alone would let this file be 0644, so 0600 shows that the game narrows the
    // permissions itself.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the player's own files stay private";
}

TEST(LoudFailuresTest, WithoutFontconfigsFontsTheTextFontComesFromThePackOrIsMissedOnce) {
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!fs::is_regular_file(dejavu)) GTEST_SKIP() << dejavu << " is not installed";
    deepshot::test::TempDataDir dir;
    // fontconfig with no font folders at all, and a pack that carries its own font.
    std::ofstream(dir.file("fonts.conf")) << "<?xml version=\"1.0\"?><fontconfig></fontconfig>\n";
    const std::string pack = dir.file("pack");
    fs::create_directories(pack + "/fonts");
    // Links stand in for a full copy of the pack. The assets path must be absolute, as a relative
    // link would resolve from the new folder, and it must hold no "fonts" entry, since
    // create_symlink throws on a name that exists.
    for (const auto& entry : fs::directory_iterator(DEEPSHOT_ASSETS_DIR))
        fs::create_symlink(entry.path(), pack + "/" + entry.path().filename().string());
    fs::copy_file(dejavu, pack + "/fonts/DejaVuSans.ttf");
    const std::vector<std::string> noFonts = {"FONTCONFIG_FILE=" + dir.file("fonts.conf")};

    GameRun run =
        runGame(dir.path(),
                {"--headless", "--frames", "30", "--assets", pack, "--data-dir", dir.file("data")},
                noFonts);
    EXPECT_EQ(run.status, 0);
    // Finding the font in the pack is written to the log only; the terminal stays silent.
    EXPECT_EQ(run.output, "");
    const std::string log = readFile(dir.file("state/deepshot/deepshot.log"));
    EXPECT_NE(log.find("text font: fontconfig knows none; using the asset pack's " + pack +
                       "/fonts/DejaVuSans.ttf"),
              std::string::npos)
        << log;

    run = runGame(dir.path(),
                  {"--headless", "--frames", "30", "--assets", DEEPSHOT_ASSETS_DIR, "--data-dir",
                   dir.file("data")},
                  noFonts);
    EXPECT_EQ(run.status, 0);
    // Comparing the whole output after 30 frames proves that the missing font is reported once and
    // not on each frame.
    EXPECT_EQ(run.output,
              "text font: fontconfig knows none and the asset pack has no fonts/DejaVuSans.ttf; "
              "texts will not show (install fonts-dejavu-core)\n");
}

TEST(LoudFailuresTest, TheLogOpensWithTheVersionAndTheStartAndEveryLineHasItsTime) {
    deepshot::test::TempDataDir dir;
    std::string version;
    ASSERT_EQ(ChildProcess::run({DEEPSHOT_GAME_BINARY, "--version"}, &version), 0);
    ASSERT_EQ(version.rfind("deepshot 0.", 0), 0u) << version;
    const GameRun run = runGame(dir.path(), {"--headless", "--frames", "5", "--assets",
                                             DEEPSHOT_ASSETS_DIR, "--data-dir", dir.file("data")});
    ASSERT_EQ(run.status, 0) << run.output;
    std::istringstream log(readFile(dir.file("state/deepshot/deepshot.log")));
    std::string line;
    ASSERT_TRUE(std::getline(log, line));
    // "2027-01-04 19:40:01.123 deepshot 0.1 (commit ...) started at 2027-01-04 19:40:01 +0000"
    const std::regex stamp("^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3} ");
    EXPECT_TRUE(std::regex_search(line, stamp)) << line;
    // Skips the 9 characters of "deepshot " and drops the final newline: "deepshot 0.1\n" has 13
    // characters, so 3 are taken from position 9, giving "0.1".
    EXPECT_NE(line.find(" deepshot " + version.substr(9, version.size() - 10) + " started at "),
              std::string::npos)
        << line;
    // Starts at 1 for the opening line read above. The final check needs at least four lines, so
    // the loop cannot pass by having had nothing to look at.
    int lines = 1;
    while (std::getline(log, line)) {
        ++lines;
        EXPECT_TRUE(std::regex_search(line, stamp)) << line;
    }
    EXPECT_GT(lines, 3);
}
