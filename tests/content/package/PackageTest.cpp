// The Debian packages as a distribution would ship them: built by CPack from this build,
// unpacked with dpkg -x into an empty root, and the game started from there by its menu entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/InstalledGame.h"
#include "support/TempDataDir.h"

namespace fs = std::filesystem;

using deepshot::test::ChildProcess;
using deepshot::test::haveProgram;
using deepshot::test::readFile;

namespace {

const std::string kAppId = DEEPSHOT_APP_ID;

// The shell is there so that commands can use quotes and redirection. A caller that passes no
// status sees only the text, so a failed command must then show itself through the checks on that
// text.
std::string run(const std::string& command, int* status = nullptr) {
    std::string output;
    const int exit = ChildProcess::run({"/bin/sh", "-c", command}, &output, "", 600);
    if (status) *status = exit;
    return output;
}

// The one regular file below `root` whose path ends with `tail`, or "" when there is none or
// several.
std::string findOne(const std::string& root, const std::string& tail) {
    std::string found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        // Callers begin the tail with a slash, which makes it match whole names: "/deepshot" finds
        // the program but neither "/deepshot-server" nor "/man6/deepshot.6.gz".
        const std::string path = entry.path().string();
        if (path.size() >= tail.size() &&
            path.compare(path.size() - tail.size(), tail.size(), tail) == 0) {
            // Returning at the second match, rather than clearing the result, keeps a third match
            // from being taken for the only one.
            if (!found.empty()) return "";
            found = path;
        }
    }
    return found;
}

}  // namespace

TEST(PackageTest, ThePackagesUnpackIntoAnEmptyRootAndTheGameStartsFromItsMenuEntry) {
    // GTEST_SKIP returns from the test, so nothing is built on a machine that lacks either tool.
    for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps"}) {
        if (!haveProgram(tool)) GTEST_SKIP() << tool << " is not installed (Debian's dpkg-dev)";
    }
    deepshot::test::TempDataDir dir;
    const std::string packages = dir.file("packages"), root = dir.file("root");
    int status = 0;
    const std::string built =
        run(std::string("'") + DEEPSHOT_CPACK_COMMAND + "' -G DEB --config '" +
                DEEPSHOT_BINARY_DIR + "/CPackConfig.cmake' -B '" + packages + "' 2>&1",
            &status);
    ASSERT_EQ(status, 0) << built;

    std::vector<std::string> debs;
    for (const auto& entry : fs::directory_iterator(packages))
        if (entry.path().extension() == ".deb") debs.push_back(entry.path().string());
    ASSERT_EQ(debs.size(), 3u) << built;

    std::string controls;
    for (const std::string& deb : debs) {
        // All the packages go into one root, so their files lie side by side as after a real
        // installation, and findOne searches them together.
        ASSERT_EQ(deepshot::test::shell("dpkg-deb -x '" + deb + "' '" + root + "'"), 0) << deb;
        // Asked for several fields, dpkg-deb prints each with its name, one to a line. The newline
        // that ends "Package: deepshot\n" in the search below keeps deepshot-data from matching.
        controls += run("dpkg-deb -f '" + deb + "' Package Architecture Depends");
    }
    // The game needs its pack and its fonts (the Chinese texts need a CJK one); the pack is the
    // same on every architecture.
    EXPECT_NE(controls.find("Package: deepshot\n"), std::string::npos) << controls;
    // The "(= " asks for a dependency on one exact version, without tying the test to which one.
    EXPECT_NE(controls.find("deepshot-data (= "), std::string::npos) << controls;
    EXPECT_NE(controls.find("fonts-dejavu-core"), std::string::npos) << controls;
    EXPECT_NE(controls.find("fonts-wqy-microhei"), std::string::npos) << controls;
    // The two fields are searched for as neighbouring lines, so that "all" belongs to the data
    // package and not to another one.
    EXPECT_NE(controls.find("Package: deepshot-data\nArchitecture: all"), std::string::npos)
        << controls;
    EXPECT_NE(controls.find("Package: deepshot-server\n"), std::string::npos) << controls;

    for (const char* package : {"deepshot", "deepshot-data", "deepshot-server"}) {
        EXPECT_FALSE(findOne(root, std::string("/doc/") + package + "/copyright").empty())
            << package;
        EXPECT_FALSE(findOne(root, std::string("/doc/") + package + "/changelog.gz").empty())
            << package;
    }
    EXPECT_FALSE(findOne(root, "/man6/deepshot.6.gz").empty());
    EXPECT_FALSE(findOne(root, "/man8/deepshot-server.8.gz").empty());

    const std::string desktop = findOne(root, "/applications/" + kAppId + ".desktop");
    const std::string program = findOne(root, "/deepshot");
    ASSERT_FALSE(desktop.empty());
    ASSERT_FALSE(program.empty());
    std::string output;
    EXPECT_EQ(
        deepshot::test::runFromMenuEntry(desktop, root, fs::path(program).parent_path().string(),
                                         dir.file("data"), dir.file("state"), &output),
        0)
        << output;
    // A zero exit status does not tell whether the pack was found, so the file in the data
    // directory is checked as well.
    EXPECT_TRUE(fs::is_regular_file(dir.file("data/mimi.zip"))) << "the pack was found";

    // The unit, pointed at the unpacked server, is one systemd accepts.
    const std::string unit = findOne(root, "/systemd/system/deepshot-server.service");
    const std::string server = findOne(root, "/deepshot-server");
    ASSERT_FALSE(unit.empty());
    if (haveProgram("systemd-analyze")) {
        const std::string here = dir.file("deepshot-server.service");
        std::string text = readFile(unit);
        // "ExecStart=" has 10 characters, so this is where the command begins. Only the text up to
        // the next space is replaced, which keeps the arguments of the unit.
        const size_t at = text.find("ExecStart=") + 10;
        text.replace(at, text.find(' ', at) - at, server);
        {
            // The copy keeps the .service ending, by which systemd knows the type of a unit. It is
            // closed before the check, or the text could still sit in the buffer.
            std::FILE* f = std::fopen(here.c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fputs(text.c_str(), f);
            std::fclose(f);
        }
        // Even a mere warning fails the test, since the output must be empty. The manual pages are
        // left out because they lie in the unpacked root and are not installed.
        EXPECT_EQ(run("systemd-analyze verify --man=no '" + here + "' 2>&1"), "");
    } else {
        // A message instead of GTEST_SKIP, which would mark the whole test as skipped after its
        // other checks have run.
        std::printf("skipped the unit's check: systemd-analyze is not installed\n");
    }
}
