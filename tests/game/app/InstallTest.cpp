// The installed game in both layouts it is built for: the plain one (cmake --install: bin/ and
// share/) and Debian's games layout (games/ and share/games/), each started from its menu entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ChildProcess.h"
#include "support/InstalledGame.h"
#include "support/TempDataDir.h"

namespace fs = std::filesystem;

using deepshot::test::readFile;
using deepshot::test::runFromMenuEntry;
using deepshot::test::shell;

namespace {

// The desktop entry, the metainfo file and the menu icons are all named after this id.
const std::string kAppId = DEEPSHOT_APP_ID;

// The program's log says it found its pack and the fish data came from there.
void expectAStartWithItsPack(const std::string& state, const std::string& data) {
    const std::string log = readFile(state + "/deepshot/deepshot.log");
    // A log without the message proves little alone; the archive in the data directory shows that
    // the pack was really read.
    EXPECT_EQ(log.find("no asset pack"), std::string::npos) << log;
    EXPECT_TRUE(fs::is_regular_file(data + "/mimi.zip")) << "the fish data were copied";
}

}  // namespace

TEST(InstallTest, ThePlainLayoutInstallsEverythingAndStartsFromTheMenuEntry) {
    deepshot::test::TempDataDir dir;
    const std::string prefix = dir.file("prefix");
    // Fatal on failure, since everything below reads the installed tree. The single quotes keep
    // paths with spaces whole in the shell.
    ASSERT_EQ(shell(std::string("'") + DEEPSHOT_CMAKE_COMMAND + "' --install '" +
                    DEEPSHOT_BINARY_DIR + "' --prefix '" + prefix + "' >/dev/null"),
              0);
    std::vector<std::string> installed = {
        "bin/deepshot",
        "share/deepshot/assets/gameinfo.plist",
        "share/deepshot/assets/mimi.zip",
        "share/deepshot/assets/icons/deepshot_64.png",
        "share/applications/" + kAppId + ".desktop",
        "share/metainfo/" + kAppId + ".metainfo.xml",
        "share/icons/hicolor/scalable/apps/" + kAppId + ".svg",
        "share/man/man6/deepshot.6.gz",
        "share/doc/deepshot/copyright",
        "share/doc/deepshot/changelog.gz",
        "sbin/deepshot-server",
        "share/man/man8/deepshot-server.8.gz",
        "lib/systemd/system/deepshot-server.service",
        "share/doc/deepshot-server/examples/deepshot-server.default"};
    // Size 16, for example, gives share/icons/hicolor/16x16/apps/ followed by the id and .png.
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512})
        installed.push_back("share/icons/hicolor/" + std::to_string(size) + "x" +
                            std::to_string(size) + "/apps/" + kAppId + ".png");
    for (const std::string& file : installed)
        EXPECT_TRUE(fs::is_regular_file(prefix + "/" + file)) << file;
    EXPECT_FALSE(fs::exists(prefix + "/share/deepshot/assets/icons/deepshot_512.png"))
        << "the menu icons are not part of the pack";

    std::string manual;
    ASSERT_EQ(
        deepshot::test::ChildProcess::run(
            {"/bin/sh", "-c", "gzip -dc '" + prefix + "/share/man/man6/deepshot.6.gz'"}, &manual),
        0);
    // The search runs on the page's source, not its rendered text, so the option's hyphens appear
    // there with their backslashes.
    for (const char* part : {"\\-\\-headless", ".SH EXIT STATUS", ".SH ENVIRONMENT",
                             "XDG_DATA_HOME", ".SH FILES", "http_timeout_seconds", "2027-"})
        EXPECT_NE(manual.find(part), std::string::npos) << part;

    // The game gets its own data and state directories inside the temporary one, and the check
    // afterwards looks in the same two.
    const std::string data = dir.file("data"), state = dir.file("state");
    std::string output;
    // This entry names the program without a path, so the installed bin directory is passed along
    // for finding it.
    EXPECT_EQ(runFromMenuEntry(prefix + "/share/applications/" + kAppId + ".desktop", "",
                               prefix + "/bin", data, state, &output),
              0)
        << output;
    expectAStartWithItsPack(state, data);
}

