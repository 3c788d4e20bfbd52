#pragma once

#include "tide/scene/Layer.h"

namespace tide {
class ProgressTimer;
class Scene;
}  // namespace tide

// The loading screen on the way back to the hall: the room's resources are released, the bar
// fills, and the hall opens.
class LoadRes2 : public tide::Layer {
  public:
    static tide::Scene* createScene();
    static LoadRes2* create();
    bool init() override;

    void delRes(float dt);
    void loadRes(float dt);

    int getCounter() const { return _counter; }

  private:
    tide::ProgressTimer* _bar = nullptr;
    int _counter = 0;
};
