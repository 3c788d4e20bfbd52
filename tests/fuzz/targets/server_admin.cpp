// The reference server's admin commands as the operator types them: the words of a command line
// (announcement texts, codes, dates, switch and progress values, shop addresses) and the catch
// tables file it reads, run on a fresh in-memory SQLite store that holds one account.
// The input: one word a line up to the first empty line, then the file's bytes, which are also
// the command's standard input. The word "@file" names that file. Inputs with a word that starts
// with '/' or holds ".." are skipped, so the fuzzer opens no file outside the working directory
// (a device would read for ever), and so are those asking to set a password: that hashes with
// the operator's costly limits.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "../FuzzTarget.h"
#include "server/admin/AdminCommand.h"
#include "server/store/SqliteStore.h"

DEEPSHOT_FUZZ_TARGET(server_admin) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find("\n\n");
    const std::string line = input.substr(0, split);
    const std::string file = split == std::string::npos ? "" : input.substr(split + 2);
    std::vector<std::string> words;
    for (size_t from = 0; from <= line.size();) {
        const size_t end = std::min(line.find('\n', from), line.size());
        words.push_back(line.substr(from, end - from));
        from = end + 1;
    }
    for (std::string& word : words) {
        if (word.rfind('/', 0) == 0 || word.find("..") != std::string::npos || word == "password")
            return;
        if (word == "@file") {
            word = writeScratchFile("tables.txt", reinterpret_cast<const uint8_t*>(file.data()),
                                    file.size());
            if (word.empty()) return;
        }
    }
    deepshot::server::SqliteStore store(":memory:");
    store.createAccount("player01", "$argon2id$v=19$m=8,t=1,p=1$c2FsdA$aGFzaA", 1800000000);
    std::istringstream in(file);
    std::ostringstream out, err;
    deepshot::server::runAdminCommand(words, store, in, out, err);
}
