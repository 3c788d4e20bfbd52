#pragma once

#include "tide/scene/Layer.h"

// Page 3 of the hall: the match rooms. The page stands with its back control; its rooms come in a
// later update, and quick entry says so.
class HallBisai : public tide::Layer {
  public:
    static HallBisai* create();
    bool init() override;

    // The hall's start button on this page.
    void speedEnterRoom();
};
