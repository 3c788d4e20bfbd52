#pragma once

#include <cstdint>

#include "app/OwnedListeners.h"
#include "tide/scene/Layer.h"

class FishLayer;
class Gongxi;

namespace tide {
class EventCustom;
class Scene;
}  // namespace tide

// The play scene. This stand-in carries the scene's cross-scene statics, its set-up of the play
// statics and music, the suspended-match check and the way back to the hall; the full play scene
// replaces its screen.
class GameScene : public tide::Layer {
  public:
    static tide::Scene* createScene();
    static GameScene* create();
    bool init() override;

    // Leaving the room: back to the hall through the return loading screen.
    void queding();
    void removeTouch(tide::EventCustom* event);
    void updateScence(float dt);
    // Whether a finger is held down on the scene (REMOVETOUCH forgets it).
    bool isFingerDown() const { return _fingerDown; }
    FishLayer* getFishLayer() const { return _fishLayer; }

    // Cross-scene statics.
    static int8_t cGameType;
    static int houtaiTime;
    static int qiantaiTime;
    static bool isduankai;
    static bool lingjiangflag;
    static bool bSaJingbi;
    // The player's seat in a match (0: bottom left corner, else bottom right).
    static int8_t cSelfPos;
    // Set while a music change must not be undone by the end of a boss.
    static bool musicLock;

    // The confirmation or notice box whose button leaves the room.
    static constexpr int kLeaveBoxTag = 1000;

  private:
    void showLeaveBox(Gongxi* box, int z);

    OwnedListeners _events;
    bool _fingerDown = false;
    FishLayer* _fishLayer = nullptr;
};
