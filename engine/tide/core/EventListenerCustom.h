/*
 * Binds one callback to an event name, which serves as the listener id the dispatcher looks up.
 */
#pragma once

#include <functional>
#include <string>

#include "tide/core/EventCustom.h"
#include "tide/core/EventListener.h"

namespace tide {

class EventListenerCustom : public EventListener {
  public:
    using Callback = std::function<void(EventCustom*)>;

    static EventListenerCustom* create(const std::string& eventName, Callback callback);

    bool checkAvailable() const override { return static_cast<bool>(_callback); }
    void onEvent(Event* event) override;

    // The id is empty until init stores the event name, so init must run before registration.
    EventListenerCustom() : EventListener(Type::CUSTOM, std::string()) {}
    bool init(const std::string& eventName, Callback callback);

  private:
    Callback _callback;
};

}  // namespace tide
