#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <stdexcept>
#include <string>

namespace deepshot::server {

// Thrown when every hashing slot is busy and the queue before them is full: the caller answers
// "busy, try again" rather than waiting without bound.
class HashingBusy : public std::runtime_error {
  public:
    HashingBusy() : std::runtime_error("every password hashing slot is busy") {}
};

// Argon2id password hashes in libsodium's self-describing string form ("$argon2id$v=19$m=...").
// A hash costs tens of milliseconds and tens of MiB on purpose, so no more hashes run at once
// than there are slots (by default the machine's cores), and no more callers wait for a slot than
// the queue holds; a caller past that is refused with HashingBusy at once. A caller takes a Turn
// (a slot) before its hashes, so it can be refused before it has done anything else.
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

    // slots 0: one per core; queue: how many callers may wait for a slot.
    explicit PasswordHasher(Limits limits = interactive(), size_t slots = 0, size_t queue = 64);

    // One slot, held until the turn ends. Waits while every slot is taken; throws HashingBusy
    // when the queue is full too.
    class Turn {
      public:
        explicit Turn(PasswordHasher& hasher);
        ~Turn();
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

      private:
        PasswordHasher& _hasher;
    };

    // Empty when hashing failed (out of memory).
    std::string hash(const Turn&, const std::string& password);
    bool verify(const Turn&, const std::string& storedHash, const std::string& password);
    // The same, taking a turn of their own.
    std::string hash(const std::string& password);
    bool verify(const std::string& storedHash, const std::string& password);
    // True when the stored hash was made with other limits than this hasher's.
    bool needsRehash(const std::string& storedHash) const;

    // Slots free and callers waiting now.
    size_t freeSlots();
    size_t waiting();

  private:
    Limits _limits;
    size_t _free;
    size_t _queue;
    size_t _waiting = 0;
    std::mutex _mutex;
    std::condition_variable _freed;
};

}  // namespace deepshot::server
