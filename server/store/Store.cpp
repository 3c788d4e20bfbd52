/*
 * Picks the store implementation from the prefix of a URI and builds the default URI from the
 * environment.
 */
#include "server/store/Store.h"

#include <cstdlib>

#include "server/store/PostgresStore.h"
#include "server/store/SqliteStore.h"

namespace deepshot::server {

namespace {

bool startsWith(const std::string& s, const char* prefix) {
    // Searching backwards from position 0 can match only at the start, so the rest of the string
    // is not scanned.
    return s.rfind(prefix, 0) == 0;
}

}  // namespace

std::unique_ptr<Store> openStore(const std::string& uri) {
    if (startsWith(uri, "sqlite:")) {
        // Skips the 7 characters of "sqlite:"; "sqlite:data/a.db" gives the relative path
        // "data/a.db".
        std::string path = uri.substr(7);
        if (path.empty()) throw StoreError("sqlite: the URI names no file");
        return std::make_unique<SqliteStore>(path);
    }
    if (startsWith(uri, "postgresql://") || startsWith(uri, "postgres://"))
        return std::make_unique<PostgresStore>(uri);
    // The URI is not repeated: it might carry a password.
    throw StoreError("unknown kind of database: use sqlite:PATH or postgresql://USER@HOST/DB");
}

std::string defaultStoreUri() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    // An empty variable counts as unset. Without HOME as well, the base is "./.local/share".
    if (data && *data) {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.local/share";
    }
    return "sqlite:" + base + "/deepshot-server/server.sqlite";
}

}  // namespace deepshot::server
