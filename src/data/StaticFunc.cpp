#include "data/StaticFunc.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"

bool StaticFunc::canPlayMusic = true;
int StaticFunc::musicIndex = 2;
int StaticFunc::musicNum = 1;
int StaticFunc::nowTime = 0;
bool StaticFunc::dengluFlag = true;
int StaticFunc::item_index = 0;
bool StaticFunc::isDoubleTime = false;
bool StaticFunc::isBossing = false;
bool StaticFunc::isXinshouTime = false;
int StaticFunc::zidanJiange = 8;
bool StaticFunc::shootEffect = true;
int StaticFunc::cUpdateShootSound = 0;
bool StaticFunc::suodingClear = false;

StaticFunc::PayEntry StaticFunc::payGoogle;
StaticFunc::PayEntry StaticFunc::payBp;
StaticFunc::PayEntry StaticFunc::payMl;
StaticFunc::PayEntry StaticFunc::payOpenurl;

StaticFunc* StaticFunc::getInstance() {
    static StaticFunc* instance = new StaticFunc();
    return instance;
}

std::string StaticFunc::valueFilePath(const std::string& name) {
    return tide::FileUtils::getInstance()->getWritablePath() + name;
}

int StaticFunc::defaultFileValue(const std::string& name) {
    if (name == "gameMoney.txt") return 1000;
    if (name == "gamePlayerlv.txt") return 1;
    return 0;
}

void StaticFunc::setFileData(const std::string& name, int value) {
    // The balance changes with every shot and catch, so it cannot pay two fsyncs each time. The
    // new text still goes beside the file and is renamed over it, so a crashed process or a full
    // disk never leaves an empty or half-written value, and every later read sees the new one;
    // only the flush to the disk is batched (at most FileUtils::deferredSyncInterval() after the
    // write, when a room is left, on going to the background and at exit), so a power cut can
    // cost at most the values of those last seconds (on a filesystem that does not write a
    // renamed file's data first, as ext4 does by default, such a file may then read as 0).
    const std::string path = valueFilePath(name);
    if (!tide::FileUtils::getInstance()->writeStringToFileDeferringSync(std::to_string(value),
                                                                        path)) {
        tide::log("value file %s not written; it keeps its old value", name.c_str());
    }
}

namespace {

// The file's first line (at most 99 bytes) into `line`; false when the file cannot be opened.
bool readFirstLine(const std::string& path, char (&line)[100]) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    size_t size = 0;
    while (size < sizeof line - 1) {
        const ssize_t n = ::read(fd, line + size, sizeof line - 1 - size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        size += static_cast<size_t>(n);
    }
    ::close(fd);
    line[size] = '\0';
    // Only the first line counts: what follows a newline is never part of the value.
    if (char* newline = static_cast<char*>(std::memchr(line, '\n', size))) newline[1] = '\0';
    return true;
}

}  // namespace

int StaticFunc::getFileData(const std::string& name) {
    const std::string path = valueFilePath(name);
    errno = 0;
    char line[100];
    if (readFirstLine(path, line)) {
        // Decimal conversion stops at the first character that does not belong to the number.
        long long v = std::strtoll(line, nullptr, 10);
        if (v > INT_MAX) v = INT_MAX;
        if (v < INT_MIN) v = INT_MIN;
        return static_cast<int>(v);
    }
    const int fallback = defaultFileValue(name);
    // Only a file that is really absent gets its default written: one that exists but cannot be
    // read (permissions, a directory in its place) keeps whatever it holds.
    if (errno != ENOENT) {
        tide::log("value file %s unreadable; reading %d", name.c_str(), fallback);
        return fallback;
    }
    if (!tide::FileUtils::getInstance()->writeStringToFile(std::to_string(fallback), path)) {
        tide::log("value file %s missing and not creatable; reading %d", name.c_str(), fallback);
    }
    return fallback;
}

void StaticFunc::resume() {
    zidanJiange = 8;
    cUpdateShootSound = 0;
    shootEffect = true;
    suodingClear = false;
    isDoubleTime = false;
    isXinshouTime = false;
    isBossing = false;
}
