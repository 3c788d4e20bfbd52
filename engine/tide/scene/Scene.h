#pragma once

#include "tide/scene/Node.h"

namespace tide {

// The root of what the Director shows; its content size is the visible size.
class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;
};

}  // namespace tide
