/*
 * Decides who may log in, register or redeem, using the store for accounts and the hasher for
 * passwords. Requests first pass a limit on the client's address, then format checks, and reach
 * the costly hash after those. authenticate is the shared password check behind login, redeem and
 * confirm, and it keeps a separate failure count and lock for the user id.
 */
#include "server/accounts/AccountService.h"

#include <sodium.h>

#include "server/base/Text.h"

namespace deepshot::server {

namespace {

std::string randomDigits(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += static_cast<char>('0' + randombytes_uniform(10));
    return out;
}

std::string randomPassword(int count) {
    static const char kAlphabet[] =
        "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";  // no look-alikes
    std::string out;
    // The - 1 leaves out the array's terminating zero, which could otherwise be drawn as a
    // password character.
    for (int i = 0; i < count; ++i) out += kAlphabet[randombytes_uniform(sizeof kAlphabet - 1)];
    return out;
}

}  // namespace

// Login, registration and guest creation share one allowance per address; redeem and confirm share
// another, which is spent by failures.
AccountService::AccountService(Store& store, const ServerOptions& options)
    : _store(store),
      _options(options),
      _hasher(options.hashLimits),
      _accountRequests(options.accountRequests, options.addressWindowSeconds),
      _failedRedeems(options.failedRedeems, options.addressWindowSeconds) {}

bool AccountService::isValidCredential(const std::string& text) {
    return isCleanText(text, 6, 18);
}

AccountService::Login AccountService::authenticate(const std::string& userId,
                                                   const std::string& password, Account* account) {
    if (!isValidCredential(userId) || !isValidCredential(password)) return Login::Refused;
    const int64_t now = _options.clock();
    LoginGuard guard = _store.loginGuard(userId);
    // A locked id is refused even with the right password, and before any hash is computed.
    if (now < guard.lockedUntil) return Login::Refused;
    auto found = _store.account(userId);
    if (!found) return Login::NoAccount;
    if (!_hasher.verify(found->passwordHash, password)) {
        const ServerOptions& o = _options;
        _store.updateLoginGuard(userId, [&](LoginGuard g) {
            // An expired window restarts the count at zero but keeps the lock time. With a limit
            // of 3 and a 60 second lock, the third failure at second 100 clears the count and
            // locks the id until 160; an attempt at 160 is checked again.
            if (now - g.windowStart >= o.loginFailureWindowSeconds) g = {0, now, g.lockedUntil};
            if (++g.failures >= o.loginFailures) g = {0, now, now + o.lockSeconds};
            return g;
        });
        return Login::WrongPassword;
    }
    if (guard.failures > 0)
        _store.updateLoginGuard(userId, [](LoginGuard) { return LoginGuard{}; });
    if (_hasher.needsRehash(found->passwordHash)) {
        std::string fresh = _hasher.hash(password);
        // If hashing or storing fails, the old hash stays in place and the login still succeeds.
        if (!fresh.empty() && _store.setPasswordHash(userId, fresh)) found->passwordHash = fresh;
    }
    if (account) *account = std::move(*found);
    return Login::Ok;
}

AccountService::Login AccountService::login(const std::string& address, const std::string& userId,
                                            const std::string& password, Account* account) {
    if (!_accountRequests.take(address, _options.clock())) return Login::Refused;
    return authenticate(userId, password, account);
}

AccountService::Registration AccountService::registerAccount(const std::string& address,
                                                             const std::string& userId,
                                                             const std::string& password) {
    if (!_accountRequests.take(address, _options.clock())) return Registration::Refused;
    if (!isValidCredential(userId) || !isValidCredential(password)) return Registration::Refused;
    if (_store.account(userId)) return Registration::Taken;  // no hash spent on a taken id
    std::string hash = _hasher.hash(password);
    if (hash.empty()) return Registration::Refused;
    // The earlier lookup does not reserve the id: another request may create it during the
    // hashing, so a failed insert also means taken.
    return _store.createAccount(userId, hash, _options.clock()) ? Registration::Ok
                                                                : Registration::Taken;
}

std::optional<AccountService::Credentials> AccountService::randomAccount(
    const std::string& address) {
    if (!_accountRequests.take(address, _options.clock())) return std::nullopt;
    Credentials credentials{"", randomPassword(12)};
    // The hash does not depend on the id, so it is computed once and a clash costs another insert,
    // not another hash.
    std::string hash = _hasher.hash(credentials.password);
    if (hash.empty()) return std::nullopt;
    // 10^8 ids: a clash is rare, a few tries make it vanishingly so.
    for (int attempt = 0; attempt < 8; ++attempt) {
        credentials.userId = "guest" + randomDigits(8);
        if (_store.createAccount(credentials.userId, hash, _options.clock())) return credentials;
    }
    return std::nullopt;
}

// The allowance is checked first but spent only on failure, whatever the cause, so successful
// redemptions use none of it. Calling authenticate instead of login leaves the account request
// allowance untouched, while wrong passwords still count toward the id's lock.
std::optional<int64_t> AccountService::redeem(const std::string& address, const std::string& code,
                                              const std::string& userId,
                                              const std::string& password) {
    const int64_t now = _options.clock();
    if (!_failedRedeems.allowed(address, now)) return std::nullopt;
    std::optional<int64_t> result;
    if (isCleanText(code, 1, 80) && authenticate(userId, password, nullptr) == Login::Ok) {
        RedeemOutcome outcome = _store.redeem(code, userId, now);
        if (outcome.status == RedeemStatus::Redeemed) result = outcome.result;
    }
    if (!result) _failedRedeems.take(address, now);
    return result;
}

bool AccountService::confirm(const std::string& address, const std::string& code,
                             const std::string& userId, const std::string& password) {
    const int64_t now = _options.clock();
    if (!_failedRedeems.allowed(address, now)) return false;
    bool ok = isCleanText(code, 1, 80) && authenticate(userId, password, nullptr) == Login::Ok &&
              _store.confirmRedemption(code, userId);
    if (!ok) _failedRedeems.take(address, now);
    return ok;
}

}  // namespace deepshot::server
