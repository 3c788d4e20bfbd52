#pragma once

// The player's starting state, written once on a fresh installation (while "firstdenglu" is 0):
// every preferences key with its starting value and the wallet and progression value files.
// The marker lives in the preferences store, which can be lost on its own (damaged, removed,
// unusable for a run): so a value file already there and a stored account are kept, never
// reset, and the log says which.
class FirstRun {
  public:
    static bool isNeeded();
    static void run();
};
