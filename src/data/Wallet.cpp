#include "data/Wallet.h"

#include <algorithm>
#include <climits>

#include "data/StaticFunc.h"

namespace Wallet {

int addClamped(int balance, long long delta) {
    // Both operands fit in 63 bits with room to spare only when delta is sane; clamp it first so
    // the sum itself cannot overflow.
    const long long step = std::max<long long>(-(1LL << 40), std::min<long long>(1LL << 40, delta));
    const long long sum = static_cast<long long>(balance) + step;
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, sum)));
}

int addToFile(const std::string& name, long long delta) {
    StaticFunc* files = StaticFunc::getInstance();
    const int now = addClamped(files->getFileData(name), delta);
    files->setFileData(name, now);
    return now;
}

}  // namespace Wallet
