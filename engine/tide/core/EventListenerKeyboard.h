/*
 * Delivers key presses and key releases to two separate public callbacks under one fixed listener
 * id.
 */
#pragma once

#include <functional>

#include "tide/core/EventKeyboard.h"
#include "tide/core/EventListener.h"

namespace tide {

class EventListenerKeyboard : public EventListener {
  public:
    static constexpr const char* LISTENER_ID = "__tide_keyboard";

    using Callback = std::function<void(EventKeyboard::KeyCode, Event*)>;

    static EventListenerKeyboard* create();

    Callback onKeyPressed;
    Callback onKeyReleased;

    // One callback is enough, but it must be assigned before registration; onEvent skips a missing
    // one.
    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }
    void onEvent(Event* event) override;

    EventListenerKeyboard() : EventListener(Type::KEYBOARD, LISTENER_ID) {}
    bool init() { return true; }
};

}  // namespace tide
