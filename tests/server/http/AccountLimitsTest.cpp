// The account server under abuse: parallel guesses, repeated confirmations, a failing disk, a
// busy hasher, look-alike ids and range requests.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "server/accounts/PasswordHasher.h"
#include "server/store/SqliteStore.h"
#include "support/InProcessGameServer.h"
#include "support/TempDataDir.h"

namespace {

using namespace deepshot::server;
using deepshot::test::InProcessGameServer;

const std::string kLogin = "/tarnu/guge/get_acount.php";
const std::string kRegister = "/tarnu/guge/zhuce.php";
const std::string kRedeem = "/google/v1/gift.php";
const std::string kConfirm = "/google/v1/gift_hand.php";
const std::string kTime = "/yuenan/melq/gugeeng/v1.0.0/time.php";

// Neither value is encoded here, so a caller with bytes outside plain ASCII passes them already
// percent-encoded.
std::string form(const std::string& id, const std::string& password) {
    return "userid=" + id + "&userpwd=" + password;
}

// A SQLite store that counts redeems and whose login guard can fail (a full disk) or hold one
// id's update until released.
class WatchedStore : public SqliteStore {
  public:
    using SqliteStore::SqliteStore;

    std::atomic<int> redeems{0};
    std::atomic<bool> guardFails{false};

