#include "app/InstanceLock.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/TempDataDir.h"

namespace {

struct GameRun {
    int status = -1;
    std::string errors;
};

// The real game on `dir` for one headless frame.
GameRun runGame(const std::string& dir) {
    // The directory name ends in a slash, so this file lands beside the data directory and does
    // not show up in its listing. The path resolves only once the directory exists, which is why
    // the lock is taken before the first run.
    const std::string errors = dir + "../instance-lock-stderr.txt";
    const std::string command = std::string(DEEPSHOT_BINARY_DIR) +
                                "/deepshot --headless --frames 1 --data-dir " + dir + " --assets " +
                                DEEPSHOT_ASSETS_DIR + " </dev/null >/dev/null 2>" + errors;
    GameRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (FILE* f = std::fopen(errors.c_str(), "r")) {
        char buffer[4096];
        // Keeps at most the first 4096 bytes.
        run.errors.assign(buffer, std::fread(buffer, 1, sizeof buffer, f));
        std::fclose(f);
    }
    std::remove(errors.c_str());
    return run;
}

// Lists hidden names too, leaving out just the two directory links; a directory that cannot be
// opened gives an empty list.
std::vector<std::string> entries(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
    }
    return names;
}

}  // namespace

// A second copy on the same data directory names the holder and leaves before it touches a file;
// once the holder is gone (even killed), the lock is free again.
TEST(InstanceLockTest, ASecondCopyIsRefusedUntilTheFirstEnds) {
    deepshot::test::TempDataDir data;
    const std::string dir = data.path() + "player/";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        int other = 0;
        std::string error;
        const bool held = InstanceLock::acquire(dir, &other, &error);
        char byte = held ? 'y' : 'n';
        (void)!write(ready[1], &byte, 1);
        // The child holds the lock by staying alive. It must not return from here, or a second
        // copy of the test run would go on.
        pause();
        _exit(0);
    }
    // With the parent's write end closed, a child that dies early makes the read return 0 and not
    // block forever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    ASSERT_EQ(byte, 'y');

    int other = 0;
    std::string error;
    EXPECT_FALSE(InstanceLock::acquire(dir, &other, &error));
    EXPECT_EQ(other, holder);

    const GameRun refused = runGame(dir);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.errors.find("process " + std::to_string(holder)), std::string::npos)
        << refused.errors;
    // The refused program left nothing but the lock file already there.
    EXPECT_EQ(entries(dir), std::vector<std::string>{InstanceLock::kFileName});

    kill(holder, SIGKILL);
    // Waits until the holder is really gone, since kill only sends the signal.
    waitpid(holder, nullptr, 0);
    const GameRun after = runGame(dir);
    EXPECT_EQ(after.status, 0) << after.errors;
    EXPECT_GT(entries(dir).size(), 1u);  // this time the game wrote its files
}

// The lock is the holder's alone: a program it starts (a browser for a link, a helper) does not
// inherit the descriptor, so the lock is free once the holder ends even while that program runs.
TEST(InstanceLockTest, AProgramTheHolderStartsDoesNotKeepTheLock) {
    deepshot::test::TempDataDir data;
    const std::string dir = data.path() + "player/";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        int other = 0;
        std::string error;
        pid_t started = -1;
        if (InstanceLock::acquire(dir, &other, &error)) {
            started = fork();
            if (started == 0) {
                execl("/bin/sleep", "sleep", "60", static_cast<char*>(nullptr));
                _exit(127);
            }
        }
        (void)!write(ready[1], &started, sizeof started);
        pause();
        _exit(0);
    }
    close(ready[1]);
    pid_t started = -1;
    ASSERT_EQ(read(ready[0], &started, sizeof started), static_cast<ssize_t>(sizeof started));
    close(ready[0]);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    ASSERT_GT(started, 0) << "the holder took no lock";
    // The started program has run exec (its command line is sleep's) and still runs.
    std::string command;
    for (int i = 0; i < 500 && command.rfind("sleep", 0) != 0; ++i) {
        usleep(10000);
        if (FILE* f = std::fopen(("/proc/" + std::to_string(started) + "/cmdline").c_str(), "r")) {
            char buffer[64] = {};
            command.assign(buffer, std::fread(buffer, 1, sizeof buffer - 1, f));
            std::fclose(f);
        }
    }
    EXPECT_EQ(command.rfind("sleep", 0), 0u) << command;

    const int fd = open((dir + InstanceLock::kFileName).c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0) << "the started program holds the lock";
    close(fd);
    kill(started, SIGKILL);
}