TEST(InstallTest, DebiansGamesLayoutFindsThePackInShareGames) {
    deepshot::test::TempDataDir dir;
    const std::string usr = dir.file("root/usr");
    fs::create_directories(usr + "/games");
    fs::create_directories(usr + "/share/games/deepshot");
    fs::create_directories(usr + "/share/applications");
    // The games layout has its own binary, and the tree is put together by hand here instead of by
    // cmake --install. The pack is only linked, so the game reads the build's assets through the
    // share/games path.
    fs::copy_file(DEEPSHOT_GAMES_LAYOUT_BINARY, usr + "/games/deepshot");
    fs::create_directory_symlink(DEEPSHOT_ASSETS_DIR, usr + "/share/games/deepshot/assets");
    // The games layout's menu entry names the program by its full path (/usr/games is not on
    // every PATH).
    std::string entry =
        readFile(std::string(DEEPSHOT_BINARY_DIR) + "/packaging/" + kAppId + ".desktop");
    // The newline in the pattern makes it match only an Exec line that has no arguments. The check
    // has to come before the replacement, because replacing at npos would throw. The 14 is the
    // pattern's length: 5 for "Exec=", 8 for the name and 1 for the newline.
    const size_t exec = entry.find("Exec=deepshot\n");
    ASSERT_NE(exec, std::string::npos) << entry;
    entry.replace(exec, 14, "Exec=/usr/games/deepshot\n");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // entry before the game is started from it.
    std::ofstream(usr + "/share/applications/" + kAppId + ".desktop") << entry;

    const std::string data = dir.file("data"), state = dir.file("state");
    std::string output;
    // The entry now holds an absolute path, so the temporary root is passed for it to be found
    // under, and the program directory is one that does not exist: a lookup by bare name could not
    // succeed there.
    EXPECT_EQ(runFromMenuEntry(usr + "/share/applications/" + kAppId + ".desktop", dir.file("root"),
                               "/nonexistent", data, state, &output),
              0)
        << output;
    expectAStartWithItsPack(state, data);
}

TEST(InstallTest, TheMenuEntryMetainfoAndManualPagesPassTheirCheckers) {
    const std::string built = std::string(DEEPSHOT_BINARY_DIR) + "/packaging/";
    struct Check {
        const char* program;
        std::string command;
    };
    // The last command ends in a grep that drops the complaint about a program that is not
    // executable; stderr is merged first so that the filter sees it.
    const std::vector<Check> checks = {
        {"desktop-file-validate", "desktop-file-validate '" + built + kAppId + ".desktop'"},
        {"appstreamcli", "appstreamcli validate --no-net '" + built + kAppId + ".metainfo.xml'"},
        {"mandoc",
         "mandoc -Tlint -Wwarning '" + built + "deepshot.6' '" + built + "deepshot-server.8'"},
        {"systemd-analyze", "systemd-analyze verify --man=no '" + built +
                                "deepshot-server.service' 2>&1 | grep -v 'is not executable'"},
    };
    int skipped = 0;
    for (const Check& check : checks) {
        SCOPED_TRACE(check.program);
        // A missing checker is counted and passed over, so the others still run.
        if (!deepshot::test::haveProgram(check.program)) {
            std::printf("skipped: %s is not installed\n", check.program);
            ++skipped;
            continue;
        }
        std::string output;
        const int status =
            deepshot::test::ChildProcess::run({"/bin/sh", "-c", check.command}, &output);
        // The pipeline's exit status is grep's, which is 1 when no line is left, the good case
        // here. So the filtered output is judged and not the status.
        if (std::string(check.program) == "systemd-analyze") {
            EXPECT_EQ(output, "") << "systemd-analyze verify has more to say";
        } else {
            EXPECT_EQ(status, 0) << output;
        }
    }
    // Skipped only when all four checkers are missing; with one present, its result decides the
    // test.
    if (skipped == static_cast<int>(checks.size()))
        GTEST_SKIP() << "none of the checkers is installed";
}
