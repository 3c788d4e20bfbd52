#include "data/StaticFunc.h"

#include <string>

#include "data/BalanceJournal.h"
#include "tide/resources/FileUtils.h"

bool StaticFunc::canPlayMusic = true;
bool StaticFunc::canPlayEffects = true;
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
    // The balance changes with every shot and catch, so the frame cannot wait for the disk: the
    // value is kept in memory, where every later read sees it, and FileUtils' background thread
    // writes it to the file as soon as it wakes (beside the file, then renamed over it, so the
    // file never holds an empty or half-written value; a failed write is logged and the file
    // keeps its old value until the next one). What a crash can cost:
    // - the process dies (a crash, a kill -9): the changes the thread had not yet written, those
    //   of the last moment before it; leaving a room, going to the background, a normal exit and
    //   SIGINT/SIGTERM write everything first;
    // - the power fails: the changes not yet synced to the disk, those of the last
    //   FileUtils::deferredSyncInterval() at most (synced sooner when a room is left, on going
    //   to the background and at exit); where the filesystem does not write a renamed file's
    //   data before the rename (ext4 does by default), such a file may then read as 0.
    // Journalled first: the file can hold the value only once the journal does.
    if (name == "quzer.txt") BalanceJournal::record(value);
    _valueFiles.write(valueFilePath(name), value);
}

int StaticFunc::getFileData(const std::string& name) {
    return _valueFiles.read(valueFilePath(name), defaultFileValue(name));
}

bool StaticFunc::hasFileData(const std::string& name) {
    return _valueFiles.exists(valueFilePath(name));
}

void StaticFunc::reloadValueFiles() {
    _valueFiles.reload();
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
