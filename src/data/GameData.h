#pragma once

#include <string>

#include "data/PlistTable.h"

// The message table "gameinfo.plist": every text the game shows and most of its tuning numbers.
// In a language other than English, that language's texts are laid over it: a text the
// translation lacks reads in English.
class GameData : public PlistTable {
  public:
    static GameData* sharedGameData();
    static void purge();
    // Reads the tables again, in the current language, into the same instance.
    static void reload();

    const std::string& getGameDataPath() const { return _path; }

  private:
    GameData() = default;
    bool init();

    std::string _path;
};
