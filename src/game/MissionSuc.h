#pragma once

#include "tide/scene/Layer.h"

// The success pop-up of a mission: kind 1..5 a daily mission level (it shows the level's coins
// and a tenth as many diamonds, which the mission paid as the level advanced), 90 + n room n
// unlocked by the boss mission. It goes by itself 2.6 s after it opened; it pays nothing, so a
// room left or a game killed while it shows loses no reward.
class MissionSuc : public tide::Layer {
  public:
    static constexpr int kBackgroundTag = 1;

    static MissionSuc* create(int kind);
    bool init(int kind);

    void LvUpCD(float dt);

    int getKind() const { return _kind; }

  private:
    int _kind = 0;
    int _ticks = 0;
};
