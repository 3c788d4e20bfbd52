#pragma once

#include <string>

#include "data/PlistTable.h"

// The message table "gameinfo.plist": every text the game shows and most of its tuning numbers.
class GameData : public PlistTable {
  public:
    static GameData* sharedGameData();
    static void purge();

    const std::string& getGameDataPath() const { return _path; }

  private:
    GameData() = default;
    bool init();

    std::string _path;
};
