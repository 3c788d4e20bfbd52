#pragma once

#include <string>

#include "tide/services/Settings.h"

// A record of every coin balance the game reaches, one decimal line each, appended to the file
// named by the setting "balance_journal" (off when it is unset, the normal case). It exists for
// the crash-safety test: after a kill -9 at any moment, the balance the next start reads must
// be one the game really had, never a torn, empty or invented one.
class BalanceJournal {
  public:
    static constexpr const char* kSetting = tide::Settings::kBalanceJournal;

    // Appends `coins` when the journal is on; the setting is read at the first call.
    static void record(int coins);
};
