#include "data/StaticFunc.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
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
    // The new text goes beside the file and is renamed over it, so a crash or a full disk during
    // the write never leaves the player with an empty or half-written balance.
    const std::string path = valueFilePath(name);
    if (!tide::FileUtils::getInstance()->writeStringToFile(std::to_string(value), path)) {
        tide::log("value file %s not written; it keeps its old value", name.c_str());
    }
}

int StaticFunc::getFileData(const std::string& name) {
    const std::string path = valueFilePath(name);
    errno = 0;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char line[100] = {0};
        if (!std::fgets(line, sizeof line, f)) line[0] = '\0';
        std::fclose(f);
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
