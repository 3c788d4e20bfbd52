#pragma once

#include "app/OwnedListeners.h"
#include "tide/scene/Layer.h"

namespace tide {
class Scene;
}

// The start screen: the logo over the hall background and a start button into the hall. The
// host's login success leads there too; the back key ends the application.
class GameBegin : public tide::Layer {
  public:
    static tide::Scene* createScene();
    static GameBegin* create();
    bool init() override;

    void goXiuxian();
    void enterRoom();
    void enterRoom1(float dt);
    void zhuceSuc();
    void initEvents();

    // The cannon-look thresholds: a normal cannon, bullet or net of kind k takes the look of the
    // first entry k is below. The server may replace them.
    static int WangW[6];

  private:
    void toHall();

    OwnedListeners _events;
};
