#pragma once

#include <vector>

#include "tide/scene/Node.h"

class FishingNet;

// The open nets of the fish layer: every net a bullet opened, kept until the play scene's net pass
// has tested it and it has finished.
class FishNets : public tide::Node {
  public:
    static constexpr int kNetZ = 50;
    static constexpr int kEffectZ = 1001;

    static FishNets* create();

    // Opens a net of `netKind` for `seat` at `pos`, priced by `cannonIndex`; `lockIndex` is the
    // fish layer's lock target at that moment.
    FishingNet* addNet(int netKind, const tide::Vec2& pos, int cannonIndex, int seat,
                       int lockIndex);
    // Removes finished nets among the oldest once the list grows long.
    void ClearNet();

    std::vector<FishingNet*> netList;
};
