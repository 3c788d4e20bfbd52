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

AccountService::AccountService(Store& store, const ServerOptions& options)
    : _store(store),
      _options(options),
      _hasher(options.hashLimits, options.hashSlots, options.hashQueue),
      _accountRequests(options.accountRequests, options.addressWindowSeconds, options.maxAddresses),
      _failedRedeems(options.failedRedeems, options.addressWindowSeconds, options.maxAddresses) {}

bool AccountService::isValidCredential(const std::string& text) {
    return isCleanText(text, 6, 18);
}

bool AccountService::isValidNewUserId(const std::string& text) {
    return isValidCredential(text) && !hasFormatCharacters(text);
}

AccountService::Login AccountService::authenticate(const std::string& userId,
                                                   const std::string& password, Account* account) {
    if (!isValidCredential(userId) || !isValidCredential(password)) return Login::Refused;
    auto found = _store.account(userId);
    if (!found) return Login::NoAccount;
    PasswordHasher::Turn turn(_hasher);  // a busy server refuses here, before anything counts
    const int64_t now = _options.clock();
    // The attempt counts as a failure before the password is checked, in one transaction of the
    // store: no more checks of an id run in a window, however many arrive at once, than failures
    // lead to its lock, and an attempt whose failure could not be recorded is never checked.
    const ServerOptions& o = _options;
    bool refused = false;
    try {
        _store.updateLoginGuard(userId, [&](LoginGuard g) {
            refused = now < g.lockedUntil;
            if (refused) return g;
            if (now - g.windowStart >= o.loginFailureWindowSeconds) g = {0, now, g.lockedUntil};
            refused = g.failures >= o.loginFailures;
            if (!refused) ++g.failures;
            return g;
        });
    } catch (const StoreError& e) {
        reportFailure(o, "a login attempt cannot be recorded: " + firstLine(e.what()));
        return Login::Refused;
    }
    if (refused) return Login::Refused;
    if (!_hasher.verify(turn, found->passwordHash, password)) {
        try {
            _store.updateLoginGuard(userId, [&](LoginGuard g) {
                if (g.failures >= o.loginFailures) g = {0, now, now + o.lockSeconds};
                return g;
            });
        } catch (const StoreError& e) {
            // The failure is counted; the id stays refused until its window passes.
            reportFailure(o, "a login lock cannot be recorded: " + firstLine(e.what()));
        }
        return Login::WrongPassword;
    }
    _store.updateLoginGuard(userId, [](LoginGuard g) {
        return LoginGuard{0, g.windowStart, g.lockedUntil};
    });
    if (_hasher.needsRehash(found->passwordHash)) {
        std::string fresh = _hasher.hash(turn, password);
        if (!fresh.empty() && _store.setPasswordHash(userId, fresh)) found->passwordHash = fresh;
    }
    if (account) *account = std::move(*found);
    return Login::Ok;
}

AccountService::Login AccountService::login(const std::string& address, const std::string& userId,
                                            const std::string& password, Account* account) {
    if (!_accountRequests.take(addressKey(address), _options.clock())) return Login::Refused;
    return authenticate(userId, password, account);
}

AccountService::Registration AccountService::registerAccount(const std::string& address,
                                                             const std::string& userId,
                                                             const std::string& password) {
    if (!_accountRequests.take(addressKey(address), _options.clock())) return Registration::Refused;
    if (!isValidNewUserId(userId) || !isValidCredential(password)) return Registration::Refused;
    if (_store.account(userId)) return Registration::Taken;  // no hash spent on a taken id
    PasswordHasher::Turn turn(_hasher);
    std::string hash = _hasher.hash(turn, password);
    if (hash.empty()) return Registration::Refused;
    return _store.createAccount(userId, hash, _options.clock()) ? Registration::Ok
                                                                : Registration::Taken;
}

std::optional<AccountService::Credentials> AccountService::randomAccount(
    const std::string& address) {
    if (!_accountRequests.take(addressKey(address), _options.clock())) return std::nullopt;
    Credentials credentials{"", randomPassword(12)};
    std::string hash = _hasher.hash(credentials.password);
    if (hash.empty()) return std::nullopt;
    // 10^8 ids: a clash is rare, a few tries make it vanishingly so.
    for (int attempt = 0; attempt < 8; ++attempt) {
        credentials.userId = "guest" + randomDigits(8);
        if (_store.createAccount(credentials.userId, hash, _options.clock())) return credentials;
    }
    return std::nullopt;
}

template <typename Attempt>
auto AccountService::countedAsFailed(const std::string& address, Attempt attempt)
    -> decltype(attempt()) {
    const std::string key = addressKey(address);
    // Reserved before anything is checked, so parallel failures cannot run past the limit; a
    // success, or a request the server could not answer, gives the reservation back.
    if (!_failedRedeems.take(key, _options.clock())) return {};
    decltype(attempt()) outcome{};
    try {
        outcome = attempt();
    } catch (...) {
        _failedRedeems.giveBack(key);
        throw;
    }
    if (outcome) _failedRedeems.giveBack(key);
    return outcome;
}

std::optional<int64_t> AccountService::redeem(const std::string& address, const std::string& code,
                                              const std::string& userId,
                                              const std::string& password) {
    return countedAsFailed(address, [&]() -> std::optional<int64_t> {
        if (!isCleanText(code, 1, 80) || authenticate(userId, password, nullptr) != Login::Ok)
            return std::nullopt;
        RedeemOutcome outcome = _store.redeem(code, userId, _options.clock());
        if (outcome.status != RedeemStatus::Redeemed) return std::nullopt;
        return outcome.result;
    });
}

bool AccountService::confirm(const std::string& address, const std::string& code,
                             const std::string& userId, const std::string& password) {
    bool alreadyConfirmed = false;
    bool ok = countedAsFailed(address, [&] {
        if (!isCleanText(code, 1, 80)) return false;
        auto use = _store.redemption(code, userId);
        if (!use) return false;  // nothing to confirm: no hash is spent to say so
        if (use->confirmed) {
            alreadyConfirmed = true;
            return false;
        }
        return authenticate(userId, password, nullptr) == Login::Ok &&
               _store.confirmRedemption(code, userId);
    });
    // A repeated confirmation is answered as before without hashing again, and counts toward
    // the address's limit like a failure: it cannot be used to make the server hash.
    return ok || alreadyConfirmed;
}

}  // namespace deepshot::server
