#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "server/store/Store.h"

namespace deepshot::server {

// The operator's commands, run straight on the database (the server has no admin route):
//   announce set --title T --content C
//   code add CODE --result R [--uses N] [--expires YYYY-MM-DD]   (usable through that UTC day)
//   code list
//   switch set NAME VALUE
//   tables set INDEX FILE [--return-band LOW-HIGH]   (warns when the table's return leaves it)
//   shop set NAME --start 0|1 --url URL
//   account list | account progress ID FIELD=VALUE... | account password ID  (from stdin)
//   order list | order void ID   (the sandbox web shop's orders)
//   backup FILE | restore FILE   (SQLite's online backup; for PostgreSQL the command to run)
// args are the words after the program name, without --db. Exit status: 0 done, 2 bad input
// (nothing changed; the message says why), 1 the database failed.
int runAdminCommand(const std::vector<std::string>& args, Store& store, std::istream& in,
                    std::ostream& out, std::ostream& err);

// Whether the words name an admin command (rather than "serve" or nothing known).
bool isAdminCommand(const std::string& word);

}  // namespace deepshot::server
