#pragma once

#include <string>

namespace deepshot::test {

// Runs a shell command line; its exit status (-1 when it did not exit normally).
int shell(const std::string& command);
// Whether a program is on PATH; when it is not, the caller skips with a message naming it.
bool haveProgram(const std::string& name);

// Starts an installed game the way the menu does: the Exec line of the installed desktop file
// `desktopFile`, run with `binDir` first on PATH (an absolute Exec is taken below `root`, the
// folder the packages were unpacked into, "" for none), headless for 120 frames, its data in
// `dataDir` and its log under `stateDir`. Returns the exit status; `output` gets what it printed.
int runFromMenuEntry(const std::string& desktopFile, const std::string& root,
                     const std::string& binDir, const std::string& dataDir,
                     const std::string& stateDir, std::string* output);

}  // namespace deepshot::test
