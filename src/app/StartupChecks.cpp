/*
 * Finds the asset pack among several folders and tests the data folder by writing a file to it.
 * The results are plain strings for the caller to act on: an empty one from findAssetPack() means
 * that no place qualified, while an empty one from dataDirectoryProblem() means success.
 */
#include "app/StartupChecks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tide/resources/FileUtils.h"

namespace StartupChecks {

bool holdsAssetPack(const std::string& folder) {
    return tide::FileUtils::getInstance()->isDirectoryExist(folder);
}

std::string findAssetPack(const std::vector<std::string>& places) {
    for (const std::string& place : places)
        if (holdsAssetPack(place)) return place;
    return "";
}

std::string noAssetPackMessage(const std::vector<std::string>& places) {
    std::string searched;
    for (size_t i = 0; i < places.size(); ++i) {
        // Only the last place is joined with "or": three places read "A, B or C".
        if (i > 0) searched += i + 1 == places.size() ? " or " : ", ";
        searched += places[i];
    }
    return "no asset pack in " + searched + "; give the pack's folder with --assets DIR";
}

std::string dataDirectoryProblem(const std::string& directory) {
    const auto problem = [&](int error) {
        return "cannot keep the player's data in " + directory + ": " + std::strerror(error);
    };
    tide::FileUtils* files = tide::FileUtils::getInstance();
    // When the call fails but leaves no errno, ENOTDIR still gives the sentence a reason.
    if (!files->createDirectory(directory)) return problem(errno ? errno : ENOTDIR);
    // A folder that exists may still refuse files (read-only, another owner's).
    const std::string probe = directory + (directory.back() == '/' ? "" : "/") + ".write-test." +
                              std::to_string(::getpid());
    // O_EXCL refuses a file that is already there, and the process id keeps two running games from
    // using the same name.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return problem(errno);
    const bool written = ::write(fd, "x", 1) == 1;
    // Saved at once, because close and unlink can overwrite errno.
    const int error = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    return written ? "" : problem(error);
}

}  // namespace StartupChecks
