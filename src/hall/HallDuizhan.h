#pragma once

#include "tide/scene/Layer.h"

// Page 4 of the hall: the duel rooms. The page stands with its back control; its rooms come in a
// later update, and quick entry says so.
class HallDuizhan : public tide::Layer {
  public:
    static HallDuizhan* create();
    bool init() override;

    // The hall's start button on this page.
    void speedEnterRoom();
};
