#pragma once

#include "tide/scene/Layer.h"

// The room's help for a pad: what each of its buttons does, one line each, on the standard
// pop-up panel; its close button, the back key and B close it.
class PadHelp : public tide::Layer {
  public:
    static PadHelp* create();
    bool init() override;
};
