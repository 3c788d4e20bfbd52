#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tide/base/Ref.h"
#include "tide/core/EventListener.h"

namespace tide {
class EventCustom;
}

// Custom-event listeners that a layer registers with fixed priority 1 for itself. Scene changes
// usually clear every listener at once; when a layer goes another way (or the engine is reset)
// its own listeners are removed with it, so no handler outlives the object it calls.
class OwnedListeners {
  public:
    OwnedListeners() = default;
    OwnedListeners(const OwnedListeners&) = delete;
    OwnedListeners& operator=(const OwnedListeners&) = delete;
    ~OwnedListeners() { removeAll(); }

    void add(const std::string& eventName, std::function<void(tide::EventCustom*)> handler);
    void removeAll();

  private:
    std::vector<tide::RefPtr<tide::EventListener>> _listeners;
};
