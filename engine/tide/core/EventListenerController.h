/*
 * Turns a controller event into a call of the one callback that fits its kind, passing on the pad
 * number and the button or axis data. Every instance carries the same listener id, so the event's
 * kind, not the id, tells a press from an axis move.
 */
#pragma once

#include <functional>

#include "tide/core/EventController.h"
#include "tide/core/EventListener.h"

namespace tide {

// Hears game controllers: each callback receives the pad's number and what changed.
class EventListenerController : public EventListener {
  public:
    static constexpr const char* LISTENER_ID = "__tide_controller";

    using PadCallback = std::function<void(int pad, Event*)>;
    using ButtonCallback = std::function<void(int pad, EventController::Button, Event*)>;
    using AxisCallback = std::function<void(int pad, EventController::Axis, float, Event*)>;

    static EventListenerController* create();

    PadCallback onConnected;
    PadCallback onDisconnected;
    ButtonCallback onButtonPressed;
    ButtonCallback onButtonReleased;
    AxisCallback onAxisMoved;

    // One callback is enough, because onEvent tests each before calling it.
    bool checkAvailable() const override {
        return onConnected || onDisconnected || onButtonPressed || onButtonReleased ||
               onAxisMoved;
    }
    void onEvent(Event* event) override;

    EventListenerController() : EventListener(Type::CONTROLLER, LISTENER_ID) {}
    bool init() { return true; }
};

}  // namespace tide
