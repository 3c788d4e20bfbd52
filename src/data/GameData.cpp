/*
 * Builds the message table on first use and holds it in one static pointer until purge drops it;
 * the next request then builds a new one.
 */
#include "data/GameData.h"

#include "data/Language.h"
#include "datagen/messages/Languages.h"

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

void GameData::reload() {
    // With no instance yet there is nothing to refill: the first sharedGameData() loads in the
    // language current then.
    if (instance) instance->init();
}

bool GameData::init() {
    _path = "gameinfo.plist";
    load(_path);
    if (Language::current() != content::kReferenceLanguage)
        overlay(content::translationTablePath(Language::current()));
    return true;
}
