#pragma once

#include <optional>
#include <string>

#include "server/accounts/PasswordHasher.h"
#include "server/accounts/RateLimiter.h"
#include "server/http/ServerOptions.h"
#include "server/store/Store.h"

namespace deepshot::server {

// The account server's rules, apart from HTTP: registration, login with its lockout, random
// accounts and redeeming codes. Every entry point takes the client's address for the per-address
// limits. Passwords are only ever hashed or verified here; nothing logs them.
class AccountService {
  public:
    AccountService(Store& store, const ServerOptions& options);

    // A user id or password: 6..18 characters of UTF-8 without control characters.
    static bool isValidCredential(const std::string& text);
    // A new user id: a valid credential without Unicode format characters (zero-width and
    // bidirectional marks), so no id can pass for another. Ids registered before keep logging in.
    static bool isValidNewUserId(const std::string& text);

    enum class Login { Ok, NoAccount, WrongPassword, Refused };
    // On Ok, account holds the account (with a fresh hash when its limits changed).
    Login login(const std::string& address, const std::string& userId, const std::string& password,
                Account* account);

    enum class Registration { Ok, Taken, Refused };
    Registration registerAccount(const std::string& address, const std::string& userId,
                                 const std::string& password);

    struct Credentials {
        std::string userId;
        std::string password;
    };
    // A new "guest" account with a random password; nothing when refused.
    std::optional<Credentials> randomAccount(const std::string& address);

    // The code's result once per account; nothing when refused for any reason.
    std::optional<int64_t> redeem(const std::string& address, const std::string& code,
                                  const std::string& userId, const std::string& password);
    // Marks the account's use of the code confirmed; true again for one already confirmed.
    bool confirm(const std::string& address, const std::string& code, const std::string& userId,
                 const std::string& password);

  private:
    // Checks the password against the stored hash, counting failures toward the id's lock.
    Login authenticate(const std::string& userId, const std::string& password, Account* account);
    // Runs attempt under the address's failed-redeem limit: nothing (false) when the address had
    // its allowance, otherwise the attempt's outcome, which counts toward it when it is empty.
    template <typename Attempt>
    auto countedAsFailed(const std::string& address, Attempt attempt) -> decltype(attempt());

    Store& _store;
    const ServerOptions _options;
    PasswordHasher _hasher;
    RateLimiter _accountRequests;
    RateLimiter _failedRedeems;
};

}  // namespace deepshot::server
