#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace deepshot::test {

// A program started by the test, with its output in a file. The destructor stops it (SIGKILL)
// if it still runs, by its own pid, and reaps it.
class ChildProcess {
  public:
    // argv[0] is the program's path; output (stdout and stderr) goes to outputFile when given,
    // else to /dev/null; input is /dev/null, or inputText through a pipe.
    ChildProcess(const std::vector<std::string>& argv, const std::string& outputFile = "",
                 const std::string& inputText = "");
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return _pid; }
    bool running();
    void signal(int sig);
    // The exit status (128 + signal when killed), or -1 when it did not end in time.
    int wait(double seconds);

    // Runs a program to its end; its exit status (-1 on time-out, then killed) and output.
    static int run(const std::vector<std::string>& argv, std::string* output = nullptr,
                   const std::string& inputText = "", double seconds = 60);

  private:
    pid_t _pid = -1;
    int _status = -1;
    bool _reaped = false;
};

std::string readFile(const std::string& path);

}  // namespace deepshot::test
