#pragma once

#include <csignal>

namespace tide {

// While one lives, SIGINT and SIGTERM ask the run to end instead of killing the process: the frame
// loop stops at its next check and the program leaves through its normal way out (the game's
// files are flushed by then). A second signal of either kind ends the process at once, for a run
// that does not stop. The handlers that were in place come back when it goes.
class QuitSignals {
  public:
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The signal that asked the run to end, or 0.
    static int received();

  private:
    struct sigaction _previousInt {};
    struct sigaction _previousTerm {};
};

}  // namespace tide
