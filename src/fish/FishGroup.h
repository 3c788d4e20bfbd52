#pragma once

// A fish group plays one fish script in the fish layer: step by step it spawns the script's
// fish, each on its own track with its own offset, all sharing the group's ID as main ID.

#include "fish/FishScript.h"

class FishLayer;

class FishGroup {
  public:
    FishGroup(FishLayer* layer, int groupId, int scriptId, int value, int startFrame);
    virtual ~FishGroup() = default;

    // One movement step; false once the group is done and may be dropped.
    bool Update(int, int);

    int groupId = 0;  // main ID of every fish of the group; 0 for swatch groups
    int scriptId = 0;
    int value = 0;  // handed over at creation; kept, not used by the group
    int extra = 0;  // set by the swatch path; kept, not used
    FishLayer* layer = nullptr;
    int spawnedCount = 0;  // fish spawned so far; also the next fish's sub ID
    int frameCount = 0;    // entries of the script
    bool finished = false;
    FishScript script;
};
