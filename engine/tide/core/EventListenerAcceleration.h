/*
 * Delivers acceleration samples to one callback given at creation, under the fixed listener id
 * that the dispatcher looks up for acceleration events.
 */
#pragma once

#include <functional>

#include "tide/core/EventAcceleration.h"
#include "tide/core/EventListener.h"

namespace tide {

class EventListenerAcceleration : public EventListener {
  public:
    static constexpr const char* LISTENER_ID = "__tide_acceleration";

    using Callback = std::function<void(Acceleration*, Event*)>;

    static EventListenerAcceleration* create(Callback callback);

    // An empty callback passes init, but the dispatcher then refuses to register the listener.
    bool checkAvailable() const override { return static_cast<bool>(_callback); }
    void onEvent(Event* event) override;

    EventListenerAcceleration() : EventListener(Type::ACCELERATION, LISTENER_ID) {}
    bool init(Callback callback) {
        _callback = std::move(callback);
        return true;
    }

  private:
    Callback _callback;
};

}  // namespace tide
