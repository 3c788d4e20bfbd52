/*
 * Checks that one data directory serves one process at a time. A forked child takes the lock and
 * sleeps, while the parent tries the lock directly and then through the real program; after the
 * child is killed the program must start normally. A pipe orders the two processes, since the
 * parent may try only once the child holds the lock.
 */
#include "app/InstanceLock.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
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
