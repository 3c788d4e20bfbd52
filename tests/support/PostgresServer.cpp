/*
 * Starts a private PostgreSQL server once per test binary and hands out databases on it. The first
 * call to shared() finds the binaries, creates a data directory, launches the server and polls
 * until it accepts connections. Later calls return the same server or the same failure text.
 * Clients reach it through the socket in the temporary directory, which also holds the data and
 * the log. The destructor stops the server before it deletes that directory.
 */
#include "support/PostgresServer.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "support/TempDataDir.h"

namespace deepshot::test {

namespace {

constexpr const char* kPort = "5432";  // unix socket only: the number just names the socket

std::string trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// The host part is left empty and the socket directory goes in as the `host` parameter; libpq
// takes a host that starts with a slash as a directory.
std::string uriFor(const std::string& dir, const std::string& database) {
    return "postgresql://deepshot@/" + database + "?host=" + dir + "&port=" + kPort;
}

}  // namespace

PostgresServer* PostgresServer::shared(std::string* why) {
    static std::unique_ptr<PostgresServer> server;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        std::unique_ptr<PostgresServer> s(new PostgresServer());
        // After a failed start `s` is destroyed at the end of this block, and its destructor
        // cleans up whatever start() had already made.
        if (s->start(&failure)) server = std::move(s);
    }
    if (!server && why) *why = failure;
    return server.get();
}

std::vector<std::string> PostgresServer::asServerUser(std::vector<std::string> argv) const {
    if (!_asPostgres) return argv;
    // The "--" ends runuser's own options, so the "-D" of initdb or postgres reaches that program.
    argv.insert(argv.begin(), {"/sbin/runuser", "-u", "postgres", "--"});
    return argv;
}

bool PostgresServer::start(std::string* why) {
    const char* hint = "PostgreSQL is not installed (Debian: apt-get install postgresql)";
    std::string bindir;
    // The shell looks pg_config up on the PATH. Its output ends in a newline, which trim removes
    // before the path is used.
    if (ChildProcess::run({"/bin/sh", "-c", "pg_config --bindir"}, &bindir) != 0) {
        *why = std::string(hint) + ": pg_config is missing";
        return false;
    }
    _bin = trim(bindir);
    if (access((_bin + "/initdb").c_str(), X_OK) != 0 ||
        access((_bin + "/postgres").c_str(), X_OK) != 0) {
        *why = std::string(hint) + ": no initdb or postgres in " + _bin;
        return false;
    }
    // mkdtemp fills in the X's in place. The path has to stay short, because a unix socket's full
    // path is limited to about 100 bytes.
    char dir[] = "/tmp/deepshot-pg-XXXXXX";
    if (!mkdtemp(dir)) {
        *why = "cannot make a temporary directory";
        return false;
    }
    // Set as soon as the directory exists, so the destructor removes it on each failure path
    // below.
    _dir = dir;
    if (geteuid() == 0) {
        // PostgreSQL refuses to run as root.
        struct passwd* pw = getpwnam("postgres");
        if (!pw || access("/sbin/runuser", X_OK) != 0) {
            *why = std::string(hint) + ": running as root needs the user postgres and runuser";
            return false;
        }
        // mkdtemp gives access to the owner alone, so without this the user postgres could not
        // create its data there.
        if (chown(dir, pw->pw_uid, pw->pw_gid) != 0) {
            *why = "cannot hand the temporary directory to postgres";
            return false;
        }
        _asPostgres = true;
    }
    std::string output;
    const std::string data = _dir + "/data";
    if (ChildProcess::run(asServerUser({_bin + "/initdb", "-D", data, "-U", "deepshot", "-A",
                                        "trust", "-E", "UTF8", "--locale=C", "--no-sync"}),
                          &output) != 0) {
        *why = "initdb failed:\n" + output;
        return false;
    }
    _process = std::make_unique<ChildProcess>(
        asServerUser({_bin + "/postgres", "-D", data, "-k", _dir, "-p", kPort, "-c",
                      "listen_addresses=", "-c", "fsync=off", "-c", "full_page_writes=off", "-c",
                      "max_connections=100"}),
        _dir + "/server.log");
    const std::string uri = uriFor(_dir, "postgres");
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (PQping(uri.c_str()) != PQPING_OK) {
        // A server that has exited is reported at once with its log, instead of after the full 30
        // seconds.
        if (!_process->running() || std::chrono::steady_clock::now() > limit) {
            *why = "postgres did not start:\n" + readFile(_dir + "/server.log");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

PostgresServer::~PostgresServer() {
    if (_process) {
        // The postmaster's own pid (runuser stands between it and us when root): a fast stop.
        std::ifstream pidFile(_dir + "/data/postmaster.pid");
        pid_t postmaster = 0;
        // The pid is the first thing in the file. Zero must not reach kill(), which would then
        // signal the test's own process group.
        if (pidFile >> postmaster && postmaster > 0) ::kill(postmaster, SIGINT);
        if (_process->wait(20) < 0) _process->signal(SIGKILL);
        _process.reset();
    }
    if (!_dir.empty()) removeTree(_dir);
}

std::string PostgresServer::freshDatabase() {
    // The counter rises even when creation fails, so a name is not tried twice: test1, test2 and
    // so on.
    const std::string name = "test" + std::to_string(++_databases);
    PGconn* conn = PQconnectdb(uriFor(_dir, "postgres").c_str());
    PGresult* r = PQexec(conn, ("CREATE DATABASE " + name).c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    PQfinish(conn);
    // A failed connection ends here too, since libpq reports a null result as a fatal error.
    if (!ok) return "";
    return uriFor(_dir, name);
}

// Runs as the current user even when the server runs as postgres, because the role is given by
// "-U". The database goes last, after the caller's options.
int PostgresServer::runClient(const std::string& program, const std::string& database,
                              const std::vector<std::string>& args, std::string* output) {
    std::vector<std::string> argv = {
        _bin + "/" + program, "-h", _dir, "-p", kPort, "-U", "deepshot"};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back(database);
    return ChildProcess::run(argv, output);
}

}  // namespace deepshot::test
