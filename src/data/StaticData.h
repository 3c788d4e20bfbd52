#pragma once

#include <string>

#include "data/PlistTable.h"

// The fish table of the scene being played (hit geometry and frame counts of the scene's own
// kinds). It is rebuilt lazily whenever the room number differs from the one it was built for.
class StaticData : public PlistTable {
  public:
    static StaticData* sharedStaticData();
    static void purge();

    // The scene table that belongs to a room number.
    static std::string pathForRoom(int room);

    const std::string& getStaticDataPath() const { return _path; }

    static int roomread;

  private:
    StaticData() = default;
    bool init();

    std::string _path;
};
