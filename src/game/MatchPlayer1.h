#pragma once

#include "tide/scene/Layer.h"

namespace tide {
class Scene;
}

// The duel lobby. This stand-in shows its name and opens the play scene once the lobby's
// wait is over; the full lobby with its opponents and resource loading replaces it.
class MatchPlayer1 : public tide::Layer {
  public:
    static tide::Scene* createScene();
    static MatchPlayer1* create();
    bool init() override;

    void enterGame(float dt);
    static constexpr float kWaitSeconds = 1.0f;
};
