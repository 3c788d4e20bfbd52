#pragma once

// The player's starting state, written once on a fresh installation (while "firstdenglu" is 0):
// every preferences key with its starting value and the wallet and progression value files.
class FirstRun {
  public:
    static bool isNeeded();
    static void run();
};
