#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace deepshot::server {

// Counts events per key (a client address) over a sliding window and says when a key has had
// its allowance. Keys whose events have all aged out are forgotten, so a stream of new
// addresses cannot grow the table without bound. Thread-safe.
class RateLimiter {
  public:
    RateLimiter(int allowance, int64_t windowSeconds);

    // Records an event for key at now; false (and nothing recorded) when the key already had
    // its allowance within the window.
    bool take(const std::string& key, int64_t now);
    // Whether take would succeed, without recording anything.
    bool allowed(const std::string& key, int64_t now);

  private:
    void forgetOld(std::deque<int64_t>& events, int64_t now) const;
    void sweep(int64_t now);

    int _allowance;
    int64_t _window;
    std::mutex _mutex;
    std::unordered_map<std::string, std::deque<int64_t>> _events;
    int64_t _lastSweep = 0;
};

}  // namespace deepshot::server
