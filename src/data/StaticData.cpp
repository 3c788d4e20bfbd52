/*
 * Holds one table at a time: sharedStaticData compares roomread with the hall's current room and,
 * when they differ, drops the table and loads the plist pathForRoom picks.
 */
#include "data/StaticData.h"

#include "hall/HallBase.h"

int StaticData::roomread = 0;

namespace {
StaticData* instance = nullptr;
}

std::string StaticData::pathForRoom(int room) {
    switch (room) {
        case 1:
        case 61:
        case 91:
            return "scenefish/scenefish2info.plist";
        case 2:
        case 62:
        case 92:
            return "scenefish/scenefish3info.plist";
        case 11:
        case 63:
        case 93:
            return "scenefish/scenefish4info.plist";
        default:
            return "scenefish/scenefish1info.plist";
    }
}

StaticData* StaticData::sharedStaticData() {
    // Every fish asks for the table as it is built, so the common case stays one comparison.
    if (instance && roomread == HallBase::RoomType) return instance;
    purge();
    instance = new StaticData();
    instance->init();
    return instance;
}

void StaticData::purge() {
    // Just this reference is given up, so a raw pointer taken earlier must not be used after a
    // room change.
    if (instance) instance->release();
    instance = nullptr;
}

bool StaticData::init() {
    roomread = HallBase::RoomType;
    _path = pathForRoom(roomread);
    load(_path);
    return true;
}
