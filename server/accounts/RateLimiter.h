#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace deepshot::server {

// Counts events per key over a sliding window and says when a key has had its allowance. Only
// granted events count: a refused attempt never extends its own refusal. Keys whose events have
// all aged out are forgotten, and the table holds at most maxKeys keys (the least recently used
// goes first), so a stream of new addresses costs bounded memory. Thread-safe.
class RateLimiter {
  public:
    RateLimiter(int allowance, int64_t windowSeconds, size_t maxKeys = 50000);

    // Records an event for key at now; false (and nothing recorded) when the key already had
    // its allowance within the window.
    bool take(const std::string& key, int64_t now);
    // Takes back the key's latest event (an attempt reserved by take that turned out not to count).
    void giveBack(const std::string& key);
    // Whether take would succeed, without recording anything.
    bool allowed(const std::string& key, int64_t now);
    // How many keys the table holds.
    size_t size();

  private:
    struct Entry {
        std::vector<int64_t> events;  // oldest first
        std::list<std::string>::iterator use;
    };
    void forgetOld(std::vector<int64_t>& events, int64_t now) const;
    void sweep(int64_t now);

    int _allowance;
    int64_t _window;
    size_t _maxKeys;
    std::mutex _mutex;
    std::unordered_map<std::string, Entry> _entries;
    std::list<std::string> _byUse;  // least recently used first
    int64_t _lastSweep = 0;
};

// The key an address is limited under: an IPv4 address as it is (an IPv4-mapped IPv6 address as
// its IPv4 form), an IPv6 address by its /64, the one network a host is usually given.
std::string addressKey(const std::string& address);

}  // namespace deepshot::server
