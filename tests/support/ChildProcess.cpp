/*
 * Starts a program with its output sent to a file and follows it by polling until it ends.
 * running() is the one place that collects the exit status; wait(), signal() and the destructor
 * rely on what it stores. run() puts the whole life of a child into one call.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace deepshot::test {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& outputFile,
                           const std::string& inputText) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipeFds[2] = {-1, -1};
    if (!inputText.empty()) {
        if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
        // The child must not keep the write end, or its own standard input would never reach the
        // end.
        posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    const std::string out = outputFile.empty() ? "/dev/null" : outputFile;
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Error output joins standard output, so this has to come after descriptor 1 is opened.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // The list needs a closing null, and its pointers stay valid only as long as argv does.
    args.push_back(nullptr);
    int rc = posix_spawn(&_pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (pipeFds[0] >= 0) {
        close(pipeFds[0]);
        if (rc == 0) {
            ssize_t ignored = write(pipeFds[1], inputText.data(), inputText.size());
            (void)ignored;
        }
        // Closing the write end tells the child that its input is over.
        close(pipeFds[1]);
    }
    if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);
}

ChildProcess::~ChildProcess() {
    if (running()) {
        ::kill(_pid, SIGKILL);
        wait(10);
    }
}

bool ChildProcess::running() {
    if (_reaped) return false;
    int status = 0;
    // Once collected, the pid may be reused, so _reaped stops further calls on it. An exit with 2
    // is stored as 2, death by SIGKILL as 128 + 9 = 137.
    if (waitpid(_pid, &status, WNOHANG) == _pid) {
        _reaped = true;
        _status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

void ChildProcess::signal(int sig) {
    if (!_reaped) ::kill(_pid, sig);
}

int ChildProcess::wait(double seconds) {
    auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (running()) {
        // On timeout the child keeps running and can be waited for again.
        if (std::chrono::steady_clock::now() > limit) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return _status;
}

int ChildProcess::run(const std::vector<std::string>& argv, std::string* output,
                      const std::string& inputText, double seconds) {
    char path[] = "/tmp/deepshot-child-XXXXXX";
    int fd = mkstemp(path);
    if (fd >= 0) close(fd);
    int status;
    {
        // The inner scope kills a child that timed out before its output is read and deleted.
        ChildProcess child(argv, path, inputText);
        status = child.wait(seconds);
    }
    if (output) *output = readFile(path);
    unlink(path);
    return status;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace deepshot::test
