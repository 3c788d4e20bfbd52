#pragma once

#include "tide/scene/Layer.h"

// The success pop-up of a mission: kind 1..5 a daily mission level (it pays the level's coins
// and a tenth as many diamonds), 90 + n room n unlocked by the boss mission (it pays nothing).
// It pays 2.6 s after it opened and goes; if it leaves earlier (the room is left meanwhile) it
// pays as it goes, so a reward is paid exactly once.
class MissionSuc : public tide::Layer {
  public:
    static constexpr int kBackgroundTag = 1;

    static MissionSuc* create(int kind);
    bool init(int kind);
    void onExit() override;

    void LvUpCD(float dt);

    int getKind() const { return _kind; }
    bool hasPaid() const { return _paid; }

  private:
    void pay();

    int _kind = 0;
    int _ticks = 0;
    bool _paid = false;
};
