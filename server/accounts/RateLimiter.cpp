/*
 * Keeps a queue of event times per key, oldest first, and compares its length with the allowance
 * after dropping old entries. Both public methods lock the mutex; the private helpers rely on
 * that.
 */
#include "server/accounts/RateLimiter.h"

namespace deepshot::server {

RateLimiter::RateLimiter(int allowance, int64_t windowSeconds)
    : _allowance(allowance), _window(windowSeconds) {}

// With a window of 60 and now = 100, an event at 40 is dropped and one at 41 still counts.
void RateLimiter::forgetOld(std::deque<int64_t>& events, int64_t now) const {
    while (!events.empty() && events.front() <= now - _window) events.pop_front();
}

void RateLimiter::sweep(int64_t now) {
    // Walks the whole table at most once per window, so most calls touch one key.
    if (now - _lastSweep < _window) return;
    _lastSweep = now;
    for (auto it = _events.begin(); it != _events.end();) {
        forgetOld(it->second, now);
        it = it->second.empty() ? _events.erase(it) : std::next(it);
    }
}

bool RateLimiter::take(const std::string& key, int64_t now) {
    std::lock_guard<std::mutex> lock(_mutex);
    sweep(now);
    auto& events = _events[key];
    forgetOld(events, now);
    if (static_cast<int>(events.size()) >= _allowance) return false;
    events.push_back(now);
    return true;
}

bool RateLimiter::allowed(const std::string& key, int64_t now) {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _events.find(key);
    if (it == _events.end()) return true;
    forgetOld(it->second, now);
    return static_cast<int>(it->second.size()) < _allowance;
}

}  // namespace deepshot::server
