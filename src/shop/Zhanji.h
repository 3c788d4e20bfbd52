#pragma once

#include "tide/scene/Layer.h"

namespace tide {
class Sprite;
}

// The battle record: boss trophies of the twelve single rooms, podium places of the four match
// rooms and duel wins and losses of the four duel rooms, as the preferences hold them when it
// opens. Any touch closes it.
class Zhanji : public tide::Layer {
  public:
    static Zhanji* create();
    bool init() override;
    void exit();

    tide::Size visibleSize;
    tide::Vec2 visibleOrigin;
    tide::Sprite* background = nullptr;
    int bossCounts[12] = {};
    int matchCounts[12] = {};  // room-major: room 1 places 1..3, room 2 ...
    int duelCounts[8] = {};    // room-major: won, lost

  private:
    bool _closing = false;
};
