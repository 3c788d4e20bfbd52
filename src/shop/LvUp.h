#pragma once

#include "tide/scene/Layer.h"

// The level-up pop-up: 1 a cannon multiplier unlocked, 2 a player level reached (with its coin
// and diamond bonus), 3 a skill cannon upgraded. It closes itself after 2 s and lets touches
// through to the screen below.
class LvUp : public tide::Layer {
  public:
    static constexpr int kBackgroundTag = 1;

    static LvUp* create(int kind, int number, int coins, int diamonds);
    bool init(int kind, int number, int coins, int diamonds);

    void LvUpCD(float dt);

    int getKind() const { return kind; }
    // The number it announces (kind 1 keeps it without showing it).
    int getNumber() const { return number; }

    tide::Size visibleSize;
    int closeTicks = 2;
    int kind = 0;
    int number = 0;
};
