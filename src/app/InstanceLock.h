#pragma once

#include <string>

// One copy of the game per data directory. The game keeps its value files in memory and writes
// them behind play, so a second copy on the same directory would overwrite the first one's
// progress with its own. The lock is an flock on "deepshot.lock" in the directory, held for the
// whole life of the process and dropped by the kernel however the process ends; the file holds
// the holder's process id so that a refused copy can name it.
class InstanceLock {
  public:
    static constexpr const char* kFileName = "deepshot.lock";

    // Takes the lock on `dataDirectory` (ending in '/', created if missing) and keeps it until
    // the process ends. False only when another process holds it: `holder` is then its process
    // id (0 when the file does not say) and `error` a sentence for the player. A lock file that
    // cannot be opened or locked for any other reason is logged and the game runs unguarded.
    static bool acquire(const std::string& dataDirectory, int* holder, std::string* error);
};
