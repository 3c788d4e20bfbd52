#pragma once

#include <string>

#include "tide/core/Event.h"

namespace tide {

// A named event. The game passes numbers as NUL-terminated decimal text in the user data.
class EventCustom : public Event {
  public:
    explicit EventCustom(std::string name, void* userData = nullptr)
        : Event(Type::CUSTOM), _name(std::move(name)), _userData(userData) {}

    const std::string& getEventName() const { return _name; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

  private:
    std::string _name;
    void* _userData;
};

}  // namespace tide
