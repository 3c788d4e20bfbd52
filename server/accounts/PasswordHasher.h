#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>

namespace deepshot::server {

// Argon2id password hashes in libsodium's self-describing string form ("$argon2id$v=19$m=...").
// A hash costs tens of milliseconds and tens of MiB on purpose, so no more hashes run at once
// than the machine has cores; further callers wait their turn.
class PasswordHasher {
  public:
    struct Limits {
        unsigned long long opsLimit;
        size_t memLimit;
    };
    // libsodium's interactive limits: the default.
    static Limits interactive();
    // The cheapest limits libsodium allows, for tests that hash many times.
    static Limits minimum();

    explicit PasswordHasher(Limits limits = interactive(), size_t concurrent = 0);

    // Empty when hashing failed (out of memory).
    std::string hash(const std::string& password);
    bool verify(const std::string& storedHash, const std::string& password);
    // True when the stored hash was made with other limits than this hasher's.
    bool needsRehash(const std::string& storedHash) const;

  private:
    class Slot;
    Limits _limits;
    size_t _free;
    std::mutex _mutex;
    std::condition_variable _freed;
};

}  // namespace deepshot::server
