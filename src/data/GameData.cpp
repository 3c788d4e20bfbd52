/*
 * Creates the message table on the first sharedGameData() call, loads it from "gameinfo.plist" and
 * shares that instance until purge() releases it.
 */
#include "data/GameData.h"

namespace {
GameData* instance = nullptr;
}

GameData* GameData::sharedGameData() {
    if (!instance) {
        instance = new GameData();
        instance->init();
    }
    return instance;
}

void GameData::purge() {
    if (instance) instance->release();
    instance = nullptr;
}

bool GameData::init() {
    _path = "gameinfo.plist";
    load(_path);
    return true;
}
