#pragma once

#include "tide/scene/Node.h"

namespace tide {

// A full-screen grouping node: content size is the visible size, anchor ignored for position.
class Layer : public Node {
  public:
    static Layer* create();
    bool init() override;
};

}  // namespace tide
