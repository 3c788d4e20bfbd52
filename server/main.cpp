// deepshot-server: serves the game's three services, or runs an admin command on its database.
#include <sys/stat.h>

#include <iostream>
#include <string>
#include <vector>

#include "BuildVersion.h"
#include "server/admin/AdminCommand.h"
#include "server/base/Arguments.h"
#include "server/http/ServeCommand.h"
#include "server/store/Store.h"

namespace {

constexpr const char* kUsage =
    "usage: deepshot-server serve [--listen HOST:PORT] [--db URI] [--tls-cert PEM --tls-key PEM]\n"
    "                             [--port-file F] [--access-log F] [--sandbox-shop on|URL]\n"
    "       deepshot-server [--db URI] announce set --title T --content C\n"
    "       deepshot-server [--db URI] code add CODE --result R [--uses N] [--expires YYYY-MM-DD]\n"
    "       deepshot-server [--db URI] code list\n"
    "       deepshot-server [--db URI] switch set NAME VALUE\n"
    "       deepshot-server [--db URI] tables set INDEX FILE\n"
    "       deepshot-server [--db URI] shop set NAME --start 0|1 --url URL\n"
    "       deepshot-server [--db URI] account list\n"
    "       deepshot-server [--db URI] account progress ID FIELD=VALUE...\n"
    "       deepshot-server [--db URI] account password ID   (the password on standard input)\n"
    "       deepshot-server [--db URI] order list | order void ID\n"
    "       deepshot-server [--db URI] backup FILE | restore FILE\n"
    "       deepshot-server --help | --version\n"
    "\n"
    "serve answers the game's requests until SIGTERM or Ctrl-C:\n"
    "  --listen HOST:PORT  the address (default 127.0.0.1:8080; port 0 takes a free port);\n"
    "                      plain HTTP on loopback addresses only, elsewhere --tls-cert and\n"
    "                      --tls-key (PEM files) are required\n"
    "  --port-file F       write the port to F once listening\n"
    "  --access-log F      one line per request (time, address, method, path, status)\n"
    "  --sandbox-shop on|URL  offer this server's sandbox checkout (no money taken) as the\n"
    "                      web shop's providers bp and ml, at the listening address (on) or\n"
    "                      at URL, the base address the game reaches this server at\n"
    "  --db URI            sqlite:PATH or postgresql://USER@HOST/DB (its password in\n"
    "                      ~/.pgpass); default: server.sqlite in\n"
    "                      $XDG_DATA_HOME/deepshot-server/ (~/.local/share/deepshot-server/)\n"
    "Options take their value as the next word or after '=' (--db=URI).\n";

// A mistake on the command line: what was wrong, then the usage, exit status 2.
int usageError(const std::string& message) {
    std::cerr << "deepshot-server: " << message << "\n\n" << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace deepshot::server;
    // The database holds password hashes, redeem codes and progress; the access log and the
    // port file are the operator's: whatever the server creates is for its user alone.
    ::umask(077);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usageError("no command given");
    if (args[0] == "--help" || args[0] == "-h") {
        std::cout << kUsage;
        return 0;
    }
    if (args[0] == "--version") {
        std::cout << "deepshot-server " << DEEPSHOT_VERSION_LINE << "\n";
        return 0;
    }
    std::string error;
    const Arguments parsed = Arguments::parse(args, &error);
    if (!error.empty()) return usageError(error);
    if (parsed.words().empty()) return usageError("no command given");
    const std::string& command = parsed.words()[0];
    if (command == "serve") {
        // serve has said what was wrong with its line; the usage follows, as for every mistake.
        const int status = runServeCommand(args);
        if (status == 2) std::cerr << "\n" << kUsage;
        return status;
    }
    if (!isAdminCommand(command)) return usageError("unknown command \"" + command + "\"");

    // The admin commands take --db anywhere; it is not theirs to see.
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--db" && i + 1 < args.size())
            ++i;
        else if (args[i].rfind("--db=", 0) != 0)
            rest.push_back(args[i]);
    }
    std::unique_ptr<Store> store;
    try {
        store = openStore(parsed.option("db") ? *parsed.option("db") : defaultStoreUri());
    } catch (const StoreError& e) {
        std::cerr << "deepshot-server: " << e.what() << "\n";
        return 1;
    }
    return runAdminCommand(rest, *store, std::cin, std::cout, std::cerr);
}
