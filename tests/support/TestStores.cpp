/*
 * Opens one store per test and reaches around it to the raw database. The URI built in open ties
 * this together: the store is opened from it, and the raw methods take the file path or database
 * name back out of it. Any kind other than "sqlite" is treated as PostgreSQL.
 */
#include "support/TestStores.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <stdexcept>

#include "support/ChildProcess.h"

namespace deepshot::test {

std::unique_ptr<TestStore> TestStore::open(const std::string& kind, std::string* why) {
    auto t = std::unique_ptr<TestStore>(new TestStore());
    t->_kind = kind;
    if (kind == "sqlite") {
        t->_dir = std::make_unique<TempDataDir>();
        t->_uri = "sqlite:" + t->_dir->file("server.sqlite");
    } else {
        t->_postgres = PostgresServer::shared(why);
        if (!t->_postgres) return nullptr;
        t->_uri = t->_postgres->freshDatabase();
        if (t->_uri.empty()) {
            *why = "cannot create a test database";
            return nullptr;
        }
    }
    t->_store = server::openStore(t->_uri);
    return t;
}

std::string TestStore::rawContent() {
    if (_kind == "sqlite") {
        const std::string path = _uri.substr(7);
        // Committed pages may still sit only in the write-ahead log, so the main file alone could
        // miss recent data.
        return readFile(path) + readFile(path + "-wal");
    }
    std::string dump;
    // The name lies between "@/" and "?": in u@/abc?x they are at 1 and 6, giving 3 characters
    // from 3, "abc".
    const std::string database =
        _uri.substr(_uri.find("@/") + 2, _uri.find('?') - _uri.find("@/") - 2);
    if (_postgres->runClient("pg_dump", database, {}, &dump) != 0)
        throw std::runtime_error("pg_dump failed: " + dump);
    return dump;
}

void TestStore::executeRaw(const std::string& sql) {
    if (_kind == "sqlite") {
        sqlite3* db = nullptr;
        sqlite3_open(_uri.substr(7).c_str(), &db);
        char* error = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        if (rc != SQLITE_OK) throw std::runtime_error(message);
        return;
    }
    PGconn* conn = PQconnectdb(_uri.c_str());
    PGresult* r = PQexec(conn, sql.c_str());
    bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    // Copied out first, because PQfinish frees the connection that owns the text.
    std::string message = PQerrorMessage(conn);
    PQclear(r);
    PQfinish(conn);
    if (!ok) throw std::runtime_error(message);
}

}  // namespace deepshot::test
