#pragma once

#include "tide/scene/Layer.h"

// The waiting overlay shown while a server request runs: a turning spinner over a dark veil,
// with a pulsing "loading" word (kind 0) or the verification text (kind 1). It takes every touch
// so that nothing below reacts; its creator removes it.
class Loading : public tide::Layer {
  public:
    static Loading* create(int kind);
    bool init(int kind);
};
