#pragma once

#include "tide/scene/Layer.h"

namespace tide {
class Scene;
}

// The first scene: the player's first-run state, the shared pictures, animations and sounds,
// the data archive copied to the data directory once, the fish tables; then the start screen.
class LogoLayer : public tide::Layer {
  public:
    static tide::Scene* createScene();
    static LogoLayer* create();
    bool init() override;

    static void loadAnimate();
    void loadEffect();
    void updataDisplay(float dt);

    // Copies "mimi.zip" from the assets to the data directory unless a copy is already there.
    static void copyArchive();

    // False when the command line fixed the random seed, which the start-up then keeps.
    static bool seedFromClock;
};
