#pragma once

#include <memory>
#include <string>

#include "server/store/Store.h"
#include "support/PostgresServer.h"
#include "support/TempDataDir.h"

namespace deepshot::test {

// A fresh store of either kind for one test: "sqlite" (a file in a temporary directory) or
// "postgresql" (a new database on the shared test server). Tests that take the kind as their
// parameter run once per store; see DEEPSHOT_OPEN_TEST_STORE.
class TestStore {
  public:
    // Empty (and why set) when the kind is not available here.
    static std::unique_ptr<TestStore> open(const std::string& kind, std::string* why);

    server::Store& store() { return *_store; }
    const std::string& uri() const { return _uri; }
    const std::string& kind() const { return _kind; }
    // Every byte the database holds: the SQLite file and its WAL, or a pg_dump.
    std::string rawContent();
    // A statement run outside the store (to age a schema, say).
    void executeRaw(const std::string& sql);
    // Opens another store on the same database.
    std::unique_ptr<server::Store> reopen() const { return server::openStore(_uri); }

  private:
    std::string _kind;
    std::string _uri;
    std::unique_ptr<TempDataDir> _dir;
    PostgresServer* _postgres = nullptr;
    std::unique_ptr<server::Store> _store;
};

// In a test body: skips (or fails under CI) when the kind's database is missing.
#define DEEPSHOT_OPEN_TEST_STORE(var, kind)                             \
    std::string storeMissing_;                                          \
    auto var = ::deepshot::test::TestStore::open(kind, &storeMissing_); \
    if (!var) {                                                         \
        if (std::getenv("CI")) FAIL() << storeMissing_;                 \
        GTEST_SKIP() << storeMissing_;                                  \
    }

}  // namespace deepshot::test
