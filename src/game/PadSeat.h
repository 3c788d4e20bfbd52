#pragma once

#include <functional>

#include "app/OwnedListeners.h"
#include "tide/core/EventController.h"
#include "tide/scene/Node.h"

class GameScene;
namespace tide {
class Label;
class Sprite;
}  // namespace tide

// The first pad at the player's seat. The left stick (or the d-pad) moves an aim marker over the
// sea and the cannon turns to it; A or the right trigger fires at it as a finger put down there
// does, held for continuous fire at a held finger's cadence. LB and RB switch the multiplier; Y
// freezes and X locks (the lock takes the fish nearest the marker); with LT held the d-pad picks
// the other four skills: up the speed-up, left the area cannon, right the laser cannon, down the
// VIP cannon. Start opens the settings fan, Back the paytable. B is the back key, as on every
// screen (the dispatcher speaks it). Every button presses the station's own button, so it costs,
// refuses and sounds as a touch on it does; a pop-up over the room keeps the pad from the room.
// When the pad leaves, the fire stops and "Controller disconnected" stands over the sea until a
// pad is back. The pad shakes on a big catch and when a boss comes, unless the setting "rumble" is
// off. Without a pad nothing of it shows.
class PadSeat : public tide::Node {
  public:
    static PadSeat* create(GameScene* scene);
    bool init(GameScene* scene);

    // How fast the marker moves, in design pixels a second, for a stick pushed `push` (0..1) of
    // the way: nothing inside the dead zone, then growing with the square of the push beyond it,
    // so small pushes aim finely and a full push crosses the sea in about a second.
    static float markerSpeed(float push);
    static constexpr float kDeadZone = 0.2f;
    static constexpr float kStickSpeed = 900.0f;
    static constexpr float kDpadSpeed = 450.0f;
    // A trigger counts as pressed from this far down until it comes back below the second figure.
    static constexpr float kTriggerDown = 0.5f;
    static constexpr float kTriggerUp = 0.3f;

    // Where the shakes go: pad, low and high strength (0..1), milliseconds. By default the pad.
    static std::function<void(int pad, float low, float high, int ms)> rumbleSink;
    struct Shake {
        float low, high;
        int ms;
    };
    static constexpr Shake kBigCatchShake{0.5f, 1.0f, 350};
    static constexpr Shake kBossShake{0.8f, 0.3f, 700};

    tide::Vec2 getMarker() const { return _marker; }
    bool isFiring() const { return _firing; }
    bool isShowingDisconnected() const;

    void update(float dt) override;

  private:
    void onButton(tide::EventController::Button button);
    void connected();
    void disconnected();
    void setFiring(bool fire);
    bool roomHearsThePad() const;
    static void rumble(const Shake& shake);

    GameScene* _scene = nullptr;
    tide::Sprite* _markerSprite = nullptr;
    tide::Label* _notice = nullptr;
    tide::Vec2 _marker;
    bool _firing = false;
    bool _aButton = false;
    bool _trigger = false;
    bool _heldOver = false;  // A or RT still down from a pop-up
    OwnedListeners _events;
};
