/*
 * Sends named events through the director's dispatcher, with a number written as text or with no
 * payload, and reads such numbers back as an int.
 */
#include "app/GameEvents.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"

namespace GameEvents {

void dispatchNumber(const char* name, long long value) {
    // The longest 64-bit value takes 20 characters and the terminator, so 24 bytes are enough.
    char text[24];
    std::snprintf(text, sizeof text, "%lld", value);
    tide::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, text);
}

void dispatch(const char* name) {
    tide::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, nullptr);
}

int numberFromPayload(const void* payload) {
    if (!payload) return 0;
    // Text that does not start with a number gives 0, and values beyond the int range are clamped
    // rather than wrapped.
    long long v = std::strtoll(static_cast<const char*>(payload), nullptr, 10);
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    return static_cast<int>(v);
}

}  // namespace GameEvents
