/*
 * Holds a database store to its promises through the Store interface, once on SQLite and once on
 * PostgreSQL, then checks what concerns SQLite files and store URIs alone. The shared tests open a
 * TestStore, work through its store() and call reopen() where they need a second connection to the
 * same database, as another server or a restart would have. Races are run with threads on one
 * store, threads spread over two, and forked processes that report by exit status. The results are
 * counted only after every contender has ended, so the expected totals hold in whatever order they
 * ran.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "server/store/SqliteStore.h"
#include "server/store/Store.h"
#include "support/TestStores.h"

namespace {

using namespace deepshot::server;
using deepshot::test::TestStore;

// Every store keeps the same promises: each test runs on SQLite and on PostgreSQL.
class StoreContractTest : public ::testing::TestWithParam<const char*> {};

// Text that breaks naive SQL, form or reply handling, and some that is not ASCII.
const std::string kTricky = "O'Brien \"quoted\" %_ & = ; DROP TABLE accounts; -- \xE6\xB5\xB7 \\";

// For each kind of record the test reads a missing key where it can, writes, often writes again,
// and reads back. It relies on starting with an empty database: the announcement versions and the
// list sizes below are exact.
TEST_P(StoreContractTest, ValuesComeBackByteForByte) {
    DEEPSHOT_OPEN_TEST_STORE(t, GetParam());
    Store& s = t->store();

    EXPECT_FALSE(s.switchValue("denglu_flag").has_value());
    s.setSwitch("denglu_flag", 1);
    // The second write replaces the first instead of failing on the existing key, and a negative
    // number survives the trip.
    s.setSwitch("denglu_flag", -7);
    EXPECT_EQ(s.switchValue("denglu_flag"), -7);

    EXPECT_FALSE(s.latestAnnouncement().has_value());
    // Adding returns the version given to the announcement, counted up from 1, and the latest one
    // is the one added last.
    EXPECT_EQ(s.addAnnouncement("first", "a#b"), 1);
    EXPECT_EQ(s.addAnnouncement(kTricky, kTricky + "#2"), 2);
    auto latest = s.latestAnnouncement();
    ASSERT_TRUE(latest.has_value());
    EXPECT_EQ(latest->version, 2);
    EXPECT_EQ(latest->title, kTricky);
    EXPECT_EQ(latest->content, kTricky + "#2");

    EXPECT_FALSE(s.catchTables(2).has_value());
    s.setCatchTables(2, "1.5%2%");
    s.setCatchTables(2, "3%");
    EXPECT_EQ(s.catchTables(2), "3%");
    // Key 2 was written twice and key 1 never, so a value must not leak from one key to another.
    EXPECT_FALSE(s.catchTables(1).has_value());

    s.setShopEntry({"bp", 1, "https://pay.example/?a=1&b='2'"});
    s.setShopEntry({"google", 0, ""});
    // The name is the key: this third call replaces the first bp entry, price link and all, which
    // leaves two entries and not three.
    s.setShopEntry({"bp", 0, "https://pay.example/b"});
    auto shop = s.shopEntries();
    ASSERT_EQ(shop.size(), 2u);
    EXPECT_EQ(shop[0].name, "bp");
    EXPECT_EQ(shop[0].start, 0);
    EXPECT_EQ(shop[0].url, "https://pay.example/b");

    ASSERT_TRUE(s.createAccount(kTricky, "$argon2id$hash", 100));
    // The refused duplicate must also leave the first account as it was: the reads below still
    // expect the first hash and the creation time 100, not 200.
    EXPECT_FALSE(s.createAccount(kTricky, "$argon2id$other", 200)) << "the id is taken";
    // 5000000000 is above 4294967295, the largest unsigned 32-bit number, so a store that keeps
    // progress in 32 bits fails here.
    ASSERT_TRUE(s.setProgress(kTricky, {{"gamemoney", 5000000000LL}, {"player_vip", 1}}));
    // Progress is merged by key. This call names only player_vip, so gamemoney must keep its
    // 5000000000 while player_vip goes from 1 to 0.
    ASSERT_TRUE(s.setProgress(kTricky, {{"player_vip", 0}}));
    auto account = s.account(kTricky);
    ASSERT_TRUE(account.has_value());
    EXPECT_EQ(account->passwordHash, "$argon2id$hash");
    EXPECT_EQ(account->createdAt, 100);
    EXPECT_EQ(account->progress,
              (std::map<std::string, int64_t>{{"gamemoney", 5000000000LL}, {"player_vip", 0}}));
    EXPECT_TRUE(s.setPasswordHash(kTricky, "$argon2id$new"));
    EXPECT_EQ(s.account(kTricky)->passwordHash, "$argon2id$new");
    // Updates never create an account: for an unknown id both setters report false.
    EXPECT_FALSE(s.setPasswordHash("nobody", "x"));
    EXPECT_FALSE(s.setProgress("nobody", {{"gamemoney", 1}}));
    // This is only the beginning of the stored id, and in lower case, so it must find nothing.
    EXPECT_FALSE(s.account("o'brien \"quoted\"").has_value());
    ASSERT_EQ(s.accounts().size(), 1u);
    EXPECT_EQ(s.accounts()[0].userId, kTricky);

    // The fields are the code, its result, the uses left and the expiry time; nullopt means that
    // the code does not expire.
    ASSERT_TRUE(s.addCode({kTricky, 12345, 2, int64_t{900}}));
    ASSERT_TRUE(s.addCode({"PLAIN", 0, 1, std::nullopt}));
    EXPECT_FALSE(s.addCode({"PLAIN", 7, 1, std::nullopt})) << "the code exists";
    auto codes = s.codes();
    ASSERT_EQ(codes.size(), 2u);
    // The two are told apart by their text, so this test does not depend on how a database sorts
    // punctuation.
    const RedeemCode& tricky = codes[0].code == kTricky ? codes[0] : codes[1];
    const RedeemCode& plain = codes[0].code == kTricky ? codes[1] : codes[0];
    EXPECT_EQ(tricky.result, 12345);
    EXPECT_EQ(tricky.usesLeft, 2);
    EXPECT_EQ(tricky.expiresAt, 900);
    EXPECT_EQ(plain.result, 0);
    EXPECT_FALSE(plain.expiresAt.has_value());
}

TEST_P(StoreContractTest, RedeemTakesOneUsePerAccountUntilTheCodeIsSpentOrExpired) {
    DEEPSHOT_OPEN_TEST_STORE(t, GetParam());
    Store& s = t->store();
    for (const char* id : {"alice1", "bobby1", "carol1"}) ASSERT_TRUE(s.createAccount(id, "h", 0));
    ASSERT_TRUE(s.addCode({"TWICE", 12345, 2, int64_t{1000}}));
    ASSERT_TRUE(s.addCode({"ITEM0", 0, 1, std::nullopt}));

    struct Case {
        const char* what;
        const char* code;
        const char* account;
        int64_t now;
        RedeemStatus status;
    };
    // The rows run in order on one store and build on each other. TWICE starts with two uses:
    // alice1 takes one at 10, bobby1 the other at 999, so carol1 finds none. The refusals in
    // between must not use any up, or bobby1 would come too late. The expiry of 1000 is exclusive:
    // 999 still works and 1000 does not.
    const Case cases[] = {
        {"no such code", "NOPE", "alice1", 10, RedeemStatus::UnknownCode},
        {"no such account", "TWICE", "nobody", 10, RedeemStatus::NoAccount},
        {"first use", "TWICE", "alice1", 10, RedeemStatus::Redeemed},
        {"the same account again", "TWICE", "alice1", 11, RedeemStatus::AlreadyRedeemed},
        {"at the expiry second", "TWICE", "bobby1", 1000, RedeemStatus::Expired},
        {"second use, just in time", "TWICE", "bobby1", 999, RedeemStatus::Redeemed},
        {"no use left", "TWICE", "carol1", 12, RedeemStatus::UsedUp},
        {"a zero result is a result", "ITEM0", "carol1", 12, RedeemStatus::Redeemed},
    };
    for (const Case& c : cases) {
        RedeemOutcome outcome = s.redeem(c.code, c.account, c.now);
        EXPECT_EQ(outcome.status, c.status) << c.what;
        if (c.status == RedeemStatus::Redeemed) {
            // Success is told by the status and not by the result, because ITEM0 properly gives 0.
            EXPECT_EQ(outcome.result, std::string(c.code) == "TWICE" ? 12345 : 0) << c.what;
        }
    }
    EXPECT_EQ(s.codes()[1].usesLeft, 0) << "TWICE sorts after ITEM0";

    // Only an account that redeemed the code can confirm it, and confirming must not create a
    // redemption; the lookup for carol1 below still finds nothing.
    EXPECT_FALSE(s.confirmRedemption("TWICE", "carol1")) << "carol never redeemed TWICE";
    EXPECT_FALSE(s.redemption("TWICE", "bobby1")->confirmed);
    EXPECT_TRUE(s.confirmRedemption("TWICE", "bobby1"));
    EXPECT_TRUE(s.redemption("TWICE", "bobby1")->confirmed);
    EXPECT_EQ(s.redemption("TWICE", "bobby1")->redeemedAt, 999);
    EXPECT_FALSE(s.redemption("TWICE", "carol1").has_value());
    EXPECT_FALSE(s.redemption("NOPE", "alice1").has_value());
    // alice1 comes first by time (10 before 999) as well as by id. Her entry is still unconfirmed,
    // which shows that confirming touched bobby1's alone.
    auto uses = s.redemptions("TWICE");
    ASSERT_EQ(uses.size(), 2u);
    EXPECT_EQ(uses[0].userId, "alice1");
    EXPECT_FALSE(uses[0].confirmed);
    EXPECT_EQ(uses[0].redeemedAt, 10);
    EXPECT_EQ(uses[1].userId, "bobby1");
    EXPECT_TRUE(uses[1].confirmed);
}

// Two limits are raced at once. All 32 threads redeem ONCE for the same account, and one may win;
// 20 of them also redeem FIVE, each for an account of its own, and five may win. A store that
// reads the uses left and writes them back in separate steps could let more through.
TEST_P(StoreContractTest, ConcurrentRedeemsNeverTakeMoreUsesThanACodeHas) {
    DEEPSHOT_OPEN_TEST_STORE(t, GetParam());
    Store& s = t->store();
    ASSERT_TRUE(s.createAccount("single", "h", 0));
    ASSERT_TRUE(s.addCode({"ONCE", 77, 1, std::nullopt}));
    ASSERT_TRUE(s.addCode({"FIVE", 55, 5, std::nullopt}));
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(s.createAccount("player" + std::to_string(i), "h", 0));

    std::atomic<int> once{0}, five{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 32; ++i) {
        // The index is copied because the loop changes it while the thread runs. The rest is
        // captured by reference, which works because the threads are joined before those variables
        // go away.
        threads.emplace_back([&, i] {
            if (s.redeem("ONCE", "single", 1).status == RedeemStatus::Redeemed) ++once;
            if (i < 20 &&
                s.redeem("FIVE", "player" + std::to_string(i), 1).status == RedeemStatus::Redeemed)
                ++five;
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(once.load(), 1);
    EXPECT_EQ(five.load(), 5);
    EXPECT_EQ(s.redemptions("ONCE").size(), 1u);
    EXPECT_EQ(s.redemptions("FIVE").size(), 5u);
    // Exactly 0 is expected: a negative count would mean that a use was taken after the last one
    // had gone.
    for (const auto& code : s.codes()) EXPECT_EQ(code.usesLeft, 0) << code.code;
}

TEST_P(StoreContractTest, LoginGuardUpdatesAreAtomic) {
    DEEPSHOT_OPEN_TEST_STORE(t, GetParam());
    Store& s = t->store();
    // A name never seen reads as a guard with no failures, so callers need not create one first.
    EXPECT_EQ(s.loginGuard("someone").failures, 0);
    std::vector<std::thread> threads;
    // There is no guard stored yet when the threads start, so they race to create it as well as to
    // count it up. If two updates read the same count, one increment is lost and the total stays
    // below 16.
    for (int i = 0; i < 16; ++i) {
        threads.emplace_back([&] {
            s.updateLoginGuard("someone", [](LoginGuard g) {
                ++g.failures;
                g.lockedUntil = 99;
                return g;
            });
        });
    }
    for (auto& th : threads) th.join();
    LoginGuard g = s.loginGuard("someone");
    EXPECT_EQ(g.failures, 16) << "no failure lost";
    EXPECT_EQ(g.lockedUntil, 99);
}

// A second connection (another server process, say) updating the same guard while the first is
// between its read and its write waits for it: no failure is lost.
TEST_P(StoreContractTest, AGuardUpdateHoldsOffOtherConnectionsUntilItIsStored) {
    DEEPSHOT_OPEN_TEST_STORE(t, GetParam());
    // A separate connection is needed here, as a lock kept inside one store object would not show
    // whether the database itself holds others off.
    auto other = t->reopen();
    std::mutex mutex;
    std::condition_variable changed;
    bool inside = false, otherDone = false;
    auto addFailure = [](LoginGuard g) {
        ++g.failures;
        return g;
    };
    t->store().updateLoginGuard("someone", addFailure);  // the row exists: nothing else waits
    // This thread stops inside its callback, after the store has read the guard and before it
    // writes it. The timed wait gives the mutex up while it sleeps, so the main thread can go on.
    // When the other connection is held off as it should be, otherDone stays false and the wait
    // runs its full second.
    std::thread first([&] {
        t->store().updateLoginGuard("someone", [&](LoginGuard g) {
            std::unique_lock<std::mutex> lock(mutex);
            inside = true;
            changed.notify_all();
            // Long enough for the other connection to finish, if nothing holds it off.
            changed.wait_for(lock, std::chrono::seconds(1), [&] { return otherDone; });
            return addFailure(g);
        });
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is checked before sleeping, so a notice sent before this thread got here
        // is not missed.
        changed.wait(lock, [&] { return inside; });
    }
    // This call should block until the first update is stored. If it did not, both would read 1
    // and both would write 2.
    other->updateLoginGuard("someone", addFailure);
    {
        std::lock_guard<std::mutex> lock(mutex);
        // This ends the first thread's wait early in the case where the other connection was not
        // held off.
        otherDone = true;
        changed.notify_all();
    }
    first.join();
    // One failure from the update that made the row and one from each connection give 3; a lost
    // one would give 2.
    EXPECT_EQ(t->store().loginGuard("someone").failures, 3);
}

TEST_P(StoreContractTest, AnOrderMovesForwardOnceAndIsCreditedOnlyToItsOwnClaim) {
    DEEPSHOT_OPEN_TEST_STORE(t, GetParam());
    Store& s = t->store();
    // The fields are id, device, item, amount, state and creation time. A claim repeats the first
    // four, and all of them must match for the order to be credited.
    const Order item{"a1", kTricky, 3, 800000, OrderState::Open, 50};
    ASSERT_TRUE(s.createOrder(item));
    EXPECT_FALSE(s.createOrder({"a1", "other", 0, 60000, OrderState::Open, 60})) << "id taken";
    ASSERT_TRUE(s.createOrder({"c2", "dev-2", -1, 12345, OrderState::Open, 40}));
    ASSERT_TRUE(s.createOrder({"v3", "dev-2", 6, 1000, OrderState::Open, 70}));

    const OrderClaim claim{"a1", kTricky, 3, 800000};
    EXPECT_EQ(s.creditOrder(claim), CreditStatus::NotPaid) << "an open order credits nothing";
    // A move names the state it expects to leave and fails without a change when the order is in
    // another. That is what lets the move from Open to Paid succeed once and then be refused.
    EXPECT_FALSE(s.moveOrder("a1", OrderState::Paid, OrderState::Credited)) << "not paid yet";
    ASSERT_TRUE(s.moveOrder("a1", OrderState::Open, OrderState::Paid));
    EXPECT_FALSE(s.moveOrder("a1", OrderState::Open, OrderState::Paid)) << "paid once";
    ASSERT_TRUE(s.moveOrder("v3", OrderState::Open, OrderState::Void));

    struct Case {
        const char* what;
        OrderClaim claim;
        CreditStatus status;
    };
    // The wrong claims come first and must leave a1 at Paid, or the right claim after them could
    // not be credited. The last row repeats that claim and must not credit it twice.
    const Case cases[] = {
        {"no such order", {"zz", kTricky, 3, 800000}, CreditStatus::UnknownOrder},
        {"another device", {"a1", "dev-2", 3, 800000}, CreditStatus::OtherDevice},
        {"another item", {"a1", kTricky, 5, 800000}, CreditStatus::OtherGoods},
        {"a forged amount", {"a1", kTricky, 3, 99999999}, CreditStatus::OtherGoods},
        {"a void order", {"v3", "dev-2", 6, 1000}, CreditStatus::Void},
        {"the right claim", claim, CreditStatus::Credited},
        {"the right claim again", claim, CreditStatus::AlreadyCredited},
    };
    for (const Case& c : cases) EXPECT_EQ(s.creditOrder(c.claim), c.status) << c.what;

    auto all = s.orders();
    ASSERT_EQ(all.size(), 3u);
    // The creation times are 40 for c2, 50 for a1 and 70 for v3, so c2 leads although a1 was
    // stored first.
    EXPECT_EQ(all[0].id, "c2") << "oldest first";
    EXPECT_EQ(all[0].item, -1);
    EXPECT_EQ(all[0].amount, 12345);
    EXPECT_EQ(all[1].deviceNo, kTricky);
    EXPECT_EQ(all[1].state, OrderState::Credited);
    EXPECT_EQ(all[1].createdAt, 50);
    EXPECT_EQ(all[2].state, OrderState::Void);
    EXPECT_FALSE(s.order("zz").has_value());

    ASSERT_TRUE(s.moveOrder("c2", OrderState::Open, OrderState::Paid));
    // dev-2 owns c2, now Paid, and v3, which is Void, so the filter must apply both device and
    // state. The order of kTricky is already Credited and no longer counts as Paid.
    auto paid = s.orders("dev-2", OrderState::Paid);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].id, "c2");
    EXPECT_TRUE(s.orders(kTricky, OrderState::Paid).empty());
    EXPECT_EQ(t->reopen()->order("c2")->state, OrderState::Paid) << "orders survive a restart";
}

TEST_P(StoreContractTest, OfConcurrentClaimsOnOnePaidOrderOneIsCredited) {
    DEEPSHOT_OPEN_TEST_STORE(t, GetParam());
    Store& s = t->store();
    auto other = t->reopen();  // a second server on the same database
    // The order is stored as Paid from the start, so the claims race only for the step to
    // Credited.
    ASSERT_TRUE(s.createOrder({"once", "dev", 8, 250000, OrderState::Paid, 1}));
    std::atomic<int> credited{0}, refused{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 16; ++i) {
        threads.emplace_back([&, i] {
            // Odd threads use the first store and even ones the second, eight each, so the claims
            // meet in the database and not only inside one object.
            Store& store = i % 2 ? s : *other;
            CreditStatus status = store.creditOrder({"once", "dev", 8, 250000});
            if (status == CreditStatus::Credited) ++credited;
            if (status == CreditStatus::AlreadyCredited) ++refused;
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(credited.load(), 1);
    // 1 and 15 make up all 16 claims, so the losers must be told that the order is already
    // credited and get no other status.
    EXPECT_EQ(refused.load(), 15);
}

TEST_P(StoreContractTest, ADatabaseFromANewerServerIsRefused) {
    DEEPSHOT_OPEN_TEST_STORE(t, GetParam());
    t->store().setSwitch("kept", 3);
    auto again = t->reopen();
    EXPECT_EQ(again->switchValue("kept"), 3) << "reopening keeps the data";
    // The version is changed directly in the database, past the store, to look like the work of a
    // later server.
    t->executeRaw("UPDATE schema_version SET version = 99");
    // Refusal has to come as a StoreError that says "newer". Opening without an exception fails
    // the test at FAIL, which also leaves it.
    try {
        t->reopen();
        FAIL() << "a schema of version 99 was accepted";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("newer"), std::string::npos) << e.what();
    }
}

// The last argument names the instances after their parameter, so a failure reads as sqlite or
// postgresql instead of 0 or 1.
INSTANTIATE_TEST_SUITE_P(Stores, StoreContractTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

TEST(SqliteStoreTest, TwoProcessesOnOneFileShareTheUses) {
    DEEPSHOT_OPEN_TEST_STORE(t, "sqlite");
    ASSERT_TRUE(t->store().addCode({"FIVE", 5, 5, std::nullopt}));
    ASSERT_TRUE(t->store().addCode({"ONCE", 1, 1, std::nullopt}));
    for (int i = 0; i < 20; ++i) t->store().createAccount("player" + std::to_string(i), "h", 0);

    // Each child opens the file itself and reports how many uses it got in its exit status.
    std::vector<pid_t> children;
    // The first child redeems for player0 to player9 and the second for player10 to player19. No
    // account tries FIVE twice, so only the number of uses can stop them.
    for (int half = 0; half < 2; ++half) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int got = 0;
            // Nothing may escape from the child, or it would carry on in its copy of the test
            // runner. Status 100 stands for such a failure.
            try {
                auto store = t->reopen();
                for (int i = half * 10; i < half * 10 + 10; ++i) {
                    got += store->redeem("FIVE", "player" + std::to_string(i), 1).status ==
                           RedeemStatus::Redeemed;
                    got +=
                        10 * (store->redeem("ONCE", "player0", 1).status == RedeemStatus::Redeemed);
                }
            } catch (...) {
                _exit(100);
            }
            // The status carries two counts: units for FIVE and tens for ONCE. Three uses of FIVE
            // and the one of ONCE give 13, which the parent splits into 13 % 10 = 3 and 13 / 10 =
            // 1. _exit skips the destructors and exit handlers copied from the parent, so the
            // child does not take down the parent's store.
            _exit(got);
        }
        children.push_back(pid);
    }
    int fiveUses = 0, onceUses = 0;
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 100) << "a child's store failed";
        fiveUses += WEXITSTATUS(status) % 10;
        onceUses += WEXITSTATUS(status) / 10;
    }
    EXPECT_EQ(fiveUses, 5);
    EXPECT_EQ(onceUses, 1);
    EXPECT_EQ(t->store().redemptions("FIVE").size(), 5u);
}

TEST(SqliteStoreTest, CommitsAreDurableAndWritersWaitForEachOther) {
    deepshot::test::TempDataDir dir;
    SqliteStore store(dir.file("server.sqlite"));
    // With write-ahead logging, FULL syncs the log at each commit; a lower setting could lose the
    // latest commits in a power cut.
    EXPECT_EQ(store.pragma("synchronous"), "2") << "FULL";
    EXPECT_EQ(store.pragma("journal_mode"), "wal");
    // SQLite enforces foreign keys per connection, so the store has to turn them on each time it
    // opens.
    EXPECT_EQ(store.pragma("foreign_keys"), "1");
    // The time is in milliseconds: a writer that finds the database locked keeps trying for up to
    // five seconds before it gets an error.
    EXPECT_EQ(store.pragma("busy_timeout"), "5000");
}

TEST(SqliteStoreTest, AFileThisUserCannotWriteIsRefusedAtOpening) {
    // mkdtemp writes the chosen name over the X's, so this must be an array that can be changed
    // and not a pointer to a literal.
    char dir[] = "/tmp/deepshot-readonly-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/server.sqlite";
    { SqliteStore(path).setSwitch("kept", 1); }
    // mkdtemp makes the directory for its owner alone. It is opened up so that the other user can
    // reach the file and fails on the file's own mode, not on the way there.
    ASSERT_EQ(chmod(dir, 0755), 0);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // Root writes whatever the permissions say: the child opens it as nobody.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(pipeFds[0]);
        // The group goes first, because a process that has given up root can no longer change it.
        // A test not run as root stays the same user, whom mode 0444 stops as well.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        // This is what the parent reads if the store opens after all, and the comparison at the
        // end then fails.
        std::string message = "opened";
        try {
            SqliteStore store(path);
        } catch (const StoreError& e) {
            message = e.what();
        }
        ssize_t written = write(pipeFds[1], message.data(), message.size());
        _exit(written == static_cast<ssize_t>(message.size()) ? 0 : 4);
    }
    // The parent must close its own writing end: while it stays open, the read loop below never
    // sees the end of the pipe and hangs.
    close(pipeFds[1]);
    std::string message;
    char buffer[512];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, n);
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(message, "sqlite: " + path + " is read-only for this user");
    deepshot::test::removeTree(std::string(dir) + "/");
}

TEST(StoreUriTest, UnknownKindsAndPasswordsInTheUriAreRefusedWithoutEchoingThem) {
    // Three of these carry the password hunter2, in the user part or in the query. The last has no
    // path, so for it the point is only that it is refused.
    for (const char* uri : {"mysql://root:hunter2@db/x", "postgresql://deepshot:hunter2@/db",
                            "postgres:///db?password=hunter2", "sqlite:"}) {
        try {
            openStore(uri);
            // ADD_FAILURE records the failure and goes on, so the remaining URIs are still tried.
            ADD_FAILURE() << uri << " was accepted";
        } catch (const StoreError& e) {
            EXPECT_EQ(std::string(e.what()).find("hunter2"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
