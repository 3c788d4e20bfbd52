/*
 * Turns passwords into libsodium hash strings and checks them, with a counter of free slots
 * bounding how many run at once. A Turn takes a slot on construction and returns it on
 * destruction; the mutex guards only the counters, so hashing itself runs unlocked. Overloads
 * without a Turn take their own, so calling one while holding a Turn needs a second slot and can
 * block forever when there is just one.
 */
#include "server/accounts/PasswordHasher.h"

#include <sodium.h>

#include <algorithm>
#include <thread>

namespace deepshot::server {

PasswordHasher::Turn::Turn(PasswordHasher& h) : _hasher(h) {
    std::unique_lock<std::mutex> lock(h._mutex);
    if (h._free == 0) {
        // Thrown before any counter changes, so nothing needs undoing. With 2 slots and a queue of
        // 1, a third caller waits and a fourth lands here.
        if (h._waiting >= h._queue) throw HashingBusy();
        ++h._waiting;
        h._freed.wait(lock, [&] { return h._free > 0; });
        --h._waiting;
    }
    --h._free;
}

PasswordHasher::Turn::~Turn() {
    std::lock_guard<std::mutex> lock(_hasher._mutex);
    ++_hasher._free;
    _hasher._freed.notify_one();
}

PasswordHasher::Limits PasswordHasher::interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHasher::Limits PasswordHasher::minimum() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

PasswordHasher::PasswordHasher(Limits limits, size_t slots, size_t queue)
    : _limits(limits), _queue(queue) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    // hardware_concurrency may return 0 when the count is unknown; without a slot every Turn would
    // wait forever.
    _free = slots ? slots : std::max(1u, std::thread::hardware_concurrency());
}

std::string PasswordHasher::hash(const Turn&, const std::string& password) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), _limits.opsLimit,
                          _limits.memLimit) != 0) {
        return {};
    }
    return out;
}

bool PasswordHasher::verify(const Turn&, const std::string& storedHash,
                            const std::string& password) {
    // Limits and salt come from the stored string, so hashes made under other limits still verify.
    return crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) == 0;
}

std::string PasswordHasher::hash(const std::string& password) {
    Turn turn(*this);
    return hash(turn, password);
}

bool PasswordHasher::verify(const std::string& storedHash, const std::string& password) {
    Turn turn(*this);
    return verify(turn, storedHash, password);
}

bool PasswordHasher::needsRehash(const std::string& storedHash) const {
    // Nonzero also covers a string libsodium cannot parse.
    return crypto_pwhash_str_needs_rehash(storedHash.c_str(), _limits.opsLimit, _limits.memLimit) !=
           0;
}

size_t PasswordHasher::freeSlots() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _free;
}

size_t PasswordHasher::waiting() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _waiting;
}

}  // namespace deepshot::server
