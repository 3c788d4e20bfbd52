#pragma once

#include <vector>

#include "tide/scene/Layer.h"

namespace tide {
class MenuItemSprite;
class Sprite;
}  // namespace tide

// The online reward of a room: the three levels of the day's play time (3, 8 and 20 minutes),
// of which only the offered one can be claimed. A claim pays the player's station at once and
// sets GameScene::lingjiangflag, which restarts the room's online clock; the close button pays
// nothing. The first claim press disables every button, so the closing animation cannot take
// a second one.
class OnlineReward : public tide::Layer {
  public:
    static OnlineReward* create(int level);
    bool init(int level);

    void buyYuBi();
    void exit();

    // Coins and diamonds of level 1..3 (units 2, 5, 10: x100 coins, x10 diamonds).
    static int unitsFor(int level);

    const std::vector<tide::MenuItemSprite*>& claimButtons() const { return _claims; }

    tide::Size visibleSize;
    tide::Vec2 visibleOrigin;
    tide::Sprite* panel = nullptr;
    int rewardLevel = 1;

  private:
    void close();

    std::vector<tide::MenuItemSprite*> _claims;
    tide::MenuItemSprite* _close = nullptr;
    bool _closing = false;
};
