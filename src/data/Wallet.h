#pragma once

#include <string>

// Every balance the game keeps is an int: the coins, diamonds and experience in their value
// files, the prize pool ("double_chi.txt"), the recharge total ("wflei.txt"), the robots' wallets
// and the match scores. A change to any of them goes through here and stops at the int limits
// instead of wrapping, so a balance read at its limit (a value file holding 99999999999 reads
// 2147483647) stays there after a catch instead of turning negative.
namespace Wallet {

// balance + delta, held within [INT_MIN, INT_MAX].
int addClamped(int balance, long long delta);

// Adds `delta` to the value file `name` (StaticFunc's value files), saturating, and returns the
// new balance.
int addToFile(const std::string& name, long long delta);

}  // namespace Wallet
