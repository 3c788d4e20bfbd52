#pragma once

#include <memory>
#include <string>

#include "support/ChildProcess.h"

namespace deepshot::test {

// A PostgreSQL of the tests' own: initdb and postgres from `pg_config --bindir` in a temporary
// directory, listening on a unix socket there only (no TCP), trusting the local role "deepshot".
// As root (CI) the server runs as the user "postgres" through runuser. One server serves a whole
// test binary; each test takes a fresh database. Stopped by its pid, and its directory removed,
// when the binary ends.
class PostgresServer {
  public:
    // The shared server, started on first use; null when the binaries are missing, with the
    // reason in *why.
    static PostgresServer* shared(std::string* why);
    ~PostgresServer();

    // A new empty database; its libpq URI.
    std::string freshDatabase();
    // Runs a client program of the PostgreSQL bin directory (pg_dump...) against a database;
    // its exit status and output.
    int runClient(const std::string& program, const std::string& database,
                  const std::vector<std::string>& args, std::string* output);
    const std::string& socketDir() const { return _dir; }

  private:
    PostgresServer() = default;
    bool start(std::string* why);
    std::vector<std::string> asServerUser(std::vector<std::string> argv) const;

    std::string _bin;
    std::string _dir;
    bool _asPostgres = false;
    std::unique_ptr<ChildProcess> _process;
    int _databases = 0;
};

// Skips the test when there is no PostgreSQL, naming the package; fails instead when CI is set.
#define DEEPSHOT_REQUIRE_POSTGRES(server)                                       \
    std::string postgresMissing_;                                               \
    auto* server = ::deepshot::test::PostgresServer::shared(&postgresMissing_); \
    if (!server) {                                                              \
        if (std::getenv("CI")) FAIL() << postgresMissing_;                      \
        GTEST_SKIP() << postgresMissing_;                                       \
    }

}  // namespace deepshot::test
