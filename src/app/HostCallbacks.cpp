/*
 * Turns calls from the host into game events, or into a stored preference for the device number.
 * Host text first passes through jstringTostring, whose null result for empty text the callers
 * have to allow for.
 */
#include "app/HostCallbacks.h"

#include <cstring>

#include "app/GameEvents.h"
#include "data/PlayerPrefs.h"
#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"

std::unique_ptr<char[]> HostCallbacks::jstringTostring(const std::string& hostText) {
    if (hostText.empty()) return nullptr;
    // The extra byte is for the terminator; the caller owns the buffer through the unique_ptr.
    std::unique_ptr<char[]> buffer(new char[hostText.size() + 1]);
    std::memcpy(buffer.get(), hostText.data(), hostText.size());
    buffer[hostText.size()] = '\0';
    return buffer;
}

void HostCallbacks::buySuccess() {}

void HostCallbacks::buyFail() {
    // A failed purchase travels as the number -1 in the result event.
    GameEvents::dispatchNumber(GameEvents::BUYRESULT, -1);
    tide::log("buy fail");
}

void HostCallbacks::fenxiangSuc(const std::string& hostText) {
    // The buffer lives for the length of the dispatch; listeners copy what they keep.
    std::unique_ptr<char[]> text = jstringTostring(hostText);
    // Empty host text reaches the listeners as a null payload, not as an empty string.
    tide::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(GameEvents::FGFENXIANG,
                                                                             text.get());
}

void HostCallbacks::dengluSuc() {
    GameEvents::dispatch(GameEvents::DENGLUSUC);
}

bool HostCallbacks::returnDeviceNo(const std::string& hostText) {
    std::unique_ptr<char[]> text = jstringTostring(hostText);
    // The null test must come first, since strcmp cannot take a null pointer.
    if (!text || std::strcmp(text.get(), "-") == 0) return false;
    PlayerPrefs::setString("DeviceNo", text.get());
    // Flushed at once, so the number does not wait for some later save.
    PlayerPrefs::flush();
    return true;
}
