#pragma once

#include "tide/scene/Layer.h"

// The customer-service panel: how to reach the game's support. Opened from the hall's about
// button and from the play scene's gift button.
class RightGY : public tide::Layer {
  public:
    static RightGY* create();
    bool init() override;
    void exit();
};
