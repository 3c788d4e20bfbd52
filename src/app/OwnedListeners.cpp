/*
 * Keeps a counted reference to each listener it registers with the Director's event dispatcher, so
 * the same listeners can later be removed one by one.
 */
#include "app/OwnedListeners.h"

#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerCustom.h"

void OwnedListeners::add(const std::string& eventName,
                         std::function<void(tide::EventCustom*)> handler) {
    _listeners.emplace_back(
        tide::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            eventName, std::move(handler)));
}

void OwnedListeners::removeAll() {
    // An unused or already emptied object returns here without touching the Director, even from
    // the destructor.
    if (_listeners.empty()) return;
    tide::EventDispatcher* dispatcher = tide::Director::getInstance()->getEventDispatcher();
    for (auto& listener : _listeners) dispatcher->removeEventListener(listener.get());
    _listeners.clear();
}
