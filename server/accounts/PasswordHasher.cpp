/*
 * Wraps libsodium's password hashing and bounds how many hashes run at once. hash and verify each
 * hold a Slot while they work, which counts _free down and up under the mutex and makes callers
 * wait at zero.
 */
#include "server/accounts/PasswordHasher.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace deepshot::server {

// One of the hasher's concurrent hashing slots, held for one hash or verification.
class PasswordHasher::Slot {
  public:
    // The mutex is released when the constructor returns, so the hashing itself runs outside it.
    explicit Slot(PasswordHasher& h) : _h(h) {
        std::unique_lock<std::mutex> lock(h._mutex);
        h._freed.wait(lock, [&] { return h._free > 0; });
        --h._free;
    }
    ~Slot() {
        std::lock_guard<std::mutex> lock(_h._mutex);
        ++_h._free;
        _h._freed.notify_one();
    }

  private:
    PasswordHasher& _h;
};

PasswordHasher::Limits PasswordHasher::interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHasher::Limits PasswordHasher::minimum() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

PasswordHasher::PasswordHasher(Limits limits, size_t concurrent) : _limits(limits) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    // hardware_concurrency may return 0; without the minimum of 1 each caller would wait forever.
    _free = concurrent ? concurrent : std::max(1u, std::thread::hardware_concurrency());
}

std::string PasswordHasher::hash(const std::string& password) {
    Slot slot(*this);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), _limits.opsLimit,
                          _limits.memLimit) != 0) {
        return {};
    }
    return out;
}

bool PasswordHasher::verify(const std::string& storedHash, const std::string& password) {
    Slot slot(*this);
    return crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) == 0;
}

// Takes no slot because it reads the stored string without hashing. A string libsodium cannot
// parse also gives true, since the call then returns -1.
bool PasswordHasher::needsRehash(const std::string& storedHash) const {
    return crypto_pwhash_str_needs_rehash(storedHash.c_str(), _limits.opsLimit, _limits.memLimit) !=
           0;
}

}  // namespace deepshot::server
