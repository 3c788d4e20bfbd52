/*
 * Forwards each call to the one UserDefault instance and keeps no state of its own, so a caller's
 * fallback goes straight to the store and a value that was set is handed on as it is.
 */
#include "data/PlayerPrefs.h"

#include "tide/services/UserDefault.h"

int PlayerPrefs::getInt(const std::string& key, int fallback) {
    return tide::UserDefault::getInstance()->getIntegerForKey(key, fallback);
}

void PlayerPrefs::setInt(const std::string& key, int value) {
    tide::UserDefault::getInstance()->setIntegerForKey(key, value);
}

std::string PlayerPrefs::getString(const std::string& key, const std::string& fallback) {
    return tide::UserDefault::getInstance()->getStringForKey(key, fallback);
}

void PlayerPrefs::setString(const std::string& key, const std::string& value) {
    tide::UserDefault::getInstance()->setStringForKey(key, value);
}

void PlayerPrefs::flush() {
    tide::UserDefault::getInstance()->flush();
}
