/*
 * Runs programs through the shell and starts an installed game from its desktop file, turning each
 * outcome into an exit status.
 */
#include "support/InstalledGame.h"

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include "support/ChildProcess.h"

namespace deepshot::test {

int shell(const std::string& command) {
    const int status = std::system(command.c_str());
    // system() returns a wait status, not an exit code: a command ending with 3 yields 3 here, one
    // killed by a signal -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool haveProgram(const std::string& name) {
    return shell("command -v '" + name + "' >/dev/null 2>&1") == 0;
}

int runFromMenuEntry(const std::string& desktopFile, const std::string& root,
                     const std::string& binDir, const std::string& dataDir,
                     const std::string& stateDir, std::string* output) {
    std::istringstream lines(readFile(desktopFile));
    std::string exec;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Exec=", 0) == 0) exec = line.substr(5);
    if (exec.empty()) {
        *output = desktopFile + " has no Exec line";
        return -1;
    }
    // With root "/tmp/r", "/usr/bin/x" becomes "/tmp/r/usr/bin/x"; a bare name is left for PATH to
    // find.
    if (exec[0] == '/') exec = root + exec;
    // The shell's exec makes the game replace it, so the status returned is the game's own.
    const std::string command = "PATH='" + binDir + "':\"$PATH\" XDG_STATE_HOME='" + stateDir +
                                "' exec " + exec + " --headless --frames 120 --data-dir '" +
                                dataDir + "'";
    return ChildProcess::run({"/bin/sh", "-c", command}, output, "", 300);
}

}  // namespace deepshot::test
