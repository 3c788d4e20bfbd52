/*
 * Keeps a list of grant times for each key beside a use-ordered list of the same keys. An entry
 * holds an iterator to its own node in that list, so the two must gain and lose keys together.
 * take sweeps, finds or makes the entry, drops aged events and counts the rest. The public methods
 * lock the mutex; forgetOld and sweep run with it already held.
 */
#include "server/accounts/RateLimiter.h"

#include <arpa/inet.h>

#include <algorithm>

namespace deepshot::server {

// At least one key, so that the eviction in take has a front to remove.
RateLimiter::RateLimiter(int allowance, int64_t windowSeconds, size_t maxKeys)
    : _allowance(allowance), _window(windowSeconds), _maxKeys(std::max<size_t>(1, maxKeys)) {}

void RateLimiter::forgetOld(std::vector<int64_t>& events, int64_t now) const {
    // With a window of 60 and now at 100, an event at 40 is dropped and one at 41 stays.
    auto firstLive =
        std::find_if(events.begin(), events.end(), [&](int64_t at) { return at > now - _window; });
    events.erase(events.begin(), firstLive);
}

void RateLimiter::sweep(int64_t now) {
    if (now - _lastSweep < _window) return;
    _lastSweep = now;
    for (auto it = _entries.begin(); it != _entries.end();) {
        forgetOld(it->second.events, now);
        if (it->second.events.empty()) {
            _byUse.erase(it->second.use);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

bool RateLimiter::take(const std::string& key, int64_t now) {
    std::lock_guard<std::mutex> lock(_mutex);
    sweep(now);
    auto it = _entries.find(key);
    if (it == _entries.end()) {
        if (_entries.size() >= _maxKeys) {
            // The entry goes first, since its key is read from the node that pop_front destroys.
            _entries.erase(_byUse.front());
            _byUse.pop_front();
        }
        _byUse.push_back(key);
        it = _entries.emplace(key, Entry{{}, std::prev(_byUse.end())}).first;
    } else {
        // splice moves the node without copying it, so the iterator kept in the entry stays valid.
        _byUse.splice(_byUse.end(), _byUse, it->second.use);
    }
    auto& events = it->second.events;
    forgetOld(events, now);
    if (static_cast<int>(events.size()) >= _allowance) return false;
    events.push_back(now);
    return true;
}

void RateLimiter::giveBack(const std::string& key) {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _entries.find(key);
    if (it != _entries.end() && !it->second.events.empty()) it->second.events.pop_back();
}

bool RateLimiter::allowed(const std::string& key, int64_t now) {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _entries.find(key);
    if (it == _entries.end()) return true;
    forgetOld(it->second.events, now);
    return static_cast<int>(it->second.events.size()) < _allowance;
}

size_t RateLimiter::size() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _entries.size();
}

std::string addressKey(const std::string& address) {
    in6_addr v6{};
    if (inet_pton(AF_INET6, address.c_str(), &v6) != 1) return address;
    char text[INET6_ADDRSTRLEN];
    if (IN6_IS_ADDR_V4MAPPED(&v6)) {
        in_addr v4{};
        std::copy(v6.s6_addr + 12, v6.s6_addr + 16, reinterpret_cast<uint8_t*>(&v4));
        return inet_ntop(AF_INET, &v4, text, sizeof text) ? text : address;
    }
    // Clearing the last 8 bytes gives addresses that share their first 64 bits one key.
    std::fill(v6.s6_addr + 8, v6.s6_addr + 16, 0);
    if (!inet_ntop(AF_INET6, &v6, text, sizeof text)) return address;
    return std::string(text) + "/64";
}

}  // namespace deepshot::server
