#pragma once

#include "tide/scene/Layer.h"

// The announcement pop-up: the stored announcement's title and its non-empty lines, or the
// "no announcement" message while none is stored. Opened from the hall (its button, and by
// itself when a newer announcement arrives) and from the play scene's help button.
class RightGG : public tide::Layer {
  public:
    static RightGG* create();
    bool init() override;
    void exit();
};
