/*
 * Installs the built program into a temporary prefix, checks the files that arrive there, and then
 * runs the installed copy to see that it finds its assets by itself. The steps depend on each
 * other: the run uses the installed program, and the last checks read the log and data directory
 * that the run leaves behind.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempDataDir.h"

namespace fs = std::filesystem;

namespace {

// Turns the wait status into the plain exit code, so a command ending with 3 gives 3; a shell that
// did not exit normally gives -1.
int shell(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(InstallTest, TheInstalledProgramFindsItsPackWithoutBeingTold) {
    deepshot::test::TempDataDir dir;
    const std::string prefix = dir.file("prefix");
    // The single quotes keep a path with spaces together as one argument.
    ASSERT_EQ(shell(std::string("'") + DEEPSHOT_CMAKE_COMMAND + "' --install '" +
                    DEEPSHOT_BINARY_DIR + "' --prefix '" + prefix + "' >/dev/null"),
              0);
    for (const char* installed :
         {"bin/deepshot", "share/deepshot/assets/gameinfo.plist", "share/deepshot/assets/mimi.zip",
          "share/applications/deepshot.desktop", "share/icons/hicolor/64x64/apps/deepshot.png",
          "share/icons/hicolor/128x128/apps/deepshot.png",
          "share/icons/hicolor/256x256/apps/deepshot.png", "share/man/man6/deepshot.6"})
        EXPECT_TRUE(fs::is_regular_file(prefix + "/" + installed)) << installed;
    // Manual page source writes a hyphen as \-, and the C++ string doubles each backslash, so the
    // text searched for is \-\-headless.
    EXPECT_NE(readAll(prefix + "/share/man/man6/deepshot.6").find("\\-\\-headless"),
              std::string::npos)
        << "the manual page lists the options of --help";
    EXPECT_NE(readAll(prefix + "/share/applications/deepshot.desktop").find("Exec=deepshot"),
              std::string::npos);

    // Started from the prefix, with no --assets: the pack is found (its start screen loads).
    const std::string state = dir.file("state");
    // XDG_STATE_HOME sends the log below the temporary directory, where the next step reads it,
    // and keeps it out of the user's own state.
    ASSERT_EQ(shell("XDG_STATE_HOME='" + state + "' '" + prefix +
                    "/bin/deepshot' --headless --frames 40 --data-dir '" + dir.file("data") +
                    "' </dev/null >/dev/null 2>&1"),
              0);
    const std::string log = readAll(state + "/deepshot/deepshot.log");
    EXPECT_EQ(log.find("no asset pack"), std::string::npos) << log;
    EXPECT_TRUE(fs::is_regular_file(dir.file("data") + "/mimi.zip"))
        << "the fish data were copied from the installed pack";
}