    RedeemOutcome redeem(const std::string& code, const std::string& userId, int64_t now) override {
        // Counted before the base class decides, so an unknown code that reaches the store counts
        // as well as a paid one.
        ++redeems;
        return SqliteStore::redeem(code, userId, now);
    }
    LoginGuard updateLoginGuard(const std::string& userId,
                                const std::function<LoginGuard(LoginGuard)>& change) override {
        // Thrown before the base class is called, so the stored guard stays as it was. The text
        // comes back in the server's error log, where a test compares it.
        if (guardFails) throw StoreError("sqlite: database or disk is full");
        if (userId == _held) {
            std::unique_lock<std::mutex> lock(_mutex);
            _holding = true;
            _changed.notify_all();
            // Waiting gives up the mutex, which lets waitUntilHolding and release take it
            // meanwhile. The lock's scope ends before the base class call, so the real update runs
            // without it.
            _changed.wait(lock, [&] { return !_hold; });
        }
        return SqliteStore::updateLoginGuard(userId, change);
    }
    // Call this before the held login is sent: an update that has already gone through never sets
    // _holding, and waitUntilHolding would then block for good.
    void holdGuardOf(const std::string& userId) {
        std::lock_guard<std::mutex> lock(_mutex);
        _held = userId;
        _hold = true;
    }
    void waitUntilHolding() {
        std::unique_lock<std::mutex> lock(_mutex);
        _changed.wait(lock, [&] { return _holding; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(_mutex);
        _hold = false;
        _changed.notify_all();
    }

  private:
    std::mutex _mutex;
    std::condition_variable _changed;
    std::string _held;
    // _holding stays true once set, so a store serves for one hold. After release, further updates
    // of the same id pass straight through because _hold is false.
    bool _hold = false, _holding = false;
};

class AccountLimitsTest : public ::testing::Test {
  protected:
    // Replaces whatever errorLog the options carried. The lines may come from the server's own
    // threads, hence the mutex, which a test also takes when it reads errors.
    void start(ServerOptions options = InProcessGameServer::cheap()) {
        options.errorLog = [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(errorsMutex);
            errors.push_back(line);
        };
        server = std::make_unique<InProcessGameServer>(store, options);
    }
    // Runs count copies of request at once; how many got each reply.
    std::map<std::string, int> inParallel(int count, const std::function<std::string()>& request) {
        std::map<std::string, int> replies;
        std::mutex mutex;
        std::vector<std::thread> threads;
        for (int i = 0; i < count; ++i) {
            threads.emplace_back([&] {
                // The request runs outside the lock so that the calls really overlap; only the
                // counting is serialized.
                std::string reply = request();
                std::lock_guard<std::mutex> lock(mutex);
                ++replies[reply];
            });
        }
        for (auto& t : threads) t.join();
        return replies;
    }

    std::mutex errorsMutex;
    std::vector<std::string> errors;
    deepshot::test::TempDataDir dir;
    WatchedStore store{dir.file("server.sqlite")};
    // Declared last and so destroyed first: the store, its directory and the error list that the
    // server's callback writes to all outlive it.
    std::unique_ptr<InProcessGameServer> server;
};

TEST_F(AccountLimitsTest, ParallelWrongGuessesNeverRunPastTheLock) {
    ServerOptions options = InProcessGameServer::cheap();
    // Far above the 62 account requests sent here, so that it is the lock of the id that turns
    // guesses away.
    options.accountRequests = 1000;
    start(options);
    ASSERT_EQ(server->post(kRegister, form("player1", "secret12")), "0");
    auto replies =
        inParallel(60, [&] { return server->post(kLogin, form("player1", "wrong123")); });
    // The whole map is compared, so a single reply of another kind, such as a 503, fails the test
    // too.
    EXPECT_EQ(replies, (std::map<std::string, int>{{"2", 5}, {"3", 55}}))
        << "five guesses checked, then the lock";
    EXPECT_EQ(server->post(kLogin, form("player1", "secret12")), "3") << "locked";
}

TEST_F(AccountLimitsTest, ParallelFailedRedeemsNeverRunPastTheAddressLimit) {
    start();
    // One hash serves all fifty accounts, which go directly into the store and so spend no
    // registration requests.
    const std::string hash = PasswordHasher(PasswordHasher::minimum()).hash("secret12");
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(store.createAccount("player" + std::to_string(i), hash, 0));
    std::atomic<int> next{0};
    auto replies = inParallel(50, [&] {
        // The atomic counter gives each thread an account of its own. The passwords are right, so
        // what fails is the code and not the login.
        const std::string id = "player" + std::to_string(next++);
        return server->post(kRedeem, "code=NOPE&" + form(id, "secret12"));
    });
    EXPECT_EQ(replies["error"], 50);
    // A refused request and an unknown code both answer "error", so only the store's counter tells
    // them apart.
    EXPECT_EQ(store.redeems.load(), 10) << "ten reached the store, the others were refused first";
}

TEST_F(AccountLimitsTest, SuccessfulRedeemsDoNotCountTowardTheFailedRedeemLimit) {
    start();
    ASSERT_EQ(server->post(kRegister, form("player1", "secret12")), "0");
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(store.addCode({"GIFT" + std::to_string(i), 100 + i, 1, std::nullopt}));
    auto redeem = [&](const std::string& code) {
        return server->post(kRedeem, "code=" + code + "&" + form("player1", "secret12"));
    };
    // Ten successes first: if they counted, the allowance of ten would be gone before the first
    // NOPE.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(redeem("GIFT" + std::to_string(i)), std::to_string(100 + i));
    for (int i = 0; i < 9; ++i) ASSERT_EQ(redeem("NOPE"), "error");
    EXPECT_EQ(redeem("GIFT10"), "110") << "nine failures: still allowed";
    EXPECT_EQ(redeem("NOPE"), "error") << "the tenth failure";
    EXPECT_EQ(redeem("GIFT11"), "error") << "ten failures: refused";
    server->advance(600);
    // GIFT11 has a single use, so paying 111 now also shows that the refused attempt did not
    // consume it.
    EXPECT_EQ(redeem("GIFT11"), "111");
}

TEST_F(AccountLimitsTest, ARepeatedConfirmationIsAnsweredWithoutHashingAndCounts) {
    start();
    ASSERT_EQ(server->post(kRegister, form("player1", "secret12")), "0");
    ASSERT_TRUE(store.addCode({"GIFT", 500, 5, std::nullopt}));
    ASSERT_TRUE(store.addCode({"MORE", 600, 5, std::nullopt}));
    ASSERT_EQ(server->post(kRedeem, "code=GIFT&" + form("player1", "secret12")), "500");
    ASSERT_EQ(server->post(kConfirm, "code=GIFT&" + form("player1", "secret12")), "ok");

    // Answered as before, but no password is checked again: a wrong one counts toward no lock.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(server->post(kConfirm, "code=GIFT&" + form("player1", "wrong123")), "ok") << i;
    EXPECT_EQ(store.loginGuard("player1").failures, 0);
    EXPECT_EQ(server->post(kConfirm, "code=GIFT&" + form("player1", "secret12")), "error")
        << "ten repeats: the address had its allowance";
    // Repeated confirmations and redeems draw on the same allowance, so a fresh code with the
    // right password is refused as well. It pays 600 once the clock has moved on.
    EXPECT_EQ(server->post(kRedeem, "code=MORE&" + form("player1", "secret12")), "error");
    server->advance(600);
    EXPECT_EQ(server->post(kRedeem, "code=MORE&" + form("player1", "secret12")), "600");
    EXPECT_EQ(server->post(kConfirm, "code=NONE&" + form("player1", "secret12")), "error")
        << "no such redemption";
}

TEST_F(AccountLimitsTest, ALoginWhoseFailureCannotBeRecordedIsRefused) {
    start();
    ASSERT_EQ(server->post(kRegister, form("player1", "secret12")), "0");
    ASSERT_TRUE(store.addCode({"GIFT", 500, 5, std::nullopt}));
    store.guardFails = true;
    // Eight guesses are more than the five that would lock the id, yet the right password works as
    // soon as the guard can be written again.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(server->post(kLogin, form("player1", "wrong123")), "3");
    EXPECT_EQ(server->post(kLogin, form("player1", "secret12")), "3")
        << "refused unchecked while nothing can be recorded";
    EXPECT_EQ(server->post(kRedeem, "code=GIFT&" + form("player1", "secret12")), "error");
    {
        std::lock_guard<std::mutex> lock(errorsMutex);
        // One line for each refused request: eight wrong guesses, one right login and one redeem.
        ASSERT_EQ(errors.size(), 10u);
        EXPECT_EQ(errors[0],
                  "a login attempt cannot be recorded: sqlite: database or disk is full");
    }
    store.guardFails = false;
    EXPECT_EQ(server->post(kLogin, form("player1", "secret12")), "{\"username\":\"player1\"}");
    EXPECT_EQ(store.loginGuard("player1").failures, 0);
}

TEST_F(AccountLimitsTest, ABusyHasherAnswers503WithRetryAfterAndCountsNothing) {
    ServerOptions options = InProcessGameServer::cheap();
    options.hashSlots = 1;
    // With one slot and no queue, a second request that needs a hash is turned away at once
    // instead of waiting.
    options.hashQueue = 0;
    start(options);
    ASSERT_EQ(server->post(kRegister, form("holder1", "secret12")), "0");
    ASSERT_EQ(server->post(kRegister, form("player1", "secret12")), "0");

    store.holdGuardOf("holder1");  // its login keeps the only slot until released
    std::string held;
    std::thread holder([&] { held = server->post(kLogin, form("holder1", "secret12")); });
    store.waitUntilHolding();
    // Sent through the raw client because post reduces a failure to "<status 503>", which would
    // hide the Retry-After header.
    auto busy = server->client().Post(kLogin.c_str(), form("player1", "wrong123"),
                                      "application/x-www-form-urlencoded");
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->status, 503);
    EXPECT_EQ(busy->get_header_value("Retry-After"), "1");
    EXPECT_EQ(server->post(kRegister, form("player2", "secret12")), "<status 503>");
    // Must come before the join, since the holder's login cannot finish while its guard update is
    // held. The string it fills is read only after the join.
    store.release();
    holder.join();
    EXPECT_EQ(held, "{\"username\":\"holder1\"}");
    EXPECT_EQ(store.loginGuard("player1").failures, 0) << "the refused guess counted nothing";
    EXPECT_FALSE(store.account("player2").has_value());
    // The same id registers now, so the refused attempt left nothing behind and the slot is free
    // again.
    EXPECT_EQ(server->post(kRegister, form("player2", "secret12")), "0");
}

TEST_F(AccountLimitsTest, NewIdsRefuseInvisibleFormatCharacters) {
    start();
    struct Case {
        const char* what;
        const char* id;
        const char* reply;
    };
    // Ids are percent-encoded UTF-8. The last two cases show that the rule is not a ban on
    // everything outside ASCII: a visible letter with an accent and six CJK characters are
    // accepted.
    const Case cases[] = {
        {"plain", "alice01", "0"},
        {"a zero-width space", "alice%E2%80%8B01", "3"},
        {"a right-to-left override", "alice%E2%80%AE01", "3"},
        {"a soft hyphen", "ali%C2%ADce01", "3"},
        {"a byte-order mark", "%EF%BB%BFalice02", "3"},
        {"a word joiner", "alice%E2%81%A002", "3"},
        {"a tag character", "alice03%F3%A0%81%81", "3"},
        {"an accented letter", "ali%C3%A7e01", "0"},
        {"a CJK id", "%E6%B5%B7%E6%B5%B7%E6%B5%B7%E6%B5%B7%E6%B5%B7%E6%B5%B7", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(server->post(kRegister, form(c.id, "secret12")), c.reply) << c.what;
}

TEST_F(AccountLimitsTest, RangeHeadersAreIgnored) {
    start();
    std::string ranges = "bytes=0-0";
    // Builds 300 overlapping ranges, 0-0, 0-1 and so on up to 0-299. Honouring them would show as
    // another status, a different body or a Content-Range header.
    for (int i = 1; i < 300; ++i) ranges += ",0-" + std::to_string(i);
    for (const std::string& path : {kTime, std::string("/index.php/index/Pondara/getconfig")}) {
        auto whole = server->client().Get(path.c_str());
        auto asked = server->client().Get(path.c_str(), {{"Range", ranges}});
        ASSERT_TRUE(whole && asked) << path;
        EXPECT_EQ(asked->status, 200) << path;
        EXPECT_EQ(asked->body, whole->body) << path;
        EXPECT_FALSE(asked->has_header("Content-Range")) << path;
    }
}

}  // namespace
