/*
 * Exercises the storage that keeps one integer per text file behind StaticFunc's getFileData and
 * setFileData: its format, its defaults, its memory of values already seen, and what happens when
 * reading or writing fails. A value that was set is returned from memory at once but reaches the
 * disk later, so the fixture tests flush or reload before they look at the bytes, and reload after
 * changing a file from outside. The last test has no fixture: it spawns the built game, stops it
 * with SIGTERM and compares the balance it reported with the balance file.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/StaticFunc.h"
#include "support/LogCapture.h"
#include "support/TempDataDir.h"
#include "tide/resources/FileUtils.h"

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file. The polling loop
// in the last test relies on this while the game has not yet created its balance.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so a read on the next line sees the new
// bytes. Opening truncates, so "1" written over "3500" leaves just "1".
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

bool exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

// Gives each test its own data directory. The StaticFunc object is a singleton shared by all of
// them, and it looks up values in whichever directory is current.
class ValueFilesTest : public ::testing::Test {
  protected:
    // The bytes on the disk once every write behind has landed.
    std::string flushedBytes(const std::string& name) {
        // setFileData leaves its bytes to a background write, so reading the file without this
        // flush could still find the old content.
        tide::FileUtils::getInstance()->flushWritesBehind();
        return fileBytes(dir.file(name));
    }
    // Bytes put in a value file behind the game's back, and the game told to read them.
    void writeBehindTheGamesBack(const std::string& name, const std::string& bytes) {
        // reloadValueFiles writes out pending values first, so a value still pending for this name
        // would land on top of these bytes. Callers must have nothing queued for it.
        writeBytes(dir.file(name), bytes);
        files->reloadValueFiles();
    }

    deepshot::test::TempDataDir dir;
    StaticFunc* files = StaticFunc::getInstance();
};

TEST_F(ValueFilesTest, WritesAreBareDecimalText) {
    struct Case {
        int value;
        const char* bytes;
    };
    // The smallest int is written as a subtraction because 2147483648 does not fit in an int, so
    // the plain literal with a minus sign would have a wider type.
    const Case cases[] = {{-250, "-250"},
                          {0, "0"},
                          {2000, "2000"},
                          {2147483647, "2147483647"},
                          {-2147483647 - 1, "-2147483648"}};
    for (const Case& c : cases) {
        // Three stages per value: the first read is answered from memory, the flush shows the text
        // on disk, and the reload forgets the value so that the last read has to parse the file.
        files->setFileData("quzer.txt", c.value);
        EXPECT_EQ(files->getFileData("quzer.txt"), c.value);
        EXPECT_EQ(flushedBytes("quzer.txt"), c.bytes);
        files->reloadValueFiles();
        EXPECT_EQ(files->getFileData("quzer.txt"), c.value) << "read back from the file";
    }
}

TEST_F(ValueFilesTest, ReadsStopAtTheFirstNonDigit) {
    struct Case {
        const char* bytes;
        int value;
    };
    // A leading minus counts as part of the number, and "42\n99" ends at the line break. Text
    // without leading digits gives 0, and 99999999999 stops at the largest int instead of
    // wrapping.
    const Case cases[] = {{"12ab", 12}, {"", 0},        {"abc", 0},
                          {"-7\n", -7}, {"42\n99", 42}, {"99999999999", 2147483647}};
    for (const Case& c : cases) {
        writeBehindTheGamesBack("quzopl.txt", c.bytes);
        EXPECT_EQ(files->getFileData("quzopl.txt"), c.value) << '"' << c.bytes << '"';
        // The flush inside flushedBytes matters here too: if the read had queued a cleaned-up
        // value, "12ab" would now be "12".
        EXPECT_EQ(flushedBytes("quzopl.txt"), c.bytes) << "a read never rewrites";
    }
}

TEST_F(ValueFilesTest, MissingFileIsCreatedWithItsDefault) {
    struct Case {
        const char* name;
        int value;
        const char* bytes;
    };
    // The default depends on the file name: two of these names start at something other than 0.
    const Case cases[] = {{"gamePlayerlv.txt", 1, "1"},
                          {"quzer.txt", 0, "0"},
                          {"gameMoney.txt", 1000, "1000"},
                          {"double_chi.txt", 0, "0"}};
    for (const Case& c : cases) {
        ASSERT_FALSE(exists(dir.file(c.name)));
        EXPECT_EQ(files->getFileData(c.name), c.value) << c.name;
        // The read alone must have queued the new file; nothing in this test calls setFileData.
        EXPECT_EQ(flushedBytes(c.name), c.bytes) << c.name;
    }
}

TEST_F(ValueFilesTest, FailedWriteLeavesTheOldValueReadable) {
    files->setFileData("quzer.txt", 2000);
    tide::FileUtils::getInstance()->flushWritesBehind();  // nothing pending crosses the fork
    // The child runs out of file space after three bytes, as on a full disk, while writing a
    // six-digit balance; it has no copy of the background thread, so it flushes on its own.
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // SIGXFSZ would kill the child by default. Ignored, it turns the oversized write into an
        // ordinary error that the code under test can report.
        signal(SIGXFSZ, SIG_IGN);
        // The limit covers each file the process writes and its hard value cannot be raised again
        // without privilege, which is why it is set in a child and not in the test process.
        struct rlimit limit = {3, 3};
        setrlimit(RLIMIT_FSIZE, &limit);
        deepshot::test::LogCapture log;
        StaticFunc::getInstance()->setFileData("quzer.txt", 123456);
        tide::FileUtils::getInstance()->syncDeferredWrites();
        const bool reported = log.contains("quzer.txt not written");
        const bool remembered = StaticFunc::getInstance()->getFileData("quzer.txt") == 123456;
        // Failed expectations in the child would not reach the parent's results, so both findings
        // travel in the exit code. _exit also skips the exit handlers and buffered output
        // inherited from the parent.
        _exit(reported && remembered ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WEXITSTATUS means something only after a normal exit; a child killed by a signal stops the
    // test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child saw no failure, or forgot its own value";
    // The old four bytes must survive whole: a write made in place would have left "123".
    EXPECT_EQ(fileBytes(dir.file("quzer.txt")), "2000");
    // The parent still remembers 2000 from its own set, so without the reload the last check would
    // not touch the file.
    files->reloadValueFiles();
    EXPECT_EQ(files->getFileData("quzer.txt"), 2000);
}

TEST_F(ValueFilesTest, ReadsAfterTheFirstComeFromMemoryUntilReload) {
    writeBytes(dir.file("double_chi.txt"), "3500");
    EXPECT_EQ(files->getFileData("double_chi.txt"), 3500);
    files->setFileData("quzer.txt", 2000);
    // The 2000 must be on disk before the outside write of "5" below, or the late background write
    // could replace it.
    tide::FileUtils::getInstance()->flushWritesBehind();
    // Changed behind the game's back: the remembered values stand until the game is told.
    writeBytes(dir.file("double_chi.txt"), "1");
    writeBytes(dir.file("quzer.txt"), "5");
    EXPECT_EQ(files->getFileData("double_chi.txt"), 3500);
    EXPECT_EQ(files->getFileData("quzer.txt"), 2000);
    files->reloadValueFiles();
    EXPECT_EQ(files->getFileData("double_chi.txt"), 1);
    EXPECT_EQ(files->getFileData("quzer.txt"), 5);

    // Values are kept per data directory: another one reads its own files.
    {
        // Creating this object makes its directory the current one, so the same name now yields 77
        // although 5 is remembered for the first directory.
        deepshot::test::TempDataDir other;
        writeBytes(other.file("quzer.txt"), "77");
        EXPECT_EQ(files->getFileData("quzer.txt"), 77);
        files->setFileData("quzer.txt", 78);
    }
    // Back in the first directory the answer is 5 again: neither the 77 read nor the 78 set
    // elsewhere has leaked into it.
    tide::FileUtils::getInstance()->setWritablePath(dir.path());
    EXPECT_EQ(files->getFileData("quzer.txt"), 5);
}

TEST_F(ValueFilesTest, ReloadWritesPendingValuesBeforeForgettingThem) {
    files->setFileData("gameExp.txt", 40);
    files->setFileData("gameExp.txt", 41);
    files->reloadValueFiles();
    // Read directly, without a flush, so it is the reload that must have put the later of the two
    // values on disk.
    EXPECT_EQ(fileBytes(dir.file("gameExp.txt")), "41");
    EXPECT_EQ(files->getFileData("gameExp.txt"), 41);
}

TEST_F(ValueFilesTest, UnreadableFileKeepsItsContent) {
    // A directory where the file should be: nothing can be read, and nothing is overwritten.
    ASSERT_EQ(mkdir(dir.file("wflei.txt").c_str(), 0755), 0);
    EXPECT_EQ(files->getFileData("wflei.txt"), 0);
    struct stat st;
    ASSERT_EQ(stat(dir.file("wflei.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(ValueFilesTest, AnythingButARegularFileReadsTheDefaultAndIsLoggedOnce) {
    struct Case {
        const char* what;
        std::function<int(const std::string&)> make;
    };
    // Opening a FIFO for reading normally blocks until a writer comes, and /dev/zero never reaches
    // an end, so a reader that did not check the file type could hang on either.
    const Case cases[] = {
        {"directory", [](const std::string& p) { return mkdir(p.c_str(), 0700); }},
        {"FIFO without a writer", [](const std::string& p) { return mkfifo(p.c_str(), 0600); }},
        {"device", [](const std::string& p) { return symlink("/dev/zero", p.c_str()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        deepshot::test::TempDataDir fresh;
        files->reloadValueFiles();
        const std::string path = fresh.file("gamePlayerlv.txt");
        ASSERT_EQ(c.make(path), 0);
        deepshot::test::LogCapture log;
        // This file's default is 1, which tells a real default apart from the 0 that unreadable
        // text would give.
        EXPECT_EQ(files->getFileData("gamePlayerlv.txt"), 1) << "the file's default, at once";
        // The second read must add no log line; the count below covers both.
        EXPECT_EQ(files->getFileData("gamePlayerlv.txt"), 1);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("gamePlayerlv.txt"), std::string::npos);
        struct stat st;
        // lstat looks at the entry itself and does not follow the link of the device case.
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode)) << "what stands there is left alone";
    }
}

// The game as a player runs it, ended by SIGTERM once the coins have moved: it must leave
// through its normal way out, and the coins it reports last must be the ones on the disk.
TEST(ValueFilesProgramTest, SigtermEndsTheGameWithItsLastCoinsOnTheDisk) {
    deepshot::test::TempDataDir dir;
    const std::string program = std::string(DEEPSHOT_BINARY_DIR) + "/deepshot";
    const std::string out = dir.file("stdout.txt");
    const std::vector<std::string> args = {
        program, "--headless", "--autoplay", "--stats",  "--seed",
        "1",     "--data-dir", dir.path(),   "--assets", DEEPSHOT_ASSETS_DIR};
    // The pointers refer to the strings held in args, which must stay unchanged until the spawn.
    // The closing null marks the end of the list.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&io, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    pid_t game = -1;
    // posix_spawn returns the error number itself, so 0 is the only success.
    ASSERT_EQ(posix_spawn(&game, program.c_str(), &io, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&io);

    // Started when the first run's balance is there; playing once it has changed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::string coins;
    while (std::chrono::steady_clock::now() < deadline) {
        coins = fileBytes(dir.file("quzer.txt"));
        if (!coins.empty() && coins != "2000") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(kill(game, SIGTERM), 0);
    int status = 0;
    pid_t ended = 0;
    const auto stopDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // With WNOHANG, waitpid returns 0 while the game is still running, so ended stays 0 only if
    // the time runs out.
    while ((ended = waitpid(game, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < stopDeadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A game that ignores SIGTERM is killed and reaped before the test fails, so that no process
    // is left behind.
    if (ended == 0) {
        kill(game, SIGKILL);
        waitpid(game, &status, 0);
        FAIL() << "the game did not stop on SIGTERM";
    }
    EXPECT_NE(coins, "2000") << "the coins never moved: the game did not reach play";
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string report = fileBytes(out);
    const size_t at = report.find("coins_end=");
    ASSERT_NE(at, std::string::npos) << report;
    // "coins_end=" is 10 characters long, so the value starts at at + 10 and runs to the next
    // space. With at = 0 and "coins_end=2150 ", the space is at 14 and 14 - 0 - 10 takes the 4
    // characters "2150".
    const std::string last = report.substr(at + 10, report.find(' ', at) - at - 10);
    EXPECT_EQ(fileBytes(dir.file("quzer.txt")), last);
}

}  // namespace
