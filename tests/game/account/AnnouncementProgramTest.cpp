/*
 * Runs the built game as a child process against a loopback server and judges it from outside, by
 * its exit status, its printed statistics and the coin file it leaves. The server counts
 * announcement requests to choose its reply, the child is polled until it ends or a deadline
 * passes, and only then are the output and data directory read.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/LoopbackHttpServer.h"
#include "support/TempDataDir.h"

namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The game as a player runs it, against a game-data server whose second announcement carries a
// fifth field: the game ends there through its normal way out, long before the run's time is
// up, with the coins it played on the disk.
TEST(AnnouncementProgramTest, AFifthFieldEndsTheGameWithItsFilesOnTheDisk) {
    deepshot::test::LoopbackHttpServer server;
    // Atomic because the handler counts requests while this thread is waiting on the child.
    std::atomic<int> asked{0};
    server.server().Get("/yuenan/melq/gugeeng/v1.0.0/gonggao.php",
                        [&asked](const httplib::Request&, httplib::Response& res) {
                            // The first request gets three fields and version 1; each later one
                            // gets five fields, the last of them "y".
                            res.set_content(++asked == 1 ? "News-Hello-1" : "a-b-9-x-y",
                                            "text/plain");
                        });
    deepshot::test::TempDataDir dir;
    const std::string program = std::string(DEEPSHOT_BINARY_DIR) + "/deepshot";
    const std::string out = dir.file("stdout.txt");
    const std::vector<std::string> args = {program,      "--headless",
                                           "--autoplay", "--stats",
                                           "--seconds",  "600",
                                           "--seed",     "2",
                                           "--set",      "game_data_server=" + server.baseUrl(),
                                           "--data-dir", dir.path(),
                                           "--assets",   DEEPSHOT_ASSETS_DIR};
    std::vector<char*> argv;
    // These pointers borrow the strings in args, which must stay alive and unchanged until the
    // spawn call; the list has to end with a null pointer.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 0, "/dev/null", O_RDONLY, 0);
    // Output goes to a file rather than a pipe, so the child cannot block on a full pipe while
    // nobody reads it.
    posix_spawn_file_actions_addopen(&io, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    pid_t game = -1;
    ASSERT_EQ(posix_spawn(&game, program.c_str(), &io, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&io);

    int status = 0;
    pid_t ended = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    // With WNOHANG, waitpid returns 0 while the child still runs, so the loop checks every 20 ms
    // for at most 90 seconds.
    while ((ended = waitpid(game, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (ended == 0) {
        kill(game, SIGKILL);
        // Reaps the killed child before the test returns and its server and directory are
        // destroyed.
        waitpid(game, &status, 0);
        FAIL() << "the game did not end";
    }
    // The exit code has meaning only after a normal exit, not after death by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(asked.load(), 2) << "the first hall visit stored news, the second ended the game";
    const std::string report = fileBytes(out);
    const size_t frames = report.find("stats: frames=");
    ASSERT_NE(frames, std::string::npos) << report;
    // 14 is the length of "stats: frames=", so stoi starts at the number; the bound is 600 seconds
    // at 60 frames each, 36000.
    EXPECT_LT(std::stoi(report.substr(frames + 14)), 600 * 60) << "ended before its time";
    EXPECT_NE(report.find("announcements=1"), std::string::npos) << report;
    const size_t at = report.find("coins_end=");
    ASSERT_NE(at, std::string::npos);
    // Takes the text between the 10-character label and the next space: with the label at 40 and
    // the space at 54, four characters from 50.
    const std::string last = report.substr(at + 10, report.find(' ', at) - at - 10);
    EXPECT_NE(last, "2000") << "it played a room before the end";
    // Compares whole contents, so the file must hold exactly the printed digits, without even a
    // newline.
    EXPECT_EQ(fileBytes(dir.file("quzer.txt")), last);
}

}  // namespace
