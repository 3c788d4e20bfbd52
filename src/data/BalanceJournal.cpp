#include "data/BalanceJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "tide/services/Settings.h"

void BalanceJournal::record(int coins) {
    static const int fd = [] {
        const std::string path = tide::Settings::getInstance()->getString(kSetting);
        if (path.empty()) return -1;
        return ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    }();
    if (fd < 0) return;
    // One write per line: a kill between two balances leaves whole lines only.
    const std::string line = std::to_string(coins) + "\n";
    if (::write(fd, line.data(), line.size()) < 0) return;
}
