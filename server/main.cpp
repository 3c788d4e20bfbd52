// deepshot-server: serves the game's three services, or runs an admin command on its database.
#include <iostream>
#include <string>
#include <vector>

#include "server/admin/AdminCommand.h"
#include "server/http/ServeCommand.h"
#include "server/store/Store.h"

namespace {

constexpr const char* kUsage =
    "usage: deepshot-server serve --db URI --listen HOST:PORT [--tls-cert PEM --tls-key PEM]\n"
    "                             [--port-file F] [--access-log F]\n"
    "       deepshot-server [--db URI] announce set --title T --content C\n"
    "       deepshot-server [--db URI] code add CODE --result R [--uses N] [--expires YYYY-MM-DD]\n"
    "       deepshot-server [--db URI] code list\n"
    "       deepshot-server [--db URI] switch set NAME VALUE\n"
    "       deepshot-server [--db URI] tables set INDEX FILE\n"
    "       deepshot-server [--db URI] shop set NAME --start 0|1 --url URL\n"
    "       deepshot-server [--db URI] account list\n"
    "       deepshot-server [--db URI] account progress ID FIELD=VALUE...\n"
    "       deepshot-server [--db URI] account password ID   (the password on standard input)\n"
    "       deepshot-server [--db URI] backup FILE | restore FILE\n"
    "URI: sqlite:PATH (default sqlite:$XDG_DATA_HOME/deepshot-server/server.sqlite) or\n"
    "     postgresql://USER@HOST/DB (the password in ~/.pgpass)\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace deepshot::server;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string command;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].rfind("--", 0) == 0) {
            ++i;  // an option's value
        } else {
            command = args[i];
            break;
        }
    }
    if (command == "serve") return runServeCommand(args);
    if (!isAdminCommand(command)) {
        bool help = !args.empty() && (args[0] == "--help" || args[0] == "-h");
        (help ? std::cout : std::cerr) << kUsage;
        return help ? 0 : 2;
    }
    // The admin commands take --db anywhere; it is not theirs to see.
    std::string uri = defaultStoreUri();
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--db" && i + 1 < args.size()) {
            uri = args[++i];
        } else {
            rest.push_back(args[i]);
        }
    }
    std::unique_ptr<Store> store;
    try {
        store = openStore(uri);
    } catch (const StoreError& e) {
        std::cerr << "deepshot-server: " << e.what() << "\n";
        return 1;
    }
    return runAdminCommand(rest, *store, std::cin, std::cout, std::cerr);
}
