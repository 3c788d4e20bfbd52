/*
 * Takes an exclusive file lock without waiting and then writes the process id into the locked
 * file. Only a lock held elsewhere makes acquire return false; other failures are logged and the
 * start goes on.
 */
#include "app/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"

namespace {

// Reads at offset 0 without moving the file position, and leaves one byte for the terminator. An
// empty, unreadable or non-numeric file gives 0.
int pidInFile(int fd) {
    char text[32] = {};
    ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    return n > 0 ? std::atoi(text) : 0;
}

}  // namespace

bool InstanceLock::acquire(const std::string& dataDirectory, int* holder, std::string* error) {
    *holder = 0;
    tide::FileUtils::getInstance()->createDirectory(dataDirectory);
    // The name is simply appended, so the directory has to end in a slash.
    const std::string path = dataDirectory + kFileName;
    // Never closed: the descriptor carries the lock until the process ends.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Without the file there is nothing to share a lock through; the game runs unguarded.
        tide::log("cannot open %s (%s); a second copy of the game would not be stopped",
                  path.c_str(), std::strerror(errno));
        return true;
    }
    int rc;
    // A signal can interrupt the call before it decides, so that case is tried again.
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        // Saved now, because reading the file and closing it may change errno.
        const int cause = errno;
        *holder = pidInFile(fd);
        ::close(fd);
        if (cause != EWOULDBLOCK) {
            tide::log("cannot lock %s (%s); a second copy of the game would not be stopped",
                      path.c_str(), std::strerror(cause));
            return true;
        }
        *error = "another copy of the game";
        if (*holder > 0) *error += " (process " + std::to_string(*holder) + ")";
        *error += " is using the data directory " + dataDirectory;
        return false;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // The file is emptied only once the lock is held, so a refused copy never erases the holder's
    // id. Without emptying, "99" written over "12345" would leave old digits behind it. A failure
    // here costs only the note, not the lock.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        tide::log("cannot note the process id in %s (%s)", path.c_str(), std::strerror(errno));
    }
    return true;
}
