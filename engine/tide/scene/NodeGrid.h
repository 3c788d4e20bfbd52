#pragma once

#include "tide/scene/Node.h"

namespace tide {

// A grouping node for effects that act on a whole subtree. tide has no grid effects, so it draws
// its children like any node does.
class NodeGrid : public Node {
  public:
    static NodeGrid* create() { return createAutoreleased<NodeGrid>(); }
    NodeGrid() = default;
};

}  // namespace tide
